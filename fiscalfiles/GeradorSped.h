#pragma once

#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// The store's EFD ICMS/IPI file (layout 006) for the period: reads the database
// forward only and writes the blocks 0, C, D, E, G (from 2011), H, K (from 2016), 1
// and 9 through EscritorSped. Raises an Error with the operator's message when a
// date of the period is missing; database errors pass to the caller.
void GeraSpedFiscal(db::Connection& conexao, const PeriodoFiscal& periodo, const SaidaLinhas& saida);

} // namespace mirovex::fiscalfiles
