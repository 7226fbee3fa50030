#pragma once

#include "database/Connection.h"
#include "platform/Money.h"

#include <QDateTime>
#include <QList>
#include <functional>

namespace mirovex::documents {

// A line of a pre-sale as the salesperson types it: product code and quantity.
struct ItemPreVenda {
    int codPro = 0;
    money::Quantity qtd;

    // "CODPRO:QTD", the quantity with a decimal comma as typed ("12:1,5"); an Error
    // with the operator's message for any other text or a quantity not above zero.
    static ItemPreVenda deTexto(const QString& texto);
};

// A pre-sale as it was written.
struct PreVendaGravada {
    int codPreVenda = 0;
    QString nomeCliente;
    int itens = 0;
    money::Amount total;
};

// Writes a pre-sale the way the store's pre-sale terminal does, ready to become a
// coupon: a PDVPreVenda row with STATUS "F" and its PDVPreVendaItens, in one
// transaction. Prices, cost and tax data come from the product rows; each item's
// total is price × quantity in cents as the printer computes it (the product's IAT),
// and the header's items value and total are their sum. The number is the highest
// plus one, taken again when another workstation wrote the same number first.
// An unknown client or product, or a product the coupon could not sell (no price, no
// tax code), raises an Error with the operator's message and writes nothing.
class GravacaoPreVenda {
public:
    explicit GravacaoPreVenda(db::Connection& conexao) : conexao_(conexao) {}

    PreVendaGravada grava(int codCliente, const QList<ItemPreVenda>& itens, const QDateTime& data);

    // Runs between taking the number and writing it: another workstation may write then.
    std::function<void(int codPreVenda)> depoisDeTomarNumero;

private:
    db::Connection& conexao_;
};

} // namespace mirovex::documents
