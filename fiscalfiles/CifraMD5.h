#pragma once

#include <QString>

namespace mirovex::fiscalfiles {

// The reversible scrambling of MD5 values (PDVConfigECF.CodMD5 and the MD5 of
// ECF.xml). Each printable ASCII character is raised by the shift of its position
// in a cycle of eight, wrapping within the printable range; other characters are
// left as they are. Hexadecimal digits never wrap and never become one of
// < > & " ' , so a scrambled digest stays plain printable text. Both programs use
// these two routines.
QString CifraMD5(const QString& text);
QString DecifraMD5(const QString& text);

} // namespace mirovex::fiscalfiles
