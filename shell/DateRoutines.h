#pragma once

#include <QString>

namespace mirovex {

struct Services;

// 30 for April, June, September and November; 31 for the other months of 31 days;
// otherwise 29 in a leap year and 28 in others.
int DiasNoMes(int mes, int ano);

// The days of the month of a "mm/yyyy" text as text ("30", "31", "28" or "29");
// empty for month 0 or a text that holds no month and year.
QString DiasNoMesTexto(const QString& mesAno);

// Completes what was typed in a "99/99/9999" field (blanks shown as " " or "_") into
// a "dd/mm/yyyy" date: a month "00" or left blank is the current month, a short year
// is completed with the first digits of the current year. An empty field gives an
// empty text; an impossible date warns "Data inválida" and gives an empty text; a
// date more than 365 days ahead asks for confirmation and gives an empty text on "Não".
QString CompletaData(const QString& texto, const Services& services);

} // namespace mirovex
