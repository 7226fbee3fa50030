/*
 * Prepares Firebird statements and lends each through a Lease, whose destructor marks a cached
 * entry idle or frees a statement of its own. The list keeps the order of use and the hash finds
 * entries by the caller's original text, so the two must change together. A cached lease points
 * into the list and therefore has to end before the cache is destroyed.
 */
#include "database/StatementCache.h"

#include "database/FirebirdClient.h"

using namespace Firebird;

namespace mirovex::db {

namespace {

IStatement* prepare(IAttachment* attachment, ITransaction* transaction, const QByteArray& text) {
    Status status;
    return attachment->prepare(&status, transaction, 0, text.constData(), SQL_DIALECT_V6,
                               IStatement::PREPARE_PREFETCH_METADATA);
}

// A successful free() gives up the interface itself; when it throws, the reference is still held
// and is dropped here.
void release(IStatement* statement) {
    try {
        Status status;
        statement->free(&status);
    } catch (const FbException&) {
        statement->release();
    }
}

} // namespace

StatementCache::Lease::Lease(Entries::iterator entry) : entry_(entry), statement_(entry->statement) {
    entry->inUse = true;
}

StatementCache::Lease::Lease(IStatement* statement, PositionalSql sql)
    : statement_(statement), own_(std::move(sql)) {}

// The source is left with neither entry nor statement, so its destructor does nothing; otherwise
// the entry would turn idle while still lent.
StatementCache::Lease::Lease(Lease&& other) noexcept
    : entry_(std::exchange(other.entry_, std::nullopt)), statement_(std::exchange(other.statement_, nullptr)),
      own_(std::move(other.own_)) {}

StatementCache::Lease::~Lease() {
    if (entry_)
        (*entry_)->inUse = false;
    else if (statement_)
        release(statement_);
}

StatementCache::~StatementCache() {
    clear();
}

StatementCache::Lease StatementCache::lease(IAttachment* attachment, ITransaction* transaction,
                                            const QString& text) {
    if (capacity_ <= 0) {
        PositionalSql sql = toPositional(text);
        IStatement* statement = prepare(attachment, transaction, sql.text);
        return Lease(statement, std::move(sql));
    }
    const auto found = byText_.constFind(text);
    if (found != byText_.cend()) {
        const Entries::iterator entry = found.value();
        if (entry->inUse)
            return Lease(prepare(attachment, transaction, entry->sql.text), entry->sql);
        // splice() relinks the node without invalidating iterators, so those in byText_ stay good.
        entries_.splice(entries_.begin(), entries_, entry);
        return Lease(entry);
    }
    PositionalSql sql = toPositional(text);
    IStatement* statement = prepare(attachment, transaction, sql.text);
    Status status;
    // The new statement is not in the list yet, so clear() cannot free it.
    if (statement->getType(&status) == isc_info_sql_stmt_ddl) {
        // a change of structure waits for no statement of this connection, and is not kept
        clear();
        return Lease(statement, std::move(sql));
    }
    if (int(entries_.size()) >= capacity_)
        dropLeastRecentlyUsed();
    entries_.push_front({text, std::move(sql), statement, false});
    byText_.insert(text, entries_.begin());
    return Lease(entries_.begin());
}

void StatementCache::dropLeastRecentlyUsed() {
    // Walks from the oldest entry, passing over lent ones; when all are lent nothing is dropped
    // and the list grows past the capacity.
    for (auto entry = entries_.end(); entry != entries_.begin();) {
        --entry;
        if (!entry->inUse) {
            forget(entry);
            return;
        }
    }
}

void StatementCache::clear() {
    for (auto entry = entries_.begin(); entry != entries_.end();)
        entry = entry->inUse ? std::next(entry) : forget(entry);
}

StatementCache::Entries::iterator StatementCache::forget(Entries::iterator entry) {
    release(entry->statement);
    // The key is read from the node, so the erase comes last.
    byText_.remove(entry->text);
    return entries_.erase(entry);
}

} // namespace mirovex::db
