// Stock and reserve movements of the products of a coupon or of the DAV it came from.
#include "coupon/TfrmCupomFiscal.h"

#include "database/Connection.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

namespace mirovex {

// Applies a coupon's items to the stock or to the reserve, and writes a history row for each
// change. The movement type gives the sign: issuing subtracts and cancelling adds back. For each
// item gravaMovimentoProduto must run before the product's update, because it reads the current
// balance as the previous one. All the items share one transaction, so an error midway leaves none
// of them applied.
void TfrmCupomFiscal::MovimentaEstoqueItens(const QString& tipo, int coo, bool naReserva,
                                            const std::vector<ItemEstoque>& itens)
{
    // Comes before the type is checked, so with stock control off even an unknown type passes
    // silently.
    if (!controlaEstoque_)
        return;
    double sinal = 0;
    if (tipo == QLatin1String("EMISSAO"))
        sinal = -1;
    else if (tipo == QLatin1String("CANC."))
        sinal = 1;
    else
        throw Error(QStringLiteral("Erro no tipo de movimentação!"));
    const QString historico = tipo + QStringLiteral(" CUPOM ") + QString::number(coo);
    const QString atualiza = naReserva
                                 ? QStringLiteral("Update Produtos Set Reserva = Reserva + :pQtd Where CodPro = :pCodPro")
                                 : QStringLiteral("Update Produtos Set Estoque = Estoque + :pQtd Where CodPro = :pCodPro");
    // Each movement row and the product's new quantity are written together.
    db::Transaction transacao = contexto_.connection->transaction();
    for (const ItemEstoque& item : itens) {
        // Rounded to four decimals once, so the history row and the product change by the same
        // figure: issuing 2,5 gives -2,5 in both.
        const double qtd = sinal * money::round(item.qtd, 4);
        // Only one of the two quantities moves; the other is recorded as a movement of 0 with its
        // balance unchanged.
        gravaMovimentoProduto(transacao, item.codPro, historico, naReserva ? qtd : 0, naReserva ? 0 : qtd);
        transacao.execute(atualiza, {{QStringLiteral("pQtd"), qtd}, {QStringLiteral("pCodPro"), item.codPro}});
    }
    transacao.commit();
}

// Writes the history row alone, in a transaction of its own; Produtos is not changed here, so the
// new quantity is up to the caller. The method of the same name with a small first letter joins a
// transaction already open.
void TfrmCupomFiscal::GravaMovimentoProduto(int codPro, const QString& historico, double movReserva, double movEstoque)
{
    db::Transaction transacao = contexto_.connection->transaction();
    gravaMovimentoProduto(transacao, codPro, historico, movReserva, movEstoque);
    transacao.commit();
}

void TfrmCupomFiscal::gravaMovimentoProduto(db::Transaction& transacao, int codPro, const QString& historico,
                                            double movReserva, double movEstoque)
{
    const db::Params produto{{QStringLiteral("pCodPro"), codPro}};
    // Read inside the caller's transaction, so a product listed twice in a coupon sees the balance
    // left by its first movement.
    const db::Record saldo =
        transacao.select(QStringLiteral("Select Estoque, Reserva From Produtos Where CodPro = :pCodPro"), produto).first();
    const double estoque = saldo.number(QStringLiteral("Estoque"));
    const double reserva = saldo.number(QStringLiteral("Reserva"));
    // Movements are numbered per product. With no rows yet the maximum is null, which reads as 0
    // and makes the first number 1.
    const int codMov =
        transacao.scalar(QStringLiteral("Select Max(CodMov) CodMov From ProdutosMov Where CodPro = :pCodPro"), produto)
            .toInt() +
        1;
    // The resulting balances are worked out here, not read back: a stock of 10 with a movement of
    // -2,5 is stored as 10 before and 7,5 after.
    transacao.execute(
        QStringLiteral("Insert Into ProdutosMov (CodPro, CodMov, Data, Historico, QtdMov, QtdAtual,"
                       "QtdAnterior, Usuario, Terminal, ReservaAnt, ReservaMov, ReservaAtual"
                       ") Values (:pCodPro, :pCodMov, :pData, :pHistorico, :pQtdMov, :pQtdAtual, :pQtdAnterior,"
                       ":pUsuario, :pTerminal, :pReservaAnt, :pReservaMov, :pReservaAtual)"),
        {{QStringLiteral("pCodPro"), codPro},
         {QStringLiteral("pCodMov"), codMov},
         {QStringLiteral("pData"), contexto_.services.clock->today()},
         {QStringLiteral("pHistorico"), historico},
         {QStringLiteral("pQtdMov"), movEstoque},
         {QStringLiteral("pQtdAtual"), estoque + movEstoque},
         {QStringLiteral("pQtdAnterior"), estoque},
         {QStringLiteral("pUsuario"), contexto_.session->UsuarioLogado},
         {QStringLiteral("pTerminal"), QString()},
         {QStringLiteral("pReservaAnt"), reserva},
         {QStringLiteral("pReservaMov"), movReserva},
         {QStringLiteral("pReservaAtual"), reserva + movReserva}});
}

} // namespace mirovex
