#pragma once

#include "database/Connection.h"
#include "database/DemoStore.h"

#include <QTemporaryDir>
#include <memory>

namespace mirovex::testing {

// A throw-away embedded database in a temporary folder: empty, with the schema,
// or with the schema and the demo store. Databases of the same kind are copied
// from one made once per test program, so each test starts from a clean one.
class TestDatabase {
public:
    enum class Content { Empty, Schema, DemoStore };
    // Tests leave the database's pages to the system's cache; a benchmark writes every
    // commit through to the disk, as the store's database does (forced writes).
    enum class Writes { Cached, Forced };

    explicit TestDatabase(Content content = Content::DemoStore);
    // The demo store with options of its own, such as a larger catalogue for benchmarks.
    TestDatabase(Content content, const db::DemoStore::Options& options, Writes writes = Writes::Cached);

    db::Connection& connection() { return *connection_; }
    // A second, independent connection to the same database.
    std::unique_ptr<db::Connection> connectAgain() const;
    const db::ConnectionSettings& settings() const { return settings_; }
    QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    db::ConnectionSettings settings_;
    std::unique_ptr<db::Connection> connection_;
};

} // namespace mirovex::testing
