#pragma once

#include "coupon/ItemCupom.h"
#include "platform/Money.h"

namespace mirovex {

// The card or the cheque of a closing, authorised through TEF. The sale asks for the
// authorisation before anything of the closing reaches the printer, so that a refusal
// leaves the coupon open for another payment; once the closing is stored, the TEF
// closes the printer's coupon, prints the voucher and confirms.
class PagamentoTEF {
public:
    virtual ~PagamentoTEF() = default;

    // The manager's approval of the card (or cheque) value for the coupon COO; false
    // when refused or not answered (the operator was told).
    virtual bool autoriza(MeioPagamento meio, money::Amount valor, int coo) = 0;
    // The coupon closed with the TEF footer, the voucher printed, the transaction
    // confirmed. False: the transaction was undone.
    virtual bool finaliza() = 0;
    // Undoes the approved transaction still waiting, if any.
    virtual void cancela() = 0;
    // Whether undoing the transaction cancelled the printer's coupon; cleared when read.
    virtual bool cancelouCupom() = 0;
};

} // namespace mirovex
