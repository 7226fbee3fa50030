/*
 * Exchanges request, status and answer files with the payment manager and carries each approved
 * transaction to its confirmation or undoing. Requests go through requisita, which matches the
 * files to the request by identification. An approved sale is held in pendente_ and in a file on
 * disk; FinalizaCupom advances its stage from approved to coupon closed to printed, saving each
 * step before the next. Then encerra sends CNF or NCN and deletes the file only once the manager
 * has taken it. CRT, CHQ, ADM and CNC first call Inicializa, so a transaction left on disk is
 * settled before a new one starts.
 */
#include "platform/tef/ComponenteTEF.h"

#include "platform/Error.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace mirovex::tef {

using money::Amount;

namespace {

// Fields of the exchange.
enum Campo {
    cmpComando = 0,
    cmpIdentificacao = 1,
    cmpDocumento = 2,
    cmpValor = 3,
    cmpMoeda = 4,
    cmpRede = 10,
    cmpNSU = 12,
    cmpData = 22,
    cmpHora = 23,
    cmpFinalizacao = 27,
    cmpMensagem = 30,
    cmpPessoa = 6,
};
// Fields this program adds to the pending transaction it keeps.
enum CampoPendente { cmpEtapa = 901, cmpCOO = 902, cmpIndiceFPG = 903 };

// Commands the manager answers with the status file alone.
bool semResposta(const QString& comando) {
    return comando == QLatin1String("ATV") || comando == QLatin1String("CNF") ||
           comando == QLatin1String("NCN");
}

// Amount counts in hundredths of a centavo: 12.34 is 123400 units and is sent as "1234".
QString centavos(Amount valor) {
    return QString::number(valor.rounded(2).units() / 100);
}

// The inverse of centavos: 1234 in the message gives 123400 units, which is 12.34.
Amount valorDe(const MensagemTEF& mensagem) {
    return Amount::fromUnits(mensagem.centavos() * 100);
}

// The file's contents reach the disk, and its name with them, before this returns.
void gravaForcado(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // The new contents are completed under a neighbouring name, so a failed write leaves the file
    // already in place as it was.
    const QString temporario = caminho + QStringLiteral(".novo");
    QFile arquivo(temporario);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(temporario, arquivo.errorString()));
#ifdef Q_OS_UNIX
    ::fsync(arquivo.handle());
#endif
    arquivo.close();
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(caminho);
    if (!QFile::rename(temporario, caminho))
        throw Error(QStringLiteral("Não foi possível gravar %1!").arg(caminho));
#ifdef Q_OS_UNIX
    // The rename is a change to the folder, so the folder needs its own fsync for the new name to
    // survive a power cut.
    const int pasta = ::open(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(), O_RDONLY);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
#endif
}

// A file another process may be writing: a few tries to open it.
QByteArray leArquivo(const QString& caminho) {
    // Three tries with 20 ms after each failure, about 60 ms in all. The empty result does not
    // tell a file that could not be opened from an empty one.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::ReadOnly))
            return arquivo.readAll();
        QThread::msleep(20);
    }
    return {};
}

} // namespace

const QString ComponenteTEF::mensagemNaoResponde = QStringLiteral("TEF não responde");

// The clock seeds the sequence so that a restart does not repeat recent identifications. At
// 1712345678 seconds the seed is 12345678 * 10 = 123456780 and the first request gets 123456781;
// each second that passes moves the seed by ten.
ComponenteTEF::ComponenteTEF(ConfiguracaoTEF configuracao)
    : configuracao_(std::move(configuracao)),
      sequencia_(QDateTime::currentSecsSinceEpoch() % 100000000 * 10) {}

// -- events ----------------------------------------------------------------------------

bool ComponenteTEF::exibe(TipoMensagem tipo, const QString& texto) {
    // Without a handler every question is answered "no", which ends the retry loops instead of
    // repeating them for ever.
    return eventos.ExibeMsg ? eventos.ExibeMsg(tipo, texto) : false;
}

void ComponenteTEF::bloqueia(bool bloqueia) {
    bool tratado = false;
    if (eventos.BloqueiaMouseTeclado)
        eventos.BloqueiaMouseTeclado(bloqueia, tratado);
}

