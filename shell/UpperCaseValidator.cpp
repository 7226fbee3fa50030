/*
 * Upper-cases the input in place, keeps the cursor within it and accepts anything.
 */
#include "shell/UpperCaseValidator.h"

namespace mirovex {

QValidator::State UpperCaseValidator::validate(QString& input, int& position) const {
    input = input.toUpper();
    position = qMin(position, int(input.size()));
    return Acceptable;
}

} // namespace mirovex
