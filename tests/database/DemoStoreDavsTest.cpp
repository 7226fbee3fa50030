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
