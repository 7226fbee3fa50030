#include "shell/NumberRoutines.h"

#include <QRegularExpression>
#include <cmath>

namespace mirovex {

bool SoNumeros(const QString& texto) {
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString ApenasDigitos(const QString& texto) {
    QString digitos;
    for (QChar c : texto) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    }
    return digitos;
}

bool InteiroValido(const QString& texto) {
    if (texto.isEmpty() || !SoNumeros(texto))
        return false;
    bool ok = false;
    const qulonglong value = texto.toULongLong(&ok);
    return ok && value <= 2147483647ULL;
}

std::optional<double> TextoParaValor(const QString& texto) {
    // The largest amount a money value holds: 922337203685477,5807.
    constexpr double largestMoney = 922337203685477.5807;
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?(?:\\d+,?\\d*|,\\d+)(?:[eE][+-]?\\d+)?)\\s*$"));
    const QRegularExpressionMatch match = number.match(texto);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > largestMoney)
        return std::nullopt;
    return value;
}

bool ValorValido(const QString& texto) {
    return TextoParaValor(texto).has_value();
}

} // namespace mirovex
