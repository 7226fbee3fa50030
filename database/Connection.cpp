/*
 * Opens or creates a Firebird database and runs SQL on it inside transactions. The one-shot calls
 * of Connection each start a Transaction, use it and commit it; longer work holds a Transaction of
 * its own, which rolls back when destroyed without a commit. Both reach the server through a
 * runner built from the Attachment, whose statement cache serves every transaction of that
 * connection. A Transaction keeps a plain pointer to its Connection, so the Connection must
 * outlive it.
 */
#include "database/Connection.h"

#include "database/ConnectionFailure.h"
#include "database/FirebirdClient.h"
#include "database/SqlText.h"
#include "database/StatementCache.h"
#include "database/StatementRunner.h"

#include <QFile>
#include <QTextStream>

using namespace Firebird;

namespace mirovex::db {

// The attachment to the database and the statements it keeps prepared, detached on destruction.
class Attachment {
public:
    Attachment(IAttachment* attachment, int statementsKept)
        : attachment_(attachment), statements_(statementsKept) {}
    // Prepared statements belong to the attachment, so they are dropped before the detach; left to
    // the member's own destructor they would go only after it.
    ~Attachment() {
        statements_.clear();
        try {
            Status status;
            attachment_->detach(&status);
        } catch (const FbException&) {
            // A successful detach also frees the interface; after a failed one it has to be
            // released by hand.
            attachment_->release();
        }
    }
    IAttachment* get() const { return attachment_; }
    StatementRunner runner(ITransaction* transaction) { return {attachment_, statements_, transaction}; }

private:
    IAttachment* attachment_;
    StatementCache statements_;
};

// A null transaction marks one that has ended. The commit actions live here too, so they follow
// the handle when a Transaction is moved.
struct Transaction::Handle {
    ITransaction* transaction = nullptr;
    std::vector<std::function<void()>> onCommit;
};

namespace {

// The parameter block of an attachment: user, password, UTF8 texts.
class ParameterBlock {
public:
    // The kind selects the layout: DPB to attach or create, TPB to start a transaction. Callers
    // build the block inside their try, so a failure here is reported like one of the call itself.
    ParameterBlock(unsigned kind) {
        Status status;
        builder_ = FirebirdClient::instance().util()->getXpbBuilder(&status, kind, nullptr, 0);
    }
    ~ParameterBlock() { builder_->dispose(); }
    void text(unsigned char tag, const QString& value) {
        Status status;
        builder_->insertString(&status, tag, value.toUtf8().constData());
    }
    void integer(unsigned char tag, int value) {
        Status status;
        builder_->insertInt(&status, tag, value);
    }
    void tag(unsigned char tag) {
        Status status;
        builder_->insertTag(&status, tag);
    }
    unsigned length() {
        Status status;
        return builder_->getBufferLength(&status);
    }
    // Points into the builder's own buffer: ask for it after the last insert, and keep the block
    // alive until the call that uses it returns.
    const unsigned char* data() {
        Status status;
        return builder_->getBuffer(&status);
    }

private:
    IXpbBuilder* builder_ = nullptr;
};

void describeUser(ParameterBlock& block, const ConnectionSettings& settings) {
    block.text(isc_dpb_user_name, settings.user.isEmpty() ? QStringLiteral("SYSDBA") : settings.user);
    // An empty password is left out of the block altogether, not sent as an empty text.
    if (!settings.password.isEmpty())
        block.text(isc_dpb_password, settings.password);
    block.text(isc_dpb_lc_ctype, QStringLiteral("UTF8"));
}

} // namespace

// Host "server" and database "/data/shop.fdb" give "server:/data/shop.fdb"; a blank host gives the
// database alone, without a colon.
QString ConnectionSettings::connectionString() const {
    return host.trimmed().isEmpty() ? database : host.trimmed() + QLatin1Char(':') + database;
}

// The file has no keys or sections: the position of a line decides its meaning, and lines after
// the fourth are not read.
ConnectionSettings ConnectionSettings::fromIni(const QString& iniPath) {
    QFile file(iniPath);
    if (!file.exists())
        throw Error(QStringLiteral("Arquivo de configuração não encontrado: %1").arg(iniPath));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2")
                        .arg(iniPath, file.errorString()));
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd() && lines.size() < 4)
        lines.append(stream.readLine());
    // An empty password still needs its own line. A file that ends right after the user's line
    // break yields only 3 lines and is refused.
    if (lines.size() < 4)
        throw Error(
            QStringLiteral("O arquivo de configuração %1 deve ter quatro linhas: servidor, banco de dados, "
                           "usuário e senha.")
                .arg(iniPath));
    ConnectionSettings settings;
    settings.host = lines.at(0).trimmed();
    settings.database = lines.at(1).trimmed();
    settings.user = lines.at(2).trimmed();
    // Not trimmed like the others, since spaces may be part of a password.
    settings.password = lines.at(3);
    settings.iniPath = iniPath;
    return settings;
}

