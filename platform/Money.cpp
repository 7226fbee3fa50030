#include "platform/Money.h"

#include <cmath>

namespace mirovex::money {

namespace {

// The number written with 15 significant digits, which is what a double holds
// reliably: 1.005 is written "1.00500000000000" and not 1.00499999999999989...
QString decimalText(double value) {
    const double magnitude = std::fabs(value);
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
    return units < 0 ? QLatin1Char('-') + text : text;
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

template <int Decimals> std::optional<Fixed<Decimals>> Fixed<Decimals>::parse(const QString& text) {
    QString clean = text.trimmed();
    if (clean.contains(QLatin1Char(',')))
        clean.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool negative = clean.startsWith(QLatin1Char('-'));
    if (negative || clean.startsWith(QLatin1Char('+')))
        clean.remove(0, 1);
    const qsizetype point = clean.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? clean : clean.left(point);
    const QString fraction = point < 0 ? QString() : clean.mid(point + 1);
    if ((integerPart.isEmpty() && fraction.isEmpty()) || fraction.size() > Decimals ||
        integerPart.size() > 14)
        return std::nullopt;
    for (const QString& part : {integerPart, fraction}) {
        for (QChar c : part) {
            if (!c.isDigit())
                return std::nullopt;
        }
    }
    const qint64 units =
        integerPart.toLongLong() * scale + fraction.leftJustified(Decimals, QLatin1Char('0')).toLongLong();
    return Fixed(negative ? -units : units);
}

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

template class Fixed<4>;
template class Fixed<3>;

Amount itemTotal(Amount unitPrice, Quantity quantity, Rounding rounding) {
    // price in cents × quantity in thousandths = units of 10^-5 of the currency
    const qint64 product = cents(unitPrice).units() / 100 * quantity.units();
    return Amount::fromUnits(divide(product, 1000, rounding) * 100);
}

} // namespace mirovex::money
