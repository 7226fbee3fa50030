#pragma once

namespace mirovex {

class MessageService;
class TelaCupomFiscal;
class TfrmPagamentoCupom;
class TfrmRotinasECF;
class VendaCupom;

// The closing of the coupon in progress (F8) at the coupon window: the checks, the
// consumer and the payments asked in the closing dialog, then the sale's closing
// (printer, database, footer) and the window back to idle.
class FechamentoCupom {
public:
    explicit FechamentoCupom(TelaCupomFiscal& tela);

    void executa();

private:
    // The checks before the dialog; false stops the closing.
    bool confereCupom();
    // Fills the dialog's boxes, from the registered client when there is one.
    bool preparaDialogo(TfrmPagamentoCupom& dialogo);
    // The dialog's payments and consumer handed to the sale, which closes the coupon.
    void fechaCupom(const TfrmPagamentoCupom& dialogo);

    TelaCupomFiscal& tela_;
    VendaCupom& venda_;
    TfrmRotinasECF& rotinas_;
    MessageService& messages_;
};

} // namespace mirovex
