#include "platform/Money.h"

#include <cmath>

namespace mirovex::money {

namespace {

// The number written with 15 significant digits, which is what a double holds
// reliably: 1.005 is written "1.00500000000000" and not 1.00499999999999989...
QString decimalText(double value)
{
    const double magnitude = std::fabs(value);
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    return QString::number(magnitude, 'f', qMax(0, 15 - integerDigits));
}

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

qint64 toUnits(double value, int decimals)
{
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

double round(double value, int decimals)
{
    return double(toUnits(value, decimals)) / double(powerOfTen(decimals));
}

QString format(double value, int decimals)
{
    const qint64 units = toUnits(value, decimals);
    const qint64 scale = powerOfTen(decimals);
    const qint64 magnitude = qAbs(units);
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text += QLatin1Char(',') + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    return units < 0 ? QLatin1Char('-') + text : text;
}

} // namespace mirovex::money
