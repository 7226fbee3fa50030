#pragma once

#include <QString>

namespace mirovex {

// ECF.xml, the printer state file beside the executables: an XML data packet
// (DATAPACKET with METADATA/FIELDS and ROWDATA) whose first ROW carries the
// workstation's printer code and, scrambled, the computer name, the grand total,
// the serial number and the MD5 of the MD5 list. ecfconfig writes it; the point of
// sale reads and rewrites it.
struct EcfXmlRow {
    int CODECF = 0;
    QString NOMECOMP;    // Cifra of the computer name
    QString GRANDETOTAL; // Cifra of the grand total as "#0.00"
    QString SERIE;       // Cifra of the serial number
    QString MD5;         // CifraMD5 of the MD5 list's digest
};

class EcfXml {
public:
    static QString fileName() { return QStringLiteral("ECF.xml"); }
    // Reads the first row; a missing or unreadable file raises an error.
    static EcfXmlRow load(const QString& path);
    // Writes the whole packet back, replacing the file.
    static void save(const QString& path, const EcfXmlRow& row);
};

} // namespace mirovex
