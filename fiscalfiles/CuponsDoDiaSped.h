#pragma once

#include "fiscalfiles/TotalizadorParcial.h"
#include "platform/Money.h"

#include <QDate>
#include <QVariant>
#include <QVector>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

class EscritorSped;

// The coupons of a printer's day under its C405: a C460 per coupon (a cancelled one
// with only its model, situation 02 and number), C470 with each item's net value (the
// coupon's subtotal discount or surcharge shared as the printer shares it), then the
// day's C490 by CST, CFOP and rate. `totalizadores` are the day's Z totalizers, which
// tell the taxed totalizers' order. Answers the ICMS of the C490, the day's debit.
money::Amount EscreveCuponsDoDia(db::Connection& conexao, EscritorSped& escritor, const QVariant& codEcf,
                                 const QDate& dia, const QVector<TotalizadorParcial>& totalizadores);

} // namespace mirovex::fiscalfiles