void ComponenteTEF::restauraFoco() {
    bool tratado = false;
    if (eventos.RestauraFocoAplicacao)
        eventos.RestauraFocoAplicacao(tratado);
}

// An empty ArqLOG turns the log off, and a log that cannot be opened is skipped without an error,
// so that it does not stop a payment.
void ComponenteTEF::registra(const QString& texto) {
    if (configuracao_.ArqLOG.isEmpty())
        return;
    QFile log(configuracao_.ArqLOG);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(
            (QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss ")) + texto + u'\n')
                .toUtf8());
}

// -- the exchange ----------------------------------------------------------------------

QString ComponenteTEF::novaIdentificacao() {
    // Keeps the identification within ten digits: 9999999999 is followed by 0.
    sequencia_ = (sequencia_ + 1) % 10000000000LL;
    return QString::number(sequencia_);
}

// The request is written whole under ArqTemp and only then renamed to ArqReq, so the manager does
// not find a half-written one under the name it reads.
void ComponenteTEF::escreveRequisicao(const MensagemTEF& requisicao) {
    QDir().mkpath(QFileInfo(configuracao_.ArqTemp).absolutePath());
    QDir().mkpath(QFileInfo(configuracao_.ArqReq).absolutePath());
    QFile temporario(configuracao_.ArqTemp);
    const QByteArray texto = requisicao.texto();
    if (!temporario.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        temporario.write(texto) != texto.size())
        throw Error(QStringLiteral("Não foi possível gravar a requisição TEF %1: %2")
                        .arg(configuracao_.ArqTemp, temporario.errorString()));
    temporario.close();
    // A request still lying there would make the rename fail, as QFile::rename does not replace
    // files.
    QFile::remove(configuracao_.ArqReq);
    if (!QFile::rename(configuracao_.ArqTemp, configuracao_.ArqReq))
        throw Error(QStringLiteral("Não foi possível gravar a requisição TEF %1!").arg(configuracao_.ArqReq));
    registra(QStringLiteral("Requisição:\n") + QString::fromLatin1(texto));
}

// Polls until a message with this identification appears. Nothing is returned both when the time
// runs out and when the handler interrupts. The matching file is left in place; requisita deletes
// it.
std::optional<MensagemTEF> ComponenteTEF::aguarda(const QString& arquivo, const QString& identificacao,
                                                  int segundos) {
    QElapsedTimer tempo;
    tempo.start();
    for (;;) {
        if (QFile::exists(arquivo)) {
            // A file that does not parse, perhaps because it is still being written, is neither
            // accepted nor deleted and is read again on the next round.
            const std::optional<MensagemTEF> mensagem = MensagemTEF::le(leArquivo(arquivo));
            if (mensagem && mensagem->identificacao() == identificacao)
                return mensagem;
            if (mensagem) // an answer to an earlier request
                QFile::remove(arquivo);
        }
        // Tested after the file, so the file is looked at once even with a wait of zero seconds,
        // and once more after the last sleep.
        const qint64 restante = qint64(segundos) * 1000 - tempo.elapsed();
        if (restante <= 0)
            return std::nullopt;
        bool interromper = false;
        if (eventos.AguardaResp)
            eventos.AguardaResp(arquivo, int((restante + 999) / 1000), interromper);
        if (interromper)
            return std::nullopt;
        // The sleep is cut to the time left, so a long interval does not stretch the wait.
        QThread::msleep(qMin<qint64>(configuracao_.IntervaloMs, restante));
    }
}

std::optional<MensagemTEF> ComponenteTEF::requisita(MensagemTEF requisicao) {
    // Files left by an earlier exchange must go before the request is written; removed later, the
    // manager's fresh answer could be deleted with them.
    QFile::remove(configuracao_.ArqSTS);
    QFile::remove(configuracao_.ArqResp);
    if (eventos.AntesFinalizarRequisicao)
        eventos.AntesFinalizarRequisicao(requisicao);
    escreveRequisicao(requisicao);
    // Read after AntesFinalizarRequisicao, which may change the request, so that the wait looks
    // for the identification really sent.
    const QString id = requisicao.identificacao();
    // the screen takes no keys while the manager has the operator
    bloqueia(true);
    std::optional<MensagemTEF> status;
    std::optional<MensagemTEF> resposta;
    try {
        // Two waits with separate limits: EsperaSTS for the manager to take the request, then
        // EsperaResposta for its outcome, which may depend on the operator.
        status = aguarda(configuracao_.ArqSTS, id, configuracao_.EsperaSTS);
        if (status && !semResposta(requisicao.comando())) {
            QFile::remove(configuracao_.ArqSTS);
            resposta = aguarda(configuracao_.ArqResp, id, configuracao_.EsperaResposta);
        }
    } catch (...) {
        // The AguardaResp handler may throw; the keyboard and mouse must not stay blocked when it
        // does.
        bloqueia(false);
        throw;
    }
    bloqueia(false);
    if (!status) {
        // the manager never took it: it must not find it later
        QFile::remove(configuracao_.ArqReq);
        registra(mensagemNaoResponde);
        exibe(TipoMensagem::opmOK, mensagemNaoResponde);
        return std::nullopt;
    }
    QFile::remove(configuracao_.ArqSTS);
    // For ATV, CNF and NCN the status itself is the result, so the caller only has to test that
    // there is one.
    if (semResposta(requisicao.comando()))
        return status;
    QFile::remove(configuracao_.ArqResp);
    if (!resposta) {
        registra(QStringLiteral("Sem resposta do gerenciador"));
        exibe(TipoMensagem::opmOK, mensagemNaoResponde);
        return std::nullopt;
    }
    registra(QStringLiteral("Resposta:\n") + QString::fromLatin1(resposta->texto()));
    return resposta;
}

std::optional<MensagemTEF> ComponenteTEF::aprovacao(const MensagemTEF& requisicao,
                                                    const QString& recusaSemTexto) {
    // When nothing comes back requisita has already told the operator, so this method adds a
    // message only for a refusal.
    const std::optional<MensagemTEF> resposta = requisita(requisicao);
    restauraFoco();
    if (!resposta)
        return std::nullopt;
    if (!resposta->aprovada()) {
        const QString mensagem = resposta->valor(cmpMensagem).trimmed();
        exibe(TipoMensagem::opmOK, mensagem.isEmpty() ? recusaSemTexto : mensagem);
        return std::nullopt;
    }
    return resposta;
}

bool ComponenteTEF::ATV() {
    return requisita(MensagemTEF(QStringLiteral("ATV"), novaIdentificacao())).has_value();
}

// -- card and cheque ---------------------------------------------------------------------

bool ComponenteTEF::CRT(Amount valor, const QString& indiceFPG, int coo) {
    return autoriza(QStringLiteral("CRT"), valor, indiceFPG, coo);
}

bool ComponenteTEF::CHQ(Amount valor, const QString& indiceFPG, int coo) {
    return autoriza(QStringLiteral("CHQ"), valor, indiceFPG, coo);
}

// Shared by card and cheque. Inicializa comes first because there is room for one pending
// transaction, in memory and on disk; a second would overwrite the first before it was confirmed
// or undone.
bool ComponenteTEF::autoriza(const QString& comando, Amount valor, const QString& indiceFPG, int coo) {
    if (!Inicializa())
        return false;
    MensagemTEF requisicao(comando, novaIdentificacao());
    requisicao.define(cmpDocumento, QString::number(coo));
    requisicao.define(cmpValor, centavos(valor));
    requisicao.define(cmpMoeda, QStringLiteral("0"));
    if (comando == QLatin1String("CHQ"))
        requisicao.define(cmpPessoa, QStringLiteral("F"));
    const std::optional<MensagemTEF> resposta =
        aprovacao(requisicao, QStringLiteral("Transação não aprovada!"));
    if (!resposta)
        return false;
    // Kept in memory before it is written: if the write throws, CancelaTransacao can still undo
    // the approved transaction.
    pendente_ = Pendente{*resposta, Etapa::Aprovada, coo, indiceFPG};
    gravaPendente(*pendente_);
    return true;
}

bool ComponenteTEF::perguntaTentarNovamente() {
    return exibe(TipoMensagem::opmYesNo, QStringLiteral("Impressora não responde! Tentar novamente?"));
}

// Stops at the first copy that fails. The paper feed and the tear-off notice before copy 2 do not
// affect the result.
bool ComponenteTEF::imprimeVias(TipoRelatorio tipo, const QStringList& linhas) {
    for (int via = 1; via <= 2; ++via) {
        if (via == 2) {
            eventos.ComandaECF(OperacaoECF::opePulaLinhas, pendente_ ? pendente_->resposta : MensagemTEF());
            exibe(TipoMensagem::opmDestaqueVia, QStringLiteral("Destaque a 1ª via"));
        }
        if (!eventos.ComandaECFImprimeVia(tipo, via, linhas))
            return false;
    }
    return true;
}

// Opens the report, prints both copies and closes it. ComandaECF, ComandaECFAbreVinculado and
// ComandaECFImprimeVia are called without testing that they are set, so they must be assigned
// before any printing; an empty std::function throws. When opening fails, nothing is closed.
bool ComponenteTEF::imprimeComprovante(TipoRelatorio tipo, const Pendente& pendente,
                                       const QStringList& linhas) {
    if (tipo == TipoRelatorio::trVinculado) {
        if (!eventos.ComandaECFAbreVinculado(pendente.coo, pendente.indiceFPG, valorDe(pendente.resposta)))
            return false;
    } else if (!eventos.ComandaECF(OperacaoECF::opeAbreGerencial, pendente.resposta)) {
        return false;
    }
    const bool impresso = imprimeVias(tipo, linhas);
    // the report or voucher is closed even when a line failed, so that a retry opens it again
    const bool fechado = eventos.ComandaECF(
        tipo == TipoRelatorio::trVinculado ? OperacaoECF::opeFechaVinculado : OperacaoECF::opeFechaGerencial,
        pendente.resposta);
    // A failed close also counts as not printed, so a retry prints both copies again.
    return impresso && fechado;
}

bool ComponenteTEF::FinalizaCupom() {
    // A sale with no TEF payment has nothing to settle and counts as completed.
    if (!pendente_)
        return true;
    bloqueia(true);
    bool concluida = false;
    try {
        while (pendente_->etapa == Etapa::Aprovada) {
            if (eventos.ComandaECF(OperacaoECF::opeFechaCupom, pendente_->resposta)) {
                // Saved before the voucher starts: after a power cut, Inicializa needs this stage
                // to tell the operator that the closed coupon must be cancelled.
                pendente_->etapa = Etapa::CupomFechado;
                gravaPendente(*pendente_);
            } else if (!perguntaTentarNovamente()) {
                break;
            }
        }
        const QStringList linhas = pendente_->resposta.comprovante();
        // The linked voucher first; a retry goes to a management report, since the
        // payment of a linked voucher cut short cannot be linked again.
        TipoRelatorio tipo = TipoRelatorio::trVinculado;
        // Skipped when the operator gave up on closing the coupon, as the stage is then still
        // Aprovada; concluida stays false and the transaction is undone below.
        while (pendente_->etapa == Etapa::CupomFechado) {
            // An answer without voucher lines counts as printed and does not touch the printer.
            if (linhas.isEmpty() || imprimeComprovante(tipo, *pendente_, linhas)) {
                pendente_->etapa = Etapa::Impressa;
                gravaPendente(*pendente_);
            } else if (perguntaTentarNovamente()) {
                tipo = TipoRelatorio::trGerencial;
            } else {
                break;
            }
        }
        concluida = pendente_->etapa == Etapa::Impressa;
    } catch (...) {
        // The pending transaction stays in memory and on disk at the last stage reached, so it can
        // still be settled.
        bloqueia(false);
        throw;
    }
    bloqueia(false);
    if (concluida) {
        // The result is not needed here: if CNF goes unanswered, the file stays on disk with the
        // stage Impressa, and the next Inicializa sends CNF again.
        encerra(*pendente_, QStringLiteral("CNF"));
        pendente_.reset();
    } else {
        CancelaTransacao();
    }
    restauraFoco();
    return concluida;
}

QString ComponenteTEF::descricao(const MensagemTEF& resposta) {
    return QStringLiteral("Rede: %1\nNSU: %2\nValor: %3")
        .arg(resposta.valor(cmpRede).trimmed(), resposta.valor(cmpNSU).trimmed(),
             valorDe(resposta).format(2));
}

void ComponenteTEF::CancelaTransacao() {
    if (!pendente_)
        return;
    // Copied and cleared before any handler runs, so a handler that calls CancelaTransacao again
    // finds nothing pending and does not send a second NCN.
    const Pendente pendente = *pendente_;
    pendente_.reset();
    const auto avisa = [&] {
        encerra(pendente, QStringLiteral("NCN"));
        exibe(TipoMensagem::opmOK,
              QStringLiteral("A transação TEF foi cancelada!\n") + descricao(pendente.resposta));
    };
    // The handler may leave by an exception; the manager still has to receive the NCN, so it is
    // sent on both paths and the exception passes on afterwards.
    try {
        if (eventos.AntesCancelarTransacao)
            eventos.AntesCancelarTransacao(pendente.resposta);
    } catch (...) {
        avisa();
        throw;
    }
    avisa();
}

// CNF and NCN are requests with an identification of their own; the transaction they refer to is
// named by the network, NSU and finalization fields copied from its answer.
bool ComponenteTEF::encerra(const Pendente& pendente, const QString& comando) {
    MensagemTEF requisicao(comando, novaIdentificacao());
    requisicao.define(cmpRede, pendente.resposta.valor(cmpRede));
    requisicao.define(cmpNSU, pendente.resposta.valor(cmpNSU));
    requisicao.define(cmpFinalizacao, pendente.resposta.valor(cmpFinalizacao));
    // Unanswered, the transaction stays on disk and the next start tries again.
    if (!requisita(requisicao))
        return false;
    apagaPendente();
    return true;
}

// The file counts as well, so a transaction left by an earlier run is reported even before
// Inicializa has read it.
bool ComponenteTEF::TransacaoPendente() const {
    return pendente_.has_value() || QFile::exists(configuracao_.ArqPendente);
}

bool ComponenteTEF::Inicializa() {
    // A transaction of this run is not settled here; it belongs to FinalizaCupom or
    // CancelaTransacao.
    if (pendente_)
        return false;
    const std::optional<Pendente> deixada = lePendente();
    if (!deixada)
        return true;
    // At this stage the coupon and the voucher were both finished and only the confirmation was
    // missing, so undoing it would contradict the printed paper.
    if (deixada->etapa == Etapa::Impressa) {
        if (!encerra(*deixada, QStringLiteral("CNF")))
            return false;
        exibe(TipoMensagem::opmOK,
              QStringLiteral("A transação TEF pendente foi confirmada!\n") + descricao(deixada->resposta));
        return true;
    }
    // Aprovada and CupomFechado both end here, since the voucher is not known to have been printed
    // in full.
    if (!encerra(*deixada, QStringLiteral("NCN")))
        return false;
    QString texto =
        QStringLiteral("A transação TEF pendente foi cancelada!\n") + descricao(deixada->resposta);
    // Undoing the payment does not undo a coupon the printer has already closed, so the operator
    // is told its number in six digits: 123 appears as 000123.
    if (deixada->etapa == Etapa::CupomFechado)
        texto += QStringLiteral("\nO cupom fiscal %1 deverá ser cancelado!")
                     .arg(deixada->coo, 6, 10, QLatin1Char('0'));
    exibe(TipoMensagem::opmOK, texto);
    return true;
}

// -- administrative ------------------------------------------------------------------------

bool ComponenteTEF::imprimeGerencial(const MensagemTEF& resposta) {
    const QStringList linhas = resposta.comprovante();
    // Without a voucher there is nothing to print or to keep pending, and no CNF is sent.
    if (linhas.isEmpty())
        return true;
    // There is no sale coupon to close, so the record starts at CupomFechado with no coupon
    // number. It is saved before printing, so a power cut during the report leaves it for
    // Inicializa to undo.
    Pendente pendente{resposta, Etapa::CupomFechado, 0, QString()};
    pendente_ = pendente;
    gravaPendente(pendente);
    bloqueia(true);
    bool impresso = false;
    // The operator is asked only after a failed print. Each retry opens a new report, and a "no"
    // leaves the loop with impresso false.
    while (!(impresso = imprimeComprovante(TipoRelatorio::trGerencial, pendente, linhas)) &&
           perguntaTentarNovamente()) {
    }
    bloqueia(false);
    if (!impresso) {
        CancelaTransacao();
        return false;
    }
    encerra(pendente, QStringLiteral("CNF"));
    pendente_.reset();
    return true;
}

// The manager's closing text is shown only after its voucher was printed, so a failed print ends
// with the cancellation notice instead.
bool ComponenteTEF::ADM() {
    if (!Inicializa())
        return false;
    const std::optional<MensagemTEF> resposta = aprovacao(
        MensagemTEF(QStringLiteral("ADM"), novaIdentificacao()), QStringLiteral("Operação não realizada!"));
    if (!resposta || !imprimeGerencial(*resposta))
        return false;
    const QString mensagem = resposta->valor(cmpMensagem).trimmed();
    if (!mensagem.isEmpty())
        exibe(TipoMensagem::opmOK, mensagem);
    return true;
}

// The value, network, NSU and date describe the earlier transaction, not this request. The date is
// sent as day, month and year without separators: 5 March 2024 becomes "05032024".
bool ComponenteTEF::CNC(const QString& rede, const QString& nsu, const QDate& data, Amount valor) {
    if (!Inicializa())
        return false;
    MensagemTEF requisicao(QStringLiteral("CNC"), novaIdentificacao());
    requisicao.define(cmpValor, centavos(valor));
    requisicao.define(cmpRede, rede);
    requisicao.define(cmpNSU, nsu);
    requisicao.define(cmpData, data.toString(QStringLiteral("ddMMyyyy")));
    const std::optional<MensagemTEF> resposta =
        aprovacao(requisicao, QStringLiteral("Cancelamento não realizado!"));
    return resposta && imprimeGerencial(*resposta);
}

// -- the pending transaction on disk ---------------------------------------------------------

void ComponenteTEF::gravaPendente(const Pendente& pendente) {
    // The stage, coupon number and payment index go into a copy, so the file keeps the message
    // format and MensagemTEF::le can read it back, while the answer in memory stays as received.
    MensagemTEF guardada = pendente.resposta;
    guardada.define(cmpEtapa, QString::number(int(pendente.etapa)));
    guardada.define(cmpCOO, QString::number(pendente.coo));
    guardada.define(cmpIndiceFPG, pendente.indiceFPG);
    gravaForcado(configuracao_.ArqPendente, guardada.texto());
}

std::optional<ComponenteTEF::Pendente> ComponenteTEF::lePendente() const {
    if (!QFile::exists(configuracao_.ArqPendente))
        return std::nullopt;
    const std::optional<MensagemTEF> guardada = MensagemTEF::le(leArquivo(configuracao_.ArqPendente));
    if (!guardada)
        return std::nullopt;
    Pendente pendente;
    // The answer keeps the added fields 901 to 903, but encerra copies only the fields it names,
    // so they do not reach the manager.
    pendente.resposta = *guardada;
    // The stage is stored as a number, so the order of Etapa must stay the same for files already
    // on disk. Text that is not a number reads as 0, Aprovada, and a value above the range, such
    // as 7, is held at 2, Impressa.
    pendente.etapa = Etapa(qBound(0, guardada->valor(cmpEtapa).toInt(), int(Etapa::Impressa)));
    pendente.coo = guardada->valor(cmpCOO).toInt();
    pendente.indiceFPG = guardada->valor(cmpIndiceFPG);
    return pendente;
}

// Called only by encerra after the manager has answered; deleting the file earlier would lose the
// one record that survives a restart.
void ComponenteTEF::apagaPendente() {
    QFile::remove(configuracao_.ArqPendente);
}

} // namespace mirovex::tef
