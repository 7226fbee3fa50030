#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirovex::db {

// A statement whose named parameters (":pCodECF") were turned into the positional
// markers the server takes; names lists them in order (a name used twice appears twice).
struct PositionalSql {
    QByteArray text;
    QStringList names;
};

// Named parameters are found outside string literals, quoted names and comments.
PositionalSql toPositional(const QString& sql);

// The statements of an isql-style script, without comments, COMMIT lines and the
// isql settings (SET SQL DIALECT, SET NAMES, ...),
// honouring SET TERM.
QStringList splitScript(const QString& script);

} // namespace mirovex::db
