#pragma once

#include "database/ResultSet.h"
#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace mirovex::db {

// A statement the database refused, or a connection that failed; the message is the database's.
// A refusal of the database, with Firebird's error codes (its status vector's, in
// order) for the program to tell one kind from another; the text is for the log.
class DatabaseError : public Error {
public:
    // `operatorText`: what the operator reads in place of the words the codes give (a
    // failed connection's advice).
    explicit DatabaseError(const QString& message, QList<qint64> codes = {}, QString operatorText = {})
        : Error(message), codes_(std::move(codes)), operatorText_(std::move(operatorText)) {}
    const QList<qint64>& codes() const { return codes_; }
    bool has(qint64 code) const { return codes_.contains(code); }

    // The refusal in the operator's words, never the server's text: the message when
    // the program raised it itself (no Firebird codes); else by its codes, a message
    // raised by a trigger or procedure (written for the operator) without the
    // database's heading, and the usual refusals in the plain words below.
    QString operatorText() const override;

private:
    QList<qint64> codes_;
    QString operatorText_;
};

// The operator's words for the database's usual refusals.
inline const QString MensagemMovimentacaoRelacionada = QStringLiteral(
    "Não é possível efetuar esta operação! Existe \rmovimentação relacionada com este registro!");
inline const QString MensagemRegistroLigadoInexistente =
    QStringLiteral("Não é possível gravar! Um código informado não existe no cadastro relacionado!");
inline const QString MensagemRegistroEmUso =
    QStringLiteral("O registro está sendo alterado em outro computador! Tente novamente.");
inline const QString MensagemCampoObrigatorio = QStringLiteral("Um campo obrigatório não foi informado!");
inline const QString MensagemRegistroRepetido = QStringLiteral("Já existe um registro com este código!");
inline const QString MensagemConexaoPerdida = QStringLiteral(
    "A conexão com o banco de dados foi perdida! Confira a rede e o servidor e tente novamente.");
// Any other refusal.
inline const QString MensagemBancoRecusou =
    QStringLiteral("O banco de dados recusou a operação! Ela não foi concluída.");

// The Firebird error codes the program acts on.
namespace fbcode {
constexpr qint64 deadlock = 335544336;
constexpr qint64 lockConflict = 335544345;
constexpr qint64 notValid = 335544347;    // a column's validation, a null in a not-null column
constexpr qint64 noDuplicate = 335544349; // a unique index
constexpr qint64 updateConflict = 335544451;
constexpr qint64 foreignKey = 335544466;
constexpr qint64 lockTimeout = 335544510;
constexpr qint64 exception = 335544517; // raised by a trigger or procedure
constexpr qint64 uniqueKey = 335544665; // a primary or unique key constraint
// after foreignKey, which side of the reference is missing
constexpr qint64 foreignKeyTargetMissing = 335544838;
constexpr qint64 foreignKeyReferencesPresent = 335544839;
// the server, the network or the attachment went away
constexpr qint64 shutdown = 335544528;
constexpr qint64 connectionLost = 335544648;
constexpr qint64 networkError = 335544721;
constexpr qint64 networkReadError = 335544726;
constexpr qint64 networkWriteError = 335544727;
constexpr qint64 attachmentShutdown = 335544856;
} // namespace fbcode

// Statement parameters by name, without the colon: {{"pCodECF", 1}}. Names match
// case-insensitively; every parameter of a statement must be given.
using Params = QVariantMap;

struct ConnectionSettings {
    QString host;     // empty: the database file is opened directly (embedded)
    QString database; // the database file (on the server when host is given)
    QString user;
    QString password;
    int lockTimeoutSeconds = 10;
    // Writes reach the disk before a commit returns, so a committed sale survives a
    // power cut. Only throw-away databases turn it off.
    bool forcedWrites = true;
    // How many statements the connection keeps prepared for their next run; with 0 it
    // prepares each statement at every run.
    int statementsKeptPrepared = 64;
    // The connection file the settings were read from; empty when made in code.
    QString iniPath;

    // "host:path", or the bare path for the embedded engine.
    QString connectionString() const;
    // The first four lines of MirovexPDV.ini: host, database, user, password.
    static ConnectionSettings fromIni(const QString& iniPath);
};

class Transaction;
class Attachment;

// The one connection of a program. Statements are prepared, run and closed in one
// call. Outside a Transaction every statement commits on its own (reads included,
// so a read always sees what other workstations committed). Isolation is read
// committed (record version) with a lock timeout.
class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    static std::unique_ptr<Connection> open(const ConnectionSettings& settings);
    // Creates a new empty database (UTF8, forced writes) and runs the script on it.
    static std::unique_ptr<Connection> create(const ConnectionSettings& settings, const QString& script = {});

    ResultSet select(const QString& sql, const Params& params = {});
    // A read that holds one row at a time (a month of coupons for a fiscal file):
    // each row goes to the visitor as it is fetched. The read's columns go to
    // `columns`, when given, before the first row.
    void forEachRow(const QString& sql, const Params& params, const RowVisitor& visitor,
                    std::shared_ptr<const QVector<ColumnInfo>>* columns = nullptr);
    // Runs a writing statement; answers the number of rows it touched.
    qint64 execute(const QString& sql, const Params& params = {});
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // Runs an isql-style script: statements ended by ";" (or the terminator of
    // SET TERM), comments, COMMIT lines.
    void executeScript(const QString& script);

    // Starts a transaction for writes that belong together.
    Transaction transaction();
    // True while the server answers.
    bool isConnected();
    const ConnectionSettings& settings() const { return settings_; }

private:
    friend class Transaction;
    Connection(ConnectionSettings settings, std::unique_ptr<Attachment> attachment);

    ConnectionSettings settings_;
    std::unique_ptr<Attachment> attachment_;
};

// Writes that belong together. Rolled back on destruction unless committed, so an
// error that interrupts them undoes them.
class Transaction {
public:
    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    ~Transaction();

    ResultSet select(const QString& sql, const Params& params = {});
    void forEachRow(const QString& sql, const Params& params, const RowVisitor& visitor,
                    std::shared_ptr<const QVector<ColumnInfo>>* columns = nullptr);
    qint64 execute(const QString& sql, const Params& params = {});
    QVariant scalar(const QString& sql, const Params& params = {});
    void commit();
    void rollback();
    // Runs the action once the transaction has committed; a rollback drops it.
    void onCommit(std::function<void()> action);
    bool isActive() const;

private:
    friend class Connection;
    struct Handle;
    // A read-only transaction serves the reads outside a Transaction: it needs no
    // bookkeeping of changes when it ends.
    enum class Access { ReadWrite, ReadOnly };
    Transaction(Connection& connection, Access access);

    Connection* connection_;
    std::unique_ptr<Handle> handle_;
};

} // namespace mirovex::db
