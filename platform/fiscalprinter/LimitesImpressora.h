#pragma once

#include "platform/Money.h"

#include <QString>
#include <optional>

namespace mirovex {

// The largest values a fiscal printer takes: 9.999,999 of an item, 999.999,99 as its
// unit price and 99.999.999,99 as an item's or a coupon's total (and so as a discount,
// a surcharge or a payment). Every door of a sale checks them before anything is sent
// to the printer or stored, so that no product of two of them ever leaves the range of
// the fixed-point types.
struct LimitesImpressora {
    static constexpr money::Quantity quantidade = money::Quantity::fromUnits(9'999'999);
    static constexpr money::Amount preco = money::Amount::fromUnits(9'999'999'900);
    static constexpr money::Amount total = money::Amount::fromUnits(999'999'999'900);

    // The message of the first value of an item beyond the printer, or nothing.
    static std::optional<QString> confereItem(money::Quantity qtd, money::Amount precoUnitario) {
        if (qtd > quantidade)
            return QStringLiteral("Quantidade acima do limite da impressora fiscal (9.999,999)!");
        if (precoUnitario > preco)
            return QStringLiteral("Preço unitário acima do limite da impressora fiscal (999.999,99)!");
        return std::nullopt;
    }
    static std::optional<QString> confereValor(money::Amount valor) {
        if (valor > total)
            return QStringLiteral("Valor acima do limite da impressora fiscal (99.999.999,99)!");
        return std::nullopt;
    }
};

} // namespace mirovex
