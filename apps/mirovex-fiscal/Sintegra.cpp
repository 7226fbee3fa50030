/*
 * Gives geraArquivoDoPeriodo a callback that runs GeraSintegra, leaving option checks, database,
 * signing and exit codes to that shared routine.
 */
#include "ArquivoDoPeriodo.h"
#include "Subcomandos.h"
#include "fiscalfiles/GeradorSintegra.h"

int executaSintegra(const QStringList& argumentos) {
    return geraArquivoDoPeriodo(argumentos,
                                QStringLiteral("Arquivo do Convênio 57/95 (Sintegra) do período."),
                                [](auto& conexao, const auto& periodo, const auto& saida) {
                                    mirovex::fiscalfiles::GeraSintegra(conexao, periodo, saida);
                                });
}
