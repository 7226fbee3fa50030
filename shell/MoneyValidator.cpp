/*
 * Limits the part before the comma to 13 characters, dots included.
 */
#include "shell/MoneyValidator.h"

namespace mirovex {

MoneyValidator::MoneyValidator(QObject* parent)
    : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,13}(,[0-9]{0,2})?")), parent) {}

} // namespace mirovex
