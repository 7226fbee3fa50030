/*
 * Tables of value, mask and expected text pin down how numbers, with comma decimals and point
 * grouping, and dates are formatted.
 */
#include "registration/DisplayFormat.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace mirovex::registration;

TEST(DisplayFormatTest, FormatsNumbersByMask)
{
    // The double nearest 1.005 lies just below it, so rounding the exact binary value would give
    // 1,00 instead of 1,01.
    const struct {
        double value;
        const char* mask;
        const char* text;
    } cases[] = {
        {1234.5, "#0.00", "1234,50"},        {1.005, "#0.00", "1,01"},
        {-0.05, "#0.00", "-0,05"},           {0, "#0.00", "0,00"},
        {1234567.891, "#,##0.00", "1.234.567,89"}, {12, "00000000000000", "00000000000012"},
        {0.5, "#.##", ",5"},                 {2.5, "#0.0#", "2,5"},
        {2.567, "#0.0#", "2,57"},            {7, "R$ #0.00", "R$ 7,00"},
        {999.999, "#0", "1000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text)) << c.mask;
}

TEST(DisplayFormatTest, FormatsDatesAndTimesByMask)
{
    // Month 3 and minute 7 differ, so a mix-up of the two fails a row.
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
    // After hh, mm means minutes, elsewhere the month: dd/mm/yy hh:mm gives 05/03/26 14:07.
    const struct {
        const char* mask;
        const char* text;
    } cases[] = {
        {"dd/mm/yyyy", "05/03/2026"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},
        {"dd/mm/yy hh:mm", "05/03/26 14:07"},
        {"d/m/yyyy", "5/3/2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDateTime(moment, QString::fromUtf8(c.mask)), QString::fromUtf8(c.text)) << c.mask;
}
