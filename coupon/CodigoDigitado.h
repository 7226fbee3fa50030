#pragma once

#include "platform/Money.h"

#include <QString>
#include <optional>

namespace mirovex {

namespace db {
class Connection;
}

// What the store's scale prints in its labels, one setting of the store
// (PDVConfig.EtiquetaBalanca): the weight in grams or the price in cents.
enum class EtiquetaBalanca { Peso, Preco };

// What the cashier typed or scanned into the coupon's code box:
//   CODE            one of the product (internal code or maker's code / EAN);
//   3*CODE          three of it ("0,5*CODE" half of it);
//   2CCCCCCVVVVVD   a scale label: an EAN-13 starting with 2, the product's internal
//                   code in digits 2-7, the weight or the price in digits 8-12 and the
//                   EAN check digit last.
struct CodigoDigitado {
    QString codigo;
    // "3*" typed before the code, or the weight of a scale label.
    std::optional<money::Quantity> quantidade;
    // The price of a scale label set up for prices: the quantity is this price over
    // the product's unit price.
    std::optional<money::Amount> preco;
    bool etiquetaBalanca = false;

    // The quantity to sell at the product's unit price; 1 when nothing set it. A
    // price label's quantity is the one whose item total (rounded or cut, as the
    // product's printer total is) comes to the label's price, never above it.
    money::Quantity quantidadePara(money::Amount precoUnitario, money::Rounding arredondamento) const;
};

// Empty for a text that is no code ("", "3*", "*7891", "a*12", a zero or negative
// quantity).
std::optional<CodigoDigitado> LeCodigoDigitado(const QString& texto, EtiquetaBalanca etiqueta);

// The product a code names: its maker's code (the EAN on the package) first, else its
// internal code; empty when none.
std::optional<int> ProdutoDoCodigo(db::Connection& conexao, const QString& codigo);

// The EAN-13 check digit holds for the 13 digits.
bool EAN13Confere(const QString& digitos);

} // namespace mirovex
