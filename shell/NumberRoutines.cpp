/*
 * Checks and converts typed number texts; digits are ASCII 0 to 9 only, and money parsing is left
 * to money::Amount.
 */
#include "shell/NumberRoutines.h"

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
    // SoNumeros accepts an empty text, so emptiness is tested apart.
    if (texto.isEmpty() || !SoNumeros(texto))
        return false;
    bool ok = false;
    const qulonglong value = texto.toULongLong(&ok);
    // ok is false when the digits overflow 64 bits; 2147483648 converts but exceeds the limit.
    return ok && value <= 2147483647ULL;
}

std::optional<money::Amount> TextoParaValor(const QString& texto) {
    return money::Amount::parseRounded(texto);
}

bool ValorValido(const QString& texto) {
    return TextoParaValor(texto).has_value();
}

} // namespace mirovex
