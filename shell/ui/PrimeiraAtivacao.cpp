/*
 * Carries out the start-up work: opens the fiscal printer, fills the session from this computer's
 * configuration row, checks the printer against stored data and then demands a login. Failed
 * checks switch off fiscal menu items and let the program go on, whereas a refused login ends it.
 * The remaining methods use the printer's state to decide whether a coupon or a manual invoice may
 * be started. Some steps are callbacks that are skipped when unset.
 */
#include "shell/ui/PrimeiraAtivacao.h"

#include "database/Connection.h"
#include "database/StoreConfiguration.h"
#include "documents/NotaFiscalManual.h"
#include "ecf/EcfXml.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/RelacaoMD5.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ComputerName.h"
#include "shell/Scrambling.h"
#include "shell/Session.h"
#include "shell/ui/Login.h"
#include "shell/ui/TfrmMenu.h"
#include "shell/ui/WaitWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace mirovex {

namespace {

// The computer's time and the printer's may differ by this much.
constexpr int toleranciaRelogioSegundos = 15 * 60;

} // namespace

PrimeiraAtivacao::PrimeiraAtivacao(AppContext& context, TfrmMenu& menu, RotinasECF& rotinas)
    : context_(context), menu_(menu), rotinas_(rotinas) {
    // exigeLogin calls these two without testing them, so both get a default here; the other
    // callbacks are tested before each call.
    efetuaLogin = [this] { return EfetuaLogin(context_, &menu_); };
    encerraPrograma = [] { QCoreApplication::exit(1); };
}

void PrimeiraAtivacao::executa() {
    MostraAguarde(QStringLiteral("Abrindo impressora fiscal! Aguarde..."));
    // An exception abandons the remaining printer steps but not the start-up: it is shown, and the
    // login is still demanded. The wait window is closed before the error appears, and the second
    // close serves the path without errors.
    try {
        abreImpressora();
    } catch (const std::exception& erro) {
        FechaAguarde();
        context_.services.messages->showError(erro);
    }
    FechaAguarde();
    exigeLogin();
}

void PrimeiraAtivacao::abreImpressora() {
    const QString pasta = context_.services.environment->programFolder();
    if (!QFile::exists(QDir(pasta).filePath(EcfXml::fileName())))
        menu_.DesabilitaMenuFiscal();
    if (!context_.configuration->hasRow())
        context_.services.messages->error(
            QStringLiteral("Erro na tabela de configuração do sistema! Contacte suporte!"));

    // The row is sought by the Cifra form of the computer name, so the table must hold names in
    // that form. Serie, CodNacional and MarcaECF are read back through Decifra; CodECF is a plain
    // number.
    const db::Record ecf =
        context_.connection
            ->select(QStringLiteral("Select CodECF, MarcaECF, CodMD5, ImpMatr, Serie, CodNacional "
                                    "From PDVConfigECF Where NomeComp = :pNomeComp"),
                     {{QStringLiteral("pNomeComp"), Cifra(NomeComputador(*context_.services.environment))}})
            .first();
    Session& sessao = *context_.session;
    sessao.CodECFAtual = int(ecf.integer(QStringLiteral("CodECF")));
    sessao.SerieAutorizada = Decifra(ecf.text(QStringLiteral("Serie")));
    sessao.CodNacionalECF = Decifra(ecf.text(QStringLiteral("CodNacional")));
    // The stored text is tested before Decifra. Throwing here skips all printer access, and
    // executa shows the message.
    if (ecf.text(QStringLiteral("MarcaECF")).isEmpty())
        throw Error(QStringLiteral("Nenhuma impressora fiscal configurada!"));
    sessao.MarcaECFAtual = Decifra(ecf.text(QStringLiteral("MarcaECF")));

    // Takes CodECFAtual, so it has to run after the session has been filled from the row.
    fiscalfiles::RelacaoMD5(*context_.connection, *context_.services.messages, pasta, sessao.CodECFAtual)
        .GeraRelacaoMD5(QDir(pasta).filePath(QStringLiteral("RelacaoMD5.txt")));
    sessao.MD5Relacao = rotinas_.GravaMD5Relacao();

    rotinas_.ConfiguraImpressora(sessao.MarcaECFAtual,
                                 context_.configuration->text(QStringLiteral("TipoECF")),
                                 int(context_.configuration->integer(QStringLiteral("VelocidadeECF"))));
    // When the printer check answers false, only this block is skipped; the serial number check
    // below still runs.
    if (rotinas_.VerificaImpressora(true)) {
        if (reconciliaDiario)
            reconciliaDiario();
        if (rotinas_.CupomAberto(QStringLiteral("Existe um cupom aberto que será cancelado!")) &&
            cancelaCupomDeixadoAberto)
            cancelaCupomDeixadoAberto();
        // A clock that is too far off ends the method here, so the serial and total checks do not
        // run and the coupon item is not enabled.
        if (!confereRelogio())
            return;
        if (ReducaoZPendente())
            context_.services.messages->warning(QStringLiteral("Faça a redução Z!"));
    }

    // A chain in which each step needs the one before: recovery runs only for a matching serial
    // number, and before the grand total is compared. The flag stays true only if both checks
    // pass.
    bool conferida = rotinas_.ConfereSerieECF();
    if (conferida && recuperaReducaoZ)
        recuperaReducaoZ();
    if (conferida)
        conferida = rotinas_.ConfereGrandeTotal();
    if (!conferida)
        menu_.DesabilitaMenuFiscal();
    // The blocked state takes precedence: even with both checks passed, the fiscal menu goes off
    // and the coupon item is not enabled.
    if (rotinas_.Impressora().Estado() == estBloqueada) {
        context_.services.messages->show(
            MessageKind::Plain, QStringLiteral("Redução Z já foi realizada. ECF Bloqueada até 00:00!"));
        menu_.DesabilitaMenuFiscal();
    } else if (conferida) {
        habilitaCupomFiscal(true);
    }
}

