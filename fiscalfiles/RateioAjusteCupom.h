#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace mirovex::fiscalfiles {

// A sold item of a coupon: the printer's totalizer it went to and its value in cents
// after its own discount.
struct ItemRateado {
    QString totalizador;
    qint64 centavos = 0;
};

// The coupon's subtotal surcharge (positive) or discount (negative), in cents, spread
// over its sold items the way the fiscal printer spreads it over its totalizers: each
// totalizer takes adjustment × its items ÷ the coupon's items, cut towards zero, and
// the largest one (the first of equals, in totalizer order) what the shares leave;
// inside a totalizer its items share its part by the same rule. Answers each item's
// net value in cents, in the items' order; the values add up to the coupon's total
// and, per totalizer, to what the printer added to that totalizer.
QVector<qint64> ValoresLiquidos(const QVector<ItemRateado>& itens, qint64 ajuste);

} // namespace mirovex::fiscalfiles
