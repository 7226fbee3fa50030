/*
 * Runs the printer's readings through a few shared steps. A printed reading is a lambda passed to
 * executa, which handles the wait window and the errors. A reading to a file is a command passed
 * to arquivoOferecido or arquivoFitaDetalhe, which run geraArquivo inside executa and then tell
 * the operator the outcome. Checks that can throw belong inside those lambdas, where executa
 * catches them.
 */
#include "ecf/LeiturasFiscais.h"

#include "ecf/ArquivosLeitura.h"
#include "ecf/RegistroR06.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/AssinaturaEAD.h"
#include "platform/Error.h"
#include "platform/FileReplacement.h"
#include "platform/MessageService.h"
#include "platform/OperatorMessage.h"
#include "shell/AppContext.h"

#include <QFileInfo>
#include <QIODevice>

namespace mirovex {

namespace {

const QString NadaSelecionado = QStringLiteral("Nenhuma informação selecionada!");

// The printer wrote no file: nothing of the period.
struct NadaGravado {};

// Drops the signature line the printer's file may already end with, so that the signing which
// follows in geraArquivo leaves one and not two. A file without it is not rewritten, and the empty
// check comes first because last() needs at least one line.
void removeAssinaturaFinal(const QString& arquivo) {
    QStringList linhas = LeLinhasArquivo(arquivo);
    if (!linhas.isEmpty() && linhas.last().startsWith(QLatin1String("EAD"))) {
        linhas.removeLast();
        GravaLinhasArquivo(arquivo, linhas);
    }
}

void converteArquivoMFD(const QString& arquivo) {
    GravaLinhasArquivo(arquivo, ConverteArquivoMFDPorData(LeLinhasArquivo(arquivo)));
}

} // namespace

// The printer reference is taken from rotinas once, so context, rotinas and that printer must all
// outlive this object.
LeiturasFiscais::LeiturasFiscais(AppContext& context, RotinasECF& rotinas)
    : context_(context), rotinas_(rotinas), impressora_(rotinas.Impressora()) {}

// False means either that the reading threw, with the message already shown, or that it returned
// false, with nothing shown. Callers that must tell the two apart keep a flag of their own.
bool LeiturasFiscais::executa(const std::function<bool()>& leitura, bool comoInformacao,
                              const QString& aguarde) {
    if (mostraAguarde)
        mostraAguarde(aguarde);
    bool feita = false;
    try {
        feita = leitura();
    } catch (const std::exception& erro) {
        // The wait window closes before the message opens, so it does not stay up while the
        // operator reads.
        if (fechaAguarde)
            fechaAguarde();
        if (comoInformacao)
            context_.services.messages->information(OperatorMessage::of(erro));
        else
            context_.services.messages->showError(erro);
        return false;
    }
    if (fechaAguarde)
        fechaAguarde();
    return feita;
}

// The steps run on the temporary file in a fixed order: write, check, adjust, sign. Printer,
// adjustment and signing errors pass through to executa; only the empty result becomes false here.
bool LeiturasFiscais::geraArquivo(const QString& caminho, const Comando& comando, const Ajuste& ajusta) {
    try {
        replaceFile(
            caminho, [](QIODevice&) {},
            [&](const QString& temporario) {
                comando(temporario);
                // A missing file and one of zero bytes both count as nothing written. This is
                // tested before signing, which would otherwise add a signature to a file with no
                // content. Throwing leaves replaceFile before its callback finishes.
                if (!QFileInfo::exists(temporario) || QFileInfo(temporario).size() == 0)
                    throw NadaGravado{};
                if (ajusta)
                    ajusta(temporario);
                // Signing comes last because the signature covers the content; an adjustment made
                // after it would make it invalid.
                fiscalfiles::AssinaArquivoEAD(*context_.connection, temporario);
            });
    } catch (const NadaGravado&) {
        return false;
    }
    return true;
}

// The file is already in place under its own name here, so declining to open it does not remove
// it.
void LeiturasFiscais::oferece(const QString& caminho, const Oferta& oferta) {
    const QString pergunta = oferta.mensagem + QStringLiteral("\rCaminho do arquivo: ") + caminho;
    if (context_.services.messages->ask(pergunta, MessageKind::Confirmation, true, oferta.titulo) &&
        abreArquivo)
        abreArquivo(caminho, oferta.titulo);
}

// NumCRZ is the upper limit: with 40 reductions, 38 to 40 passes and 38 to 41 is refused. At zero
// no range can pass, hence the separate message. Call it inside executa, since both the refusal
// and a printer error arrive as exceptions.
void LeiturasFiscais::confereReducoes(int inicial, int final) {
    const int crz = impressora_.NumCRZ();
    if (inicial < 1 || final < inicial || final > crz)
        throw Error(
            crz == 0
                ? QStringLiteral("A impressora ainda não tem nenhuma redução Z!")
                : QStringLiteral("Informe reduções entre 1 e %1, a inicial não maior que a final!").arg(crz));
}

bool LeiturasFiscais::LeituraX() {
    // Asked outside executa, so declining shows no wait window.
    if (!context_.services.messages->ask(QStringLiteral("Deseja emitir leitura X?")))
        return false;
    return executa([&] {
        rotinas_.EmiteLeituraX();
        // Recorded after the printer has issued the reading, so one it refused leaves no record.
        // An error from here on answers false although the paper is already printed.
        GravaRegistroR06(*context_.connection, impressora_, *context_.services.clock, rotinas_.SerieLida(),
                         QStringLiteral("NC"));
        if (atualizaDataEstoque)
            atualizaDataEstoque();
        return true;
    });
}

bool LeiturasFiscais::LeituraMemoriaFiscal(const QDate& inicio, const QDate& fim, bool simplificada) {
    return executa([&] {
        impressora_.LeituraMemoriaFiscal(inicio, fim, simplificada);
        if (atualizaDataEstoque)
            atualizaDataEstoque();
        return true;
    });
}

bool LeiturasFiscais::LeituraMemoriaFiscal(int reducaoInicial, int reducaoFinal, bool simplificada) {
    return executa([&] {
        // Checked inside the lambda so that a bad range is shown as an error and nothing is sent
        // to the printer.
        confereReducoes(reducaoInicial, reducaoFinal);
        impressora_.LeituraMemoriaFiscal(reducaoInicial, reducaoFinal, simplificada);
        return true;
    });
}

// Separates three outcomes: an error, already shown by executa; nothing written, which gets its
// own notice; and a finished file, which is offered. It answers true for a finished file even when
// the operator chooses not to open it.
bool LeiturasFiscais::arquivoOferecido(const QString& caminho, const Comando& comando, const Oferta& oferta,
                                       const Ajuste& ajusta, bool errosComoInformacao) {
    // Starts true and is cleared only once geraArquivo returns, so an exception leaves it set and
    // the "nothing selected" notice does not follow the error message.
    bool falhou = true;
    bool gerado = false;
    executa(
        [&] {
            gerado = geraArquivo(caminho, comando, ajusta);
            falhou = false;
            return gerado;
        },
        errosComoInformacao);
    if (falhou)
        return false;
    if (!gerado) {
        context_.services.messages->information(NadaSelecionado);
        return false;
    }
    oferece(caminho, oferta);
    return true;
}

bool LeiturasFiscais::LeituraMemoriaFiscalArquivo(const QDate& inicio, const QDate& fim, bool simplificada,
                                                  const QString& caminho, const Oferta& oferta) {
    return arquivoOferecido(
        caminho,
        [&](const QString& arquivo) {
            impressora_.LeituraMemoriaFiscalSerial(inicio, fim, arquivo, simplificada);
        },
        oferta);
}

bool LeiturasFiscais::LeituraMemoriaFiscalArquivo(int reducaoInicial, int reducaoFinal, bool simplificada,
                                                  const QString& caminho, const Oferta& oferta) {
    return arquivoOferecido(
        caminho,
        [&](const QString& arquivo) {
            // Refused before the printer writes anything; the exception leaves geraArquivo and the
            // operator sees just that message.
            confereReducoes(reducaoInicial, reducaoFinal);
            impressora_.LeituraMemoriaFiscalSerial(reducaoInicial, reducaoFinal, arquivo, simplificada);
        },
        oferta);
}

bool LeiturasFiscais::Arquivo1704(const QDate& inicio, const QDate& fim, const QString& caminho,
                                  const Oferta& oferta) {
    return arquivoOferecido(
        caminho,
        [&](const QString& arquivo) {
            // The same printer call as the MFD files; tamMemoriaFiscal instead of tamMFD selects
            // the fiscal memory.
            impressora_.ArquivoMFD_DLL(inicio, fim, arquivo, docTodos, tamMemoriaFiscal);
        },
        oferta);
}

bool LeiturasFiscais::Arquivo1704PorReducao(int reducaoInicial, int reducaoFinal, const QString& caminho,
                                            const Oferta& oferta) {
    return arquivoOferecido(
        caminho,
        [&](const QString& arquivo) {
            // The printer is asked by date here, so the two reduction numbers are first turned
            // into the movement dates stored for them. The lookup sits in the command so that a
            // database error is shown like a printer error.
            const QDate inicio = DataMovimentoReducao(*context_.connection, QString::number(reducaoInicial));
            const QDate fim = DataMovimentoReducao(*context_.connection, QString::number(reducaoFinal));
            impressora_.ArquivoMFD_DLL(inicio, fim, arquivo, docTodos, tamMemoriaFiscal);
        },
        oferta);
}

// The printer's own closing EAD line is removed before signing, and errors appear as information
// rather than as errors.
bool LeiturasFiscais::EspelhoMFD(const QDate& inicio, const QDate& fim, const QString& caminho) {
    return arquivoOferecido(
        caminho, [&](const QString& arquivo) { impressora_.EspelhoMFD_DLL(inicio, fim, arquivo, docTodos); },
        {QStringLiteral("Deseja abrir o arquivo?"), QStringLiteral("Espelho MFD")}, removeAssinaturaFinal,
        true);
}

bool LeiturasFiscais::EspelhoMFD(int cooInicial, int cooFinal, const QString& caminho) {
    return arquivoOferecido(
        caminho,
        [&](const QString& arquivo) { impressora_.EspelhoMFD_DLL(cooInicial, cooFinal, arquivo, docTodos); },
        {QStringLiteral("Deseja abrir o arquivo?"), QStringLiteral("Espelho MFD")}, removeAssinaturaFinal,
        true);
}

bool LeiturasFiscais::ArquivoMFD(const QDate& inicio, const QDate& fim, const QString& caminho) {
    // Tested before the wait window opens, so the printer is not called with a missing date.
    if (!inicio.isValid() || !fim.isValid()) {
        context_.services.messages->information(QStringLiteral("Informe a data inicial e final!"));
        return false;
    }
    // The conversion rewrites the download before it is signed, so the signature covers the
    // reduced records.
    return arquivoOferecido(
        caminho,
        [&](const QString& arquivo) { impressora_.ArquivoMFD_DLL(inicio, fim, arquivo, docTodos, tamMFD); },
        {QStringLiteral("Deseja abrir o arquivo?"), QStringLiteral("Arquivo MFD")}, converteArquivoMFD);
}

bool LeiturasFiscais::ArquivoMFD(int cooInicial, int cooFinal, const QString& caminho) {
    if (cooInicial <= 0 || cooFinal <= 0) {
        context_.services.messages->information(QStringLiteral("Informe o COO inicial e final!"));
        return false;
    }
    // No adjustment is passed, so the file is signed as the printer wrote it, unlike the reading
    // by date.
    return arquivoOferecido(caminho,
                            [&](const QString& arquivo) {
                                impressora_.ArquivoMFD_DLL(cooInicial, cooFinal, arquivo, docTodos, tamMFD);
                            },
                            {QStringLiteral("Deseja abrir o arquivo?"), QStringLiteral("Arquivo MFD")});
}

// Tells an error from an empty result as arquivoOferecido does, but ends with a notice instead of
// an offer to open the file. A closing EAD line from the printer is removed before signing.
bool LeiturasFiscais::arquivoFitaDetalhe(const QString& caminho, const Comando& comando) {
    bool falhou = true;
    bool gerado = false;
    executa(
        [&] {
            gerado = geraArquivo(caminho, comando, removeAssinaturaFinal);
            falhou = false;
            return gerado;
        },
        false, QStringLiteral("Gerando espelho fita detalhe! Aguarde..."));
    if (falhou)
        return false;
    context_.services.messages->information(gerado ? QStringLiteral("Arquivo gerado com sucesso!!")
                                                   : NadaSelecionado);
    return gerado;
}

bool LeiturasFiscais::EspelhoFitaDetalhe(const QDate& inicio, const QDate& fim, const QString& caminho) {
    return arquivoFitaDetalhe(
        caminho, [&](const QString& arquivo) { impressora_.EspelhoMFD_DLL(inicio, fim, arquivo, docTodos); });
}

bool LeiturasFiscais::LeituraAtoCotepe(const QDate& inicio, const QDate& fim, const QString& caminho) {
    // Makes the same printer call as ArquivoMFD by date, but keeps the full download: only a final
    // EAD line is taken out, with no reduction to the MFD records.
    return arquivoFitaDetalhe(caminho, [&](const QString& arquivo) {
        impressora_.ArquivoMFD_DLL(inicio, fim, arquivo, docTodos, tamMFD);
    });
}

} // namespace mirovex
