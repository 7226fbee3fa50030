// mirovex-fiscal davs: the DAVs issued in a period (D1, D2, D3, D9), signed.

#include "ArquivoDoPeriodo.h"
#include "Subcomando.h"
#include "fiscalfiles/DavEmitidos.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

int davs(const QStringList& argumentos) {
    // Opcoes requires each name it is given, so the optional --ecf is looked for first and listed
    // as an extra only when it was typed. Once listed, it needs a value like the others.
    const bool porImpressora = argumentos.contains(QStringLiteral("--ecf"));
    const ArquivoDoPeriodo arquivo(argumentos,
                                   porImpressora ? QStringList{QStringLiteral("--ecf")} : QStringList());
    // The explicit optional gives both branches one type. Without --ecf the code stays nullopt,
    // distinct from any number that could be typed, 0 included.
    const std::optional<int> codECF =
        porImpressora ? std::optional<int>(arquivo.opcoes.inteiro(QStringLiteral("--ecf"))) : std::nullopt;
    fiscalfiles::DavsDoPeriodo(*arquivo.banco, arquivo.periodo, codECF).grava(arquivo.saida);
    console::out() << "DAV emitidos gravados e assinados: " << arquivo.saida << "\n";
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
