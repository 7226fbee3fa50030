/*
 * Writes a file under a temporary name and renames it over the target once it is complete. The
 * overload taking bytes wraps them in a write callback for the streaming one, which writes,
 * flushes, sets permissions, closes, runs beforeReplace and renames, in that order.
 */
#include "platform/FileReplacement.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mirovex {

namespace {

Error falhaAoGravar(const QString& path, const QString& motivo) {
    return Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, motivo));
}

} // namespace

void replaceFile(const QString& path, const QByteArray& contents,
                 const std::function<void(const QString& temporaryPath)>& beforeReplace) {
    replaceFile(
        path,
        [&](QIODevice& file) {
            if (file.write(contents) != contents.size())
                throw falhaAoGravar(path, file.errorString());
        },
        beforeReplace);
}

void replaceFile(const QString& path, const std::function<void(QIODevice& file)>& write,
                 const std::function<void(const QString& temporaryPath)>& beforeReplace) {
    const auto falha = [&path](const QString& motivo) { return falhaAoGravar(path, motivo); };
    // The temporary file lies in the target's own folder, since rename() cannot move a file across
    // file systems.
    QTemporaryFile novo(path + QStringLiteral(".XXXXXX"));
    if (!novo.open())
        throw falha(novo.errorString());
    write(novo);
    if (!novo.flush())
        throw falha(novo.errorString());
    // A new file is its owner's only: the fiscal files carry consumers' CPFs.
    const QFile::Permissions permissoes =
        QFileInfo::exists(path) ? QFile::permissions(path) : QFile::ReadOwner | QFile::WriteOwner;
    novo.setPermissions(permissoes);
    // Closed first so that beforeReplace can open the file by name and change it.
    novo.close();
    if (beforeReplace)
        beforeReplace(novo.fileName());
    // rename() replaces the old file in one step; QFile::rename would refuse an existing target
    if (std::rename(QFile::encodeName(novo.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        throw falha(QString::fromLocal8Bit(std::strerror(errno)));
    // Until here the destructor deletes the temporary file when something throws; now its name has
    // become the target and nothing is left to remove.
    novo.setAutoRemove(false);
}

} // namespace mirovex
