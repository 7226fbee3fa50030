#pragma once

#include <QString>

class QFileDevice;

namespace mirovex {

// Files that hold a password or consumers' data (the connection file, the fiscal
// printer's memory and paper roll, the fiscal files) are readable and writable by
// their owner only (0600), whatever the umask. False when the permissions could not
// be set, with the reason in privateFileError().
bool makePrivate(const QString& path);
// The same for an open file (also a QSaveFile's file before it is committed).
bool makePrivate(QFileDevice& file);
QString privateFileError();

} // namespace mirovex
