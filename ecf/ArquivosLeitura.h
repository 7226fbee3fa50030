#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace mirovex {

namespace db {
class Connection;
}

// "dd/mm/yyyy" (a time after it is ignored) as "yyyymmdd", the form the fiscal
// files carry.
QString DataArquivo(const QString& data);
// "dd/mm/yyyy hh:nn:ss" as "yyyymmddhhnnss".
QString DataHoraArquivo(const QString& dataHora);

struct Periodo {
    QDate inicio;
    QDate fim;
};
// The first and the last day of the month of `hoje`.
Periodo PeriodoMesAtual(const QDate& hoje);

// The movement date of the stored Z reduction of that CRZ; raises
// "Nao existe a reducao <crz>!, Corrija o parametro!" when none was stored.
QDate DataMovimentoReducao(db::Connection& connection, const QString& crz);

// The printer's full detail-memory download reduced to the MFD file: "TDM" on the
// first line becomes "MFD" (any case) and only the records 01, 02 and 14 to 21
// remain, in their order. A line without a record number raises an error.
QStringList ConverteArquivoMFDPorData(QStringList linhas);

// The lines of a text file written by the printer (ANSI, CR LF) and back.
QStringList LeLinhasArquivo(const QString& caminho);
void GravaLinhasArquivo(const QString& caminho, const QStringList& linhas);

} // namespace mirovex
