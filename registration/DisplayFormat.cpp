#include "registration/DisplayFormat.h"

#include "platform/Money.h"

#include <QDateTime>

namespace mirovex::registration {

namespace {

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

QString groupThousands(const QString& digits)
{
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    return grouped;
}

} // namespace

QString formatNumber(double value, const QString& mask)
{
    const QString section = mask.section(QLatin1Char(';'), 0, 0);
    int first = 0;
    while (first < section.size() && !isPlaceholder(section.at(first)))
        ++first;
    int last = section.size() - 1;
    while (last >= first && !isPlaceholder(section.at(last)))
        --last;
    if (last < first)
        return section;
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);

    const int point = body.indexOf(QLatin1Char('.'));
    const QString integerMask = point < 0 ? body : body.left(point);
    const QString decimalMask = point < 0 ? QString() : body.mid(point + 1);
    const int minIntegerDigits = int(integerMask.count(QLatin1Char('0')));
    const int maxDecimals = int(decimalMask.count(QLatin1Char('0')) + decimalMask.count(QLatin1Char('#')));
    const int minDecimals = int(decimalMask.count(QLatin1Char('0')));
    const bool thousands = integerMask.contains(QLatin1Char(','));

    const qint64 units = money::toUnits(value, maxDecimals);
    QString digits = QString::number(qAbs(units)).rightJustified(maxDecimals + 1, QLatin1Char('0'));
    QString decimals = digits.right(maxDecimals);
    QString integer = digits.left(digits.size() - maxDecimals);
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (integer == QLatin1String("0") && minIntegerDigits == 0)
        integer.clear();
    integer = integer.rightJustified(minIntegerDigits, QLatin1Char('0'));
    if (thousands)
        integer = groupThousands(integer);

    QString text = integer;
    if (!decimals.isEmpty())
        text += QLatin1Char(',') + decimals;
    if (text.isEmpty())
        text = QStringLiteral("0");
    if (units < 0)
        text.prepend(QLatin1Char('-'));
    return prefix + text + suffix;
}

QString formatDateTime(const QDateTime& value, const QString& mask)
{
    // Translates the mask into Qt's format letters; anything else is quoted literally.
    QString qtFormat;
    QString literal;
    bool afterHour = false;
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            qtFormat += QLatin1Char('\'') + literal + QLatin1Char('\'');
        literal.clear();
    };
    for (int i = 0; i < mask.size();) {
        const QChar c = mask.at(i).toLower();
        int run = 1;
        while (i + run < mask.size() && mask.at(i + run).toLower() == c)
            ++run;
        QString token;
        if (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('h') || c == QLatin1Char('s'))
            token = QString(run, c);
        else if (c == QLatin1Char('n') || (c == QLatin1Char('m') && afterHour))
            token = QString(qMin(run, 2), QLatin1Char('m'));
        else if (c == QLatin1Char('m'))
            token = QString(run, QLatin1Char('M'));
        if (token.isEmpty()) {
            literal += mask.mid(i, run);
        } else {
            flushLiteral();
            qtFormat += token;
            afterHour = c == QLatin1Char('h');
        }
        i += run;
    }
    flushLiteral();
    return value.toString(qtFormat);
}

QString plainText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return value.toString();
    }
}

} // namespace mirovex::registration
