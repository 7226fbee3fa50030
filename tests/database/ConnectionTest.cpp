/*
 * Exercises the database layer against a real Firebird database and, in the last test, the SQL
 * text helpers by themselves. The fixture gives each test an empty database with one table T,
 * whose columns cover the types that need conversion. Values go in through named parameters and
 * come back through records, while a second connection to the same database shows what is
 * committed, visible or locked. The settings tests work on small files in a temporary folder.
 */
#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "database/SqlText.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.connection().executeScript(QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30), SIGLA CHAR(10),"
            " VALOR NUMERIC(15,2), PRECISO NUMERIC(18,4), QTD DOUBLE PRECISION, DIA DATE, HORA TIME,"
            " MOMENTO TIMESTAMP, OBS BLOB SUB_TYPE TEXT);"));
    }
    // A member of the fixture, so it exists before SetUp() creates the table, and rows from one
    // test never reach the next.
    TestDatabase db{TestDatabase::Content::Empty};
};

} // namespace

TEST_F(ConnectionTest, BindsParametersByNameAndReadsThemBack) {
    Connection& c = db.connection();
    // Parameter names match regardless of case: the key pId fills :pID and PNOME fills :pNome. The
    // quote and the SQL inside the value are stored as plain data, and the result is the number of
    // rows inserted.
    EXPECT_EQ(c.execute("INSERT INTO T (ID, NOME, QTD) VALUES (:pID, :pNome, :pQtd)",
                        {{"pId", 1}, {"PNOME", "O'Brien; DROP TABLE T"}, {"pQtd", 2.5}}),
              1);
    // the same name twice, and the colon accepted in the key
    const ResultSet rows =
        c.select("SELECT ID, NOME FROM T WHERE ID = :pID AND (:pID > 0) AND NOME = ':pNome'", {{":pID", 1}});
    EXPECT_TRUE(rows.isEmpty()); // ':pNome' inside quotes is text, not a parameter
    const Record row = c.select("SELECT ID, nome, QTD FROM T WHERE ID = :pID", {{"pID", 1}}).first();
    EXPECT_EQ(row.value("id").toLongLong(), 1);
    EXPECT_EQ(row.text("NOME"), "O'Brien; DROP TABLE T");
    EXPECT_DOUBLE_EQ(row.number("Qtd"), 2.5);
    // A parameter without a value raises an error instead of being bound as null, which would
    // silently match nothing.
    EXPECT_THROW(c.select("SELECT ID FROM T WHERE ID = :pFalta"), DatabaseError);
    EXPECT_THROW(row.value("NAOEXISTE"), DatabaseError);
    // A scalar query that finds no row gives a null value, not an error.
    EXPECT_TRUE(c.scalar("SELECT ID FROM T WHERE ID = 99").isNull());
}

TEST_F(ConnectionTest, KeepsExactNumericsTrimmedCharsTextsDatesAndNulls) {
    Connection& c = db.connection();
    const QDateTime moment(QDate(2026, 12, 15), QTime(13, 45, 30, 250));
    c.execute("INSERT INTO T (ID, NOME, SIGLA, VALOR, PRECISO, DIA, HORA, MOMENTO, OBS) VALUES "
              "(:ID, :NOME, :SIGLA, :VALOR, :PRECISO, :DIA, :HORA, :MOMENTO, :OBS)",
              {{"ID", 1},
               {"NOME", "Ação à vista"},
               {"SIGLA", "AB"},
               {"VALOR", 1.005},
               {"PRECISO", 1234.5678},
               {"DIA", moment.date()},
               {"HORA", moment.time()},
               {"MOMENTO", moment},
               {"OBS", "Observação"}});
    c.execute("INSERT INTO T (ID, VALOR) VALUES (2, :VALOR)", {{"VALOR", 12}});
    // An empty QVariant is stored as SQL null, and the read below must give null back rather than
    // 0.
    c.execute("INSERT INTO T (ID, VALOR) VALUES (3, :VALOR)", {{"VALOR", QVariant()}});

    const Record row = c.select("SELECT * FROM T WHERE ID = 1").first();
    EXPECT_EQ(row.text("NOME"), "Ação à vista");
    // CHAR(10) is padded by the database to ten characters, so the eight trailing spaces have to
    // be removed on reading.
    EXPECT_EQ(row.text("SIGLA"), "AB");
    // The double nearest to 1.005 is slightly below it, so rounding its exact binary value to two
    // places would give 1.00.
    EXPECT_EQ(row.value("VALOR").toDouble(), 1.01); // rounded as a person would, not truncated to 1.00
    EXPECT_EQ(row.value("PRECISO").toDouble(), 1234.5678);
    EXPECT_EQ(row.value("DIA").toDate(), moment.date());
    EXPECT_EQ(row.value("HORA").toTime(), moment.time());
    EXPECT_EQ(row.value("MOMENTO").toDateTime(), moment);
    EXPECT_EQ(row.text("OBS"), "Observação");
    EXPECT_EQ(c.scalar("SELECT VALOR FROM T WHERE ID = 2").toDouble(), 12.0);
    EXPECT_TRUE(c.scalar("SELECT VALOR FROM T WHERE ID = 3").isNull());
    // The stored values are 1.01, 12.00 and null. SUM ignores the null, and the sum is exactly
    // 13.01 because the column holds decimals.
    EXPECT_EQ(c.scalar("SELECT CAST(SUM(VALOR) AS NUMERIC(15,2)) FROM T").toDouble(), 13.01);
    EXPECT_EQ(c.scalar("SELECT LPAD(ID, 10, '0') FROM T WHERE ID = 2").toString(), "0000000002");
}

