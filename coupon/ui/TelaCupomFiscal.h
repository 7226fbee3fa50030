#pragma once

#include "platform/Money.h"

#include <QString>

namespace mirovex {

struct AppContext;
class TfrmPagamentoCupom;
class RotinasECF;
class VendaCupom;

// What the coupon's closing needs of the coupon window: the sale it shows, the closing
// dialog, and the window's states.
class TelaCupomFiscal {
public:
    virtual ~TelaCupomFiscal() = default;

    virtual AppContext& contexto() = 0;
    virtual RotinasECF& rotinasECF() = 0;
    virtual VendaCupom& venda() = 0;
    // The closing dialog, built at the first closing and kept for the
    // next ones, so that F8 does not build a window each time.
    virtual TfrmPagamentoCupom& dialogoPagamento() = 0;

    virtual void ConfiguraTela(bool emAndamento) = 0;
    // Raises the silent abort after telling which required header field is empty.
    virtual void ConfereObrigatorios() = 0;
    // The status panel's text (empty clears it).
    virtual void mostraStatus(const QString& texto) = 0;
    // Set by the document flows to close without asking "Deseja fechar o cupom?"; the
    // closing clears it.
    virtual bool& pulaPerguntaFechamento() = 0;
    // Sends the main window behind and brings the coupon window to the front.
    virtual void trazParaFrente() = 0;
    // A coupon was closed: its total, what was paid and the change stay in view on the
    // idle screen until the screen changes state again.
    virtual void mostraUltimaVenda(money::Amount total, money::Amount pago, money::Amount troco) = 0;
};

} // namespace mirovex
