/*
 * Opens queries in steps against a test table of 500 rows: the first rows are handed over early,
 * the rest follow, and a callback runs at each handover. The tests use that callback to compare
 * the half-filled table with the model, or to close the table in the middle of reading. A reading
 * that is closed or fails part way ends with the table inactive and the model without rows.
 */
#include "database/RecordTable.h"
#include "database/ui/RecordTableModel.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

constexpr int Rows = 500;

class RecordTableProgressive : public ::testing::Test {
protected:
    void SetUp() override {
        // SET TERM makes ^ the end of a statement for a while; otherwise the semicolons inside the
        // block would cut it into pieces. The loop writes IDs 1 to 500 without gaps, so row i
        // holds ID i + 1.
        db.connection().executeScript(
            QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
                           "SET TERM ^ ;\n"
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN\n"
                           "  INSERT INTO ITEM VALUES (:I, 'ITEM ' || :I); I = I + 1; END END^\n"
                           "SET TERM ; ^\n")
                .arg(Rows));
        table.defineField(FieldDef::of(QStringLiteral("MARCA"), QMetaType::QString, 1));
    }

    TestDatabase db{TestDatabase::Content::Empty};
    RecordTable table{db.connection()};
    RecordTableModel model{table};
};

} // namespace

TEST_F(RecordTableProgressive, OpensWithTheFirstRowsThenAppendsTheRestInTheOrderRead) {
    table.setStatement(QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID"));
    QList<int> seen;
    QList<int> modelRows;
    table.openProgressively(10, [&] {
        seen.append(table.recordCount());
        modelRows.append(model.rowCount());
        if (seen.size() == 1) {
            EXPECT_EQ(table.position(), 0);
        }
    });
    // How many handovers follow the first is left open; only the first count, 10, and the last,
    // 500, are fixed.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.first(), 10);
    EXPECT_EQ(seen.last(), Rows);
    EXPECT_EQ(modelRows, seen);
    EXPECT_EQ(table.position(), 0) << "the first row stays current";
    // Samples rows 0, 97, 194 and so on up to 485; row 97 must hold ID 98.
    for (int i = 0; i < Rows; i += 97)
        EXPECT_EQ(table.valueAt(i, QStringLiteral("ID")).toInt(), i + 1);
    EXPECT_EQ(table.fieldCount(), 3) << "with the field defined in code";
    EXPECT_TRUE(table.field(QStringLiteral("ID")).key);

    // fewer rows than a screen, and none: one handover each
    for (const auto& [where, count] :
         {std::pair{QStringLiteral("ID <= 3"), 3}, {QStringLiteral("ID < 0"), 0}}) {
        table.setStatement(QStringLiteral("SELECT ID, NOME FROM ITEM WHERE ") + where);
        int handovers = 0;
        // An empty result still calls back once, so a caller can count on the callback to learn
        // that the opening is over.
        table.openProgressively(10, [&] { ++handovers; });
        EXPECT_EQ(handovers, 1);
        EXPECT_EQ(table.recordCount(), count);
        EXPECT_EQ(model.rowCount(), count);
        EXPECT_TRUE(table.isActive());
    }
}

TEST_F(RecordTableProgressive, StopsReadingWhenTheTableIsClosedMeanwhileAndClosesOnAFailureHalfWay) {
    table.setStatement(QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID"));
    int handovers = 0;
    // Closing from inside the callback must end the reading: one more batch would raise the count
    // to 2 and put rows into a closed table.
    table.openProgressively(10, [&] {
        ++handovers;
        table.close();
    });
    EXPECT_EQ(handovers, 1);
    EXPECT_FALSE(table.isActive());
    EXPECT_EQ(model.rowCount(), 0);

    // row 300 fails after the first rows were shown
    table.setStatement(QStringLiteral("SELECT ID, 1 / (ID - 300) AS X FROM ITEM ORDER BY ID"));
    handovers = 0;
    // The first 10 rows divide by -299 to -290 and pass; ID 300 divides by zero. The error reaches
    // the caller, and the rows already shown are taken away again.
    EXPECT_THROW(table.openProgressively(10, [&] { ++handovers; }), DatabaseError);
    EXPECT_EQ(handovers, 1);
    EXPECT_FALSE(table.isActive());
    EXPECT_EQ(model.rowCount(), 0);
}
