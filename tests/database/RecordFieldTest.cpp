/*
 * Checks how a FieldDef turns values into shown text and typed text into values of the field's
 * type, with no database needed. Each test walks a table of cases through a small field made for
 * the case. The first covers displayText and its masks, the second what convert accepts, and the
 * third what it refuses and how the message names the field. The expected texts use the Brazilian
 * style, with a comma for decimals and the day first in dates.
 */
#include "database/RecordField.h"
#include "platform/Error.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;

namespace {

// The name and the label differ only in case, which lets the refusal test tell which of them the
// message uses. An empty format leaves the field to its type's default display.
FieldDef fieldOf(QMetaType::Type type, const QString& format = {}) {
    return FieldDef::of("CAMPO", type).withLabel("Campo").withFormat(format);
}

} // namespace

TEST(RecordField, ShowsValuesThroughTheirMasks) {
    const QDate day(2024, 3, 5);
    struct Case {
        QMetaType::Type type;
        QString format;
        QVariant value;
        QString shown;
    };
    // In a numeric mask 0 forces a digit and # shows one only when needed, so 2.0 gives "2" under
    // "#0.##" but "2,00" would need "#0.00". A binary 1.005 lies slightly below its decimal value
    // and must still round up to "1,01". -0.001 rounds to zero and loses its sign. A date with
    // time at midnight shows the date alone, and a text field ignores a numeric mask.
    const Case cases[] = {
        {QMetaType::Double, "#0.00", 1.005, "1,01"}, // rounded as a person would
        {QMetaType::Double, "#0.00", -0.05, "-0,05"},
        {QMetaType::Double, "#0.00", -0.001, "0,00"},
        {QMetaType::Double, "#####0.00", 12.5, "12,50"},
        {QMetaType::Double, "#,##0.00", 1234567.891, "1.234.567,89"},
        {QMetaType::Double, "#,##0.00", 999.999, "1.000,00"},
        {QMetaType::Double, "#0.##", 2.5, "2,5"},
        {QMetaType::Double, "#0.##", 2.0, "2"},
        {QMetaType::Double, "#0.0000", 0.12345, "0,1235"},
        {QMetaType::Double, "R$ #0.00", 0.5, "R$ 0,50"},
        {QMetaType::LongLong, "0000000000", 42, "0000000042"},
        {QMetaType::LongLong, "#0.00", 7, "7,00"},
        {QMetaType::Double, "", 12.5, "12,5"},
        {QMetaType::LongLong, "", 12, "12"},
        {QMetaType::Double, "#0.00", QVariant(), ""},
        {QMetaType::QDate, "", day, "05/03/2024"},
        {QMetaType::QDate, "yyyyMMdd", day, "20240305"},
        {QMetaType::QDateTime, "", day.startOfDay(), "05/03/2024"},
        {QMetaType::QDateTime, "", QDateTime(day, QTime(13, 45, 30)), "05/03/2024 13:45:30"},
        {QMetaType::QTime, "", QTime(8, 5, 0), "08:05:00"},
        {QMetaType::QString, "#0.00", "ABC", "ABC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldOf(c.type, c.format).displayText(c.value), c.shown)
            << c.format.toStdString() << " " << c.value.toString().toStdString();
}

TEST(RecordField, ConvertsTypedTextsAndValuesToTheFieldType) {
    const QDate day(2024, 3, 5);
    struct Case {
        QMetaType::Type type;
        QVariant given;
        QVariant expected; // null: the value becomes null
    };
    // A dot is the decimal mark in "1.5" but a thousands mark in "1.234,56", where a comma
    // follows. Dates are taken both day first and in ISO form. An empty text becomes null, even
    // for a text field.
    const Case cases[] = {
        {QMetaType::Double, "12,5", 12.5},
        {QMetaType::Double, "1.5", 1.5},
        {QMetaType::Double, "1.234,56", 1234.56}, // as the operator types it, as everywhere else
        {QMetaType::Double, 3, 3.0},
        {QMetaType::LongLong, "12", qlonglong(12)},
        {QMetaType::LongLong, 7, qlonglong(7)},
        {QMetaType::QDate, "05/03/2024", day},
        {QMetaType::QDate, "2024-03-05", day},
        {QMetaType::QDate, QDateTime(day, QTime(10, 0)), day},
        {QMetaType::QDateTime, day, day.startOfDay()},
        {QMetaType::QDateTime, "05/03/2024 13:45:30", QDateTime(day, QTime(13, 45, 30))},
        {QMetaType::QTime, "13:45", QTime(13, 45)},
        {QMetaType::QString, 12, "12"},
        {QMetaType::QString, "", QVariant()},
        {QMetaType::LongLong, "", QVariant()},
        {QMetaType::QDate, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        const QVariant converted = fieldOf(c.type).convert(c.given);
        EXPECT_EQ(converted, c.expected) << c.given.toString().toStdString();
        // QVariant can find two numbers of different types equal, such as 3 and 3.0, so the type
        // is checked apart from the value. A null has no value to type, hence the other branch.
        if (!c.expected.isNull())
            EXPECT_EQ(converted.typeId(), int(c.type)) << c.given.toString().toStdString();
        else
            EXPECT_TRUE(converted.isNull());
    }
}

// Covers text that is no number, a fraction for a whole-number field, two decimal commas, a day
// that February lacks and an hour past 23.
TEST(RecordField, RefusesValuesThatDoNotConvertNamingTheField) {
    const struct {
        QMetaType::Type type;
        QString text;
    } cases[] = {
        {QMetaType::LongLong, "abc"}, {QMetaType::LongLong, "1,5"},     {QMetaType::Double, "12x"},
        {QMetaType::Double, "1,2,3"}, {QMetaType::QDate, "31/02/2024"}, {QMetaType::QTime, "25:00"},
    };
    for (const auto& c : cases) {
        try {
            fieldOf(c.type).convert(c.text);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const Error& error) {
            // The message quotes the text as typed and names the field by its label Campo, not by
            // its column name CAMPO.
            EXPECT_EQ(error.message(),
                      QStringLiteral("'%1' não é um valor válido para o campo Campo!").arg(c.text));
        }
    }
}
