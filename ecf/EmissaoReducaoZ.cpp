/*
 * Carries out the Z reduction, the fiscal printer's day closing, and keeps printer and database in
 * step. EmiteReducaoZ asks and checks, finishes an interrupted closing, and hands over to
 * registraEEmite, which writes the intent to the journal, stores the closing, commands the
 * printer, stores the R06 record and then blanks the intent. That order lets reconcilia compare
 * the journalled CRZ with the printer's after a crash and either remove the stored closing or
 * complete it. The movement file is written last, from the stored day, and its failure does not
 * change the result.
 */
#include "ecf/EmissaoReducaoZ.h"

#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "ecf/ConversorPreVendas.h"
#include "ecf/DiarioECF.h"
#include "ecf/LinhaReducaoZ.h"
#include "ecf/RegistroR06.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/OperatorMessage.h"
#include "platform/PontoDeFalha.h"
#include "shell/AppContext.h"
#include "shell/Scrambling.h"
#include "shell/Session.h"

#include <QDir>

namespace mirovex {

namespace {

// 0.003472 of a day: how far the printer's clock may be from the server's before
// the Z offers to move it, and how far it moves it.
constexpr qint64 cincoMinutos = 300;

} // namespace

EmissaoReducaoZ::EmissaoReducaoZ(AppContext& context, RotinasECF& rotinas, ConversorPreVendas* conversor)
    : context_(context), rotinas_(rotinas), conversor_(conversor) {
    // The default generator covers a single day, given as both start and end. It captures this
    // object, so a copy of the function must not outlive it.
    geraMovimentoPorECF = [this](int codECF, const QDate& dia, const QString& caminho) {
        fiscalfiles::ArquivoMovimentoPorECF(*context_.connection, codECF, dia, dia).grava(caminho);
    };
}

void EmissaoReducaoZ::MenuReducaoZ() {
    MessageService& mensagens = *context_.services.messages;
    if (!mensagens.ask(QStringLiteral("Deseja realizar Redução Z?")))
        return;
    // This second question defaults to No because the step cannot be taken back that day.
    if (!mensagens.askDefaultNo(
            QStringLiteral("Após a Redução Z não será possível emitir cupom fiscal hoje!\rContinua?")))
        return;
    EmiteReducaoZ();
}

void EmissaoReducaoZ::MenuHorarioVerao() {
    if (context_.services.messages->ask(QStringLiteral("Deseja realmente programar horário de verão?")))
        rotinas_.ProgramaHorarioVerao();
}

bool EmissaoReducaoZ::EmiteReducaoZ() {
    FiscalPrinter& impressora = rotinas_.Impressora();
    const QDateTime agora = context_.services.clock->now();
    // Only a closing of today's own movement before noon is questioned: at 11:59 it asks, at 12:00
    // it does not, and an earlier day's pending movement goes ahead unasked.
    if (impressora.DataMovimento() == agora.date() && agora.time() < QTime(12, 0) &&
        !context_.services.messages->askDefaultNo(
            QStringLiteral("**********ATENÇÃO**********\r\rEstá sendo feita a redução Z "
                           "do dia de hoje! \rConfirma redução?")))
        return false;

    // A blocked printer refuses the Z: storing its data would only replace the day's
    // real closing with an empty one.
    if (impressora.Estado() == estBloqueada) {
        context_.services.messages->warning(QStringLiteral("Redução Z já realizada no dia de hoje!"));
        return false;
    }

    // a closing a kill interrupted is finished first
    DiarioECF diario(context_.services.environment->programFolder());
    // The intent is blanked only after reconcilia returns. If that raises, the error goes to the
    // caller and the intent stays for another attempt.
    if (const auto pendente = diario.pendente(); pendente && pendente->passo == QLatin1String("reducao-z")) {
        reconcilia(pendente->dados);
        diario.conclui();
        if (impressora.Estado() == estBloqueada)
            return false;
    }

    bool emitida = false;
    if (mostraAguarde)
        mostraAguarde(QStringLiteral("Executando a redução Z! Aguarde..."));
    QDate movimento;
    QString falha;
    int preVendas = 0;
    try {
        // The three results are passed by reference so that they survive an exception. If the
        // printer fails after the commit, movimento is valid while emitida is still false: the
        // file is written, and the answer is false.
        registraEEmite(movimento, emitida, preVendas);
    } catch (const std::exception& erro) {
        falha = OperatorMessage::of(erro);
    }
    // The waiting notice is closed before any message is shown, which is why the error text was
    // kept instead of being shown in the catch.
    if (fechaAguarde)
        fechaAguarde();
    if (!falha.isEmpty())
        context_.services.messages->error(falha);
    if (preVendas > 0)
        context_.services.messages->note(mensagemPreVendasConvertidas(preVendas));

    // Without a stored closing there is no day to write the movement of; a printer
    // that refused the Z after the commit still gives the stored day its file.
    if (movimento.isValid())
        gravaMovimento(movimento);
    if (fechaJanelasDeVenda)
        fechaJanelasDeVenda();
    return emitida;
}

// Stores and prints one closing; the order of the steps is what makes an interruption recoverable.
// An exception before conclui leaves the intent in the journal, and the next EmiteReducaoZ that
// gets past its checks reconciles it.
void EmissaoReducaoZ::registraEEmite(QDate& movimento, bool& emitida, int& preVendas) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    // The pending pre-sales' coupons first: the Z's data read afterwards counts them.
    if (impressora.Estado() == estLivre && conversor_)
        preVendas += conversor_->ConvertePreVendasPendentes(1);
    const DadosReducaoZClass dados = impressora.DadosReducaoZ();