bool PrimeiraAtivacao::confereRelogio() {
    const QDateTime ecf = rotinas_.Impressora().DataHora();
    const QDateTime agora = context_.services.clock->now();
    // Compares times of day only, which is why the dates must also be equal. Against 10:00:00,
    // 10:15:00 gives 900 seconds and passes, while 10:15:01 gives 901 and fails; the sign does not
    // matter.
    const int diferenca = qAbs(ecf.time().secsTo(agora.time()));
    if (ecf.date() == agora.date() && diferenca <= toleranciaRelogioSegundos)
        return true;
    context_.services.messages->error(
        QStringLiteral("A Data/Hora do computador difere da Data/Hora do ECF!\rECF : ") +
        ecf.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") +
        ecf.time().toString(QStringLiteral("HH:mm:ss")));
    menu_.DesabilitaMenuFiscal();
    return false;
}

void PrimeiraAtivacao::habilitaCupomFiscal(bool habilita) {
    if (QAction* cupom = menu_.acao(QStringLiteral("menCupomFiscal")))
        cupom->setEnabled(habilita);
}

void PrimeiraAtivacao::exigeLogin() {
    if (!efetuaLogin())
        encerraPrograma();
}

// Leaves by throwing Abort after the warning, so a caller goes on only when the printer is not
// blocked.
void PrimeiraAtivacao::VerificaBloqueioZ() {
    if (rotinas_.Impressora().Estado() != estBloqueada)
        return;
    context_.services.messages->warning(QStringLiteral("Redução Z já realizada no dia de hoje!"));
    throw Abort();
}

bool PrimeiraAtivacao::ReducaoZPendente() {
    return rotinas_.Impressora().Estado() == estRequerZ;
}

// Answers false when the printer check fails or the operator declines the pending reduction. A
// blocked printer ends the call with the Abort from VerificaBloqueioZ instead, so callers must be
// ready for an exception as well.
bool PrimeiraAtivacao::podeAbrirCupomFiscal() {
    if (!rotinas_.VerificaImpressora(true))
        return false;
    rotinas_.ConfereGrandeTotal();
    VerificaBloqueioZ();
    if (ReducaoZPendente()) {
        if (!context_.services.messages->ask(
                QStringLiteral("Redução Z do dia anterior não foi realizada! Deseja fazer agora?")))
            return false;
        if (emiteReducaoZ)
            emiteReducaoZ();
    }
    return true;
}

// The rule itself is in NotaFiscalManual::podeEmitir, which is given the printer's state and
// today's date; a refusal is reported here, so the caller needs no message of its own.
bool PrimeiraAtivacao::PodeEmitirNFManual() {
    const bool pode = documents::NotaFiscalManual::podeEmitir(
        *context_.connection, rotinas_.Impressora().Estado(), context_.services.clock->today());
    if (!pode)
        context_.services.messages->error(documents::NotaFiscalManual::MensagemNaoPodeEmitir);
    return pode;
}

} // namespace mirovex
