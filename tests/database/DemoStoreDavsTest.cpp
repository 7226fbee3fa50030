#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

// The demo budgets: one of each state, the closed ones offered to the coupon, their
// totals those of their items.
TEST(DemoStoreDavsTest, OneOpenTwoClosedAndOneCancelledWithTheirItemsTotals) {
    TestDatabase banco;
    db::Connection& conexao = banco.connection();
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral("SELECT LIST(CodPed || Status, ' ') FROM "
                                         "(SELECT * FROM PDVPedVenda ORDER BY CodPed)"))
                  .toString(),
              QStringLiteral("1O 2P 3P 4C"));
    EXPECT_EQ(
        conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM PDVPedVenda WHERE Status = 'P' AND CodCupom IS NULL "
                                   "AND CodNF IS NULL AND Hora IS NOT NULL"))
            .toInt(),
        2);
    EXPECT_EQ(
        conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM PDVPedVenda PV WHERE ABS(PV.TotalPed - (SELECT "
                                   "SUM(Qtd * PreVenda - Desconto) FROM PDVPedVendaItens I WHERE I.CodPed = "
                                   "PV.CodPed AND I.Cancelado = 'N') - PV.Frete) > 0.001"))
            .toInt(),
        0);
    EXPECT_EQ(
        conexao.scalar(QStringLiteral("SELECT MIN(PreVenda * PreCus) FROM PDVPedVendaItens")).toDouble() > 0,
        true);
    EXPECT_EQ(conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM PDVPedVendaItens WHERE Ordem < 0")).toInt(),
              2)
        << "the closed DAVs' last items carry the closing mark";
}

} // namespace
} // namespace mirovex::testing

namespace mirovex::testing {
namespace {

// The demo manual invoices: one closed, whose stock left the products with its ledger
// rows, one open for a customer of another state under an interstate nature.
TEST(DemoStoreNotasManuaisTest, OneClosedWithItsStockMovementAndOneOpen) {
    TestDatabase banco;
    db::Connection& conexao = banco.connection();
    EXPECT_EQ(
        conexao
            .scalar(QStringLiteral("SELECT LIST(N.NumNF || ':' || N.Status || ':' || NT.CodFiscal, ' ') "
                                   "FROM (SELECT * FROM PDVNFManual ORDER BY NumNF) N "
                                   "JOIN NatOper NT ON NT.CodNat = N.CodCFOP"))
            .toString(),
        QStringLiteral("1:-1:5102 2:0:6102"));
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM PDVNFManual N WHERE ABS(N.TotalNota - (SELECT "
                      "SUM(TotalItem) FROM PDVNFManualItens I WHERE I.NumNF = N.NumNF)) > 0.001"))
                  .toInt(),
              0);
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ProdutosMov2 WHERE Historico = "
                                         "'NOTA FISCAL MANUAL-NUM 1' AND QtdMov < 0"))
                  .toInt(),
              2);
}

} // namespace
} // namespace mirovex::testing
