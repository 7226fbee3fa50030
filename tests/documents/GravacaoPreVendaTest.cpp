/*
 * Saves pre-sales through GravacaoPreVenda::grava and reads the rows back with SQL to check
 * numbers, totals and refusals. Items are either parsed from typed text by ItemPreVenda::deTexto
 * or built directly from a product code and a quantity. The tests that write create their own
 * TestDatabase and rely on the clients, products and pre-sales it is filled with. Refusals arrive
 * as Error exceptions, whose text is compared.
 */
#include "documents/GravacaoPreVenda.h"
#include "platform/Error.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

using documents::GravacaoPreVenda;
using documents::ItemPreVenda;
using money::Quantity;

// A fixed moment is passed to grava, so the stored Data can be compared exactly.
const QDateTime momento(QDate(2026, 12, 15), QTime(9, 30));

int preVendas(db::Connection& conexao) {
    return conexao.scalar(QStringLiteral("Select Count(*) From PDVPreVenda")).toInt();
}

// Returns an empty text when nothing is thrown, so a refusal that does not happen shows up as a
// wrong message. Exceptions of other types pass through and fail the test.
QString mensagemDe(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const Error& erro) {
        return erro.message();
    }
    return {};
}

// A pre-sale the coupon can take: open, numbered after the demo's, items numbered in
// order with the product's price, cost and tax data, totals in cents as the printer
// computes them (PAO FRANCES, sold by weight, truncates).
TEST(GravacaoPreVendaTest, WritesAnOpenPreSaleWhoseTotalsAreItsItems) {
    TestDatabase banco;
    db::Connection& conexao = banco.connection();
    // Read before saving; afterwards the highest number would be the new pre-sale's own.
    const int ultima = conexao.scalar(QStringLiteral("Select Max(CodPreVenda) From PDVPreVenda")).toInt();

    const auto gravada = GravacaoPreVenda(conexao).grava(
        1, {ItemPreVenda::deTexto("1:2"), ItemPreVenda::deTexto("11:0,333"), ItemPreVenda::deTexto("14:3")},
        momento);

    EXPECT_EQ(gravada.codPreVenda, ultima + 1);
    EXPECT_EQ(gravada.nomeCliente, QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(gravada.itens, 3);
    const db::Record cabecalho =
        conexao
            .select(QStringLiteral("Select * From PDVPreVenda Where CodPreVenda = :p"),
                    {{"p", gravada.codPreVenda}})
            .first();
    EXPECT_EQ(cabecalho.text("Status"), "F");
    EXPECT_EQ(cabecalho.integer("CodCliente"), 1);
    EXPECT_EQ(cabecalho.value("Data").toDateTime(), momento);
    EXPECT_TRUE(cabecalho.isNull("CodCupom") && cabecalho.isNull("CodNF") && cabecalho.isNull("COO"));
    // 2 × 24,90 + 0,333 × 16,90 (5,6277 cut) + 3 × 9,49
    EXPECT_DOUBLE_EQ(cabecalho.number("ValItens"), 49.80 + 5.62 + 28.47);
    EXPECT_DOUBLE_EQ(cabecalho.number("TotalPreVenda"), cabecalho.number("ValItens"));
    // 49,80 + 5,62 + 28,47 = 83,89. Rounding the bread's 5,6277 up to 5,63 would give 83,90, so
    // this total tells cutting from rounding.
    EXPECT_EQ(gravada.total.format(), "83,89");

    // The join puts the product's own price, cost and tax data beside the copies in the item, so
    // the test does not depend on the catalogue's figures. The tax situation is the origin
    // followed by the taxation in two digits: origin 0 and taxation 0 give 000.
    const db::ResultSet itens = conexao.select(
        QStringLiteral(
            "Select I.Item, I.Ordem, I.CodPro, I.Qtd, I.PrecoInf, I.PreVenda, I.TotalItem, I.PreCus, "
            "I.Cancelado, I.CodSitTrib, I.PercICMS, P.PreVenda PrecoProduto, P.PreCus CustoProduto, "
            "P.Origem || LPad(P.Tributacao, 2, '0') SituacaoProduto, P.PerICMS AliquotaProduto "
            "From PDVPreVendaItens I Join Produtos P On P.CodPro = I.CodPro "
            "Where I.CodPreVenda = :p Order By I.Item"),
        {{"p", gravada.codPreVenda}});
    ASSERT_EQ(itens.size(), 3);
    // In the order the items were given, which is also the order Item and Ordem must count.
    const int produtos[] = {1, 11, 14};
    for (int i = 0; i < 3; ++i) {
        const db::Record& item = itens.at(i);
        EXPECT_EQ(item.integer("Item"), i + 1);
        EXPECT_EQ(item.integer("Ordem"), i + 1);
        EXPECT_EQ(item.integer("CodPro"), produtos[i]);
        EXPECT_EQ(item.text("Cancelado"), "N");
        EXPECT_DOUBLE_EQ(item.number("PrecoInf"), item.number("PrecoProduto"));
        EXPECT_DOUBLE_EQ(item.number("PreVenda"), item.number("PrecoProduto"));
        EXPECT_DOUBLE_EQ(item.number("PreCus"), item.number("CustoProduto"));
        EXPECT_EQ(item.text("CodSitTrib"), item.text("SituacaoProduto"));
        EXPECT_DOUBLE_EQ(item.number("PercICMS"), item.number("AliquotaProduto"));
    }
    EXPECT_DOUBLE_EQ(itens.at(1).number("Qtd"), 0.333);
    EXPECT_DOUBLE_EQ(itens.at(1).number("TotalItem"), 5.62);
}

// Two workstations taking the same number: the one refused for the duplicate takes
// the next, and the other's pre-sale is left as it was.
TEST(GravacaoPreVendaTest, ANumberTakenMeanwhileGivesTheNextOne) {
    TestDatabase banco;
    // A second connection to the same database plays the other workstation.
    auto outra = banco.connectAgain();
    GravacaoPreVenda gravacao(banco.connection());
    int tomado = 0;
    // The hook runs between taking a number and writing the pre-sale. On its first call the other
    // station inserts that very number, so the save meets a duplicate; on later calls it just
    // counts.
    gravacao.depoisDeTomarNumero = [&](int numero) {
        if (tomado++ == 0)
            outra->execute(
                QStringLiteral("Insert Into PDVPreVenda (CodPreVenda, CodCliente, Status, Observacao) "
                               "Values (:p, 2, 'F', 'OUTRA ESTACAO')"),
                {{"p", numero}});
    };
    const auto gravada = gravacao.grava(3, {ItemPreVenda::deTexto("5:1")}, momento);

    // The number lost to the other station is the one just before the number finally saved. Two
    // calls of the hook mean one refusal and one success, without further attempts.
    const int primeiro = gravada.codPreVenda - 1;
    EXPECT_EQ(tomado, 2);
    db::Connection& conexao = banco.connection();
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral("Select Observacao From PDVPreVenda Where CodPreVenda = :p"),
                          {{"p", primeiro}})
                  .toString(),
              "OUTRA ESTACAO");
    // The refused attempt must leave no items behind, since they would now belong to the other
    // station's pre-sale.
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral("Select Count(*) From PDVPreVendaItens Where CodPreVenda = :p"),
                          {{"p", primeiro}})
                  .toInt(),
              0);
    // Client 3 is the one passed to grava and client 2 the other station's, so the two pre-sales
    // cannot be mistaken for each other.
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral("Select CodCliente From PDVPreVenda Where CodPreVenda = :p"),
                          {{"p", gravada.codPreVenda}})
                  .toInt(),
              3);
}

