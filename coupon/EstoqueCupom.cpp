/*
 * Writes what coupons do to the stock: the product's Estoque or Reserva, its history in
 * ProdutosMov, and the ledger. The methods that take a transaction leave its ending to the caller,
 * so stock changes can stand or fall with the caller's other writes. Each path first locks the
 * product rows, then writes the history and finally the new quantity. Whether the store controls
 * stock is fixed at construction and decides if the itemized movements are written.
 */
#include "coupon/EstoqueCupom.h"

#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Clock.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

#include <algorithm>

namespace mirovex {

EstoqueCupom::EstoqueCupom(AppContext& contexto, bool controlaEstoque)
    : contexto_(contexto), controlaEstoque_(controlaEstoque) {}

// Locks the rows in ascending code order, so two coupons with products 5, 9 and 9, 5 wait for each
// other instead of deadlocking. Sorting also lets unique drop repeats: 9, 5, 9 becomes 5, 9. The
// locks last until the transaction ends.
void EstoqueCupom::travaProdutos(db::Transaction& transacao, std::vector<int> codPros) {
    std::sort(codPros.begin(), codPros.end());
    codPros.erase(std::unique(codPros.begin(), codPros.end()), codPros.end());
    for (const int codPro : codPros)
        transacao.scalar(QStringLiteral("Select CodPro From Produtos Where CodPro = :pCodPro With Lock"),
                         {{QStringLiteral("pCodPro"), codPro}});
}

// Writes the ledger whether or not the store controls stock. The quantity goes in with the sign
// the caller gives it.
void EstoqueCupom::gravaLedger(db::Transaction& transacao, int codPro, const QString& historico,
                               money::Quantity qtdMov) {
    travaProdutos(transacao, {codPro});
    StockLedger::GravaMovimentoEstoque(transacao, 2, codPro, historico, qtdMov);
}

// Adds a signed quantity, so a sale must pass a negative one. It leaves no row in ProdutosMov and
// does not look at controlaEstoque_.
void EstoqueCupom::moveEstoque(db::Transaction& transacao, int codPro, money::Quantity qtdMov) {
    travaProdutos(transacao, {codPro});
    transacao.execute(QStringLiteral("Update Produtos Set Estoque = Estoque + :pQtd Where CodPro = :pCodPro"),
                      {{QStringLiteral("pQtd"), qtdMov.toDouble()}, {QStringLiteral("pCodPro"), codPro}});
}

void EstoqueCupom::MovimentaEstoqueItens(const QString& tipo, int coo, bool naReserva,
                                         const std::vector<ItemEstoque>& itens) {
    // The block may run more than once, so it must hold nothing but work that a rollback undoes.
    db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
        MovimentaEstoqueItens(transacao, tipo, coo, naReserva, itens);
    });
}

// Each movement row and the product's new quantity are written in the transaction.
void EstoqueCupom::MovimentaEstoqueItens(db::Transaction& transacao, const QString& tipo, int coo,
                                         bool naReserva, const std::vector<ItemEstoque>& itens) {
    if (!controlaEstoque_)
        return;
    // Worked out before the locks and writes, so an unknown type throws with nothing changed.
    const int sinal = sinalDoTipo(tipo);
    std::vector<int> produtos;
    for (const ItemEstoque& item : itens)
        produtos.push_back(item.codPro);
    // All products are locked in one call; locking them one by one in the loop would lose the
    // common order.
    travaProdutos(transacao, produtos);
    escreveMovimentos(transacao, sinal, tipo + QStringLiteral(" CUPOM ") + QString::number(coo), naReserva,
                      itens);
}

void EstoqueCupom::MovimentaItem(db::Transaction& transacao, const QString& tipo, int coo,
                                 const QString& historicoLedger, money::Quantity qtdLedger,
                                 const ItemEstoque& item) {
    // The type is checked only when the store controls stock; otherwise the 0 is never used. The
    // lock and the ledger entry below are made in both cases.
    const int sinal = controlaEstoque_ ? sinalDoTipo(tipo) : 0;
    travaProdutos(transacao, {item.codPro});
    StockLedger::GravaMovimentoEstoque(transacao, 2, item.codPro, historicoLedger, qtdLedger);
    if (controlaEstoque_)
        escreveMovimentos(transacao, sinal, tipo + QStringLiteral(" CUPOM ") + QString::number(coo), false,
                          {item});
}

// Item quantities come in positive and this gives their direction: a sale takes out, a
// cancellation puts back, in stock and reserve alike.
int EstoqueCupom::sinalDoTipo(const QString& tipo) const {
    if (tipo == QLatin1String("EMISSAO"))
        return -1;
    if (tipo == QLatin1String("CANC."))
        return 1;
    throw Error(QStringLiteral("Erro no tipo de movimentação!"));
}

// The products are already locked.
void EstoqueCupom::escreveMovimentos(db::Transaction& transacao, int sinal, const QString& historico,
                                     bool naReserva, const std::vector<ItemEstoque>& itens) {
    const QString atualiza =
        naReserva ? QStringLiteral("Update Produtos Set Reserva = Reserva + :pQtd Where CodPro = :pCodPro")
                  : QStringLiteral("Update Produtos Set Estoque = Estoque + :pQtd Where CodPro = :pCodPro");
    for (const ItemEstoque& item : itens) {
        const money::Quantity qtd = sinal < 0 ? -item.qtd : item.qtd;
        // The history row must precede the update, because it reads the quantity before the
        // movement. With 10 in stock, a sale of 3 records 10, -3 and 7, and the update then makes
        // it 7. A second line of the same product starts from that 7.
        gravaMovimentoProduto(transacao, item.codPro, historico, naReserva ? qtd : money::Quantity(),
                              naReserva ? money::Quantity() : qtd);
        transacao.execute(
            atualiza, {{QStringLiteral("pQtd"), qtd.toDouble()}, {QStringLiteral("pCodPro"), item.codPro}});
    }
}

// The first movement of a product gets number 1. Max + 1 stays unique only while the product's row
// is locked, so callers lock first. A code missing from Produtos inserts no row. The casts give
// Firebird the types of parameters that stand alone in the select list.
const QString EstoqueCupom::InsereMovimentoProduto = QStringLiteral(
    "Insert Into ProdutosMov (CodPro, CodMov, Data, Historico, QtdMov, QtdAtual,"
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
void EstoqueCupom::gravaMovimentoProduto(db::Transaction& transacao, int codPro, const QString& historico,
                                         money::Quantity movReserva, money::Quantity movEstoque) {
    // One of the two movements is zero, so its before and after columns come out equal. The
    // history text has to fit in 50 characters.
    transacao.execute(InsereMovimentoProduto, {{QStringLiteral("pCodPro"), codPro},
                                               {QStringLiteral("pData"), contexto_.services.clock->today()},
                                               {QStringLiteral("pHistorico"), historico},
                                               {QStringLiteral("pQtdMov"), movEstoque.toDouble()},
                                               {QStringLiteral("pUsuario"), contexto_.session->UsuarioLogado},
                                               {QStringLiteral("pTerminal"), QString()},
                                               {QStringLiteral("pReservaMov"), movReserva.toDouble()}});
}

} // namespace mirovex
