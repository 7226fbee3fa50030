#pragma once

#include "database/ResultSet.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace mirovex {

namespace db {
class Connection;
}

// The store's configuration as the main window reads it at start: the PDVConfig row
// with the names of its default client, payment condition, sale type and city, and
// the server's time stamp as "Data". Other windows read its fields by column name
// (case-insensitive): "CodCliente", "NomeCli", "CodCondPagPadrao", "DesCondPag",
// "TipoVendaPadrao", "DescTipoVenda", "DescCidade", "UF", "CodMun", "Empresa",
// "CNPJ", "Data", ... Every field reads as null while there is no row; a column the
// query does not have raises an error.
class StoreConfiguration {
public:
    // Runs the configuration query again; the previous row is replaced.
    void open(db::Connection& connection);

    bool hasRow() const { return hasRow_; }
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    qlonglong integer(const QString& column) const { return value(column).toLongLong(); }
    // Null, or a text of blanks only.
    bool isEmpty(const QString& column) const;
    // The server's date and time when the configuration was read.
    QDateTime data() const { return value(QStringLiteral("Data")).toDateTime(); }

private:
    db::Record record_;
    bool hasRow_ = false;
};

} // namespace mirovex
