/*
 * Moves each printable character around a ring of 95 by an amount set by its position, so the two
 * public routines undo each other by differing only in direction.
 */
#include "fiscalfiles/CifraMD5.h"

#include <array>

namespace mirovex::fiscalfiles {

namespace {

constexpr std::array<int, 8> Shifts{17, 23, 15, 20, 24, 16, 22, 19};
constexpr int FirstPrintable = 0x20;
constexpr int PrintableCount = 0x7F - FirstPrintable;

QString shifted(const QString& text, int direction) {
    QString result = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = text.at(i).unicode();
        if (code < FirstPrintable || code >= FirstPrintable + PrintableCount)
            continue;
        const int offset = code - FirstPrintable + direction * Shifts[size_t(i) % Shifts.size()];
        // The second modulo brings a negative remainder back into range: '!' at position 0 going
        // down gives 1 - 17 = -16, then 79, which is 'o'.
        result[i] = QChar(FirstPrintable + (offset % PrintableCount + PrintableCount) % PrintableCount);
    }
    return result;
}

} // namespace

QString CifraMD5(const QString& text) {
    return shifted(text, +1);
}

QString DecifraMD5(const QString& text) {
    return shifted(text, -1);
}

} // namespace mirovex::fiscalfiles
