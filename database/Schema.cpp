/*
 * Reads the schema script from the program's Qt resources as UTF-8 text.
 */
#include "database/Schema.h"

#include <QFile>

namespace mirovex::db {

QString schemaScript() {
    QFile file(QStringLiteral(":/database/schema.sql"));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace mirovex::db
