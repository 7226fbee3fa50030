/*
 * Checks the CNPJ and CPF edits by stripping the mask characters, accepting what is then empty and
 * passing the rest to the check-digit routines. Failures that carry a message focus the field
 * before throwing, as nothing after the throw runs.
 */
#include "shell/ui/DocumentValidators.h"

#include "platform/Error.h"
#include "shell/CheckDigits.h"
#include "shell/NumberRoutines.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

namespace mirovex {

namespace {

void restoreNormalColour(QLineEdit* edit) {
    QPalette palette = edit->palette();
    // Only the background role is replaced; the edit's other colours stay.
    palette.setBrush(QPalette::Base, QApplication::palette(edit).base());
    edit->setPalette(palette);
}

} // namespace

bool ValidaCNPJ(QLineEdit* edit) {
    static const QRegularExpression maskCharacters(QStringLiteral("[./\\- _]"));
    const QString digits = edit->text().remove(maskCharacters);
    if (digits.isEmpty())
        return true;
    if (digits.size() < 14) {
        edit->clear();
        edit->setFocus();
        throw Error(QStringLiteral("CNPJ inválido!"));
    }
    // This way out leaves focus, text and colour untouched.
    if (!SoNumeros(digits))
        return false;
    if (!CNPJConfere(digits)) {
        edit->setFocus();
        throw Error(QStringLiteral("Cnpj não confere!"));
    }
    restoreNormalColour(edit);
    return true;
}

bool ValidaCPF(QLineEdit* edit) {
    static const QRegularExpression maskCharacters(QStringLiteral("[.\\-_]"));
    const QString digits = edit->text().remove(maskCharacters);
    // The CPF pattern does not strip blanks, so a mask drawn with them counts as empty through
    // trimmed().
    if (digits.trimmed().isEmpty())
        return true;
    if (!CPFConfere(digits)) {
        edit->setFocus();
        throw Error(QStringLiteral("CPF não confere!"));
    }
    restoreNormalColour(edit);
    return true;
}

} // namespace mirovex
