#pragma once

#include "platform/Money.h"

#include <ostream>

// Exact values written as numbers in the tests: 3.50_rs, 0.755_qtd, 18_pct. The
// literal's own characters are read (a point is the decimal point), never a double.
namespace mirovex::testing::literals {

inline money::Amount operator""_rs(const char* texto) {
    return money::Amount::parse(QString::fromLatin1(texto)).value();
}

inline money::Quantity operator""_qtd(const char* texto) {
    return money::Quantity::parse(QString::fromLatin1(texto)).value();
}

inline money::Percent operator""_pct(const char* texto) {
    return money::Percent::parse(QString::fromLatin1(texto)).value();
}

} // namespace mirovex::testing::literals

namespace mirovex::money {

// gtest shows a value as the operator reads it.
template <int Decimals> void PrintTo(const Fixed<Decimals>& valor, std::ostream* saida) {
    *saida << valor.format(Decimals).toStdString();
}

} // namespace mirovex::money
