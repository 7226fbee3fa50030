#pragma once

#include "database/Connection.h"
#include "platform/Error.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <memory>

namespace mirovex::fiscal {

// Arguments that do not fit the subcommand's usage; the program shows the usage.
class UsoInvalido : public Error {
public:
    using Error::Error;
};

// The "--name value" options of a subcommand, every one of them required.
class Opcoes {
public:
    // Raises UsoInvalido on an unknown, repeated or missing option.
    Opcoes(const QStringList& argumentos, const QStringList& nomes);

    QString texto(const QString& nome) const { return valores_.value(nome); }
    // A whole number; UsoInvalido otherwise.
    int inteiro(const QString& nome) const;
    // A date written AAAA-MM-DD; UsoInvalido otherwise.
    QDate data(const QString& nome) const;

private:
    QMap<QString, QString> valores_;
};

// The store's database named by MirovexPDV.ini in the folder.
std::unique_ptr<db::Connection> abreBanco(const QString& pasta);

} // namespace mirovex::fiscal
