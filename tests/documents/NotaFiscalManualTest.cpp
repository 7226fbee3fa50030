/*
 * Tests the rules of the manual invoice without a window, from prefilling and item entry to
 * totals, closing and the permission to issue. Invoices are entered through NotaDeTeste, whose
 * tables and rules object the fixture exposes by reference, and only grava and fecha bring them to
 * the database. The tests therefore compare two states: the tables in memory and the rows read
 * back by SQL, above all after a refusal or a failed closing.
 */
#include "NotaDeTeste.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

using documents::NotaFiscalManual;

// The rules of the manual invoice over the demo store (invoice 1 closed, invoice 2 open).
class NotaFiscalManualTest : public ::testing::Test {
protected:
    db::Connection& c() { return banco.connection(); }

    // The invoice exists only in memory after this, so even a number already in use can be
    // prepared.
    void novaNota(qlonglong numero, int codCli = 1) { teste.nova(numero, codCli); }
    QString incluiItem(int codPro, const QString& qtd) { return teste.item(codPro, qtd); }

    double estoque(int codPro) {
        return c().scalar("Select Estoque From Produtos Where CodPro = :p", {{"p", codPro}}).toDouble();
    }
    // Joins the product's movements in the order of CodMov, each as quantity with three decimals
    // and text, such as "-2.000 NOTA FISCAL MANUAL-NUM 10". With no movement List is null and the
    // result is empty.
    QString ledger(int codPro) {
        return c()
            .scalar(
                "Select List(Cast(QtdMov As Numeric(9, 3)) || ' ' || Historico, '; ') From (Select * From "
                "ProdutosMov2 Where CodPro = :p And Tipo = 2 Order By CodMov)",
                {{"p", codPro}})
            .toString();
    }

    TestDatabase banco;
    // Must stand after banco, whose connection it uses, and before the references below, which are
    // bound to its members.
    NotaDeTeste teste{banco.connection()};
    StoreConfiguration& configuracao = teste.configuracao;
    db::RecordTable& cabecalho = teste.cabecalho;
    db::RecordTable& itens = teste.itens;
    NotaFiscalManual& nota = teste.nota;
};

