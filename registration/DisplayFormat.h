#pragma once

#include <QString>
#include <QVariant>

namespace mirovex::registration {

// Display masks as the record windows write them: numeric masks such as "#0.00",
// "#,##0.00" or "00000000000000" (comma as decimal separator, dot between thousands)
// and date-time masks such as "dd/mm/yyyy" or "hh:nn:ss" (m is the month, n the minute,
// and m right after h is the minute too).
QString formatNumber(double value, const QString& mask);
QString formatDateTime(const QDateTime& value, const QString& mask);

// The text a value shows with no mask: numbers with a comma, dates "dd/mm/yyyy",
// times "hh:mm:ss", nulls empty.
QString plainText(const QVariant& value);

} // namespace mirovex::registration
