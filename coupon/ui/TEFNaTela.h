#pragma once

#include "coupon/EventosTEFCupom.h"
#include "coupon/TEFDoCupom.h"

#include <QObject>

namespace mirovex {

class FuncoesCaixaCupom;
class TfrmCupomFiscal;

// The coupon window's TEF: the component with the program folder's settings, its
// events answered by the window's handlers (the status panel, the window locked while
// the vouchers print), given to the sale's closing and to "Modo administrativo TEF".
// A child of the window, made when the store uses TEF.
class TEFNaTela : public QObject, public TelaTEF {
    Q_OBJECT

public:
    TEFNaTela(TfrmCupomFiscal& tela, FuncoesCaixaCupom* funcoes, tef::ConfiguracaoTEF configuracao);

    TEFDoCupom& tef() { return tef_; }

    // -- TelaTEF ------------------------------------------------------------------------
    QString status() const override;
    void mostraStatus(const QString& texto) override;
    void habilita(bool habilitada) override;
    void trazParaFrente() override;
    void processaEventos() override;
    void espera(int milissegundos) override;

private:
    TfrmCupomFiscal& tela_;
    TEFDoCupom tef_;
};

} // namespace mirovex
