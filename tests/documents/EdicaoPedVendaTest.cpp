// The DAV's rules driven without its window: item totals and the header's in cents as
// a person computes them, typed values read as the operator writes them, and the
// closing mark on the last item however the items are sorted.
#include "PedVendaFixture.h"

#include "documents/EdicaoPedVenda.h"
#include "documents/PedVenda.h"
#include "platform/Error.h"

namespace mirovex::testing {
namespace {

using money::Amount;

// Holds a header and an item table, with the editing rules working on both, and plays the
// operator's part through vende. The database, the context and the simulated system come from the
// base fixture.
class EdicaoPedVendaTest : public PedVendaTest {
protected:
    // The columns are defined before the tables are opened, and the new header is filled and
    // posted before a test adds its first item.
    EdicaoPedVendaTest() {
        documents::PedVenda::defineCabecalho(cabecalho);
        documents::PedVenda::defineItens(itens);
        cabecalho.open();
        itens.open();
        edicao.preencheNovo();
        cabecalho.post();
    }

    // The product as the product search copies it into the item.
    void escolhe(int codPro) {
        // The inner joins return a row only for a product whose description and manufacturer both
        // exist, so the tests have to choose such products.
        const db::Record produto =
            banco.connection()
                .select(QStringLiteral("SELECT P.CODPRO, P.CODPROFABR, D.DESCDESCPRO, F.DESFABR, P.PREVENDA, "
                                       "P.PRECUS, P.CODUN FROM PRODUTOS P "
                                       "JOIN DESCPROD D ON D.CODDESCPRO = P.CODDESCPRO "
                                       "JOIN FABRICANTES F ON F.CODFABR = P.CODFABR WHERE P.CODPRO = :p"),
                        {{QStringLiteral("p"), codPro}})
                .first();
        // The query's column names are also the item's field names, so one name serves to read and
        // to write. PREVENDA is copied here, so a later price change does not reach the item.
        for (const char* campo :
             {"CODPRO", "CODPROFABR", "DESCDESCPRO", "DESFABR", "PREVENDA", "PRECUS", "CODUN"})
            itens.setValue(QLatin1String(campo), produto.value(QLatin1String(campo)));
    }

    // F3 with the product, the quantity and discount typed, F6.
    void vende(int codPro, const QString& qtd, const QString& desconto = {}) {
        // The steps follow the operator's order: numbering, empty line, product, typed values,
        // check, post. The function returns void because the ASSERT macros need it; a failed one
        // leaves this helper, not the calling test.
        const documents::EdicaoPedVenda::Numeracao numeracao = edicao.proximoItem();
        itens.append();
        edicao.comecaItem();
        escolhe(codPro);
        ASSERT_TRUE(edicao.tomaProduto(numeracao));
        edicao.digita(itens, QStringLiteral("QTD"), qtd);
        if (!desconto.isEmpty())
            edicao.digita(itens, QStringLiteral("DESCONTO"), desconto);
        edicao.itemDeixado();
        // The last message is read only when the check fails, so an empty message list does no
        // harm on success.
        ASSERT_TRUE(edicao.confereItem()) << sistema.messages.last().toStdString();
        itens.post();
        // The totals are recomputed after the post, so the new line is already in the table when
        // the header adds up.
        edicao.recalculaTotais();
    }

    // Has to be called before vende, which copies the price into the item.
    void precoDe(int codPro, double preco) {
        banco.connection().execute(QStringLiteral("UPDATE Produtos SET PreVenda = :v WHERE CodPro = :p"),
                                   {{QStringLiteral("v"), preco}, {QStringLiteral("p"), codPro}});
    }

    // Values are compared as text with four decimals and a comma, so 12.76 reads "12,7600" and a
    // fraction of a cent left in the field would show.
    static QString emTexto(const db::RecordTable& tabela, const QString& campo) {
        return Amount::fromDouble(tabela.number(campo)).format(4);
    }

