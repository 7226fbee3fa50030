#pragma once

#include <QDate>

namespace mirovex::fiscalfiles {

// The days a fiscal file covers, both included.
struct PeriodoFiscal {
    QDate inicio;
    QDate fim;

    // The whole calendar month before the one of `hoje` (January gives December of
    // the previous year): the period the Menu Fiscal dialogs propose.
    static PeriodoFiscal mesAnterior(const QDate& hoje);
};

} // namespace mirovex::fiscalfiles
