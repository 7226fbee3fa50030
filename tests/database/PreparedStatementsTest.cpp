// The connection keeps its statements prepared between runs; these are the cases where a
// kept statement could get in the way.
#include "database/Connection.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

// Gives each test a table T with rows N1, N2 and N3. The inserts already run one text three times,
// so reuse is at work before the test body starts.
class PreparedStatementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.connection().executeScript(
            QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30));"));
        for (int id = 1; id <= 3; ++id)
            db.connection().execute(insert, {{"pId", id}, {"pNome", QStringLiteral("N%1").arg(id)}});
    }
    // The statements are members so that the tests send exactly the same text each time, which is
    // what lets a kept statement be met again.
    const QString insert = QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:pId, :pNome)");
    const QString byId = QStringLiteral("SELECT NOME FROM T WHERE ID = :pId");
    TestDatabase db{TestDatabase::Content::Empty};
};

} // namespace

// The inner read begins while the outer one is still giving rows. If both shared one cursor, the
// outer read would lose its place; with separate ones, three rows times three give the nine pairs.
TEST_F(PreparedStatementsTest, AReadWhoseRowsRunTheSameStatementAgainGetsBothResults) {
    QStringList names;
    db.connection().forEachRow(QStringLiteral("SELECT ID FROM T ORDER BY ID"), {}, [&](const Record& row) {
        db.connection().forEachRow(QStringLiteral("SELECT ID FROM T ORDER BY ID"), {},
                                   [&](const Record& inner) { names << row.text("ID") + inner.text("ID"); });
    });
    EXPECT_EQ(names, QStringList({"11", "12", "13", "21", "22", "23", "31", "32", "33"}));
}

TEST_F(PreparedStatementsTest, AStatementRunsAgainInLaterTransactionsAndAfterARefusal) {
    Connection& c = db.connection();
    // Row 1 exists since SetUp, so the key is taken. The same insert text must still work in the
    // transactions that follow.
    EXPECT_THROW(c.execute(insert, {{"pId", 1}, {"pNome", "REPETIDO"}}), DatabaseError);
    {
        Transaction t = c.transaction();
        t.execute(insert, {{"pId", 4}, {"pNome", "N4"}});
        t.rollback();
    }
    {
        Transaction t = c.transaction();
        t.execute(insert, {{"pId", 5}, {"pNome", "N5"}});
        t.commit();
    }
    // Row 4 went with the rollback and row 5 stayed with the commit, though one text inserted
    // both. Row 1 keeps its first name, untouched by the refused insert.
    EXPECT_TRUE(c.select(byId, {{"pId", 4}}).isEmpty());
    EXPECT_EQ(c.scalar(byId, {{"pId", 5}}).toString(), "N5");
    EXPECT_EQ(c.scalar(byId, {{"pId", 1}}).toString(), "N1");
}

TEST_F(PreparedStatementsTest, ATableItsStatementsUsedCanBeDroppedAndMadeAgain) {
    Connection& c = db.connection();
    ASSERT_EQ(c.scalar(byId, {{"pId", 2}}).toString(), "N2");
    // a change of structure as a statement of its own, and as a script
    c.execute(QStringLiteral("DROP TABLE T"));
    // The text has been run before, yet it must fail now that its table is gone.
    EXPECT_THROW(c.scalar(byId, {{"pId", 2}}), DatabaseError);
    c.executeScript(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, NOME VARCHAR(30), EXTRA INTEGER);"));
    // The new T has one more column, but the insert names its columns, so the same text fits it.
    c.execute(insert, {{"pId", 7}, {"pNome", "N7"}});
    EXPECT_EQ(c.scalar(byId, {{"pId", 7}}).toString(), "N7");
    // Changes the table under a statement that has just been run, without making the table anew.
    c.executeScript(QStringLiteral("ALTER TABLE T DROP EXTRA;"));
    EXPECT_EQ(c.scalar(byId, {{"pId", 7}}).toString(), "N7");
}

TEST_F(PreparedStatementsTest, ManyDifferentStatementsAllRun) {
    // more texts than the connection keeps: the oldest are freed and prepared again
    Connection& c = db.connection();
    // The second round asks again for the 300 texts of the first. Each has its own answer: with i
    // = 5 the sum is 3 + 5 = 8, so a result from another kept statement would be noticed.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) + %1 FROM T").arg(i)).toInt(), 3 + i);
}
