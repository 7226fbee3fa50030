/*
 * Supplies just the description and the GeraSpedFiscal step; geraArquivoDoPeriodo reads the dates,
 * opens the store and has the resulting lines signed.
 */
#include "ArquivoDoPeriodo.h"
#include "Subcomandos.h"
#include "fiscalfiles/GeradorSped.h"

int executaSped(const QStringList& argumentos) {
    return geraArquivoDoPeriodo(argumentos,
                                QStringLiteral("Arquivo da EFD ICMS/IPI (SPED Fiscal) do período."),
                                [](auto& conexao, const auto& periodo, const auto& saida) {
                                    mirovex::fiscalfiles::GeraSpedFiscal(conexao, periodo, saida);
                                });
}
