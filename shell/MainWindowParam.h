#pragma once

#include <QDate>
#include <QString>

namespace mirovex {

// The parameter record of the Menu Fiscal dialogs (`cdsParam`): the one row that
// the reading and file panels fill from the operator's entries and then read.
struct ParametrosMenuFiscal {
    QDate DataIni;     // typed as "99/99/9999"
    QDate DataFin;
    int ReducaoIni = 0;
    int ReducaoFin = 0;
    QString Tipo;      // one character
    int CodECF = 0;
    QString NomeComp;  // up to 30 characters
};

} // namespace mirovex
