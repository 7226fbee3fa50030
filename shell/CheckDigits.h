#pragma once

#include <QString>

namespace mirovex {

// The modulo-11 check digits of the Brazilian company (CNPJ, 14 digits) and person
// (CPF, 11 digits) numbers. True only for a text of exactly that many digits whose
// last two digits are the right ones.
bool CNPJConfere(const QString& digitos);
bool CPFConfere(const QString& digitos);

} // namespace mirovex
