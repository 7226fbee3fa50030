// Stock and reserve movements of the products of a coupon or of the DAV it came from.
#include "coupon/ui/TfrmCupomFiscal.h"

#include "database/Connection.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

namespace mirovex {

// Wraps the whole list in one transaction of its own, for a caller that has none open; the commit
// is reached only when each item's two statements went through, so an error midway leaves it
// uncalled.
void TfrmCupomFiscal::MovimentaEstoqueItens(const QString& tipo, int coo, bool naReserva,
                                            const std::vector<ItemEstoque>& itens)
{
    db::Transaction transacao = contexto_.connection->transaction();
    MovimentaEstoqueItens(transacao, tipo, coo, naReserva, itens);
    transacao.commit();
}

// Each movement row and the product's new quantity are written in the transaction.
void TfrmCupomFiscal::MovimentaEstoqueItens(db::Transaction& transacao, const QString& tipo, int coo,
                                            bool naReserva, const std::vector<ItemEstoque>& itens)
{
    // With stock control off nothing is written, and tipo is not checked either.
    if (!controlaEstoque_)
        return;
    // Issuing takes goods out and cancelling puts them back: 2.5 units move by -2.5 on EMISSAO and
    // by +2.5 on CANC.; another tipo raises before a row is written.
    double sinal = 0;
    if (tipo == QLatin1String("EMISSAO"))
        sinal = -1;
    else if (tipo == QLatin1String("CANC."))
        sinal = 1;
    else
        throw Error(QStringLiteral("Erro no tipo de movimentação!"));
    const QString historico = tipo + QStringLiteral(" CUPOM ") + QString::number(coo);
    // One movement touches one balance, the reserve or the stock, and the arguments of
    // gravaMovimentoProduto below follow the same choice.
    const QString atualiza = naReserva
                                 ? QStringLiteral("Update Produtos Set Reserva = Reserva + :pQtd Where CodPro = :pCodPro")
                                 : QStringLiteral("Update Produtos Set Estoque = Estoque + :pQtd Where CodPro = :pCodPro");
    // The movement row must come before the update, because its insert reads the product's balance
    // as the previous quantity. With 10 in stock and 3 sold it records 10, -3 and 7, and then the
    // product goes to 7; updated first, the row would say 7, -3 and 4.
    for (const ItemEstoque& item : itens) {
        // Rounded once, so the movement row and the balance change by the same figure.
        const double qtd = sinal * money::round(item.qtd, 4);
        gravaMovimentoProduto(transacao, item.codPro, historico, naReserva ? qtd : 0, naReserva ? 0 : qtd);
        transacao.execute(atualiza, {{QStringLiteral("pQtd"), qtd}, {QStringLiteral("pCodPro"), item.codPro}});
    }
}

// Records a single movement in its own transaction; the balances in Produtos are left as they are,
// and stock control is not consulted.
void TfrmCupomFiscal::GravaMovimentoProduto(int codPro, const QString& historico, double movReserva, double movEstoque)
{
    db::Transaction transacao = contexto_.connection->transaction();
    gravaMovimentoProduto(transacao, codPro, historico, movReserva, movEstoque);
    transacao.commit();
}

// Written as an insert from a select on Produtos, so an unknown CodPro inserts no row. A product's
// first movement gets number 1 (no maximum counts as 0, plus 1), and empty balances count as 0.
const QString TfrmCupomFiscal::InsereMovimentoProduto =
    QStringLiteral("Insert Into ProdutosMov (CodPro, CodMov, Data, Historico, QtdMov, QtdAtual,"
                   "QtdAnterior, Usuario, Terminal, ReservaAnt, ReservaMov, ReservaAtual"
                   ") Select P.CodPro, "
                   "Coalesce((Select Max(M.CodMov) From ProdutosMov M Where M.CodPro = P.CodPro), 0) + 1, "
                   "Cast(:pData As Date), Cast(:pHistorico As VarChar(50)), Cast(:pQtdMov As Double Precision), "
                   "Coalesce(P.Estoque, 0) + :pQtdMov, Coalesce(P.Estoque, 0), Cast(:pUsuario As VarChar(10)), "
                   "Cast(:pTerminal As VarChar(20)), Coalesce(P.Reserva, 0), Cast(:pReservaMov As Double Precision), "
                   "Coalesce(P.Reserva, 0) + :pReservaMov "
                   "From Produtos P Where P.CodPro = :pCodPro");

// The movement row takes the product's quantities as they stand and the next movement
// number of the product, read by the statement that writes it.
void TfrmCupomFiscal::gravaMovimentoProduto(db::Transaction& transacao, int codPro, const QString& historico,
                                            double movReserva, double movEstoque)
{
    transacao.execute(
        InsereMovimentoProduto,
        {{QStringLiteral("pCodPro"), codPro},
         {QStringLiteral("pData"), contexto_.services.clock->today()},
         {QStringLiteral("pHistorico"), historico},
         {QStringLiteral("pQtdMov"), movEstoque},
         {QStringLiteral("pUsuario"), contexto_.session->UsuarioLogado},
         {QStringLiteral("pTerminal"), QString()},
         {QStringLiteral("pReservaMov"), movReserva}});
}

} // namespace mirovex
