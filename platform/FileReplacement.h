#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace mirovex {

// Writes a small file that is rewritten often (the grand total after every item):
// the new contents go to a file beside it, which then takes the old one's place in
// one step, so a reader finds either the old contents or the new, never half a
// file. Nothing is forced to the disk: a power cut may bring back the previous
// contents, which the program's checks at start-up catch. A new file is readable
// by its owner only (0600); a file replaced keeps its permissions. Raises Error with
// the reason when the file cannot be written.
// `beforeReplace`, when given, finishes the new file under its temporary name
// (signs it) before it takes the old one's place; an error there leaves the old file.
void replaceFile(const QString& path, const QByteArray& contents,
                 const std::function<void(const QString& temporaryPath)>& beforeReplace = {});

// The same for a file written piece by piece: `write` fills the new file, then
// `beforeReplace`, when given, works on it under its temporary name (signs it), and
// only then does it take the old one's place. An error raised by either leaves the
// old file (or none) and no temporary file behind.
void replaceFile(const QString& path, const std::function<void(QIODevice& file)>& write,
                 const std::function<void(const QString& temporaryPath)>& beforeReplace = {});

} // namespace mirovex
