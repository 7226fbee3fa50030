// mirovex-fiscal davs: the DAVs issued in a period (D1, D2, D3, D9), signed.

#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/DavEmitidos.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

int davs(const QStringList& argumentos) {
    QStringList nomes{QStringLiteral("--pasta"), QStringLiteral("--de"), QStringLiteral("--ate"),
                      QStringLiteral("--saida")};
    const bool porImpressora = argumentos.contains(QStringLiteral("--ecf"));
    if (porImpressora)
        nomes << QStringLiteral("--ecf");
    const Opcoes opcoes(argumentos, nomes);
    const fiscalfiles::PeriodoFiscal periodo{opcoes.data(QStringLiteral("--de")),
                                             opcoes.data(QStringLiteral("--ate"))};
    const std::optional<int> codECF =
        porImpressora ? std::optional<int>(opcoes.inteiro(QStringLiteral("--ecf"))) : std::nullopt;
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    const std::unique_ptr<db::Connection> banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    fiscalfiles::DavsDoPeriodo(*banco, periodo, codECF).grava(saida);
    console::out() << "DAV emitidos gravados e assinados: " << saida << "\n";
    return 0;
}

const RegistraSubcomando registro(
    {QStringLiteral("davs"),
     QStringLiteral("  mirovex-fiscal davs --pasta PASTA [--ecf CODECF] --de AAAA-MM-DD --ate AAAA-MM-DD "
                    "--saida ARQUIVO\n"
                    "      grava e assina os DAV emitidos no período (D1, D2, D3, D9)\n"),
     davs});

} // namespace

} // namespace mirovex::fiscal
