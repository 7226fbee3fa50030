// Sells on a workstation without its screen: the sale service driven by a script of
// commands or by random sales of the store's catalogue, for demonstrations, training
// and load. One line per closed coupon; the first refusal stops with its message on
// the standard error and a non-zero exit. SIGTERM and SIGINT end it between two steps,
// as they end the point of sale: a coupon in progress waits for the next start.

#include "EstacaoDeVenda.h"
#include "Roteiro.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/SinaisDeTermino.h"

#include <QCommandLineParser>
#include <QCoreApplication>

using namespace mirovex;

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
        EstacaoDeVenda estacao(opcoes.value(pasta), opcoes.value(usuario));
        Roteiro comandos(estacao);
        comandos.interrompido = terminoPedido;
        const bool concluido = opcoes.isSet(roteiro) ? comandos.executaArquivo(opcoes.value(roteiro))
                                                     : comandos.vendeAoAcaso(quantos);
        return concluido ? 0 : 1;
    } catch (const std::exception& erro) {
        // an abandoned step was already told
        const auto* nosso = dynamic_cast<const Error*>(&erro);
        if (!isSilentAbort(erro))
            console::err() << (nosso ? nosso->message() : QString::fromLocal8Bit(erro.what())) << Qt::endl;
        return 1;
    }
}
