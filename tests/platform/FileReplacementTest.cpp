/*
 * Checks that replaceFile creates a file or replaces its whole content, and raises Error when it
 * cannot write. Each test works in its own temporary folder and looks at what is on disk
 * afterwards.
 */
#include "platform/FileReplacement.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(FileReplacement, ANewFileIsPrivateAndAReplacedOneKeepsItsPermissionsAndNoOtherFileIsLeft) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ECF.xml"));
    replaceFile(path, "first");
    EXPECT_EQ(contents(path), "first");
    // Qt also reports the rights of the user running the test in the ReadUser and WriteUser bits.
    // They are masked out, so that just the owner, group and others count.
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner); // a new file is its owner's only
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);

    replaceFile(path, "second, longer than the first");

    EXPECT_EQ(contents(path), "second, longer than the first");
    // The group's right to write must survive, and no right for others to read may appear.
    EXPECT_EQ(QFile::permissions(path) & (QFile::WriteGroup | QFile::ReadOther), QFile::WriteGroup);
    // A temporary file left behind would show up as a second name.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("ECF.xml")});
}

TEST(FileReplacement, AMissingFolderRaisesWithThePath) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("missing/ECF.xml"));
    try {
        replaceFile(path, "x");
        FAIL() << "no error";
    } catch (const Error& erro) {
        EXPECT_TRUE(erro.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + path));
    }
}
