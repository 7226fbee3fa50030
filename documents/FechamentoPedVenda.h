#pragma once

#include "database/Connection.h"
#include "database/RecordTable.h"

#include <QDateTime>

namespace mirovex::documents {

// Closes a DAV in one transaction: STATUS "P", HORA := the moment, a DAV without
// number numbered as the highest plus one (header and items), the last item's ORDEM
// made negative (the closing mark the back office reads), then the header's and the
// items' changes written. When anything fails, nothing reaches the database, the
// tables hold the values they had before and the error passes to the caller.
void FechaPedVenda(db::Connection& connection, db::RecordTable& cabecalho, db::RecordTable& itens,
                   const QDateTime& agora);

} // namespace mirovex::documents
