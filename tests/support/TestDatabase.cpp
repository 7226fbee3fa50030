#include "support/TestDatabase.h"

#include "database/DemoStore.h"
#include "database/Schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace mirovex::testing {

namespace {

db::ConnectionSettings settingsFor(const QString& file)
{
    db::ConnectionSettings settings;
    settings.database = file;
    settings.user = QStringLiteral("SYSDBA");
    settings.lockTimeoutSeconds = 2;
    settings.forcedWrites = false;
    return settings;
}

// The first database of each kind is made in a folder that lives as long as the
// test program; later ones copy its file.
QString templateFor(TestDatabase::Content content)
{
    static QTemporaryDir templates;
    static QMap<int, QString> made;
    if (made.contains(int(content)))
        return made.value(int(content));
    const QString file = templates.filePath(QStringLiteral("template%1.fdb").arg(int(content)));
    {
        auto connection = db::Connection::create(settingsFor(file));
        if (content != TestDatabase::Content::Empty)
            connection->executeScript(db::schemaScript());
        if (content == TestDatabase::Content::DemoStore)
            db::DemoStore::populate(*connection);
    }
    made.insert(int(content), file);
    return file;
}

} // namespace

TestDatabase::TestDatabase(Content content)
{
    const QString file = folder_.filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(templateFor(content), file))
        throw std::runtime_error("could not copy the template database");
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    settings_ = settingsFor(file);
    connection_ = db::Connection::open(settings_);
}

std::unique_ptr<db::Connection> TestDatabase::connectAgain() const
{
    return db::Connection::open(settings_);
}

} // namespace mirovex::testing
