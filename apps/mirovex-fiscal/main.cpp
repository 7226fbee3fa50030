// The Menu Fiscal files from the command line: `mirovex-fiscal SUBCOMANDO ...`.

#include "Subcomandos.h"
#include "platform/Console.h"

#include <QCoreApplication>

namespace {

struct Subcomando {
    const char* nome;
    const char* descricao;
    int (*executa)(const QStringList&);
};

const Subcomando subcomandos[] = {
    {"sintegra", "arquivo do Convênio 57/95 do período", executaSintegra},
    {"sped", "arquivo da EFD ICMS/IPI (SPED Fiscal) do período", executaSped},
};

int uso() {
    mirovex::console::err() << "Uso: mirovex-fiscal SUBCOMANDO [opções]\n";
    for (const Subcomando& subcomando : subcomandos)
        mirovex::console::err() << "  " << subcomando.nome << ": " << QString::fromUtf8(subcomando.descricao)
                                << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirovex-fiscal"));
    const QStringList argumentos = app.arguments();
    if (argumentos.size() < 2)
        return uso();
    for (const Subcomando& subcomando : subcomandos)
        if (argumentos.at(1) == QLatin1String(subcomando.nome))
            return subcomando.executa(argumentos.mid(1));
    return uso();
}
