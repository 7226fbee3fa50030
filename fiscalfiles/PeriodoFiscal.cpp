/*
 * Works out the calendar month before a given day.
 */
#include "fiscalfiles/PeriodoFiscal.h"

namespace mirovex::fiscalfiles {

PeriodoFiscal PeriodoFiscal::mesAnterior(const QDate& hoje) {
    // Starting from day 1 makes the result a first day: any day in March gives 1 February.
    const QDate primeiro = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    return {primeiro, primeiro.addDays(primeiro.daysInMonth() - 1)};
}

} // namespace mirovex::fiscalfiles
