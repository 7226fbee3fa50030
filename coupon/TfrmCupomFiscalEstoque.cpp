// Stock and reserve movements of the products of a coupon or of the DAV it came from.
#include "coupon/TfrmCupomFiscal.h"

#include "database/Connection.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

namespace mirovex {

void TfrmCupomFiscal::MovimentaEstoqueItens(const QString& tipo, int coo, bool naReserva,
                                            const std::vector<ItemEstoque>& itens)
{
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
    for (const ItemEstoque& item : itens) {
        const double qtd = sinal * money::round(item.qtd, 4);
        GravaMovimentoProduto(item.codPro, historico, naReserva ? qtd : 0, naReserva ? 0 : qtd);
        contexto_.connection->execute(atualiza, {{QStringLiteral("pQtd"), qtd}, {QStringLiteral("pCodPro"), item.codPro}});
    }
}

void TfrmCupomFiscal::GravaMovimentoProduto(int codPro, const QString& historico, double movReserva, double movEstoque)
{
    db::Connection& conexao = *contexto_.connection;
    const db::Params produto{{QStringLiteral("pCodPro"), codPro}};
    const db::Record saldo =
        conexao.select(QStringLiteral("Select Estoque, Reserva From Produtos Where CodPro = :pCodPro"), produto).first();
    const double estoque = saldo.number(QStringLiteral("Estoque"));
    const double reserva = saldo.number(QStringLiteral("Reserva"));
    const int codMov =
        conexao.scalar(QStringLiteral("Select Max(CodMov) CodMov From ProdutosMov Where CodPro = :pCodPro"), produto)
            .toInt() +
        1;
    conexao.execute(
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
