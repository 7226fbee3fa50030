#pragma once

#include "platform/tef/ComponenteTEF.h"

#include <QString>
#include <functional>
#include <utility>

namespace mirovex {

struct AppContext;
class RotinasECF;
class VendaCupom;

// What the TEF handlers need of the screen that runs them: its status panel, being
// locked while the component prints, brought to the front, and kept alive while the
// component waits. The coupon window is one; the headless driver has its own.
class TelaTEF {
public:
    virtual ~TelaTEF() = default;
    virtual QString status() const = 0;
    virtual void mostraStatus(const QString& texto) = 0;
    virtual void habilita(bool habilitada) = 0;
    virtual void trazParaFrente() = 0;
    // Lets the screen repaint and take keys.
    virtual void processaEventos() = 0;
    // Waits, the screen alive meanwhile.
    virtual void espera(int milissegundos) = 0;
};

// The coupon screen's answers to the TEF component: each handler does what the
// component asks of the fiscal printer, the operator or the screen. A printer command
// answers true when the printer did it; printer errors never leave a handler, but for
// the silent abort raised after cancelling the printer's coupon before a transaction
// is undone.
class EventosTEFCupom {
public:
    EventosTEFCupom(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda, TelaTEF& tela);

    // Every event of the component answered by these handlers.
    void liga(tef::ComponenteTEF& componente);

    void TEFAguardaResp(const QString& arquivo, int segundos, bool& interromper);
    bool TEFExibeMsg(tef::TipoMensagem tipo, const QString& texto);
    void TEFBloqueiaMouseTeclado(bool bloqueia, bool& tratado);
    void TEFRestauraFocoAplicacao(bool& tratado);
    bool TEFComandaECF(tef::OperacaoECF operacao, const tef::MensagemTEF& resposta);
    bool TEFComandaECFPagamento(const QString& indiceFPG, money::Amount valor);
    bool TEFComandaECFAbreVinculado(int coo, const QString& indiceFPG, money::Amount valor);
    bool TEFComandaECFImprimeVia(tef::TipoRelatorio tipo, int via, const QStringList& linhas);
    QString TEFInfoECF(tef::InformacaoECF informacao, const QString& resposta);
    void TEFAntesFinalizarRequisicao(tef::MensagemTEF& requisicao);
    void TEFAntesCancelarTransacao(const tef::MensagemTEF& pendente);

    // The footer of a coupon closed through TEF: a line feed before the consumer and
    // no approximate taxes.
    static QString RodapeTEF(const QString& md5Relacao, const QString& referenciaDocumento,
                             const QString& mensagemPrograma, const QString& dadosConsumidor);

    // Whether the last AntesCancelarTransacao cancelled the printer's coupon; cleared
    // when read.
    bool cancelouCupom() { return std::exchange(cancelouCupom_, false); }

private:
    // Runs a printer command; false when the printer refused it.
    bool comando(const std::function<void()>& acao);

    AppContext& contexto_;
    RotinasECF& rotinas_;
    VendaCupom& venda_;
    TelaTEF& tela_;
    bool cancelouCupom_ = false;
};

} // namespace mirovex
