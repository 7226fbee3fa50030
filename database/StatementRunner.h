#pragma once

#include "database/Connection.h"
#include "database/ResultSet.h"

#include <firebird/Interface.h>
#include <functional>

namespace mirovex::db {

class InputMessage;
class OutputMessage;
class StatementCache;

// Runs one statement inside a transaction, binding its named parameters and reading
// its rows; the statement comes prepared from the connection's cache.
class StatementRunner {
public:
    StatementRunner(Firebird::IAttachment* attachment, StatementCache& statements,
                    Firebird::ITransaction* transaction)
        : attachment_(attachment), statements_(statements), transaction_(transaction) {}

    ResultSet select(const QString& sql, const Params& params);
    // Hands each row to the visitor as it is fetched, holding one row at a time; the
    // read's columns go to `columns`, when given, before the first row.
    void forEachRow(const QString& sql, const Params& params, const RowVisitor& visitor,
                    std::shared_ptr<const QVector<ColumnInfo>>* columns = nullptr);
    qint64 execute(const QString& sql, const Params& params);
    // Runs a statement as it stands, with no parameters (scripts, DDL); the statements
    // kept prepared are freed first, as a change of structure may concern them.
    void executeRaw(const QString& sql);

private:
    // Runs a read, handing its rows to the visitor and its columns to `columns` when given.
    void fetch(const QString& sql, const Params& params, const RowVisitor& visitor,
               std::shared_ptr<const QVector<ColumnInfo>>* columns);

    // Takes the prepared statement, binds its parameters, lays out its output and
    // hands them to the body; a refusal raises the database's message.
    template <typename Result, typename Run> Result run(const QString& sql, const Params& params, Run&& body);

    Firebird::IAttachment* attachment_;
    StatementCache& statements_;
    Firebird::ITransaction* transaction_;
};

} // namespace mirovex::db