    const LinhaReducaoZ z =
        LinhaReducaoZ::daProxima(dados, context_.services.clock->now(), rotinas_.SerieLida());
    DiarioECF diario(context_.services.environment->programFolder());
    // Journalled before the closing is stored, so a kill at any later step leaves the CRZ to
    // compare with the printer's.
    diario.registra(QStringLiteral("reducao-z"), {{QStringLiteral("crz"), z.crz}});
    QDateTime servidor;
    // The closing is stored before the printer is commanded. The server's time is read along with
    // it, from the hook if one is set, otherwise from RDB$DATABASE, which has exactly one row.
    db::runWithRetry(*context_.connection, [&](db::Transaction& transacao) {
        z.grava(transacao, context_.session->CodECFAtual);
        servidor =
            relogioServidor
                ? relogioServidor()
                : transacao.scalar(QStringLiteral("Select Current_Timestamp From RDB$DATABASE")).toDateTime();
    });
    // Set only after the transaction, so an invalid date tells the caller that no closing was
    // stored.
    movimento = z.dataMovimento;

    pontoDeFalha("z-antes");
    emiteNaImpressora(servidor);
    pontoDeFalha("z-depois");
    // Set right after the printer's command, so a later failure, such as in the R06 record, still
    // reports the Z as issued.
    emitida = true;
    if (rotinas_.desabilitaMenuFiscal)
        rotinas_.desabilitaMenuFiscal();
    GravaRegistroR06(*context_.connection, impressora, *context_.services.clock, rotinas_.SerieLida(),
                     QStringLiteral("NC"));
    pontoDeFalha("z-fim");
    diario.conclui();
    // The intent is already blanked here, so a failure in this conversion does not make the
    // finished Z look interrupted.
    if (z.dataMovimento != z.data && conversor_)
        preVendas += conversor_->ConvertePreVendasPendentes(2);
}

QString EmissaoReducaoZ::mensagemPreVendasConvertidas(int quantas) {
    return quantas == 1 ? QStringLiteral("Redução Z: 1 pré-venda pendente convertida em cupom fiscal.")
                        : QStringLiteral("Redução Z: %1 pré-vendas pendentes convertidas em cupom fiscal.")
                              .arg(quantas);
}

