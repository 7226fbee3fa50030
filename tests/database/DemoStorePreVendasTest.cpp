/*
 * Checks the pre-sales that a fresh demo store holds, asking the database itself to find the
 * exceptions. Most checks count the rows that break a rule and expect zero, or count the rows that
 * survive a chain of joins and expect the full number. It depends on the default content of
 * TestDatabase being the demo store.
 */
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

// The demo pre-sales: open for the coupon, of different clients (one the default
// consumer), their totals those of their items not cancelled, every item readable
// the way the coupon reads a pre-sale.
TEST(DemoStorePreVendasTest, OpenPreSalesOfDifferentClientsWithTheirItemsTotals) {
    TestDatabase banco;
    db::Connection& conexao = banco.connection();
    // Each pair is pre-sale:client, so "2:6" is pre-sale 2 of client 6. The inner query sorts
    // first so that LIST joins the pairs in a known order.
    EXPECT_EQ(
        conexao
            .scalar(QStringLiteral("SELECT LIST(CodPreVenda || ':' || CodCliente, ' ') FROM (SELECT * FROM "
                                   "PDVPreVenda WHERE Status = 'F' AND CodCupom IS NULL AND CodNF IS NULL "
                                   "ORDER BY CodPreVenda)"))
            .toString(),
        QStringLiteral("1:1 2:6 3:0"));
    // This is the client 0 of pre-sale 3 above.
    EXPECT_EQ(conexao.scalar(QStringLiteral("SELECT CodCliente FROM PDVConfig")).toInt(), 0);
    // Counts the pre-sales that break a total. The 0.001 margin absorbs floating-point noise in
    // the sums.
    EXPECT_EQ(conexao
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM PDVPreVenda PV WHERE PV.ValItens <= 0 OR "
                      "ABS(PV.TotalPreVenda - PV.ValItens) > 0.001 OR ABS(PV.ValItens - (SELECT "
                      "SUM(TotalItem) FROM PDVPreVendaItens I WHERE I.CodPreVenda = PV.CodPreVenda "
                      "AND I.Cancelado = 'N')) > 0.001"))
                  .toInt(),
              0);
    EXPECT_EQ(
        conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM PDVPreVendaItens WHERE Cancelado = 'S'")).toInt(),
        1);
    const int itens = conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM PDVPreVendaItens")).toInt();
    EXPECT_EQ(itens, 9);
    // An inner join drops an item whose product, description, maker or client is absent, so
    // getting back the same 9 shows that each link resolves.
    EXPECT_EQ(
        conexao
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM PDVPREVENDAITENS PI INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO "
                "INNER JOIN PDVPREVENDA PV ON PI.CODPREVENDA = PV.CODPREVENDA INNER JOIN DESCPROD D ON "
                "P.CODDESCPRO = D.CODDESCPRO INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR INNER JOIN "
                "CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI WHERE PI.PREVENDA > 0 AND PI.CODSITTRIB <> '' "
                "AND PI.ORDEM = PI.ITEM"))
            .toInt(),
        itens);
}

} // namespace
} // namespace mirovex::testing