Connection::Connection(ConnectionSettings settings, std::unique_ptr<Attachment> attachment)
    : settings_(std::move(settings)), attachment_(std::move(attachment)) {}

// Defined here because the unique_ptr can only delete Attachment where that class is complete.
Connection::~Connection() = default;

std::unique_ptr<Connection> Connection::open(const ConnectionSettings& settings) {
    FirebirdClient& client = FirebirdClient::instance();
    try {
        ParameterBlock block(IXpbBuilder::DPB);
        describeUser(block, settings);
        Status status;
        IAttachment* attachment = client.provider()->attachDatabase(
            &status, settings.connectionString().toUtf8().constData(), block.length(), block.data());
        return std::unique_ptr<Connection>(new Connection(
            settings, std::make_unique<Attachment>(attachment, settings.statementsKeptPrepared)));
    } catch (const FbException& error) {
        // what to check first, then the server's own words (for the log)
        const AttachFailure failure = AttachFailure::fromStatusVector(error.getStatus()->getErrors());
        // The advice is passed twice: at the head of the full message, followed by the server's
        // text, and alone as the last argument.
        const QString advice = connectionAdvice(settings, failure);
        throw DatabaseError(advice + QStringLiteral("\n\n") + client.message(error),
                            QList<qint64>(failure.codes.cbegin(), failure.codes.cend()), advice);
    }
}

// The script runs once the database exists and the connection is complete. If a statement fails,
// the exception detaches the connection, but the database and the statements committed so far
// remain.
std::unique_ptr<Connection> Connection::create(const ConnectionSettings& settings, const QString& script) {
    FirebirdClient& client = FirebirdClient::instance();
    std::unique_ptr<Connection> connection;
    try {
        ParameterBlock block(IXpbBuilder::DPB);
        describeUser(block, settings);
        block.text(isc_dpb_set_db_charset, QStringLiteral("UTF8"));
        block.integer(isc_dpb_sql_dialect, 3);
        block.integer(isc_dpb_page_size, 8192);
        block.integer(isc_dpb_force_write, settings.forcedWrites ? 1 : 0);
        Status status;
        IAttachment* attachment = client.provider()->createDatabase(
            &status, settings.connectionString().toUtf8().constData(), block.length(), block.data());
        connection.reset(new Connection(
            settings, std::make_unique<Attachment>(attachment, settings.statementsKeptPrepared)));
    } catch (const FbException& error) {
        // raise has to throw, because the code after the catch uses the connection.
        client.raise(error);
    }
    if (!script.isEmpty())
        connection->executeScript(script);
    return connection;
}

// The rows are handed out after the commit, so the ResultSet must not need the transaction any
// more. If the query throws, the destructor of the transaction rolls back.
ResultSet Connection::select(const QString& sql, const Params& params) {
    Transaction transaction(*this, Transaction::Access::ReadOnly);
    ResultSet result = transaction.select(sql, params);
    transaction.commit();
    return result;
}

// The visitor runs while the transaction is open; an exception from it ends the reading and rolls
// back.
void Connection::forEachRow(const QString& sql, const Params& params, const RowVisitor& visitor,
                            std::shared_ptr<const QVector<ColumnInfo>>* columns) {
    Transaction transaction(*this, Transaction::Access::ReadOnly);
    transaction.forEachRow(sql, params, visitor, columns);
    transaction.commit();
}

qint64 Connection::execute(const QString& sql, const Params& params) {
    Transaction transaction(*this, Transaction::Access::ReadWrite);
    const qint64 rows = transaction.execute(sql, params);
    transaction.commit();
    return rows;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    return select(sql, params).first().value(0);
}

// One transaction per statement, because Firebird makes a new table usable only once its creation
// is committed, and later statements may need it.
void Connection::executeScript(const QString& script) {
    for (const QString& statement : splitScript(script)) {
        Transaction transaction(*this, Transaction::Access::ReadWrite);
        attachment_->runner(transaction.handle_->transaction).executeRaw(statement);
        transaction.commit();
    }
}

