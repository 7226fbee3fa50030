#pragma once

#include "database/Connection.h"
#include "database/RecordTable.h"

#include <optional>

namespace mirovex::registration {

// The statement of a record window's search and its bound values.
struct ComandoPesquisa {
    QString sql;
    db::Params params;
};

// The search of a record window: the header statement cut before its WHERE, then
// " WHERE 1 = 1 " and one condition for every key field of the current record that
// has a value and Tag 0, the alias prefix before its name: LIKE the value with a
// trailing "%" for texts, equality for numbers, dates and times. Values are always
// bound, never written into the text. The filter, when given, is added as one more
// condition; the rows come ordered by the first column. Nothing when no key field
// has a value.
std::optional<ComandoPesquisa> MontaPesquisa(const db::RecordTable& cabecalho, const QString& prefixoAlias,
                                             const QString& filtro = {});

// The alias of the statement's first qualified column with its dot ("PV."): the
// characters before the first "." back to the preceding blank. Empty when the
// statement has no dot.
QString PrefixoAlias(const QString& sql);

} // namespace mirovex::registration
