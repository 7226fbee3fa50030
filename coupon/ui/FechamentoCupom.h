#pragma once

#include "coupon/FluxoCupom.h"

namespace mirovex {

class MessageService;
class TelaCupomFiscal;
class TfrmPagamentoCupom;

// The closing of the coupon in progress (F8) at the coupon window: the checks, the
// consumer and the payments asked in the closing dialog, then the sale's closing
// (printer, database, footer) and the window back to idle. The checks and the closing
// are the sale flow's (FluxoCupom), as the headless driver's.
class FechamentoCupom {
public:
    explicit FechamentoCupom(TelaCupomFiscal& tela);

    void executa();

private:
    // The checks before the dialog; false stops the closing.
    bool confereCupom();
    // Fills the dialog's boxes, from the registered client when there is one; false
    // when that client has no document.
    bool preparaDialogo(TfrmPagamentoCupom& dialogo);
    // The dialog's payments and consumer handed to the sale, which closes the coupon.
    void fechaCupom(const TfrmPagamentoCupom& dialogo);

    TelaCupomFiscal& tela_;
    VendaCupom& venda_;
    FluxoCupom fluxo_;
    MessageService& messages_;
};

} // namespace mirovex
