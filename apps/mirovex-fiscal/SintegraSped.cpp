// mirovex-fiscal sintegra and sped: the period's Sintegra (Convênio 57/95) and SPED
// Fiscal (EFD ICMS/IPI) files of the store.

#include "ArquivoDoPeriodo.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/GeradorSintegra.h"
#include "fiscalfiles/GeradorSped.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

using GeradorDoPeriodo =
    std::function<void(db::Connection&, const fiscalfiles::PeriodoFiscal&, const fiscalfiles::SaidaLinhas&)>;

// The path both subcommands share; they differ only in `gera`, which produces the lines, and in
// `titulo`, used for the final message. Errors are not caught here but rise to main, which turns
// them into exit codes.
int arquivoDoPeriodo(const QStringList& argumentos, const QString& titulo, const GeradorDoPeriodo& gera) {
    const ArquivoDoPeriodo arquivo(argumentos);
    // The lambda borrows `arquivo` and `gera` by reference; both outlive the call, so the
    // connection stays open while lines are being produced.
    fiscalfiles::GravaArquivoAssinado(*arquivo.banco, arquivo.saida, [&](fiscalfiles::LinhasArquivo& linhas) {
        // The generators take a SaidaLinhas, not the LinhasArquivo given here; saida() bridges the
        // two.
        gera(*arquivo.banco, arquivo.periodo, linhas.saida());
    });
    console::out() << titulo << " gravado e assinado: " << arquivo.saida << "\n";
    return 0;
}

// Stands before sped, and statics of one file are built in order, so the help lists the two the
// same way.
const RegistraSubcomando sintegra({QStringLiteral("sintegra"),
                                   QStringLiteral("  mirovex-fiscal sintegra --pasta PASTA --de AAAA-MM-DD "
                                                  "--ate AAAA-MM-DD --saida ARQUIVO\n"
                                                  "      grava e assina o arquivo Sintegra do período\n"),
                                   [](const QStringList& argumentos) {
                                       // The inner lambda's `auto` parameters take their types
                                       // from GeradorDoPeriodo, so a change in that signature
                                       // reaches it unedited.
                                       return arquivoDoPeriodo(
                                           argumentos, QStringLiteral("Sintegra"),
                                           [](auto& banco, const auto& periodo, const auto& saida) {
                                               fiscalfiles::GeraSintegra(banco, periodo, saida);
                                           });
                                   }});

const RegistraSubcomando
    sped({QStringLiteral("sped"),
          QStringLiteral("  mirovex-fiscal sped --pasta PASTA --de AAAA-MM-DD "
                         "--ate AAAA-MM-DD --saida ARQUIVO\n"
                         "      grava e assina o SPED Fiscal (EFD ICMS/IPI) do período\n"),
          [](const QStringList& argumentos) {
              // GeraSpedFiscal is passed as it is, so its own parameters must remain callable with
              // what GeradorDoPeriodo supplies.
              return arquivoDoPeriodo(argumentos, QStringLiteral("SPED Fiscal"), fiscalfiles::GeraSpedFiscal);
          }});

} // namespace

} // namespace mirovex::fiscal
