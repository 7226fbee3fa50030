// mirovex-fiscal: writes the Menu Fiscal files from the command line, signed with
// the store's keys. Each subcommand lives in its own source file and registers itself.

#include "Argumentos.h"
#include "Subcomando.h"
#include "platform/Console.h"
#include "platform/OperatorMessage.h"

#include <QCoreApplication>

using namespace mirovex;
using namespace mirovex::fiscal;

namespace mirovex::fiscal {

// The list lives inside the function so that it is created on first use. Registrations run before
// main, in an order between source files that the language does not fix, and a global list could
// still be unbuilt when the first one arrives.
QList<Subcomando>& subcomandos() {
    static QList<Subcomando> lista;
    return lista;
}

} // namespace mirovex::fiscal

namespace {

constexpr int Falha = 1;
constexpr int ErroDeUso = 2;

QString uso() {
    QString texto = QStringLiteral("Uso:\n");
    for (const Subcomando& subcomando : subcomandos())
        texto += subcomando.uso;
    texto += QStringLiteral("  mirovex-fiscal --help | SUBCOMANDO --help\n"
                            "      mostra este texto ou o uso do subcomando\n");
    return texto;
}

bool pedeAjuda(const QString& argumento) {
    return argumento == QLatin1String("--help") || argumento == QLatin1String("-h") ||
           argumento == QLatin1String("ajuda");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments();
    // value(1) is empty when no argument was given; no subcommand matches it, and the run ends
    // with the usage and ErroDeUso.
    const QString nome = argumentos.value(1);
    if (pedeAjuda(nome)) {
        console::out() << uso();
        return 0;
    }
    for (const Subcomando& subcomando : subcomandos()) {
        if (subcomando.nome != nome)
            continue;
        // Help is recognised only right after the name; further on, "--help" goes to the
        // subcommand like any other argument.
        if (argumentos.size() > 2 && pedeAjuda(argumentos.at(2))) {
            console::out() << "Uso:\n" << subcomando.uso;
            return 0;
        }
        try {
            // mid(2) drops the program and the subcommand name, leaving the options.
            return subcomando.executa(argumentos.mid(2));
        } catch (const UsoInvalido& erro) {
            // Caught ahead of the general clause: a wrong usage brings the full usage and 2, other
            // failures their message and 1.
            console::err() << erro.message() << "\n" << uso();
            return ErroDeUso;
        } catch (const std::exception& erro) {
            console::err() << "Erro: " << OperatorMessage::of(erro) << "\n";
            return Falha;
        }
    }
    // Without a name there is nothing unknown to report, so only the usage is printed.
    if (!nome.isEmpty())
        console::err() << "Subcomando desconhecido: " << nome << "\n";
    console::err() << uso();
    return ErroDeUso;
}
