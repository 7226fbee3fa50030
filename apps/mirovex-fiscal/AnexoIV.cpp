// mirovex-fiscal anexo4: the "Anexo IV" file of a period (not signed).

#include "fiscalfiles/AnexoIV.h"
#include "ArquivoDoPeriodo.h"
#include "Subcomando.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

// ArquivoDoPeriodo checks the options and opens the database in its constructor, so a wrong usage
// leaves as UsoInvalido before any file is written.
int anexoIV(const QStringList& argumentos) {
    const ArquivoDoPeriodo arquivo(argumentos);
    // The day of the run goes in apart from the period.
    fiscalfiles::AnexoIV(*arquivo.banco, arquivo.periodo, QDate::currentDate()).grava(arquivo.saida);
    console::out() << "Anexo IV gravado: " << arquivo.saida << "\n";
    return 0;
}

// Built before main runs, so main finds it in subcomandos().
const RegistraSubcomando registro(
    {QStringLiteral("anexo4"),
     QStringLiteral("  mirovex-fiscal anexo4 --pasta PASTA --de AAAA-MM-DD --ate AAAA-MM-DD --saida ARQUIVO\n"
                    "      grava o Anexo IV do período (U1, A2, P2, E2, E3, D2, D3; sem assinatura)\n"),
     anexoIV});

} // namespace

} // namespace mirovex::fiscal
