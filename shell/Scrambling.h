#pragma once

#include <QString>

namespace mirovex {

// The reversible scrambling of the protected columns (PDVConfig, PDVConfigECF) and
// of the values of ECF.xml. Both programs use these two routines, so what one
// writes the other reads. Each character of an 8-bit text (codes 0 to 255) is
// raised by an amount that depends on its position and on the text's length,
// wrapping within 8 bits; characters beyond 8 bits are left as they are.
QString Cifra(const QString& text);
QString Decifra(const QString& text);

} // namespace mirovex
