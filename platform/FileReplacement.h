#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace mirovex {

// Writes a small file that is rewritten often (the grand total after every item):
// the new contents go to a file beside it, which then takes the old one's place in
// one step, so a reader finds either the old contents or the new, never half a
// file. Nothing is forced to the disk: a power cut may bring back the previous
// contents, which the program's checks at start-up catch. Raises Error with the
// reason when the file cannot be written.
void replaceFile(const QString& path, const QByteArray& contents);
// The same, with the new file finished by `finish` (given its path) before it takes
// the old one's place: signed, for one. An error there leaves the old file alone.
void replaceFile(const QString& path, const QByteArray& contents,
                 const std::function<void(const QString&)>& finish);

} // namespace mirovex
