// mirovex-fiscal sintegra and sped: the period's Sintegra (Convênio 57/95) and SPED
// Fiscal (EFD ICMS/IPI) files of the store.

#include "Argumentos.h"
#include "Subcomando.h"
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/GeradorSintegra.h"
#include "fiscalfiles/GeradorSped.h"
#include "platform/Console.h"

namespace mirovex::fiscal {

namespace {

using GeradorDoPeriodo =
    std::function<void(db::Connection&, const fiscalfiles::PeriodoFiscal&, const fiscalfiles::SaidaLinhas&)>;

int arquivoDoPeriodo(const QStringList& argumentos, const QString& titulo, const GeradorDoPeriodo& gera) {
    const Opcoes opcoes(argumentos, {QStringLiteral("--pasta"), QStringLiteral("--de"),
                                     QStringLiteral("--ate"), QStringLiteral("--saida")});
    const fiscalfiles::PeriodoFiscal periodo{opcoes.data(QStringLiteral("--de")),
                                             opcoes.data(QStringLiteral("--ate"))};
    if (periodo.fim < periodo.inicio)
        throw UsoInvalido(QStringLiteral("A data final é anterior à data inicial."));
    const QString saida = opcoes.texto(QStringLiteral("--saida"));
    const std::unique_ptr<db::Connection> banco = abreBanco(opcoes.texto(QStringLiteral("--pasta")));
    fiscalfiles::GravaArquivoAssinado(
        *banco, saida, [&](fiscalfiles::LinhasArquivo& linhas) { gera(*banco, periodo, linhas.saida()); });
    console::out() << titulo << " gravado e assinado: " << saida << "\n";
    return 0;
}

const RegistraSubcomando sintegra({QStringLiteral("sintegra"),
                                   QStringLiteral("  mirovex-fiscal sintegra --pasta PASTA --de AAAA-MM-DD "
                                                  "--ate AAAA-MM-DD --saida ARQUIVO\n"
                                                  "      grava e assina o arquivo Sintegra do período\n"),
                                   [](const QStringList& argumentos) {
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
              return arquivoDoPeriodo(argumentos, QStringLiteral("SPED Fiscal"), fiscalfiles::GeraSpedFiscal);
          }});

} // namespace

} // namespace mirovex::fiscal
