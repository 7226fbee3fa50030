#pragma once

#include "database/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace mirovex::fiscalfiles {

class LinhasArquivo;

// The "Movimento por ECF" file of one printer and period, read from the database:
// each read runs forward-only and its rows go through MovimentoPorECF straight to
// the file, so a month of coupons is never held in memory.
class ArquivoMovimentoPorECF {
public:
    // Raises an Error when a date is invalid or the printer has no PDVConfigECF row.
    ArquivoMovimentoPorECF(db::Connection& connection, int codECF, const QDate& inicio, const QDate& fim);

    // Writes the file, signs it and only then gives it its name.
    void grava(const QString& caminho);
    // The records, R01 to R07, in the file's order.
    void escreve(LinhasArquivo& linhas);

    // The reads behind R02 to R07 in the file's order and their parameters, for
    // comparing the file's cost with streaming the same rows.
    static QStringList consultas();
    db::Params parametros() const;

private:
    db::Connection& connection_;
    int codECF_;
    QDate inicio_;
    QDate fim_;
    db::Record impressora_;
};

// The file's name: the first six characters of the printer's national code, the last
// 14 of its serial number (the whole serial when shorter), the day as ddmmyyyy, ".txt".
QString NomeArquivoMovimentoPorECF(const QString& codNacional, const QString& serie, const QDate& dia);

} // namespace mirovex::fiscalfiles
