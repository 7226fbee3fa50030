#include "platform/tef/GerenciadorSimulado.h"

#include "platform/Console.h"
#include "platform/tef/MensagemTEF.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace mirovex::tef {

namespace {

const QString requisicaoNome = QStringLiteral("intpos.001");
const QString statusNome = QStringLiteral("intpos.sts");
const QString respostaNome = QStringLiteral("intpos.001");

QString valorTexto(qint64 centavos) {
    return money::Amount::fromUnits(centavos * 100).format(2);
}

} // namespace

GerenciadorSimulado::GerenciadorSimulado(QString pastaRequisicao, QString pastaResposta,
                                         RegrasSimulador regras, QString log)
    : pastaRequisicao_(std::move(pastaRequisicao)), pastaResposta_(std::move(pastaResposta)),
      regras_(std::move(regras)), log_(std::move(log)),
      nsu_(int(QDateTime::currentSecsSinceEpoch() % 100000)) {
    QDir().mkpath(pastaRequisicao_);
    QDir().mkpath(pastaResposta_);
}

void GerenciadorSimulado::executa(const std::atomic<bool>& parar) {
    while (!parar) {
        if (!atende())
            QThread::msleep(250);
    }
}

bool GerenciadorSimulado::atende() {
    if (regras_.mudo)
        return false;
    QFile arquivo(QDir(pastaRequisicao_).filePath(requisicaoNome));
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const std::optional<MensagemTEF> requisicao = MensagemTEF::le(arquivo.readAll());
    arquivo.close();
    if (!requisicao)
        return false;
    arquivo.remove();

    MensagemTEF status(requisicao->comando(), requisicao->identificacao());
    escreve(statusNome, status);
    const QString comando = requisicao->comando();
    if (comando == QLatin1String("CNF") || comando == QLatin1String("NCN")) {
        registra(QStringLiteral("%1 REDE=%2 NSU=%3 FINALIZACAO=%4")
                     .arg(comando, requisicao->valor(10), requisicao->valor(12), requisicao->valor(27)));
        return true;
    }
    if (comando == QLatin1String("ATV"))
        return true;
    if (regras_.atrasoMs > 0)
        QThread::msleep(regras_.atrasoMs);
    const MensagemTEF resposta = responde(*requisicao);
    escreve(respostaNome, resposta);
    registra(QStringLiteral("%1 %2 VALOR=%3 NSU=%4")
                 .arg(comando, resposta.aprovada() ? QStringLiteral("APROVADA") : QStringLiteral("NEGADA"),
                      valorTexto(requisicao->centavos()), resposta.valor(12)));
    return true;
}

bool GerenciadorSimulado::recusa(const MensagemTEF& requisicao) {
    ++pedidos_;
    if (regras_.recusaCada > 0 && pedidos_ % regras_.recusaCada == 0)
        return true;
    if (regras_.recusaValor && requisicao.centavos() * 100 == regras_.recusaValor->rounded(2).units())
        return true;
    if (!regras_.recusaCartao.isEmpty() &&
        QRegularExpression(QRegularExpression::wildcardToRegularExpression(regras_.recusaCartao))
            .match(regras_.cartao)
            .hasMatch())
        return true;
    return false;
}

MensagemTEF GerenciadorSimulado::responde(const MensagemTEF& requisicao) {
    const QString comando = requisicao.comando();
    MensagemTEF resposta(comando, requisicao.identificacao());
    const QDateTime agora = QDateTime::currentDateTime();
    const bool venda = comando == QLatin1String("CRT") || comando == QLatin1String("CHQ");
    if (venda && recusa(requisicao)) {
        resposta.define(9, QStringLiteral("5"));
        resposta.define(30, QStringLiteral("TRANSACAO NEGADA"));
        return resposta;
    }
    const QString nsu = QStringLiteral("%1").arg(++nsu_, 6, 10, QLatin1Char('0'));
    resposta.define(2, requisicao.valor(2));
    resposta.define(3, requisicao.valor(3));
    resposta.define(9, QStringLiteral("0"));
    resposta.define(10, regras_.rede);
    resposta.define(12, nsu);
    resposta.define(22, agora.toString(QStringLiteral("ddMMyyyy")));
    resposta.define(23, agora.toString(QStringLiteral("HHmmss")));
    resposta.define(27, requisicao.identificacao() + nsu);
    QStringList linhas{regras_.rede};
    if (venda) {
        linhas << (comando == QLatin1String("CRT") ? QStringLiteral("COMPROVANTE DE VENDA - CARTAO")
                                                   : QStringLiteral("COMPROVANTE DE CONSULTA - CHEQUE"));
        if (comando == QLatin1String("CRT"))
            linhas << QStringLiteral("CARTAO: ************") + regras_.cartao.right(4);
        linhas << QStringLiteral("VALOR: R$ ") + valorTexto(requisicao.centavos());
        resposta.define(30, QStringLiteral("TRANSACAO APROVADA"));
    } else if (comando == QLatin1String("CNC")) {
        linhas << QStringLiteral("CANCELAMENTO DA VENDA NSU ") + requisicao.valor(12)
               << QStringLiteral("VALOR: R$ ") + valorTexto(requisicao.centavos());
        resposta.define(30, QStringLiteral("CANCELAMENTO APROVADO"));
    } else {
        linhas << QStringLiteral("OPERACAO ADMINISTRATIVA");
        resposta.define(30, QStringLiteral("OPERACAO CONCLUIDA"));
    }
    linhas << QStringLiteral("NSU: ") + nsu << agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    resposta.defineComprovante(linhas);
    return resposta;
}

void GerenciadorSimulado::escreve(const QString& nome, const MensagemTEF& mensagem) {
    const QDir pasta(pastaResposta_);
    const QString temporario = pasta.filePath(nome + QStringLiteral(".tmp"));
    QFile arquivo(temporario);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    arquivo.write(mensagem.texto());
    arquivo.close();
    QFile::remove(pasta.filePath(nome));
    QFile::rename(temporario, pasta.filePath(nome));
}

void GerenciadorSimulado::registra(const QString& linha) {
    console::out() << linha << Qt::endl;
    if (log_.isEmpty())
        return;
    QFile log(log_);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((linha + u'\n').toUtf8());
}

} // namespace mirovex::tef
