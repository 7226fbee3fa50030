/*
 * Works out month lengths and turns what was typed in a masked date field into a full date. Day,
 * month and year are cut from fixed positions and completed from the service clock; the result is
 * then parsed, and the operator is warned or asked through the message service.
 */
#include "shell/DateRoutines.h"

#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "platform/Services.h"

#include <QDate>

namespace mirovex {

int DiasNoMes(int mes, int ano) {
    switch (mes) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return QDate::isLeapYear(ano) ? 29 : 28;
    }
}

QString DiasNoMesTexto(const QString& mesAno) {
    bool monthOk = false;
    bool yearOk = false;
    const int month = mesAno.left(2).toInt(&monthOk);
    const int year = mesAno.mid(3, 4).toInt(&yearOk);
    // Month 0 is refused here because DiasNoMes would treat it as February.
    if (!monthOk || !yearOk || month == 0)
        return {};
    return QString::number(DiasNoMes(month, year));
}

QString CompletaData(const QString& texto, const Services& services) {
    // Underscores become blanks rather than being dropped, so the cuts below at 0, 3 and 6 still
    // hit day, month and year.
    const QString typed = QString(texto).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (QString(typed).remove(QLatin1Char('/')).trimmed().isEmpty())
        return {};

    const QDate today = services.clock->today();
    const QString currentYear = today.toString(QStringLiteral("yyyy"));
    const QString day = typed.mid(0, 2).trimmed().rightJustified(2, QLatin1Char('0'));
    QString month = typed.mid(3, 2).trimmed().rightJustified(2, QLatin1Char('0'));
    if (month == QLatin1String("00"))
        month = today.toString(QStringLiteral("MM"));
    QString year = typed.mid(6, 4).trimmed();
    // In 2026, "5" becomes "2025", "27" becomes "2027" and a blank year becomes "2026".
    year = currentYear.left(qMax(0, 4 - int(year.size()))) + year;

    const QDate date = QDate::fromString(day + month + year, QStringLiteral("ddMMyyyy"));
    if (!date.isValid()) {
        services.messages->warning(QStringLiteral("Data inválida"));
        return {};
    }
    const QString result = date.toString(QStringLiteral("dd/MM/yyyy"));
    if (today.daysTo(date) > 365 && !services.messages->ask(QStringLiteral("Confirma data? ") + result))
        return {};
    return result;
}

} // namespace mirovex
