#pragma once

namespace mirovex {

// Turns the pending pre-sales into coupons around the day closing: with 1 day
// before the Z of a free printer, with 2 days after the Z of an earlier day. The
// pre-sale work implements it; without one the Z converts nothing.
class ConversorPreVendas {
public:
    virtual ~ConversorPreVendas() = default;
    // Answers how many pre-sales became coupons.
    virtual int ConvertePreVendasPendentes(int dias) = 0;
};

} // namespace mirovex
