#include "shell/Scrambling.h"

namespace mirovex {

namespace {

// The shift of the character at position (from 1) of a text of length.
int shiftOf(int position, int length) {
    return 1 + (position * 5 + length) % 17;
}

QString shifted(const QString& text, int direction) {
    QString result = text;
    const int length = int(text.size());
    for (int i = 0; i < length; ++i) {
        const char16_t code = text.at(i).unicode();
        if (code > 0xFF)
            continue;
        result[i] = QChar(char16_t((code + direction * shiftOf(i + 1, length) + 256) % 256));
    }
    return result;
}

} // namespace

QString Cifra(const QString& text) {
    return shifted(text, +1);
}

QString Decifra(const QString& text) {
    return shifted(text, -1);
}

} // namespace mirovex
