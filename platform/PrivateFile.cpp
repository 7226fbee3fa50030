/*
 * Sets owner-only permissions by path or by open handle and words a failure from errno.
 */
#include "platform/PrivateFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace mirovex {

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

} // namespace

bool makePrivate(const QString& path) {
    return ::chmod(QFile::encodeName(path).constData(), ownerOnly) == 0;
}

bool makePrivate(QFileDevice& file) {
    return ::fchmod(file.handle(), ownerOnly) == 0;
}

// Call it right after the failure: another library call may overwrite errno.
QString privateFileError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace mirovex
