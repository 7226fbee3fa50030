/*
 * Converts and rounds decimal values by way of whole units of a power of ten. Doubles are first
 * written as decimal text and rounded on their digits, typed text is split into integer and
 * fraction digits, and Fixed values use integer division. Signs are set aside while rounding, so a
 * half moves away from zero on both sides. Products, percentages and shares pass through
 * detail::scaled, which applies the rounding rule and returns an Amount.
 */
#include "platform/Money.h"

#include <QStringList>
#include <cmath>

namespace mirovex::money {

namespace {

// The number written with 15 significant digits, which is what a double holds
// reliably: 1.005 is written "1.00500000000000" and not 1.00499999999999989...
QString decimalText(double value) {
    const double magnitude = std::fabs(value);
    // Values below 1 count one integer digit, which also keeps zero away from log10. 1234.5 has 3
    // + 1 = 4 integer digits and so gets 11 decimals. The sign is dropped here and restored by
    // toUnits.
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    return QString::number(magnitude, 'f', qMax(0, 15 - integerDigits));
}

qint64 powerOfTen(int exponent) {
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

qint64 toUnits(double value, int decimals) {
    if (!std::isfinite(value))
        return 0;
    const QString text = decimalText(value);
    const int point = text.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Padding to one digit more than asked guarantees that the rounding digit exists. For 1.005
    // and two decimals the parts are "1" and "00500000000000": 1 × 100 + 0 = 100, and the third
    // decimal, 5, makes it 101.
    fraction = fraction.leftJustified(decimals + 1, QLatin1Char('0'));
    qint64 units = integerPart.toLongLong() * powerOfTen(decimals) + fraction.left(decimals).toLongLong();
    if (fraction.at(decimals) >= QLatin1Char('5'))
        ++units;
    return value < 0 ? -units : units;
}

double round(double value, int decimals) {
    return double(toUnits(value, decimals)) / double(powerOfTen(decimals));
}

QString format(double value, int decimals) {
    const qint64 units = toUnits(value, decimals);
    const qint64 scale = powerOfTen(decimals);
    const qint64 magnitude = qAbs(units);
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text +=
            QLatin1Char(',') + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    // The sign comes from the rounded units: -0.05 gives -5, whose integer part 0 would lose it,
    // while -0.001 rounds to 0 and shows no minus.
    return units < 0 ? QLatin1Char('-') + text : text;
}

namespace {

// True for an empty text too, which parseUnits relies on for ",5" and for numbers without a
// fraction.
bool allDigits(const QString& text) {
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Digits grouped by dots in threes after a first group of one to three ("1.234.567");
// the digits without the dots, or nothing.
std::optional<QString> ungrouped(const QString& text) {
    const QStringList groups = text.split(QLatin1Char('.'));
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return std::nullopt;
    }
    return groups.join(QString());
}

} // namespace

std::optional<qint64> parseUnits(const QString& text, int decimals, bool roundsExtraDecimals) {
    QString clean = text.trimmed();
    const bool negative = clean.startsWith(QLatin1Char('-'));
    if (negative || clean.startsWith(QLatin1Char('+')))
        clean.remove(0, 1);
    QString integerPart;
    QString fraction;
    const qsizetype comma = clean.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        if (clean.indexOf(QLatin1Char(','), comma + 1) >= 0)
            return std::nullopt;
        integerPart = clean.left(comma);
        fraction = clean.mid(comma + 1);
    } else if (clean.count(QLatin1Char('.')) == 1) {
        // The dot is the decimal point even before three digits: "1.234" read with four decimals
        // is 12340 units, not 12340000.
        const qsizetype point = clean.indexOf(QLatin1Char('.'));
        integerPart = clean.left(point);
        fraction = clean.mid(point + 1);
    } else {
        integerPart = clean;
    }
    if (integerPart.contains(QLatin1Char('.'))) {
        const std::optional<QString> digits = ungrouped(integerPart);
        if (!digits)
            return std::nullopt;
        integerPart = *digits;
    }
    // Fourteen integer digits with four decimals make at most 18 digits, which a qint64 holds.
    if ((integerPart.isEmpty() && fraction.isEmpty()) || !allDigits(integerPart) || !allDigits(fraction) ||
        (fraction.size() > decimals && !roundsExtraDecimals) || integerPart.size() > 14)
        return std::nullopt;
    qint64 units = integerPart.toLongLong() * powerOfTen(decimals) +
                   fraction.left(decimals).leftJustified(decimals, QLatin1Char('0')).toLongLong();
    if (fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5'))
        ++units;
    return negative ? -units : units;
}

} // namespace mirovex::money

namespace mirovex::money {

namespace {

// Units divided by 10^places, half away from zero or cut towards zero.
qint64 divide(qint64 units, qint64 divisor, Rounding rounding) {
    const qint64 magnitude = units < 0 ? -units : units;
    qint64 quotient = magnitude / divisor;
    if (rounding == Rounding::Round && (magnitude % divisor) * 2 >= divisor)
        ++quotient;
    return units < 0 ? -quotient : quotient;
}

} // namespace

template <int Decimals> Fixed<Decimals> Fixed<Decimals>::rounded(int places, Rounding rounding) const {
    if (places >= Decimals)
        return *this;
    const qint64 divisor = powerOfTen(Decimals - places);
    return Fixed(divide(units_, divisor, rounding) * divisor);
}

template <int Decimals> QString Fixed<Decimals>::format(int places) const {
    const qint64 shown = places >= Decimals ? units_ * powerOfTen(places - Decimals)
                                            : divide(units_, powerOfTen(Decimals - places), Rounding::Round);
    const qint64 placesScale = powerOfTen(places);
    const qint64 magnitude = shown < 0 ? -shown : shown;
    QString result = QString::number(magnitude / placesScale);
    if (places > 0)
        result += QLatin1Char(',') +
                  QString::number(magnitude % placesScale).rightJustified(places, QLatin1Char('0'));
    return shown < 0 ? QLatin1Char('-') + result : result;
}

// The member templates are defined in this file, so a Fixed with another number of decimals needs
// its own line here before rounded or format will link.
template class Fixed<4>;
template class Fixed<3>;
template class Fixed<2>;

Rounding roundingOfIat(const QString& iat) {
    const QString letter = iat.trimmed().toUpper();
    return letter == QLatin1String("T") || letter == QLatin1String("1") ? Rounding::Truncate
                                                                        : Rounding::Round;
}

QChar iatOf(Rounding rounding) {
    return rounding == Rounding::Truncate ? u'T' : u'A';
}

Amount detail::scaled(Wide units, int decimals, int places, Rounding rounding) {
    // 0,5 × 2,01 arrives as 500 × 20100 = 10050000 with seven decimals; two places need the
    // divisor 100000, giving 100 with remainder 50000, hence 101, which is 10100 units of an
    // Amount.
    Wide divisor = 1;
    for (int i = places; i < decimals; ++i)
        divisor *= 10;
    const Wide magnitude = units < 0 ? -units : units;
    Wide quotient = magnitude / divisor;
    if (rounding == Rounding::Round && (magnitude % divisor) * 2 >= divisor)
        ++quotient;
    const Wide result = units < 0 ? -quotient : quotient;
    return Amount::fromUnits(qint64(result) * powerOfTen(Amount::decimals - places));
}

Amount proportion(Amount value, Amount part, Amount whole, int places) {
    if (whole.isZero())
        return {};
    const detail::Wide product = detail::Wide(value.units()) * part.units();
    const detail::Wide divisor =
        whole.units() < 0 ? -detail::Wide(whole.units()) : detail::Wide(whole.units());
    // 10,00 × 1,00 ÷ 3,00 gives 1000000000 × 10 ÷ 30000 = 333333 with five decimals, which scaled
    // brings to 3,33. The division cuts what remains, and the extra digit is enough to decide a
    // half at up to four places.
    const detail::Wide magnitude = product < 0 ? -product : product;
    // the quotient in units of 10^-4, kept with one more decimal place for the rounding
    const detail::Wide quotient =
        (magnitude * 10 / divisor) * ((product < 0) != (whole.units() < 0) ? -1 : 1);
    return detail::scaled(quotient, Amount::decimals + 1, places, Rounding::Round);
}

// The price goes to cents before the multiplication, so 1,005 × 2 is 1,01 × 2 = 2,02 and not 2,01.
// The rule passed in applies to the product; the price is rounded either way.
Amount itemTotal(Amount unitPrice, Quantity quantity, Rounding rounding) {
    return product(cents(unitPrice), quantity, 2, rounding);
}

} // namespace mirovex::money
