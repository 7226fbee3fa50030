/*
 * Runs SQL in a transaction that it neither starts nor ends. Reads and writes with parameters
 * share run(), which leases the statement, binds the values, prepares the output and calls a body;
 * select() is a read whose visitor gathers the rows. Raw statements go straight to the attachment,
 * without a lease.
 */
#include "database/StatementRunner.h"

#include "database/FirebirdClient.h"
#include "database/MessageCodec.h"
#include "database/SqlText.h"
#include "database/StatementCache.h"

using namespace Firebird;

namespace mirovex::db {

namespace {

// Keys match with or without the leading colon and in either case: ":PCOD" and "pcod" both serve
// the name "pCod". A parameter that was not given throws instead of being sent as null.
QVariant parameterValue(const Params& params, const QString& name) {
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        QString key = it.key();
        if (key.startsWith(QLatin1Char(':')))
            key.remove(0, 1);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    throw DatabaseError(QStringLiteral("Parâmetro :%1 não informado!").arg(name));
}

QVector<QVariant> orderedValues(const PositionalSql& sql, const Params& params) {
    QVector<QVariant> values;
    values.reserve(sql.names.size());
    // One value per marker, in marker order: the names a, b, a give three values, the first and
    // third alike.
    for (const QString& name : sql.names)
        values.append(parameterValue(params, name));
    return values;
}

} // namespace

template <typename Result, typename Run>
Result StatementRunner::run(const QString& sql, const Params& params, Run&& body) {
    try {
        // Declared first so that it is destroyed last: the statement stays lent while the messages
        // and the body use it. A visitor that runs the same text meanwhile gets another statement.
        const StatementCache::Lease lease = statements_.lease(attachment_, transaction_, sql);
        IStatement* statement = lease.statement();
        Status status;
        InputMessage input(statement->getInputMetadata(&status), orderedValues(lease.sql(), params));
        OutputMessage output(statement->getOutputMetadata(&status), attachment_, transaction_);
        return body(statement, input, output);
    } catch (const FbException& error) {
        // Only Firebird's exceptions are translated; others, such as one thrown by a visitor, pass
        // through. No value is returned after this call, so it has to throw.
        FirebirdClient::instance().raise(error);
    }
}

ResultSet StatementRunner::select(const QString& sql, const Params& params) {
    std::shared_ptr<const QVector<ColumnInfo>> columns;
    QVector<Record> rows;
    fetch(
        sql, params, [&rows](const Record& row) { rows.append(row); }, &columns);
    return ResultSet(std::move(columns), std::move(rows));
}

void StatementRunner::forEachRow(const QString& sql, const Params& params, const RowVisitor& visitor,
                                 std::shared_ptr<const QVector<ColumnInfo>>* columns) {
    fetch(sql, params, visitor, columns);
}

void StatementRunner::fetch(const QString& sql, const Params& params, const RowVisitor& visitor,
                            std::shared_ptr<const QVector<ColumnInfo>>* columns) {
    run<int>(sql, params, [&](IStatement* statement, InputMessage& input, OutputMessage& output) {
        // Set before the cursor opens, so a read that finds no rows still reports its columns.
        if (columns)
            *columns = output.columns();
        Status status;
        IResultSet* cursor = statement->openCursor(&status, transaction_, input.metadata(), input.buffer(),
                                                   output.metadata(), 0);
        try {
            // Each fetch writes into the same buffer, so the row is made into a Record and visited
            // before the next fetch.
            while (cursor->fetchNext(&status, output.buffer()) == IStatus::RESULT_OK)
                visitor(Record(output.columns(), output.values()));
            cursor->close(&status);
        } catch (...) {
            // A successful close() gives up the cursor; if the fetch, the visitor or the close
            // throws, its reference is released here.
            cursor->release();
            throw;
        }
        return 0;
    });
}

qint64 StatementRunner::execute(const QString& sql, const Params& params) {
    return run<qint64>(sql, params,
                       [this](IStatement* statement, InputMessage& input, OutputMessage& output) {
                           Status status;
                           statement->execute(&status, transaction_, input.metadata(), input.buffer(),
                                              output.metadata(), output.buffer());
                           return qint64(statement->getAffectedRecords(&status));
                       });
}

void StatementRunner::executeRaw(const QString& sql) {
    statements_.clear();
    try {
        Status status;
        attachment_->execute(&status, transaction_, 0, sql.toUtf8().constData(), SQL_DIALECT_V6, nullptr,
                             nullptr, nullptr, nullptr);
    } catch (const FbException& error) {
        FirebirdClient::instance().raise(error);
    }
}

} // namespace mirovex::db
