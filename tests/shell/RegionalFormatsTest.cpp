/*
 * Imposes the Brazilian formats over a United States default and checks both Qt's own conversions
 * and the RegionalFormats functions.
 */
#include "shell/RegionalFormats.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace mirovex;

TEST(RegionalFormats, ImposesBrazilianDatesTimesAndDecimalCommaWhateverTheComputerSays) {
    const QLocale previous;
    // Starting from a different locale proves that impose() made the change, even on a computer
    // already set to Brazilian formats.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RegionalFormats::impose();

    const QLocale locale;
    EXPECT_EQ(locale.decimalPoint(), ",");
    EXPECT_EQ(locale.toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(locale.dateFormat(QLocale::ShortFormat), "dd/MM/yyyy");
    EXPECT_EQ(locale.toString(QDate(2026, 3, 5), QLocale::ShortFormat), "05/03/2026");

    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(RegionalFormats::formatDate(moment.date()), "05/03/2026");
    EXPECT_EQ(RegionalFormats::formatTime(moment.time()), "14:07:09");
    EXPECT_EQ(RegionalFormats::formatDateTime(moment), "05/03/2026 14:07:09");
    EXPECT_EQ(RegionalFormats::formatTime(QTime(0, 0, 0)), "00:00:00");
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(previous);
}
