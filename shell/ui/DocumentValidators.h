#pragma once

class QLineEdit;

namespace mirovex {

// Validators of the CNPJ and CPF fields, usually masked edits ("99.999.999/9999-99",
// "999.999.999-99"). An empty field or one showing only the mask is valid. A wrong
// number focuses the field and raises a mirovex::Error for the window to show; a
// right one gets the field's normal colour back.
//
// CNPJ: fewer than 14 digits clears the field and raises "CNPJ inválido!"; wrong
// check digits raise "Cnpj não confere!"; a character other than a digit gives false
// without a message.
bool ValidaCNPJ(QLineEdit* edit);
// CPF: anything but 11 digits with the right check digits raises "CPF não confere!".
bool ValidaCPF(QLineEdit* edit);

} // namespace mirovex
