#pragma once

#include "platform/Money.h"

#include <ostream>

// Exact values written as numbers in the tests: 3.50_rs, 0.755_qtd, 18_pct.
namespace mirovex::testing::literals {

using namespace money::literals;

} // namespace mirovex::testing::literals

namespace mirovex::money {

// gtest shows a value as the operator reads it.
template <int Decimals> void PrintTo(const Fixed<Decimals>& valor, std::ostream* saida) {
    *saida << valor.format(Decimals).toStdString();
}

} // namespace mirovex::money