TEST_F(ConnectionTest, TransactionsCommitTogetherOrRollBack) {
    Connection& c = db.connection();
    {
        Transaction t = c.transaction();
        t.execute("INSERT INTO T (ID) VALUES (1)");
        t.execute("INSERT INTO T (ID) VALUES (2)");
        // The transaction sees its own two rows before they are committed; the count after the
        // block shows that they are gone.
        EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM T").toInt(), 2);
        // interrupted by an error: the guard rolls back
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toInt(), 0);

    Transaction t = c.transaction();
    t.execute("INSERT INTO T (ID) VALUES (1)");
    // The duplicate key undoes only its own statement. The transaction stays usable, so the commit
    // still stores the first row and the count is 1.
    EXPECT_THROW(t.execute("INSERT INTO T (ID) VALUES (1)"), DatabaseError);
    t.commit();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
}

TEST_F(ConnectionTest, ActionsAfterCommitRunOnlyWhenTheTransactionCommits) {
    Connection& c = db.connection();
    // Records which actions ran, and in what order. The three transactions end differently: one by
    // leaving its scope, one by rollback() and one by commit().
    QStringList feito;
    {
        Transaction desfeita = c.transaction();
        desfeita.onCommit([&] { feito << "desfeita"; });
    }
    Transaction revertida = c.transaction();
    revertida.onCommit([&] { feito << "revertida"; });
    revertida.rollback();
    Transaction gravada = c.transaction();
    gravada.onCommit([&] { feito << "primeira"; });
    gravada.onCommit([&] { feito << "segunda"; });
    // Registering an action does not run it, and those of the two undone transactions have been
    // dropped by now.
    EXPECT_TRUE(feito.isEmpty());
    gravada.commit();
    EXPECT_EQ(feito, (QStringList{"primeira", "segunda"}));
    // Once committed, a transaction accepts no further actions, since there is no later commit
    // that could run them.
    EXPECT_THROW(gravada.onCommit([] {}), DatabaseError);
}

TEST_F(ConnectionTest, AReadSeesAnotherConnectionsCommitAtOnce) {
    auto other = db.connectAgain();
    // This first read must not leave an old snapshot behind: if the connection went on reading
    // from it, the count after the other connection's insert would still be 0.
    EXPECT_EQ(db.connection().scalar("SELECT COUNT(*) FROM T").toInt(), 0);
    other->execute("INSERT INTO T (ID) VALUES (7)");
    EXPECT_EQ(db.connection().scalar("SELECT COUNT(*) FROM T").toInt(), 1);

    // inside a read-committed transaction too
    Transaction t = db.connection().transaction();
    // The count is taken before and after the other connection's insert within the same
    // transaction, so the change from 1 to 2 shows that each statement sees the latest commits.
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM T").toInt(), 1);
    other->execute("INSERT INTO T (ID) VALUES (8)");
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM T").toInt(), 2);
}

