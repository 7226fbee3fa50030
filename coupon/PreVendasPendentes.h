#pragma once

#include "coupon/VendaCupom.h"
#include "ecf/ConversorPreVendas.h"

namespace mirovex {

// The pre-sales left without a coupon around the day closing: each becomes, in the
// order of their numbers, a coupon of its items (the cancelled ones sold and then
// cancelled) with the pre-sale's discount or surcharge, paid in cash, closed with its
// own footer and cancelled at once; the coupon is stored cancelled and the pre-sale
// marked "C" with its number. A pre-sale another workstation takes meanwhile is left to
// it. Errors are raised to the day closing, which shows them.
class PreVendasPendentes : public ConversorPreVendas {
public:
    PreVendasPendentes(AppContext& contexto, RotinasECF& rotinas, VendaCupom::Configuracao configuracao);

    // The pre-sales dated `dias` days before today or earlier; answers how many became
    // coupons.
    int ConvertePreVendasPendentes(int dias) override;

private:
    AppContext& contexto_;
    RotinasECF& rotinas_;
    VendaCupom::Configuracao configuracao_;
};

} // namespace mirovex
