#pragma once

#include <QDateTime>
#include <QString>

class QGuiApplication;

namespace mirovex {

// The program works with Brazilian formats whatever the computer is set to: dates
// "dd/mm/yyyy", times "HH:mm:ss" (24 hours, no AM/PM), the comma as decimal
// separator. They are imposed through the default QLocale (Portuguese, Brazil),
// which every widget and QLocale() formatting follows, and the texts the program
// keeps or shows are made with the helpers below.
namespace RegionalFormats {

inline const QString DateFormat = QStringLiteral("dd/MM/yyyy");
inline const QString TimeFormat = QStringLiteral("HH:mm:ss");
inline const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Sets the default locale; called when the program is loaded, before any window
// exists, on every activation of the application and before an error is shown.
void impose();
// Imposes the formats now and again whenever the application becomes active.
void keepImposed(QGuiApplication& application);

QString formatDate(const QDate& date);           // "05/03/2026"
QString formatTime(const QTime& time);           // "14:07:09"
QString formatDateTime(const QDateTime& moment); // "05/03/2026 14:07:09"

} // namespace RegionalFormats

} // namespace mirovex