TEST_F(ConnectionTest, ALockedRowGivesAnErrorAfterTheLockTimeoutInsteadOfWaitingForever) {
    // Committed at once, so the second connection can see the row and lock it.
    db.connection().execute("INSERT INTO T (ID, NOME) VALUES (1, 'A')");
    auto other = db.connectAgain();
    Transaction holder = other->transaction();
    // The update is left uncommitted, which keeps the row locked until the rollback below.
    holder.execute("UPDATE T SET NOME = 'B' WHERE ID = 1");
    try {
        // Both connections are used by this one thread, so the lock cannot be released while this
        // call waits. Without a lock timeout the test would hang here.
        db.connection().execute("UPDATE T SET NOME = 'C' WHERE ID = 1");
        FAIL() << "the update should have been refused";
    } catch (const DatabaseError& error) {
        // told by its Firebird code: the retried writes know it without reading the text
        EXPECT_TRUE(error.has(fbcode::deadlock) || error.has(fbcode::lockTimeout) ||
                    error.has(fbcode::lockConflict))
            << error.message().toStdString();
        EXPECT_TRUE(isConcurrencyConflict(error));
    }
    holder.rollback();
    // With the lock released the same update succeeds and reports one changed row, so the refused
    // attempt left the connection usable.
    EXPECT_EQ(db.connection().execute("UPDATE T SET NOME = 'C' WHERE ID = 1"), 1);
}

TEST(ConnectionSettings, ReadsTheFourLinesOfTheIniAndRefusesShortOrMissingFiles) {
    QTemporaryDir folder;
    const QString path = folder.filePath("MirovexPDV.ini");
    EXPECT_THROW(ConnectionSettings::fromIni(path), Error);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only three lines, although the last ends in a line break: that break does not count as an
    // empty fourth line, the password.
    file.write("servidor\n/dados/loja.fdb\nSYSDBA\n");
    file.close();
    try {
        ConnectionSettings::fromIni(path);
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains("quatro linhas"));
    }

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Windows line ends are removed from the values and the fifth line is ignored. The empty first
    // line means no host, so the connection string is the path alone.
    file.write("\r\n/dados/loja.fdb\r\nSYSDBA\r\nsegredo\r\nignorada\r\n");
    file.close();
    const ConnectionSettings settings = ConnectionSettings::fromIni(path);
    EXPECT_EQ(settings.connectionString(), "/dados/loja.fdb");
    EXPECT_EQ(settings.user, "SYSDBA");
    EXPECT_EQ(settings.password, "segredo");
    ConnectionSettings remote = settings;
    // With a host the string becomes host, colon and path.
    remote.host = "servidor";
    EXPECT_EQ(remote.connectionString(), "servidor:/dados/loja.fdb");
}

TEST(Connection, ARefusedConnectionRaisesTheDatabasesMessage) {
    QTemporaryDir folder;
    ConnectionSettings settings;
    // The folder is new and empty, so the file cannot exist.
    settings.database = folder.filePath("naoexiste.fdb");
    EXPECT_THROW(Connection::open(settings), DatabaseError);
}

TEST(SqlText, SplitsScriptsAndFindsNamedParameters) {
    // A semicolon inside a comment, a quoted text or a trigger body must not end a statement. SET
    // TERM makes ^ the terminator while the trigger is read, which keeps the semicolons of its
    // body.
    const QStringList statements = splitScript(
        "SET SQL DIALECT 3;\n-- comment; with a semicolon\nCREATE TABLE A (X INTEGER);\n/* block; */COMMIT;\n"
        "SET TERM ^ ;\nCREATE TRIGGER TA FOR A BEFORE INSERT AS BEGIN NEW.X = 1; END^\nSET TERM ; ^\n"
        "INSERT INTO A VALUES (';');\nSET GENERATOR G TO 5;");
    // The dialect line, the COMMIT and the two SET TERM lines are left out. SET GENERATOR also
    // begins with SET but is kept, as the fourth statement.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements.at(0), "CREATE TABLE A (X INTEGER)");
    EXPECT_EQ(statements.at(1), "CREATE TRIGGER TA FOR A BEFORE INSERT AS BEGIN NEW.X = 1; END");
    EXPECT_EQ(statements.at(2), "INSERT INTO A VALUES (';')");
    EXPECT_EQ(statements.at(3), "SET GENERATOR G TO 5");

    // Colons in a quoted text, a quoted identifier and a comment are not parameters. The comment
    // ends at the line break, so the names after it are found.
    const PositionalSql sql =
        toPositional("SELECT ':x', \"A:B\" FROM T -- :c\n WHERE A = :pA AND B = :pB OR A = :pA");
    // Each question mark takes its value by position, so a name used twice is listed twice: pA,
    // pB, pA for three marks.
    EXPECT_EQ(sql.names, QStringList({"pA", "pB", "pA"}));
    EXPECT_EQ(sql.text, "SELECT ':x', \"A:B\" FROM T -- :c\n WHERE A = ? AND B = ? OR A = ?");
}
