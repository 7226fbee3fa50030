/*
 * Brings values to the type a field declares and writes them in the operator's notation. convert()
 * sends texts through the parsers here and other values through Qt's conversions, then refuses
 * with an Error what came out null or invalid; null or empty input stays null. displayText() goes
 * the other way, by the field's format if it has one. Dates and times shown without a format are
 * in forms that the parsers read back.
 */
#include "database/RecordField.h"

#include "platform/Error.h"
#include "platform/Money.h"

#include <QDateTime>

namespace mirovex::db {

namespace {

const QString dateFormat = QStringLiteral("dd/MM/yyyy");
const QString timeFormat = QStringLiteral("HH:mm:ss");

// "31/01/2025" and "2025-01-31" give the same date. If neither form fits, the invalid QDate
// returned makes convert() throw.
QDate parseDate(const QString& text) {
    const QDate date = QDate::fromString(text, dateFormat);
    return date.isValid() ? date : QDate::fromString(text, Qt::ISODate);
}

QTime parseTime(const QString& text) {
    // Each format must match the whole text, so "14:30" fails the first one and is read by the
    // second as 14:30:00.
    for (const QString& format : {timeFormat, QStringLiteral("HH:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return QTime::fromString(text, Qt::ISODateWithMs);
}

QDateTime parseDateTime(const QString& text) {
    const QDateTime moment = QDateTime::fromString(text, dateFormat + QLatin1Char(' ') + timeFormat);
    if (moment.isValid())
        return moment;
    // A date alone, such as "05/02/2025", stands for the start of that day.
    const QDate date = QDate::fromString(text, dateFormat);
    if (date.isValid())
        return date.startOfDay();
    // a time of day alone (a time column stored as a timestamp) on the zero date
    const QTime time = QTime::fromString(text, timeFormat);
    if (time.isValid())
        return QDateTime(QDate(1899, 12, 30), time);
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// A number written as the operator types it ("1.234,56") or with the point of the database
// ("1234.56"), read by the program's one parser to the four decimals of the money columns.
QVariant numberFromText(const QString& text, QMetaType::Type type) {
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const std::optional<money::Amount> number = money::Amount::parse(text);
        return number ? QVariant(number->toDouble()) : QVariant();
    }
    // Whole-number fields take no separators: "1.234" and "12,5" give null, which convert()
    // refuses, rather than being cut to a part of the number.
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QVariant::fromValue(number) : QVariant();
}

// Expects digits without a sign. A point goes before a digit when the count from it to the end is
// a multiple of three: 1234567 gets one at indexes 1 and 4 and becomes 1.234.567.
QString groupThousands(const QString& digits) {
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    return grouped;
}

// A number through a mask of "#", "0", "," (thousands) and "." (decimals), with the
// comma as the decimal separator; any other character of the mask is copied around
// the number. Rounding goes through the money routines.
QString formatNumber(double value, const QString& mask) {
    // Only the part of the mask before the first ";" is used, for negative numbers as well.
    const QString section = mask.section(QLatin1Char(';'), 0, 0);
    static const QString placeholders = QStringLiteral("#0.,");
    int first = 0;
    while (first < section.size() && !placeholders.contains(section.at(first)))
        ++first;
    int last = section.size() - 1;
    while (last >= first && !placeholders.contains(section.at(last)))
        --last;
    // With the mask "R$ #,##0.00" the pattern is "#,##0.00", and "R$ " is put back in front at the
    // end.
    const QString pattern = section.mid(first, last - first + 1);
    const QString integerPattern = pattern.section(QLatin1Char('.'), 0, 0);
    const QString decimalPattern = pattern.section(QLatin1Char('.'), 1);
    const int requiredDecimals = int(decimalPattern.count(QLatin1Char('0')));
    const int decimals = requiredDecimals + int(decimalPattern.count(QLatin1Char('#')));

    const QString text = money::format(value, decimals);
    // The sign is set aside so that padding and grouping see digits only; -123456 would otherwise
    // be grouped as "-.123.456".
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString magnitude = negative ? text.mid(1) : text;
    QString integer = magnitude.section(QLatin1Char(','), 0, 0);
    QString fraction = magnitude.section(QLatin1Char(','), 1);
    // A "0" demands its decimal and a "#" only allows it. Through "0.00##", 1.5 is first written
    // with four decimals as 1,5000 and then cut back to 1,50.
    while (fraction.size() > requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Pads to the number of zeros in the integer part, so 7 through "000" gives 007; longer
    // numbers are not cut. This comes before the grouping, so that the padded zeros are grouped
    // too.
    integer = integer.rightJustified(int(integerPattern.count(QLatin1Char('0'))), QLatin1Char('0'));
    if (integerPattern.contains(QLatin1Char(',')))
        integer = groupThousands(integer);

    QString number = negative ? QLatin1Char('-') + integer : integer;
    if (!fraction.isEmpty())
        number += QLatin1Char(',') + fraction;
    return section.left(first) + number + section.mid(last + 1);
}

} // namespace

FieldDef FieldDef::of(const QString& name, QMetaType::Type type, int size) {
    FieldDef field;
    field.name = name;
    field.type = type;
    field.size = size;
    return field;
}

bool FieldDef::isNumeric() const {
    switch (type) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

QVariant FieldDef::convert(const QVariant& value) const {
    // Only a text of length zero counts as null; spaces alone go on to the conversion.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    QVariant converted;
    if (isNumeric() && isText) {
        converted = numberFromText(value.toString(), type);
    } else if (type == QMetaType::QDate) {
        converted = isText ? parseDate(value.toString()) : value.toDate();
    } else if (type == QMetaType::QTime) {
        converted = isText ? parseTime(value.toString()) : value.toTime();
    } else if (type == QMetaType::QDateTime) {
        converted = isText                               ? parseDateTime(value.toString())
                    : value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                         : value.toDateTime();
    } else {
        converted = value;
        // A failed conversion is replaced by an empty variant, which the check below refuses.
        if (!converted.convert(QMetaType(type)))
            converted = QVariant();
    }
    // A variant can be valid itself and still hold an invalid date or time, so the content is
    // asked as well.
    const bool valid = converted.isValid() && !converted.isNull() &&
                       (converted.typeId() != QMetaType::QDate || converted.toDate().isValid()) &&
                       (converted.typeId() != QMetaType::QTime || converted.toTime().isValid()) &&
                       (converted.typeId() != QMetaType::QDateTime || converted.toDateTime().isValid());
    if (!valid)
        throw Error(QStringLiteral("'%1' não é um valor válido para o campo %2!")
                        .arg(value.toString(), displayLabel()));
    // The number parser yields a double or a qlonglong; this brings the value to the exact type of
    // the field, such as Int.
    if (isNumeric() && converted.typeId() != type)
        converted.convert(QMetaType(type));
    return converted;
}

QString FieldDef::displayText(const QVariant& value) const {
    if (value.isNull())
        return {};
    if (isNumeric() && !format.isEmpty())
        return formatNumber(value.toDouble(), format);
    switch (type) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is shown as
        // 0,3. Thousands are grouped only through a mask.
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? dateFormat : format);
    case QMetaType::QTime:
        return value.toTime().toString(format.isEmpty() ? timeFormat : format);
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (!format.isEmpty())
            return moment.toString(format);
        // Midnight counts as a date without a time and is shown as the date alone, which
        // parseDateTime() reads back as the start of the day.
        return moment.time() == QTime(0, 0) ? moment.toString(dateFormat)
                                            : moment.toString(dateFormat + QLatin1Char(' ') + timeFormat);
    }
    default:
        return value.toString();
    }
}

} // namespace mirovex::db