    // Members are constructed in the order they are declared, and edicao is given both tables, so
    // it has to stay last.
    db::RecordTable cabecalho{banco.connection()};
    db::RecordTable itens{banco.connection()};
    documents::EdicaoPedVenda edicao{contexto, cabecalho, itens};
};

TEST_F(EdicaoPedVendaTest, ItemTotalsAreCentsAsAPersonRoundsAndAddUpToTheHeader) {
    struct Caso {
        double preco;
        const char* qtd;
        const char* desconto;
        const char* total;
    };
    // The last row multiplies first and then takes off the discount: 3 × 10,00 - 1,50 = 28,50.
    const Caso casos[] = {
        {16.90, "0,755", "", "12,7600"}, // 12,7595: truncated it would be 12,75
        {2.01, "0,5", "", "1,0100"},     // 1,005 rounds up
        {0.01, "0,5", "", "0,0100"},     // half a cent is a cent
        {10.00, "3", "1,5", "28,5000"},
    };
    // Each case uses the next product, from 1 to 4, so one case's price does not disturb
    // another's.
    int codPro = 0;
    for (const Caso& caso : casos) {
        precoDe(++codPro, caso.preco);
        vende(codPro, QLatin1String(caso.qtd), QLatin1String(caso.desconto));
        EXPECT_EQ(emTexto(itens, QStringLiteral("TOTALITEM")), QLatin1String(caso.total)) << caso.qtd;
    }
    // the header adds up what the item lines show: in double the items' value was 43,7695
    EXPECT_EQ(emTexto(cabecalho, QStringLiteral("VALITENS")), QStringLiteral("43,7800"));
    // VALITENS is the value before discounts: 12,76 + 1,01 + 0,01 + 30,00 = 43,78. The discount is
    // kept apart and comes off in the total, 43,78 - 1,50 = 42,28.
    EXPECT_EQ(emTexto(cabecalho, QStringLiteral("DESCONTO")), QStringLiteral("1,5000"));
    EXPECT_EQ(emTexto(cabecalho, QStringLiteral("TOTALPED")), QStringLiteral("42,2800"));

    // Positions count from zero, so this is the fourth item. Cancelling it takes away its 30,00
    // and its discount of 1,50, which leaves both header values at 13,78.
    itens.moveTo(3);
    edicao.cancelaItem();
    EXPECT_EQ(emTexto(cabecalho, QStringLiteral("VALITENS")), QStringLiteral("13,7800"));
    EXPECT_EQ(emTexto(cabecalho, QStringLiteral("TOTALPED")), QStringLiteral("13,7800"));
    EXPECT_EQ(itens.recordCount(), 4) << "a cancelled item stays";
}

TEST_F(EdicaoPedVendaTest, TypedValuesAreReadAsTheOperatorWritesThem) {
    vende(1, QStringLiteral("1"));
    // vende has posted the item, so it is put back into editing before values are typed into it.
    itens.edit();
    struct Caso {
        db::RecordTable* tabela;
        const char* campo;
        const char* texto;
        const char* valor; // empty: refused with that message
        const char* mensagem;
    };
    // With a comma present the dot separates thousands; alone, as in "12.5", it is the decimal
    // mark. Quantities take three decimals, so "1,2345" is refused, while money with too many is
    // rounded.
    const Caso casos[] = {
        {&cabecalho, "FRETE", "1.234,56", "1234,5600", ""},
        {&cabecalho, "FRETE", "12.5", "12,5000", ""},
        {&cabecalho, "ACRESCIMO", "0,125", "0,1300", ""}, // money is kept in cents
        {&cabecalho, "FRETE", "abc", "", "'abc' não é um valor válido para o campo Frete!"},
        {&itens, "QTD", "0,755", "0,7550", ""},
        {&itens, "QTD", "1.5", "1,5000", ""},
        {&itens, "QTD", "1,2345", "", "'1,2345' não é um valor válido para o campo Qtde.!"},
        {&itens, "QTD", "10000", "", "Quantidade acima do limite da impressora fiscal (9.999,999)!"},
        {&itens, "DESCONTO", "1.000,00", "1000,0000", ""},
    };
    for (const Caso& caso : casos) {
        const QString campo = QLatin1String(caso.campo);
        // The cases share the same two records, so a refusal must leave what the case before it
        // stored: "abc" leaves the freight at 12,5000, and the refused quantities leave 1,5000.
        const QString antes = emTexto(*caso.tabela, campo);
        if (*caso.valor) {
            edicao.digita(*caso.tabela, campo, QString::fromUtf8(caso.texto));
            EXPECT_EQ(emTexto(*caso.tabela, campo), QLatin1String(caso.valor)) << caso.texto;
        } else {
            try {
                edicao.digita(*caso.tabela, campo, QString::fromUtf8(caso.texto));
                ADD_FAILURE() << caso.texto << " was taken";
            } catch (const Error& erro) {
                EXPECT_EQ(erro.message(), QString::fromUtf8(caso.mensagem));
            }
            EXPECT_EQ(emTexto(*caso.tabela, campo), antes) << caso.texto;
        }
    }
}

// The minus sign of the quantity is dropped, while a negative discount is reported and becomes
// zero. The item still passes its check and is posted, with 2 × 2,50 = 5,00 as the total.
TEST_F(EdicaoPedVendaTest, ANegativeQuantityTurnsPositiveAndANegativeDiscountIsRefused) {
    precoDe(1, 2.5);
    vende(1, QStringLiteral("-2"), QStringLiteral("-1"));
    EXPECT_EQ(sistema.messages.last(), QStringLiteral("Desconto não pode ser negativo!"));
    EXPECT_EQ(emTexto(itens, QStringLiteral("QTD")), QStringLiteral("2,0000"));
    EXPECT_EQ(emTexto(itens, QStringLiteral("DESCONTO")), QStringLiteral("0,0000"));
    EXPECT_EQ(emTexto(cabecalho, QStringLiteral("TOTALPED")), QStringLiteral("5,0000"));
}

TEST_F(EdicaoPedVendaTest, ClosingMarksTheLastItemHoweverTheItemsAreSorted) {
    // Sold in the order 3, 1, 2, so that sorting by product puts item 1 in the last row while the
    // last item is number 3.
    vende(3, QStringLiteral("1"));
    vende(1, QStringLiteral("1"));
    vende(2, QStringLiteral("1"));
    // sorted by the product, as a click on a column title does
    itens.addIndex({QStringLiteral("CODPRO"), {{QStringLiteral("CODPRO")}}});
    itens.setIndex(QStringLiteral("CODPRO"));
    cabecalho.edit();
    cabecalho.setValue(QStringLiteral("CODCLIENTE"), 1);
    // The reply is set beforehand, so a question asked while closing finds its answer.
    sistema.messages.answer(true);
    ASSERT_TRUE(edicao.fecha(sistema.clock.now()));
    // Each group reads item, product and Ordem. The closing mark is the minus sign: item 3 gets -3
    // although product 3, in item 1, is last in the sorted view.
    EXPECT_EQ(umValor(QStringLiteral("SELECT LIST(Item || ':' || CodPro || ':' || Ordem, ' ') FROM "
                                     "(SELECT * FROM PDVPedVendaItens ORDER BY Item)"))
                  .toString(),
              QStringLiteral("1:3:1 2:1:2 3:2:-3"));
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVPedVenda")).toString(), QStringLiteral("P"));
}

} // namespace
} // namespace mirovex::testing
