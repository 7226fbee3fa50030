/*
 * Gives each test its own database file by copying a template instead of building the schema and
 * data again. templateFor makes a template on the first request for its kind and remembers its
 * path; the TestDatabase constructor copies that file into its own folder and opens it.
 */
#include "support/TestDatabase.h"

#include "database/DemoStore.h"
#include "database/Schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace mirovex::testing {

namespace {

db::ConnectionSettings settingsFor(const QString& file, TestDatabase::Writes writes) {
    db::ConnectionSettings settings;
    settings.database = file;
    settings.user = QStringLiteral("SYSDBA");
    settings.lockTimeoutSeconds = 2;
    settings.forcedWrites = writes == TestDatabase::Writes::Forced;
    return settings;
}

// The first database of each kind is made in a folder that lives as long as the
// test program; later ones copy its file.
// The copies keep the template's way of writing, which the database's header holds.
QString templateFor(TestDatabase::Content content, const db::DemoStore::Options& options,
                    TestDatabase::Writes writes) {
    static QTemporaryDir templates;
    static QMap<QString, QString> made;
    // Content, product count and way of writing make the key: an empty database with 50 products
    // and cached writes is 0-50-0.
    const QString kind = QStringLiteral("%1-%2-%3").arg(int(content)).arg(options.products).arg(int(writes));
    if (made.contains(kind))
        return made.value(kind);
    const QString file = templates.filePath(QStringLiteral("template%1.fdb").arg(kind));
    {
        // The inner scope closes the connection before the file is copied.
        auto connection = db::Connection::create(settingsFor(file, writes));
        if (content != TestDatabase::Content::Empty)
            connection->executeScript(db::schemaScript());
        if (content == TestDatabase::Content::DemoStore)
            db::DemoStore::populate(*connection, options);
    }
    // Registered only once complete, so a template whose making threw is not handed out.
    made.insert(kind, file);
    return file;
}

} // namespace

TestDatabase::TestDatabase(Content content) : TestDatabase(content, db::DemoStore::Options{}) {}

TestDatabase::TestDatabase(Content content, const db::DemoStore::Options& options, Writes writes) {
    const QString file = folder_.filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(templateFor(content, options, writes), file))
        throw std::runtime_error("could not copy the template database");
    // QFile::copy carries over the source's permissions; the owner needs to read and write the
    // copy.
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    settings_ = settingsFor(file, writes);
    connection_ = db::Connection::open(settings_);
}

// The caller should release this connection before the TestDatabase, whose folder is deleted with
// it.
std::unique_ptr<db::Connection> TestDatabase::connectAgain() const {
    return db::Connection::open(settings_);
}

} // namespace mirovex::testing
