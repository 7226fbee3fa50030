#pragma once

#include <QString>

namespace mirovex::db {

// The store database's schema: the script database/schema.sql, which isql-fb
// also runs on a new database.
QString schemaScript();

} // namespace mirovex::db
