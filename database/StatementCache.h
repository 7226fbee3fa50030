#pragma once

#include "database/SqlText.h"

#include <QHash>
#include <QString>
#include <firebird/Interface.h>
#include <list>
#include <optional>

namespace mirovex::db {

// The statements a connection has prepared, kept for their next run. The program
// runs the same few statements at every item and coupon, and preparing one costs the
// server more than running it. The cache is bounded, dropping the statement least
// recently used, as every statement kept adds to the server's work at each commit; a statement already
// running (a read whose rows run the same text again) is not handed out twice: the second run prepares a
// statement of its own. A statement that changes the database's structure frees the others first, as the
// server refuses to change a table a prepared statement uses, and is not kept.
class StatementCache {
    struct Kept {
        QString text;
        PositionalSql sql;
        Firebird::IStatement* statement = nullptr;
        bool inUse = false;
    };
    using Entries = std::list<Kept>;

public:
    // A statement lent for one run; it goes back to the cache, or is freed, at the end of the scope.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        Firebird::IStatement* statement() const { return statement_; }
        const PositionalSql& sql() const { return entry_ ? (*entry_)->sql : own_; }

    private:
        friend class StatementCache;
        explicit Lease(Entries::iterator entry);
        Lease(Firebird::IStatement* statement, PositionalSql sql);

        std::optional<Entries::iterator> entry_; // empty for a statement outside the cache
        Firebird::IStatement* statement_ = nullptr;
        PositionalSql own_;
    };

    // Keeps at most `capacity` statements; none with 0.
    explicit StatementCache(int capacity) : capacity_(capacity) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache();

    // The statement for this text, prepared in the transaction when not kept yet.
    Lease lease(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction, const QString& text);
    // Frees every statement kept: before a change of the database's structure, which
    // a prepared statement could hold up, and before the connection closes.
    void clear();

private:
    void dropLeastRecentlyUsed();
    // Frees a kept statement; answers the entry after it.
    Entries::iterator forget(Entries::iterator entry);

    int capacity_;
    Entries entries_; // most recently used first
    QHash<QString, Entries::iterator> byText_;
};

} // namespace mirovex::db
