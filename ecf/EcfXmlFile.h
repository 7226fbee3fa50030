#pragma once

#include "ecf/EcfXml.h"

#include <optional>

namespace mirovex {

// ECF.xml of the program folder as this program last read or wrote it. The file is
// read again only when it changed on disk since then (ecfconfig may rewrite it),
// so rewriting the grand total after every item does not parse it every time.
class EcfXmlFile {
public:
    explicit EcfXmlFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    EcfXmlRow read();
    void write(const EcfXmlRow& row);

private:
    // A rewritten file is a new inode (it replaces the old one) or at least a new
    // modification time, to the nanosecond.
    struct Stamp {
        quint64 inode = 0;
        qint64 modifiedNs = -1;
        qint64 size = -1;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;

    QString path_;
    std::optional<EcfXmlRow> row_;
    Stamp stamp_;
};

} // namespace mirovex
