// mirovex-fiscal movimento: the "Movimento por ECF" file of one printer and period.

#include "ArquivoDoPeriodo.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

int movimento(const QStringList& argumentos) {
    // Listing --ecf as an extra makes it required here, unlike in davs, where it may be left out.
    const ArquivoDoPeriodo arquivo(argumentos, {QStringLiteral("--ecf")});
    // Converted after the constructor has opened the database but before the file is begun, so a
    // code that is not a number writes nothing.
    const int codECF = arquivo.opcoes.inteiro(QStringLiteral("--ecf"));
    fiscalfiles::ArquivoMovimentoPorECF(*arquivo.banco, codECF, arquivo.periodo.inicio, arquivo.periodo.fim)
        .grava(arquivo.saida);
    console::out() << "Movimento por ECF gravado e assinado: " << arquivo.saida << "\n";
    return 0;
}

// The name is what main compares with the first argument, so it must match the one in the usage
// text.
const RegistraSubcomando
    registro({QStringLiteral("movimento"),
              QStringLiteral("  mirovex-fiscal movimento --pasta PASTA --ecf CODECF "
                             "--de AAAA-MM-DD --ate AAAA-MM-DD --saida ARQUIVO\n"
                             "      grava e assina o Movimento por ECF do período; a PASTA "
                             "contém MirovexPDV.ini\n"),
              movimento});

} // namespace

} // namespace mirovex::fiscal
