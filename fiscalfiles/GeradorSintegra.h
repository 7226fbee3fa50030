#pragma once

#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"

#include <functional>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// Reads the store's sales of the period from the database, forward only and in a
// fixed order (by date, then number), and feeds them to ArquivoSintegra. The
// progress texts go to `progresso` when it is given. An unset or inverted period and
// the registry problems of ConfereCadastros raise an Error before anything is
// written; database errors pass to the caller.
void GeraSintegra(db::Connection& conexao, const PeriodoFiscal& periodo, const SaidaLinhas& saida,
                  const std::function<void(const QString&)>& progresso = {});

} // namespace mirovex::fiscalfiles
