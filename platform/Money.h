#pragma once

#include <QString>
#include <QtGlobal>

namespace mirovex::money {

// Amounts are held as floating point. Every conversion to cents, to a fixed number of
// decimals or to text goes through these routines, which round the decimal value a
// person reads in the number (1,005 → 1,01), half away from zero.

// The value in units of 10^-decimals, rounded.
qint64 toUnits(double value, int decimals);
inline qint64 toCents(double value) { return toUnits(value, 2); }
// The value rounded to the given decimals.
double round(double value, int decimals = 2);
// The "#0.00" text with a comma ("1234,50", "-0,05", "0,00").
QString format(double value, int decimals = 2);
// Values closer than 0,001 are the same amount.
inline bool equal(double a, double b) { return qAbs(a - b) < 0.001; }

} // namespace mirovex::money
