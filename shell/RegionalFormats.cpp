/*
 * Sets Brazilian Portuguese as Qt's default locale and formats dates and times with the header's
 * fixed patterns.
 */
#include "shell/RegionalFormats.h"

#include <QGuiApplication>
#include <QLocale>

namespace mirovex::RegionalFormats {

void impose() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void keepImposed(QGuiApplication& application) {
    impose();
    // The application is also the connection's context, so the handler goes away with it. Only
    // activation imposes the locale again; other state changes are ignored.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &application,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             impose();
                     });
}

QString formatDate(const QDate& date) {
    return date.toString(DateFormat);
}

QString formatTime(const QTime& time) {
    return time.toString(TimeFormat);
}

QString formatDateTime(const QDateTime& moment) {
    return moment.toString(DateTimeFormat);
}

} // namespace mirovex::RegionalFormats
