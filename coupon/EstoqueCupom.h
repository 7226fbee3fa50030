#pragma once

#include "platform/Money.h"

#include <QString>
#include <vector>

namespace mirovex {

struct AppContext;

namespace db {
class Transaction;
}

// A product row of a stock movement: the product and its quantity.
struct ItemEstoque {
    int codPro = 0;
    money::Quantity qtd;
};

// The stock effects of a coupon. Every write of a product's stock first locks the
// product's row in the caller's transaction, so that two workstations moving the same
// product take turns: the movement number (highest plus one) and the ledger's
// previous balance are read only once the other one's movement is committed.
class EstoqueCupom {
public:
    // controlaEstoque: Config.HabEstoqueF = "S", the sale moves Produtos.Estoque and
    // writes ProdutosMov rows item by item.
    EstoqueCupom(AppContext& contexto, bool controlaEstoque);

    bool controlaEstoque() const { return controlaEstoque_; }

    // Locks the products' rows (in code order, so that two workstations never wait on
    // each other in a circle) for the rest of the transaction.
    static void travaProdutos(db::Transaction& transacao, std::vector<int> codPros);
    // A row of the stock ledger (ProdutosMov2), the product locked first.
    static void gravaLedger(db::Transaction& transacao, int codPro, const QString& historico,
                            money::Quantity qtdMov);
    // Produtos.Estoque moved by the signed quantity, the product locked first.
    static void moveEstoque(db::Transaction& transacao, int codPro, money::Quantity qtdMov);

    // "EMISSAO" takes the quantities out, "CANC." puts them back; on the reserve or on
    // the stock, each with its ProdutosMov row. Nothing happens unless the store
    // controls stock; any other kind raises "Erro no tipo de movimentação!".
    void MovimentaEstoqueItens(const QString& tipo, int coo, bool naReserva,
                               const std::vector<ItemEstoque>& itens);
    void MovimentaEstoqueItens(db::Transaction& transacao, const QString& tipo, int coo, bool naReserva,
                               const std::vector<ItemEstoque>& itens);
    // An item sold or cancelled: its ledger row, then its movement as above, the
    // product locked once for both.
    void MovimentaItem(db::Transaction& transacao, const QString& tipo, int coo,
                       const QString& historicoLedger, money::Quantity qtdLedger, const ItemEstoque& item);
    // The movement row of a product (parameters pCodPro, pData, pHistorico, pQtdMov,
    // pUsuario, pTerminal, pReservaMov).
    static const QString InsereMovimentoProduto;

private:
    int sinalDoTipo(const QString& tipo) const;
    void escreveMovimentos(db::Transaction& transacao, int sinal, const QString& historico, bool naReserva,
                           const std::vector<ItemEstoque>& itens);
    void gravaMovimentoProduto(db::Transaction& transacao, int codPro, const QString& historico,
                               money::Quantity movReserva, money::Quantity movEstoque);

    AppContext& contexto_;
    bool controlaEstoque_;
};

} // namespace mirovex