// Settles an interrupted closing by the printer's own counter. With CRZ 120 in the intent, a
// printer still at 119 did not take the Z and the stored closing is removed; at 120 or above the Z
// happened, and whatever is missing of its records is added.
void EmissaoReducaoZ::reconcilia(const QJsonObject& intencao) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    const int codECF = context_.session->CodECFAtual;
    const int crz = intencao.value(QLatin1String("crz")).toInt();
    if (impressora.NumCRZ() < crz) {
        // the printer never took it: the closing stored for it goes
        db::runWithRetry(*context_.connection, [&](db::Transaction& transacao) {
            const QVariant codigo = transacao.scalar(
                QStringLiteral("Select CodReducao From PDVReducaoZ Where CodEcf = :pCodEcf And CRZ = :pCRZ"),
                {{QStringLiteral("pCodEcf"), codECF}, {QStringLiteral("pCRZ"), crz}});
            // No row means the interruption came before the closing was stored, so there is
            // nothing to remove.
            if (codigo.isNull())
                return;
            // The item rows go before the row they share CodReducao with, in one transaction, so a
            // closing is not left half removed.
            for (const QString& tabela : {QStringLiteral("PDVReducaoZItens"), QStringLiteral("PDVReducaoZ")})
                transacao.execute(
                    QStringLiteral("Delete From %1 Where CodReducao = :pCodReducao").arg(tabela),
                    {{QStringLiteral("pCodReducao"), codigo}});
        });
        return;
    }
    // Adds the closing only if it is absent, so the answer is not needed here.
    RecuperaUltimaReducaoZ();
    const LinhaReducaoZ z = LinhaReducaoZ::daUltima(impressora.DadosUltimaReducaoZ());
    const bool registrada =
        context_.connection
            ->scalar(QStringLiteral("Select Count(*) From PDVRegistroR06 Where Tipo = 'NC' And COO = :pCOO"),
                     {{QStringLiteral("pCOO"), z.coo}})
            .toInt() > 0;
    // The record is added only if none exists for this COO and the printer's counter has not moved
    // on: for a Z with COO 5000, a counter of 5001 skips it.
    if (!registrada && impressora.NumCupom() == z.coo)
        GravaRegistroR06(*context_.connection, impressora, *context_.services.clock, impressora.NumSerie(),
                         QStringLiteral("NC"));
    if (z.dataMovimento.isValid())
        gravaMovimento(z.dataMovimento);
}

void EmissaoReducaoZ::emiteNaImpressora(const QDateTime& servidor) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    MessageService& mensagens = *context_.services.messages;
    const QDateTime relogio = impressora.DataHora();
    // Positive when the printer is ahead. With the server at 18:00 and the printer at 18:07 the
    // difference is 420 seconds, over the limit of 300, and a yes sends the Z with 18:02. The
    // clock moves five minutes at most, exactly 300 seconds asks nothing, and a refusal falls
    // through to the plain Z without a second question.
    const qint64 adiantada = servidor.secsTo(relogio);
    if (adiantada > cincoMinutos &&
        mensagens.ask(QStringLiteral(
            "Hora da impressora difere da hora do servidor!\rDeseja atrasar a impressora 5 minutos?")))
        impressora.ReducaoZ(relogio.addSecs(-cincoMinutos));
    else if (adiantada < -cincoMinutos &&
             mensagens.ask(QStringLiteral(
                 "Hora da impressora difere da hora do servidor!\rDeseja adiantar a impressora 5 minutos?")))
        impressora.ReducaoZ(relogio.addSecs(cincoMinutos));
    else
        impressora.ReducaoZ();
}

// Writes the day's movement file. Errors are shown here and not passed on, because the closing is
// already stored and must not be reported as failed for want of a file.
void EmissaoReducaoZ::gravaMovimento(const QDate& dia) {
    const int codECF = context_.session->CodECFAtual;
    try {
        const db::Record ecf = context_.connection
                                   ->select(QStringLiteral("Select CodNacional, Serie From PDVConfigEcf "
                                                           "Where CodECf = :pCodEcf"),
                                            {{QStringLiteral("pCodEcf"), codECF}})
                                   .first();
        // named by the movement day; a pending Z's file and the same day's own are both kept
        const QString nome =
            fiscalfiles::NomeArquivoMovimentoPorECF(Decifra(ecf.text(QStringLiteral("CodNacional"))),
                                                    Decifra(ecf.text(QStringLiteral("Serie"))), dia);
        geraMovimentoPorECF(
            codECF, dia,
            fiscalfiles::CaminhoLivre(QDir(context_.services.environment->programFolder()).filePath(nome)));
    } catch (const std::exception& erro) {
        context_.services.messages->showError(erro);
    }
}

// Stores the printer's last Z if the database lacks it, and answers true only when it added the
// row. The lookup uses the printer's code together with the CRZ, since two printers can reach the
// same CRZ; a CRZ of zero or less means there is nothing to recover.
bool EmissaoReducaoZ::RecuperaUltimaReducaoZ() {
    const LinhaReducaoZ z = LinhaReducaoZ::daUltima(rotinas_.Impressora().DadosUltimaReducaoZ());
    const int codECF = context_.session->CodECFAtual;
    if (z.crz <= 0 ||
        !context_.connection
             ->select(QStringLiteral("Select CodReducao From PDVReducaoZ Where CodEcf = :pCodEcf and "
                                     "CRZ = :pCRZ"),
                      {{QStringLiteral("pCodEcf"), codECF}, {QStringLiteral("pCRZ"), z.crz}})
             .isEmpty())
        return false;
    db::runWithRetry(*context_.connection, [&](db::Transaction& transacao) { z.grava(transacao, codECF); });
    return true;
}

} // namespace mirovex
