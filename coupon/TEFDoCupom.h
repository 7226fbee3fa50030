#pragma once

#include "coupon/EventosTEFCupom.h"
#include "coupon/PagamentoTEF.h"
#include "platform/tef/ComponenteTEF.h"

namespace mirovex {

struct AppContext;
class RotinasECF;
class VendaCupom;

// The TEF of a coupon screen: our component with the program folder's settings, its
// events answered by the screen's handlers, serving the sale's closing (card through
// "CRT", cheque through "CHQ", with the index of the printer's "CARTAO" or "CHEQUE"
// form) and the administrative mode.
class TEFDoCupom : public PagamentoTEF {
public:
    TEFDoCupom(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda, TelaTEF& tela,
               tef::ConfiguracaoTEF configuracao);

    tef::ComponenteTEF& componente() { return componente_; }
    EventosTEFCupom& eventos() { return eventos_; }

    // Settles a transaction an earlier run left waiting.
    void inicializa();
    // "Modo administrativo TEF".
    void modoAdministrativo();

    bool autoriza(MeioPagamento meio, money::Amount valor, int coo) override;
    bool finaliza() override;
    void cancela() override;
    bool cancelouCupom() override { return eventos_.cancelouCupom(); }

private:
    RotinasECF& rotinas_;
    EventosTEFCupom eventos_;
    tef::ComponenteTEF componente_;
};

// Settles, at the program's start, the TEF transaction an earlier run left waiting
// (the coupon screen may not be opened for a while): the operator is told whether it
// was confirmed or undone.
void ResolveTEFPendente(AppContext& contexto);

} // namespace mirovex
