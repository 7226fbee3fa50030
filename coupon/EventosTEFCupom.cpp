/*
 * Connects a TEF component's events to the fiscal printer, the sale and the screen. liga installs
 * one lambda per event, and each forwards to the handler of the same purpose. Handlers that
 * command the printer run inside comando, which turns an exception into a false answer, and
 * several first read the printer's state to choose between the coupon, non-fiscal and report
 * commands. Footer texts come from the session and the sale, so these must be filled in before the
 * component asks for the coupon to be closed. cancelouCupom_ carries the outcome of an undone
 * transaction to whoever reads it afterwards.
 */
#include "coupon/EventosTEFCupom.h"

#include "coupon/VendaCupom.h"
#include "ecf/RegistroR06.h"
#include "ecf/RotinasECF.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

namespace mirovex {

using money::Amount;
using tef::InformacaoECF;
using tef::OperacaoECF;
using tef::TipoMensagem;
using tef::TipoRelatorio;

namespace {

// How long a "tear off the copy" message stays, refreshed every 200 ms.
constexpr int destaqueMs = 3000;
constexpr int refrescoMs = 200;

} // namespace

// Only references are kept, so the context, printer routines, sale and screen must outlive this
// object.
EventosTEFCupom::EventosTEFCupom(AppContext& contexto, RotinasECF& rotinas, VendaCupom& venda, TelaTEF& tela)
    : contexto_(contexto), rotinas_(rotinas), venda_(venda), tela_(tela) {}

// The lambdas capture this, so the object must stay alive and in place while the component can
// still raise events. Each assignment replaces the handler set before, so a second call does not
// make an event answer twice.
void EventosTEFCupom::liga(tef::ComponenteTEF& componente) {
    tef::EventosTEF& e = componente.eventos;
    e.AguardaResp = [this](const QString& arquivo, int segundos, bool& interromper) {
        TEFAguardaResp(arquivo, segundos, interromper);
    };
    e.ExibeMsg = [this](TipoMensagem tipo, const QString& texto) { return TEFExibeMsg(tipo, texto); };
    e.BloqueiaMouseTeclado = [this](bool bloqueia, bool& tratado) {
        TEFBloqueiaMouseTeclado(bloqueia, tratado);
    };
    e.RestauraFocoAplicacao = [this](bool& tratado) { TEFRestauraFocoAplicacao(tratado); };
    e.ComandaECF = [this](OperacaoECF operacao, const tef::MensagemTEF& resposta) {
        return TEFComandaECF(operacao, resposta);
    };
    e.ComandaECFPagamento = [this](const QString& indice, Amount valor) {
        return TEFComandaECFPagamento(indice, valor);
    };
    e.ComandaECFAbreVinculado = [this](int coo, const QString& indice, Amount valor) {
        return TEFComandaECFAbreVinculado(coo, indice, valor);
    };
    e.ComandaECFImprimeVia = [this](TipoRelatorio tipo, int via, const QStringList& linhas) {
        return TEFComandaECFImprimeVia(tipo, via, linhas);
    };
    e.InfoECF = [this](InformacaoECF informacao, const QString& resposta) {
        return TEFInfoECF(informacao, resposta);
    };
    e.AntesFinalizarRequisicao = [this](tef::MensagemTEF& requisicao) {
        TEFAntesFinalizarRequisicao(requisicao);
    };
    e.AntesCancelarTransacao = [this](const tef::MensagemTEF& pendente) {
        TEFAntesCancelarTransacao(pendente);
    };
}

// -- the screen and the operator --------------------------------------------------------

void EventosTEFCupom::TEFAguardaResp(const QString& arquivo, int segundos, bool& interromper) {
    // interromper keeps the value the component passed in: this handler never asks for the wait to
    // stop. It only shows the progress and lets the screen repaint.
    Q_UNUSED(interromper);
    tela_.mostraStatus(QStringLiteral("Aguardando: %1 %2").arg(arquivo).arg(segundos));
    tela_.processaEventos();
}

bool EventosTEFCupom::TEFExibeMsg(TipoMensagem tipo, const QString& texto) {
    MessageService& mensagens = *contexto_.services.messages;
    // Only the yes/no question can change this to false; every other message kind answers true.
    bool resultado = true;
    switch (tipo) {
    case TipoMensagem::opmOK:
        mensagens.information(texto);
        break;
    case TipoMensagem::opmYesNo:
        resultado = mensagens.ask(texto);
        break;
    case TipoMensagem::opmDestaqueVia: {
        const QString anterior = tela_.status();
        // 3000 ms in steps of 200 ms gives 15 turns. The seconds shown are rounded up: at 0 ms
        // (3000 + 999) / 1000 is 3, at 1000 ms it is 2, and at 2800 ms (200 + 999) / 1000 is still
        // 1, so the countdown never shows 0. A step that does not divide the total would make the
        // message stay longer than destaqueMs.
        for (int passado = 0; passado < destaqueMs; passado += refrescoMs) {
            tela_.mostraStatus(QStringLiteral("%1 %2").arg(texto).arg((destaqueMs - passado + 999) / 1000));
            tela_.espera(refrescoMs);
        }
        // The highlight is temporary, so the panel gets back the text it had before the countdown.
        // Messages of the default kind stay until another text replaces them.
        tela_.mostraStatus(anterior);
        break;
    }
    default:
        tela_.mostraStatus(texto);
        break;
    }
    tela_.processaEventos();
    return resultado;
}

void EventosTEFCupom::TEFBloqueiaMouseTeclado(bool bloqueia, bool& tratado) {
    // The meanings are opposite: the component says whether to block, the screen takes whether it
    // is enabled.
    tela_.habilita(!bloqueia);
    tratado = false;
}

void EventosTEFCupom::TEFRestauraFocoAplicacao(bool& tratado) {
    tela_.trazParaFrente();
    tratado = false;
}

// -- the printer ---------------------------------------------------------------------------

bool EventosTEFCupom::comando(const std::function<void()>& acao) {
    // Only the fact of a failure reaches the component: the exception's text is dropped here and
    // no message is shown. Reading the printer's state inside the action is covered too, so a
    // printer that fails at that point also answers false.
    try {
        acao();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString EventosTEFCupom::RodapeTEF(const QString& md5Relacao, const QString& referenciaDocumento,
                                   const QString& mensagemPrograma, const QString& dadosConsumidor) {
    // The first three parts are joined with no separator, so the document reference and the
    // program message must bring their own spacing. For example "abc", an empty reference,
    // "Obrigado" and "Ana" give "MD-5: abcObrigado", a line feed and "Ana". With no consumer the
    // footer still ends in the line feed.
    return QStringLiteral("MD-5: ") + md5Relacao + referenciaDocumento + mensagemPrograma + u'\n' +
           dadosConsumidor;
}

bool EventosTEFCupom::TEFComandaECF(OperacaoECF operacao, const tef::MensagemTEF& resposta) {
    Q_UNUSED(resposta);
    FiscalPrinter& impressora = rotinas_.Impressora();
    return comando([&] {
        // Read before any command, because closing a report or coupon changes the state. The R06
        // row depends on a report having been open beforehand: closing when none was open records
        // nothing.
        const Estado estado = impressora.Estado();
        switch (operacao) {
        case OperacaoECF::opeAbreGerencial:
            impressora.AbreRelatorioGerencial(0);
            break;
        case OperacaoECF::opeFechaGerencial:
        case OperacaoECF::opeFechaVinculado:
            impressora.FechaRelatorio();
            // the document the printer issued, recorded as the readings record theirs
            if (estado == estRelatorio)
                GravaRegistroR06(
                    *contexto_.connection, impressora, *contexto_.services.clock, rotinas_.SerieLida(),
                    operacao == OperacaoECF::opeFechaGerencial ? QStringLiteral("RG") : QStringLiteral("CC"));
            break;
        case OperacaoECF::opePulaLinhas:
            // The paper is advanced before the cut, and the short wait keeps the screen alive
            // before the next command.
            impressora.PulaLinhas(1);
            impressora.CortaPapel(true);
            tela_.espera(200);
            break;
        case OperacaoECF::opeFechaCupom: {
            const QString rodape = RodapeTEF(contexto_.session->MD5Relacao, venda_.referenciaDocumento,
                                             venda_.mensagemPrograma, venda_.dadosConsumidor);
            if (estado == estNaoFiscal)
                impressora.FechaNaoFiscal(rodape);
            else
                impressora.FechaCupom(rodape);
            break;
        }
        case OperacaoECF::opeCancelaCupom:
            // A non-fiscal receipt is cancelled and answers true through the break. Only the
            // cancelling of a fiscal coupon goes on to raise Abort.
            if (estado == estNaoFiscal) {
                impressora.CancelaNaoFiscal();
                break;
            }
            impressora.CancelaCupom();
            throw Abort();
        // An operation not listed above sends nothing to the printer and still answers true.
        default:
            break;
        }
    });
}

bool EventosTEFCupom::TEFComandaECFPagamento(const QString& indiceFPG, Amount valor) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    // The same payment needs a different command depending on the document open, so the state is
    // read at each payment and not remembered from the opening.
    return comando([&] {
        if (impressora.Estado() == estNaoFiscal)
            impressora.EfetuaPagamentoNaoFiscal(indiceFPG, valor);
        else
            impressora.EfetuaPagamento(indiceFPG, valor);
    });
}

bool EventosTEFCupom::TEFComandaECFAbreVinculado(int coo, const QString& indiceFPG, Amount valor) {
    return comando([&] { rotinas_.Impressora().AbreCupomVinculado(coo, indiceFPG, valor); });
}

bool EventosTEFCupom::TEFComandaECFImprimeVia(TipoRelatorio tipo, int via, const QStringList& linhas) {
    Q_UNUSED(via);
    FiscalPrinter& impressora = rotinas_.Impressora();
    // The whole copy goes out as one text in a single printer command, not line by line. A report
    // type that is neither of the two below prints nothing and answers true.
    const QString texto = linhas.join(u'\n');
    return comando([&] {
        if (tipo == TipoRelatorio::trGerencial)
            impressora.LinhaRelatorioGerencial(texto);
        else if (tipo == TipoRelatorio::trVinculado)
            impressora.LinhaCupomVinculado(texto);
    });
}

QString EventosTEFCupom::TEFInfoECF(InformacaoECF informacao, const QString& resposta) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    if (!impressora.Ativo())
        impressora.Ativar();
    switch (informacao) {
    case InformacaoECF::ineSubTotal:
        // What is still to be paid, not the gross subtotal: with 50.00 sold and 20.00 already paid
        // the answer is 30.00.
        return (impressora.Subtotal() - impressora.TotalPago()).format(2);
    case InformacaoECF::ineEstadoECF:
        // Each branch returns, so control cannot fall into the next case. A state without a letter
        // of its own answers "O".
        switch (impressora.Estado()) {
        case estLivre:
            return QStringLiteral("L");
        case estVenda:
            return QStringLiteral("V");
        case estPagamento:
            return QStringLiteral("P");
        case estRelatorio:
            return QStringLiteral("R");
        case estNaoFiscal:
            return QStringLiteral("N");
        default:
            return QStringLiteral("O");
        }
    case InformacaoECF::ineTotalAPagar:
        // Nothing is computed for this question: the text the component passed in goes back
        // unchanged.
        break;
    }
    return resposta;
}

void EventosTEFCupom::TEFAntesFinalizarRequisicao(tef::MensagemTEF& requisicao) {
    if (requisicao.comando() == QLatin1String("CRT"))
        requisicao.define(777, 777, QStringLiteral("TESTE REDECARD"));
}

// Not run through comando, so that the Abort raised here reaches the component instead of becoming
// a return value.
void EventosTEFCupom::TEFAntesCancelarTransacao(const tef::MensagemTEF& pendente) {
    Q_UNUSED(pendente);
    FiscalPrinter& impressora = rotinas_.Impressora();
    const Estado estado = impressora.Estado();
    if (estado == estVenda || estado == estPagamento) {
        impressora.CancelaCupom();
        // Set after the cancel, so a cancel that throws does not mark the coupon as cancelled, and
        // before the throw, since nothing after it runs.
        cancelouCupom_ = true;
        throw Abort();
    }
    // With no coupon in progress the printer is only brought out of what it was doing: an open
    // report is closed, and a state ordered after estLivre is corrected. That comparison relies on
    // the order of the Estado values, so reordering them changes which states are corrected.
    if (estado == estRelatorio)
        impressora.FechaRelatorio();
    else if (estado > estLivre)
        impressora.CorrigeEstadoErro(false);
}

} // namespace mirovex
