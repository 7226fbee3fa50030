// Cancelling the last coupon (F5 of the toolbar) and the stock movements it shares
// with the other coupon flows.
#include "CupomFiscalFixture.h"
#include "support/MoneyLiterals.h"

namespace mirovex::testing {

using namespace mirovex::testing::literals;
namespace {

// The SQL strings in the tests spell these product codes out as 14 and 15, so a change here has to
// be carried into those queries and the DAV item insert as well.
constexpr int refrigerante = 14;
constexpr int agua = 15;

class Cancelamento : public CupomFiscalTest {
protected:
    double reservaDe(int codPro) {
        return umValor(QStringLiteral("SELECT Reserva FROM Produtos WHERE CodPro = :p"),
                       {{QStringLiteral("p"), codPro}})
            .toDouble();
    }
};

// The coupon sells product 14 while the DAV holds product 15, so a movement found for product 15
// has to come from the DAV's items and not from the coupon's.
TEST_F(Cancelamento, CancellingACouponMadeFromADavRevertsTheDavAndItsReserve) {
    abreTela();
    abreCupom();
    vendeItem(refrigerante, QStringLiteral("2"));
    // the coupon was closed on the printer and stored as made from DAV 5
    impressora->SubtotalizaCupom();
    // Payment and closing go straight to the printer, which has no database connection, so the
    // rows that a closed coupon made from a DAV would have are written by hand below.
    impressora->EfetuaPagamento(QStringLiteral("01"), 18.98_rs);
    impressora->FechaCupom();
    // Read while this is still the printer's latest coupon. The number goes into the DAV row and
    // is later part of the history text the movement is looked up by.
    const int coo = impressora->NumCupom();
    db::Connection& c = banco.connection();
    // No WHERE clause is needed because this test has opened a single coupon.
    c.execute(QStringLiteral("UPDATE PDVCupomFiscal SET Status = 'P', CodPed = 5"));
    // The link is held on both sides: CodPed = 5 in the coupon and CodCupom in the DAV. Cancelling
    // has to clear both.
    c.execute(QStringLiteral(
                  "INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, Status, CodCupom, COO) "
                  "VALUES (5, 0, 1, '2026-12-15', 'P', :pCupom, :pCOO)"),
              {{QStringLiteral("pCupom"), codCupom()}, {QStringLiteral("pCOO"), coo}});
    c.execute(QStringLiteral("INSERT INTO PDVPedVendaItens (CodPed, Item, CodPro, Qtd, Cancelado) "
                             "VALUES (5, 1, 15, 4.5, 'N')"));
    c.execute(QStringLiteral("INSERT INTO Pedidos (CodPedido, CodPedEcf) VALUES (77, 5)"));
    // Opening the coupon already recorded its own question. Without this the exact list compared
    // below would hold two texts.
    sistema.messages.clear();

    sistema.messages.answer(true);
    // F5 is the key of two buttons, cancel coupon and cancel item. The question asked shows which
    // one received it.
    tecla(Qt::Key_F5);
    EXPECT_EQ(sistema.messages.texts(), QStringList{"Deseja cancelar o último cupom?"});
    EXPECT_TRUE(sistema.messages.askedDefaultNo("Deseja cancelar o último cupom?"));
    const db::Record cupom = c.select(QStringLiteral("SELECT Status, CodPed FROM PDVCupomFiscal")).first();
    EXPECT_EQ(cupom.text(QStringLiteral("Status")), "C");
    EXPECT_TRUE(cupom.isNull(QStringLiteral("CodPed")));
    const db::Record dav =
        c.select(QStringLiteral("SELECT Status, CodCupom FROM PDVPedVenda WHERE CodPed = 5")).first();
    EXPECT_EQ(dav.text(QStringLiteral("Status")), "C");
    EXPECT_TRUE(dav.isNull(QStringLiteral("CodCupom")));
    EXPECT_TRUE(umValor(QStringLiteral("SELECT CodPedEcf FROM Pedidos WHERE CodPedido = 77")).isNull());
    // the DAV's items are back in the reserve
    EXPECT_DOUBLE_EQ(reservaDe(agua), 4.5);
    const db::Record movimento =
        c.select(QStringLiteral("SELECT * FROM ProdutosMov WHERE CodPro = 15 AND Historico = :h"),
                 {{QStringLiteral("h"), QStringLiteral("CANC. CUPOM %1").arg(coo)}})
            .first();
    EXPECT_DOUBLE_EQ(movimento.number(QStringLiteral("ReservaMov")), 4.5);
    // Movement and resulting balance are both 4.5, which holds only if the reserve was 0 before.
    EXPECT_DOUBLE_EQ(movimento.number(QStringLiteral("ReservaAtual")), 4.5);
    EXPECT_DOUBLE_EQ(movimento.number(QStringLiteral("QtdMov")), 0);
    // The name comes from the session's UsuarioLogado, which the fixture sets.
    EXPECT_EQ(movimento.text(QStringLiteral("Usuario")), "CAIXA");
    EXPECT_EQ(movimento.value(QStringLiteral("Data")).toDate(), sistema.clock.today());
    // the screen is idle again
    EXPECT_TRUE(tela->edtCodCliente->text().isEmpty());
    EXPECT_TRUE(tela->btnNovoCupom->isEnabled());
    EXPECT_TRUE(tela->btnCancelarCupom->isEnabled());
    EXPECT_FALSE(tela->pnlBotoesItens->isVisible());
}

// What the coupon's items took from the stock comes back; no reserve moves.
TEST_F(Cancelamento, CancellingAManualCouponGivesBackItsStock) {
    // Remembered before the sale, so the test does not depend on the stock figure of the demo
    // store.
    const double estoque =
        umValor(QStringLiteral("SELECT Estoque FROM Produtos WHERE CodPro = 15")).toDouble();
    abreTela();
    abreCupom();
    vendeItem(agua, QStringLiteral("2"));
    sistema.messages.answer(true);
    // Here the coupon is still open on the printer, unlike the DAV case, where it was closed
    // first.
    tela->btnCancelarCupom->click();
    EXPECT_EQ(impressora->Estado(), estLivre);
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal")).toString(), "C");
    EXPECT_DOUBLE_EQ(reservaDe(agua), 0);
    EXPECT_DOUBLE_EQ(umValor(QStringLiteral("SELECT Estoque FROM Produtos WHERE CodPro = 15")).toDouble(),
                     estoque);
    // An unchanged stock would also result if nothing had been written at all. The one CANC.
    // movement shows that the return was really recorded.
    EXPECT_EQ(
        umValor(QStringLiteral("SELECT COUNT(*) FROM ProdutosMov WHERE Historico STARTING WITH 'CANC.'"))
            .toInt(),
        1);
}

TEST_F(Cancelamento, DecliningTheQuestionKeepsTheCoupon) {
    abreTela();
    abreCupom();
    // Has to come after abreCupom, which sets the answer to Yes for its own question.
    sistema.messages.answer(false);
    tela->btnCancelarCupom->click();
    EXPECT_EQ(impressora->Estado(), estVenda);
    EXPECT_EQ(umValor(QStringLiteral("SELECT Status FROM PDVCupomFiscal")).toString(), "O");
}

TEST_F(Cancelamento, StockMovementsGoToTheStockOrTheReserveWithTheirSign) {
    TfrmCupomFiscal& t = abreTela();
    db::Connection& c = banco.connection();
    const double estoque =
        umValor(QStringLiteral("SELECT Estoque FROM Produtos WHERE CodPro = 14")).toDouble();
    const auto q = [](double qtd) { return money::Quantity::fromDouble(qtd); };
    EstoqueCupom& e = t.venda().estoque();
    // quantities have three decimals
    e.MovimentaEstoqueItens(QStringLiteral("EMISSAO"), 321, false,
                            {{refrigerante, q(1.23456)}, {refrigerante, q(1)}});
    // The third argument picks the target: false moves the stock, true the reserve. EMISSAO takes
    // out and CANC. puts back, so this call raises the reserve by 2.
    e.MovimentaEstoqueItens(QStringLiteral("CANC."), 321, true, {{refrigerante, q(2)}});
    // 1.23456 is rounded to 1.235 before it is applied, and 1.235 + 1 = 2.235 leaves the stock.
    EXPECT_NEAR(umValor(QStringLiteral("SELECT Estoque FROM Produtos WHERE CodPro = 14")).toDouble(),
                estoque - 2.235, 1e-9);
    EXPECT_DOUBLE_EQ(reservaDe(refrigerante), 2);
    const db::ResultSet movimentos =
        c.select(QStringLiteral("SELECT CodMov, Historico, QtdMov, QtdAnterior, QtdAtual, ReservaMov FROM "
                                "ProdutosMov WHERE CodPro = 14 "
                                "ORDER BY CodMov"));
    // Two items of the same product in one call are not merged: they give two rows, and the
    // cancellation gives the third. The assertion stops the test before at(2) could run past the
    // end.
    ASSERT_EQ(movimentos.size(), 3);
    EXPECT_EQ(movimentos.at(0).integer(QStringLiteral("CodMov")), 1);
    EXPECT_EQ(movimentos.at(2).integer(QStringLiteral("CodMov")), 3);
    EXPECT_EQ(movimentos.at(0).text(QStringLiteral("Historico")), "EMISSAO CUPOM 321");
    EXPECT_NEAR(movimentos.at(0).number(QStringLiteral("QtdMov")), -1.235, 1e-9);
    // Each stock movement starts from the balance the previous one left, even within a single
    // call.
    EXPECT_DOUBLE_EQ(movimentos.at(1).number(QStringLiteral("QtdAnterior")),
                     movimentos.at(0).number(QStringLiteral("QtdAtual")));
    EXPECT_EQ(movimentos.at(2).text(QStringLiteral("Historico")), "CANC. CUPOM 321");
    EXPECT_DOUBLE_EQ(movimentos.at(2).number(QStringLiteral("ReservaMov")), 2);
    EXPECT_DOUBLE_EQ(movimentos.at(2).number(QStringLiteral("QtdMov")), 0);

    // An operation name other than the two used above is refused. The final count of 3 also shows
    // that this call left no row behind.
    EXPECT_THROW(e.MovimentaEstoqueItens(QStringLiteral("VENDA"), 321, false, {{refrigerante, q(1)}}), Error);

    // a store that does not control stock moves nothing
    controlaEstoque(false);
    // A new window is built after the setting has changed. From here on t and e refer to destroyed
    // objects, so the next call goes through the window returned by abreTela.
    delete tela.data();
    abreTela().venda().estoque().MovimentaEstoqueItens(QStringLiteral("EMISSAO"), 322, false,
                                                       {{refrigerante, q(1)}});
    EXPECT_EQ(umValor(QStringLiteral("SELECT COUNT(*) FROM ProdutosMov")).toInt(), 3);
}

} // namespace
} // namespace mirovex::testing
