#pragma once

#include "platform/Money.h"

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

// The money value of a typed text, read as every number text of the program is
// (money::parseUnits: "1.234,56", "1234,56", "-0,5"), decimals beyond the fourth rounded
// as money keeps four; empty when it is not one.
std::optional<money::Amount> TextoParaValor(const QString& texto);

// True when the text converts to a money value.
bool ValorValido(const QString& texto);

} // namespace mirovex
