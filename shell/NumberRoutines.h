#pragma once

#include <QString>
#include <optional>

namespace mirovex {

// True when every character is a digit 0 to 9 (an empty text is true).
bool SoNumeros(const QString& texto);

// The digits of a text, in their order, without anything else ("529.982.247-25" ->
// "52998224725").
QString ApenasDigitos(const QString& texto);

// True when the text is made of digits only and its value is at most 2147483647.
// An empty text holds no number and is false.
bool InteiroValido(const QString& texto);

// The money value of a typed text: optional blanks around, an optional sign, digits
// with at most one decimal comma and an optional exponent ("1234,50", "-0,5", "1E3").
// Thousands separators are not accepted. Empty when the text is not such a value or
// lies outside the range money can hold.
std::optional<double> TextoParaValor(const QString& texto);

// True when the text converts to a money value.
bool ValorValido(const QString& texto);

} // namespace mirovex
