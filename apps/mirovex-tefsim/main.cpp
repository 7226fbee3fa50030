// A payment manager of the TEF Dial exchange for demonstrations and tests: it watches
// the request folder of a workstation (its TEF.ini) or the folders given, answers card,
// cheque and administrative requests by the rules of its command line, and logs every
// confirmation and undoing it receives. Runs until SIGTERM or SIGINT (Ctrl+C).

#include "platform/Console.h"
#include "platform/tef/ConfiguracaoTEF.h"
#include "platform/tef/GerenciadorSimulado.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <csignal>

using namespace mirovex;
using console::err;

namespace {

// Exit code when a folder is missing or an option's value does not parse. A run ended by a signal
// returns 0 instead, so a calling script can tell a bad command line from a normal stop.
constexpr int ErroDeUso = 2;

// Shared between the signal handler, which sets it, and the manager's run, which receives it. It
// is atomic because a signal may interrupt the program at any instruction, and a plain bool
// written there would not reliably be seen by the code it interrupted.
std::atomic<bool> parar{false};

// Does nothing but store the flag, since very little is allowed inside a signal handler. The real
// ending happens in main, once executa returns and the manager is destroyed in the ordinary way.
extern "C" void paraAoSinal(int) {
    parar = true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication aplicacao(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Gerenciador de pagamento TEF simulado (TEF Dial)."));
    opcoes.addHelpOption();
    const QCommandLineOption pasta(QStringLiteral("pasta"),
                                   QStringLiteral("Pasta da estação: as pastas de troca do seu TEF.ini."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption requisicao(QStringLiteral("req"), QStringLiteral("Pasta das requisições."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption resposta(QStringLiteral("resp"), QStringLiteral("Pasta das respostas."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Arquivo onde cada operação, CNF e NCN é registrada."),
                                 QStringLiteral("ARQUIVO"));
    const QCommandLineOption recusaValor(QStringLiteral("recusa-valor"),
                                         QStringLiteral("Recusa cartão ou cheque deste valor (12,34)."),
                                         QStringLiteral("VALOR"));
    const QCommandLineOption cartao(QStringLiteral("cartao"),
                                    QStringLiteral("Número do cartão \"lido\" em cada venda."),
                                    QStringLiteral("NUMERO"));
    const QCommandLineOption recusaCartao(QStringLiteral("recusa-cartao"),
                                          QStringLiteral("Recusa o cartão que casa com o padrão (4111*)."),
                                          QStringLiteral("PADRAO"));
    const QCommandLineOption recusaCada(QStringLiteral("recusa-cada"),
                                        QStringLiteral("Recusa cada N-ésima venda (3: uma a cada três)."),
                                        QStringLiteral("N"));
    const QCommandLineOption atraso(QStringLiteral("atraso"),
                                    QStringLiteral("Milissegundos entre o status e a resposta."),
                                    QStringLiteral("MS"));
    const QCommandLineOption mudo(QStringLiteral("mudo"), QStringLiteral("Não responde nada."));
    opcoes.addOptions(
        {pasta, requisicao, resposta, log, recusaValor, cartao, recusaCartao, recusaCada, atraso, mudo});
    // Ends the program by itself on --help or on an unknown option, so the code below sees only
    // declared options. Their values are still unchecked text.
    opcoes.process(aplicacao);

    QString pastaRequisicao = opcoes.value(requisicao);
    QString pastaResposta = opcoes.value(resposta);
    // --pasta wins when given together with --req or --resp, because it overwrites both folders.
    // The configuration names files, so only the folder part of each path is kept.
    if (opcoes.isSet(pasta)) {
        const tef::ConfiguracaoTEF configuracao = tef::ConfiguracaoTEF::le(opcoes.value(pasta));
        pastaRequisicao = QFileInfo(configuracao.ArqReq).absolutePath();
        pastaResposta = QFileInfo(configuracao.ArqResp).absolutePath();
    }
    tef::RegrasSimulador regras;
    // Gathers every check, so that any bad argument leads to the one usage message below. One
    // folder without the other is not enough.
    bool valido = !pastaRequisicao.isEmpty() && !pastaResposta.isEmpty();
    if (opcoes.isSet(recusaValor)) {
        // A text that does not parse leaves the optional empty, which the next line turns into a
        // usage error instead of a simulator that quietly refuses nothing.
        regras.recusaValor = money::Amount::parse(opcoes.value(recusaValor));
        valido = valido && regras.recusaValor.has_value();
    }
    // Assigned only when given, so that the card number the rules start with stays in use
    // otherwise.
    if (opcoes.isSet(cartao))
        regras.cartao = opcoes.value(cartao);
    regras.recusaCartao = opcoes.value(recusaCartao);
    bool numero = true;
    // toInt gives 0 for a text such as "abc", which the test for a negative number would let
    // through; the flag is what tells that failure from a typed 0.
    if (opcoes.isSet(recusaCada))
        regras.recusaCada = opcoes.value(recusaCada).toInt(&numero);
    // Must be folded into valido before the next option is read, because the delay's toInt writes
    // the same flag and would hide a failure found here.
    valido = valido && numero && regras.recusaCada >= 0;
    if (opcoes.isSet(atraso))
        regras.atrasoMs = opcoes.value(atraso).toInt(&numero);
    valido = valido && numero && regras.atrasoMs >= 0;
    regras.mudo = opcoes.isSet(mudo);
    if (!valido) {
        err() << QStringLiteral("Uso: mirovex-tefsim (--pasta DIR | --req DIR --resp DIR) [--log ARQUIVO] "
                                "[--recusa-valor VALOR] [--cartao NUMERO] [--recusa-cartao PADRAO] "
                                "[--recusa-cada N] [--atraso MS] [--mudo]\n");
        return ErroDeUso;
    }
    // Installed only after the arguments are accepted and before the manager starts, so from here
    // on both signals lead to an orderly end.
    std::signal(SIGTERM, paraAoSinal);
    std::signal(SIGINT, paraAoSinal);
    tef::GerenciadorSimulado gerenciador(pastaRequisicao, pastaResposta, regras, opcoes.value(log));
    console::out() << QStringLiteral("Gerenciador TEF simulado: requisições em %1, respostas em %2")
                          .arg(pastaRequisicao, pastaResposta)
                   << Qt::endl;
    gerenciador.executa(parar);
    return 0;
}