TEST_F(NotaFiscalManualTest, InclusionTakesTheStoreDefaults) {
    nota.preencheInclusao(configuracao, QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    EXPECT_EQ(cabecalho.text("SERIE"), "D");
    EXPECT_EQ(cabecalho.text("SUBSERIE"), "1");
    EXPECT_EQ(cabecalho.integer("CODTIPOVENDA"), 1);
    EXPECT_EQ(cabecalho.text("DESCONDPAG"), "A VISTA");
    EXPECT_EQ(cabecalho.integer("CODFORMAPAG"), 1);
    EXPECT_EQ(cabecalho.integer("STATUS"), NotaFiscalManual::Aberta);
    EXPECT_EQ(cabecalho.value("HORAEMI").toDateTime().time(), QTime(9, 30));
    // The date comes from the store configuration, while the hour checked above is the one passed
    // in.
    EXPECT_EQ(cabecalho.value("DATAEMI").toDateTime(), configuracao.data().date().startOfDay());
    EXPECT_EQ(cabecalho.number("TOTALNOTA"), 0.0);
    // The freight is filled in on inclusion, not left null.
    EXPECT_FALSE(cabecalho.isNull("VLRFRETE"));
}

TEST_F(NotaFiscalManualTest, TotalsUseExactMoneyAndTheWholeFormula) {
    novaNota(10);
    // The price has to change before the item is entered, because the item copies it from the
    // product.
    c().execute("Update Produtos Set PreVenda = 16.9 Where CodPro = 3");
    ASSERT_EQ(incluiItem(3, "0,755"), QString());
    // 0,755 × 16,90 = 12,7595: rounded to cents, not truncated
    EXPECT_DOUBLE_EQ(itens.number("TOTALITEM"), 12.76);
    EXPECT_DOUBLE_EQ(itens.number("QTD"), 0.755);
    cabecalho.edit();
    cabecalho.setValues({{"VLRICMSSUB", 1.1},
                         {"OUTRASDESP", 2.2},
                         {"VLRFRETE", 3.3},
                         {"VLRSEGURO", 0.4},
                         {"VLRIPI", 0.5},
                         {"DESCONTO", 0.06},
                         {"VLRICMS", 99.0}});
    // 12.76 + 1.1 + 2.2 + 3.3 + 0.4 + 0.5 - 0.06 = 20.20. VLRICMS is set to 99 so that adding it
    // by mistake would show at once.
    nota.recalculaTotais();
    EXPECT_DOUBLE_EQ(cabecalho.number("TOTALITENS"), 12.76);
    EXPECT_DOUBLE_EQ(cabecalho.number("TOTALNOTA"), 20.2) << "the own ICMS is not added";
}

TEST_F(NotaFiscalManualTest, NumbersZeroNegativeAndRepeatedAreRefusedBeforeWriting) {
    const QList<std::pair<qlonglong, QString>> casos{
        {0, "Número da nota fiscal inválido! Informe um número maior que zero."},
        {-1, "Número da nota fiscal inválido! Informe um número maior que zero."},
        {1, "Nota fiscal nº 1 série D já cadastrada! Informe outro número."},
        {3, ""}};
    // Each case starts from an emptied and prefilled header, since the check needs the series as
    // well as the number. Number 3 is free and gives no refusal.
    for (const auto& [numero, recusa] : casos) {
        cabecalho.emptyTable();
        nota.preencheInclusao(configuracao, QDateTime::currentDateTime());
        cabecalho.setValue("NUMNF", numero);
        EXPECT_EQ(nota.confereNumero(), recusa) << numero;
    }
    // The entry itself goes through, and the repeated number is only caught when the invoice is to
    // be written.
    novaNota(1);
    ASSERT_EQ(incluiItem(5, "1"), QString());
    const int antes = c().scalar("Select Count(*) From PDVNFManualItens").toInt();
    EXPECT_THROW(nota.grava(), Error);
    EXPECT_THROW(nota.fecha(), Error);
    // Neither attempt may add items to the stored invoice 1 or reopen it.
    EXPECT_EQ(c().scalar("Select Count(*) From PDVNFManualItens").toInt(), antes);
    EXPECT_EQ(c().scalar("Select Status From PDVNFManual Where NumNF = 1").toInt(),
              NotaFiscalManual::Fechada);
}

TEST_F(NotaFiscalManualTest, StockZeroIsRefusedANegativeOneAcceptedAndAProductOnlyOnce) {
    novaNota(10);
    c().execute("Update Produtos Set Estoque = -3 Where CodPro = 7");
    EXPECT_EQ(incluiItem(25, "1"), "Produto sem estoque!") << "the demo product 25 has no stock";
    EXPECT_EQ(incluiItem(7, "1"), QString());
    // The product alone decides; a different quantity doesn't make it a new item.
    EXPECT_EQ(incluiItem(7, "2"), "Produto já informado nesta nota!");
    c().execute("Update Produtos Set PreVenda = 0 Where CodPro = 8");
    EXPECT_EQ(incluiItem(8, "1"), "Produto está sem preço de venda e/ou preço de custo definido!");
    // Only the first entry of product 7 remains, because refused rows are cancelled.
    EXPECT_EQ(itens.recordCount(), 1);
}

TEST_F(NotaFiscalManualTest, ACustomerWithoutStateDropsTheItems) {
    novaNota(10);
    ASSERT_EQ(incluiItem(5, "1"), QString());
    // The customer is taken into the header although the call returns a refusal: the code stays at
    // 11, while the state becomes null and the items are dropped.
    EXPECT_EQ(nota.defineCliente(11), "Cliente não possui UF definida! Verifique cadastro!");
    EXPECT_TRUE(itens.isEmpty());
    EXPECT_TRUE(cabecalho.isNull("UF"));
    EXPECT_EQ(cabecalho.integer("CODCLIENTE"), 11);
    // Choosing a customer with a state is enough to recover from the refusal.
    EXPECT_EQ(nota.defineCliente(2), QString());
    EXPECT_EQ(cabecalho.text("UF"), "MG");
    EXPECT_TRUE(NotaFiscalManual::somenteCfopInterestadual("MG", "SP"));
    EXPECT_FALSE(NotaFiscalManual::somenteCfopInterestadual("SP", "SP"));
    // An unknown customer state does not count as another state.
    EXPECT_FALSE(NotaFiscalManual::somenteCfopInterestadual("", "SP"));
}

TEST_F(NotaFiscalManualTest, ClosingDecreasesEachStockOnceWithItsLedgerRowInOneTransaction) {
    const double antes5 = estoque(5);
    const double antes6 = estoque(6);
    novaNota(10);
    ASSERT_EQ(incluiItem(5, "2"), QString());
    ASSERT_EQ(incluiItem(6, "1,5"), QString());
    nota.fecha();
    EXPECT_DOUBLE_EQ(estoque(5), antes5 - 2);
    EXPECT_DOUBLE_EQ(estoque(6), antes6 - 1.5);
    // The whole text is compared, so a second movement for the same product would show up after a
    // "; ".
    EXPECT_EQ(ledger(5), "-2.000 NOTA FISCAL MANUAL-NUM 10");
    EXPECT_EQ(ledger(6), "-1.500 NOTA FISCAL MANUAL-NUM 10");
    const db::Record gravada =
        c().select("Select Status, TotalItens From PDVNFManual Where NumNF = 10").first();
    EXPECT_EQ(gravada.integer("Status"), NotaFiscalManual::Fechada);
    // The stored total is compared with the items still in memory, within a tenth of a cent.
    EXPECT_NEAR(gravada.number("TotalItens"),
                itens.valueAt(0, "TOTALITEM").toDouble() + itens.valueAt(1, "TOTALITEM").toDouble(), 0.001);
    EXPECT_EQ(c().scalar("Select Count(*) From PDVNFManualItens Where NumNF = 10").toInt(), 2);
    EXPECT_EQ(NotaFiscalManual::aparenciaStatus(cabecalho.value("STATUS")).texto, "FECHADA");
}

TEST_F(NotaFiscalManualTest, AFailureInTheMiddleOfTheClosingLeavesEverythingAsItWas) {
    // The trigger refuses the movement of product 6 only, so product 5 alone would have closed.
    // SET TERM changes the terminator, or the semicolons inside the trigger body would end the
    // statement early.
    c().executeScript("CREATE EXCEPTION SEM_LEDGER 'ledger recusado';\n"
                      "SET TERM ^ ;\n"
                      "CREATE TRIGGER RECUSA_LEDGER FOR ProdutosMov2 BEFORE INSERT AS BEGIN "
                      "IF (NEW.CodPro = 6) THEN EXCEPTION SEM_LEDGER; END^\n"
                      "SET TERM ; ^\n");
    const double antes5 = estoque(5);
    const double antes6 = estoque(6);
    novaNota(10);
    ASSERT_EQ(incluiItem(5, "2"), QString());
    ASSERT_EQ(incluiItem(6, "1"), QString());
    EXPECT_THROW(nota.fecha(), std::exception);
    // Nothing of the closing may remain: product 5 keeps its stock and has no movement, and the
    // header was not stored.
    EXPECT_DOUBLE_EQ(estoque(5), antes5);
    EXPECT_DOUBLE_EQ(estoque(6), antes6);
    EXPECT_EQ(ledger(5), QString());
    EXPECT_EQ(c().scalar("Select Count(*) From PDVNFManual Where NumNF = 10").toInt(), 0);
    // The status in memory has to go back as well, not just the database, so that the invoice can
    // be closed again.
    EXPECT_EQ(cabecalho.integer("STATUS"), NotaFiscalManual::Aberta);

    // once the cause is gone the same invoice closes
    c().executeScript("DROP TRIGGER RECUSA_LEDGER;\n");
    // The same object is closed again without entering anything anew, so the items must have
    // survived the failure.
    nota.fecha();
    EXPECT_DOUBLE_EQ(estoque(6), antes6 - 1);
}

TEST_F(NotaFiscalManualTest, OpeningRuleFollowsThePrinterAndTodaysCoupons) {
    const QDate hoje(2026, 12, 15);
    // Dated a minute before midnight, so a comparison with the start of the day alone would miss
    // this coupon.
    const auto cupomHoje = [&] {
        c().execute("Insert Into PDVCupomFiscal (CodCupom, CodECF, CodCliente, Data, ValItens, Desconto, "
                    "Acrescimo, Total, Status) Values (99, 1, 1, :d, 0, 0, 0, 0, 'P')",
                    {{"d", QDateTime(hoje, QTime(23, 59))}});
    };
    EXPECT_FALSE(NotaFiscalManual::podeEmitir(c(), estLivre, hoje));
    // With estRequerZ the coupons of the day decide: none allows the invoice, one forbids it.
    EXPECT_TRUE(NotaFiscalManual::podeEmitir(c(), estRequerZ, hoje));
    cupomHoje();
    EXPECT_FALSE(NotaFiscalManual::podeEmitir(c(), estLivre, hoje));
    EXPECT_FALSE(NotaFiscalManual::podeEmitir(c(), estRequerZ, hoje));
    EXPECT_TRUE(NotaFiscalManual::podeEmitir(c(), estBloqueada, hoje)) << "after the Z, coupons or not";
    // The coupon belongs to the day before the one asked about and no longer counts.
    EXPECT_TRUE(NotaFiscalManual::podeEmitir(c(), estRequerZ, hoje.addDays(1)));
}

} // namespace
} // namespace mirovex::testing
