#pragma once

#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"

#include <QStringList>
#include <functional>

namespace mirovex::db {
class Connection;
}

// Writes a signed file of a period for the subcommands
// `NOME --pasta DIR --de AAAA-MM-DD --ate AAAA-MM-DD --saida ARQUIVO`: DIR holds the
// store's MirovexPDV.ini. Answers 0 when the file was written and signed, 2 for
// wrong options, 1 for any other failure; on failure no file is left under that
// name. `argumentos` starts with the subcommand's name.
int geraArquivoDoPeriodo(
    const QStringList& argumentos, const QString& descricao,
    const std::function<void(mirovex::db::Connection&, const mirovex::fiscalfiles::PeriodoFiscal&,
                             const mirovex::fiscalfiles::SaidaLinhas&)>& gera);
