// Sells on a workstation without its screen: the sale service driven by a script of
// commands or by random sales of the store's catalogue, for demonstrations, training
// and load. One line per closed coupon; the first refusal stops with its message on
// the standard error and a non-zero exit. The user's password comes from the
// environment variable MIROVEX_VENDA_SENHA or is asked on the terminal.
// SIGTERM and SIGINT end it between two steps,
// as they end the point of sale: a coupon in progress waits for the next start.

#include "EstacaoDeVenda.h"
#include "Roteiro.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/OperatorMessage.h"
#include "platform/SinaisDeTermino.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

using namespace mirovex;

namespace {

const char* const variavelSenha = "MIROVEX_VENDA_SENHA";

// The password typed on the terminal without echo; none when there is no terminal.
std::optional<QString> perguntaSenha(const QString& usuario) {
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    console::err() << "Senha de " << usuario << ": " << Qt::flush;
    termios antes{};
    ::tcgetattr(STDIN_FILENO, &antes);
    termios semEco = antes;
    semEco.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &semEco);
    const QString senha = QTextStream(stdin).readLine();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    console::err() << Qt::endl;
    return senha;
}

QString senhaDoUsuario(const QString& usuario) {
    if (qEnvironmentVariableIsSet(variavelSenha))
        return qEnvironmentVariable(variavelSenha);
    if (const std::optional<QString> digitada = perguntaSenha(usuario))
        return *digitada;
    throw Error(QStringLiteral("Informe a senha do usuário %1 na variável de ambiente %2.")
                    .arg(usuario, QLatin1String(variavelSenha)));
}

} // namespace

int main(int argc, char* argv[]) {
    // before any thread starts, so that every thread inherits it
    bloqueiaSinaisDeTermino();
    QCoreApplication aplicacao(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Vendas de cupom fiscal sem a tela, numa pasta de estação."));
    opcoes.addHelpOption();
    const QCommandLineOption pasta(QStringLiteral("pasta"),
                                   QStringLiteral("Pasta da estação (MirovexPDV.ini, ECF.xml)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("Usuário que vende."),
                                     QStringLiteral("NOME"));
    const QCommandLineOption roteiro(QStringLiteral("roteiro"),
                                     QStringLiteral("Arquivo de comandos, um por linha."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption cupons(QStringLiteral("cupons"),
                                    QStringLiteral("Quantidade de vendas ao acaso."), QStringLiteral("N"));
    opcoes.addOptions({pasta, usuario, roteiro, cupons});
    opcoes.process(aplicacao);

    bool numero = true;
    const int quantos = opcoes.isSet(cupons) ? opcoes.value(cupons).toInt(&numero) : 0;
    if (!opcoes.isSet(pasta) || !opcoes.isSet(usuario) || opcoes.isSet(roteiro) == opcoes.isSet(cupons) ||
        !numero || quantos < 0) {
        console::err() << "Uso: mirovex-venda --pasta DIR --usuario NOME (--roteiro FILE | --cupons N)"
                       << Qt::endl;
        return 2;
    }
    try {
        EstacaoDeVenda estacao(opcoes.value(pasta), opcoes.value(usuario),
                               senhaDoUsuario(opcoes.value(usuario)));
        Roteiro comandos(estacao);
        comandos.interrompido = terminoPedido;
        const bool concluido = opcoes.isSet(roteiro) ? comandos.executaArquivo(opcoes.value(roteiro))
                                                     : comandos.vendeAoAcaso(quantos);
        return concluido ? 0 : 1;
    } catch (const std::exception& erro) {
        // an abandoned step was already told
        if (const QString texto = OperatorMessage::of(erro); !texto.isEmpty())
            console::err() << texto << Qt::endl;
        return 1;
    }
}