Transaction Connection::transaction() {
    return Transaction(*this, Transaction::Access::ReadWrite);
}

// Asks the server with a ping each time, so it costs a round trip but notices a connection that
// has dropped.
bool Connection::isConnected() {
    try {
        Status status;
        attachment_->get()->ping(&status);
        return true;
    } catch (const FbException&) {
        return false;
    }
}

Transaction::Transaction(Connection& connection, Access access)
    : connection_(&connection), handle_(std::make_unique<Handle>()) {
    FirebirdClient& client = FirebirdClient::instance();
    try {
        ParameterBlock block(IXpbBuilder::TPB);
        // Read committed with record versions: each read sees the latest committed version of a
        // row and does not wait for another transaction's pending change.
        block.tag(isc_tpb_read_committed);
        block.tag(isc_tpb_rec_version);
        block.tag(access == Access::ReadOnly ? isc_tpb_read : isc_tpb_write);
        // A conflicting write waits for the other transaction, but for no longer than the lock
        // timeout, and then fails.
        block.tag(isc_tpb_wait);
        block.integer(isc_tpb_lock_timeout, connection.settings().lockTimeoutSeconds);
        Status status;
        handle_->transaction =
            connection.attachment_->get()->startTransaction(&status, block.length(), block.data());
    } catch (const FbException& error) {
        client.raise(error);
    }
}

// The source is left without a handle, so it counts as inactive and its destructor rolls nothing
// back.
Transaction::Transaction(Transaction&& other) noexcept
    : connection_(other.connection_), handle_(std::move(other.handle_)) {}

Transaction::~Transaction() {
    if (!isActive())
        return;
    try {
        rollback();
    } catch (const DatabaseError&) {
        // nothing more can be done for a transaction the server no longer knows
    }
}

// The handle is gone after a move, and the transaction inside it is null after a commit or
// rollback; both count as ended.
bool Transaction::isActive() const {
    return handle_ && handle_->transaction;
}

ResultSet Transaction::select(const QString& sql, const Params& params) {
    if (!isActive())
        throw DatabaseError(QStringLiteral("Transação encerrada."));
    return connection_->attachment_->runner(handle_->transaction).select(sql, params);
}

void Transaction::forEachRow(const QString& sql, const Params& params, const RowVisitor& visitor,
                             std::shared_ptr<const QVector<ColumnInfo>>* columns) {
    if (!isActive())
        throw DatabaseError(QStringLiteral("Transação encerrada."));
    connection_->attachment_->runner(handle_->transaction).forEachRow(sql, params, visitor, columns);
}

qint64 Transaction::execute(const QString& sql, const Params& params) {
    if (!isActive())
        throw DatabaseError(QStringLiteral("Transação encerrada."));
    return connection_->attachment_->runner(handle_->transaction).execute(sql, params);
}

QVariant Transaction::scalar(const QString& sql, const Params& params) {
    return select(sql, params).first().value(0);
}

void Transaction::commit() {
    if (!isActive())
        throw DatabaseError(QStringLiteral("Transação encerrada."));
    try {
        Status status;
        handle_->transaction->commit(&status);
        // Reached only when the commit succeeded, which also frees the interface. After a failure
        // the transaction stays active, and the destructor still rolls it back.
        handle_->transaction = nullptr;
    } catch (const FbException& error) {
        FirebirdClient::instance().raise(error);
    }
    // Actions run in the order they were added, with this transaction already ended, so they
    // cannot use it. An exception from one skips the rest but does not undo the commit.
    for (const auto& action : std::exchange(handle_->onCommit, {}))
        action();
}

void Transaction::onCommit(std::function<void()> action) {
    if (!isActive())
        throw DatabaseError(QStringLiteral("Transação encerrada."));
    handle_->onCommit.push_back(std::move(action));
}

// Unlike commit, does nothing on an ended transaction. Actions waiting for the commit are
// discarded.
void Transaction::rollback() {
    if (!isActive())
        return;
    handle_->onCommit.clear();
    // The handle is cleared before the server is asked, so a rollback that fails is not tried
    // again by the destructor.
    ITransaction* transaction = std::exchange(handle_->transaction, nullptr);
    try {
        Status status;
        transaction->rollback(&status);
    } catch (const FbException& error) {
        transaction->release();
        FirebirdClient::instance().raise(error);
    }
}

} // namespace mirovex::db
