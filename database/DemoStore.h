#pragma once

namespace mirovex::db {

class Connection;

// The demo store that the run command and the tests use: deterministic, so tests can rely
// on its rows.
class DemoStore {
public:
    struct Options {
        int products = 300; // a larger catalogue for benchmarks
    };
    static void populate(Connection& connection, const Options& options);
    static void populate(Connection& connection) { populate(connection, Options{}); }
};

} // namespace mirovex::db
