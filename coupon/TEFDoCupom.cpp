/*
 * Connects a coupon's closing to the TEF component and turns its outcomes into the answers the
 * sale expects. autoriza comes first, then either finaliza or cancela; a silent abort raised by a
 * handler becomes a plain result, while other errors go on to the caller. ResolveTEFPendente works
 * apart from a coupon screen, with a component and simple handlers of its own.
 */
#include "coupon/TEFDoCupom.h"

#include "ecf/RotinasECF.h"
#include "platform/Environment.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"

#include <QCoreApplication>

namespace mirovex {

TEFDoCupom::TEFDoCupom(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda, TelaTEF& tela,
                       tef::ConfiguracaoTEF configuracao)
    : rotinas_(rotinas), eventos_(contexto, rotinas, venda, tela), componente_(std::move(configuracao)) {
    // Both members exist by now. eventos_ is declared before componente_ and so outlives it, which
    // keeps the handlers valid until the component is gone.
    eventos_.liga(componente_);
}

void TEFDoCupom::inicializa() {
    componente_.Inicializa();
}

void TEFDoCupom::modoAdministrativo() {
    if (componente_.Inicializa())
        componente_.ADM();
}

bool TEFDoCupom::autoriza(MeioPagamento meio, money::Amount valor, int coo) {
    const QString descricao =
        meio == MeioPagamento::Cartao ? QStringLiteral("CARTAO") : QStringLiteral("CHEQUE");
    // Looked up before the component is called, so a form missing from the printer stops the
    // payment with no transaction started.
    const std::optional<FormaPagamentoECF> forma = rotinas_.Impressora().AchaFPGDescricao(descricao);
    if (!forma)
        throw Error(QStringLiteral("Forma de pagamento \"%1\" não programada no ECF!").arg(descricao));
    return meio == MeioPagamento::Cartao ? componente_.CRT(valor, forma->Indice, coo)
                                         : componente_.CHQ(valor, forma->Indice, coo);
}

bool TEFDoCupom::finaliza() {
    try {
        return componente_.FinalizaCupom();
    } catch (const std::exception& erro) {
        // the handler cancelled the printer's coupon before the transaction was undone
        if (isSilentAbort(erro))
            return false;
        throw;
    }
}

void TEFDoCupom::cancela() {
    try {
        componente_.CancelaTransacao();
    } catch (const std::exception& erro) {
        if (!isSilentAbort(erro))
            throw;
    }
}

void ResolveTEFPendente(AppContext& contexto) {
    tef::ComponenteTEF componente(tef::ConfiguracaoTEF::le(contexto.services.environment->programFolder()));
    // Leaves before any handler is set or the component is initialised when nothing is waiting.
    if (!componente.TransacaoPendente())
        return;
    // A yes/no message returns the operator's answer; other messages are shown and count as
    // accepted.
    componente.eventos.ExibeMsg = [&contexto](tef::TipoMensagem tipo, const QString& texto) {
        if (tipo == tef::TipoMensagem::opmYesNo)
            return contexto.services.messages->ask(texto);
        contexto.services.messages->information(texto);
        return true;
    };
    // Keeps the windows responding during the wait and leaves the flag untouched, so it never asks
    // to stop.
    componente.eventos.AguardaResp = [](const QString&, int, bool&) { QCoreApplication::processEvents(); };
    componente.Inicializa();
}

} // namespace mirovex