// What the salesperson typed or chose that cannot make a pre-sale is refused with a
// message, and nothing is written.
TEST(GravacaoPreVendaTest, RefusalsWriteNothing) {
    TestDatabase banco;
    db::Connection& conexao = banco.connection();
    // Products 2 and 3 are spoiled here, one without a price and one without its tax code, to
    // bring about two of the refusals below.
    conexao.execute(QStringLiteral("Update Produtos Set PreVenda = 0 Where CodPro = 2"));
    conexao.execute(QStringLiteral("Update Produtos Set SitTribut = '' Where CodPro = 3"));
    const int antes = preVendas(conexao);
    // The second case puts a good item before the unknown product, so the refusal comes with a
    // valid item already in the list and must still leave nothing written.
    const struct {
        int cliente;
        QList<ItemPreVenda> itens;
        QString mensagem;
    } casos[] = {
        {999, {{1, Quantity::whole(1)}}, "Cliente 999 não cadastrado!"},
        {1, {{1, Quantity::whole(1)}, {99999, Quantity::whole(1)}}, "Produto 99999 não cadastrado!"},
        {1, {{2, Quantity::whole(1)}}, "Produto 2 está sem preço de venda!"},
        {1, {{3, Quantity::whole(1)}}, "Produto 3 com cadastro incompleto!"},
        {1, {}, "Informe ao menos um item da pré-venda."},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(mensagemDe([&] { GravacaoPreVenda(conexao).grava(caso.cliente, caso.itens, momento); }),
                  caso.mensagem);
    }
    EXPECT_EQ(preVendas(conexao), antes);
    // The count of headers would not reveal items written without one, so items that have no
    // pre-sale are looked for separately.
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral("Select Count(*) From PDVPreVendaItens I Where Not Exists "
                                         "(Select 1 From PDVPreVenda P Where P.CodPreVenda = I.CodPreVenda)"))
                  .toInt(),
              0);
}

// Items as typed: product and quantity with a decimal comma, up to three decimals.
TEST(GravacaoPreVendaTest, ItemsAreReadAsTyped) {
    // The expected quantity is in thousandths, so "1,5" is 1500. In "9:1.250,5" the dot separates
    // thousands, giving 1250500, and blanks around either part are ignored.
    const struct {
        const char* texto;
        int codPro;
        qint64 milesimos;
    } aceitos[] = {
        {"12:1,5", 12, 1500}, {"7:3", 7, 3000}, {" 4 : 0,125 ", 4, 125}, {"9:1.250,5", 9, 1250500}};
    for (const auto& caso : aceitos) {
        const ItemPreVenda item = ItemPreVenda::deTexto(QString::fromUtf8(caso.texto));
        EXPECT_EQ(item.codPro, caso.codPro) << caso.texto;
        EXPECT_EQ(item.qtd.units(), caso.milesimos) << caso.texto;
    }
    // Refused are a missing quantity, letters in either part, a third part, zero, a negative
    // quantity and a fourth decimal.
    for (const char* texto : {"12", "12:", "A:1", "12:1:2", "12:0", "12:-1", "12:um", "12:1,2345"}) {
        const QString mensagem = mensagemDe([&] { ItemPreVenda::deTexto(QString::fromUtf8(texto)); });
        // Either message will do, because the fault may be found in the item's form or in its
        // quantity. An accepted text gives an empty message and fails here.
        EXPECT_TRUE(mensagem.startsWith("Item inválido") || mensagem.startsWith("Quantidade inválida"))
            << texto << ": " << mensagem.toStdString();
    }
}

} // namespace
} // namespace mirovex::testing
