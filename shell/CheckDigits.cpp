/*
 * Verifies the two closing digits of a CNPJ or CPF. Each public function passes its length and
 * weights to one shared check, which refuses a wrong size or a non-digit before the arithmetic
 * indexes the text.
 */
#include "shell/CheckDigits.h"

#include "shell/NumberRoutines.h"

#include <vector>

namespace mirovex {

namespace {

// The check digit of the first digits of the number, weighed from the left by the
// given weights.
int checkDigit(const QString& digits, const std::vector<int>& weights) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += digits.at(qsizetype(i)).digitValue() * weights[i];
    const int remainder = sum % 11;
    // 529982247 under the CPF weights sums to 295, remainder 9, digit 2. Remainders 0 and 1 would
    // give 11 and 10, so both become 0.
    return remainder < 2 ? 0 : 11 - remainder;
}

bool checkDigitsMatch(const QString& digits, qsizetype length, const std::vector<int>& firstWeights,
                      const std::vector<int>& secondWeights) {
    if (digits.size() != length || !SoNumeros(digits))
        return false;
    // The second weights are one longer, so they also cover the first check digit.
    return checkDigit(digits, firstWeights) == digits.at(length - 2).digitValue() &&
           checkDigit(digits, secondWeights) == digits.at(length - 1).digitValue();
}

} // namespace

bool CNPJConfere(const QString& digitos) {
    return checkDigitsMatch(digitos, 14, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                            {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

bool CPFConfere(const QString& digitos) {
    return checkDigitsMatch(digitos, 11, {10, 9, 8, 7, 6, 5, 4, 3, 2}, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
}

} // namespace mirovex
