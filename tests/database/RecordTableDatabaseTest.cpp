/*
 * Checks RecordTable against a real database: reading rows, keeping edits in memory as pending
 * changes, and writing them with applyUpdates. A test usually opens the coupons, edits and posts,
 * applies, and then looks at the result through a second connection, which sees only what was
 * committed. That second connection also plays the other workstation whose changes meet those of
 * the table. The rules covered are which columns are written, how a row is found by its key, and
 * when the pending changes are cleared or kept.
 */
#include "database/RecordTable.h"
#include "database/RecordTableWriter.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

// Mixes columns of CUPOM with one from a joined table, so tests can tell written columns from
// those only shown. The sort by key makes coupon 1 the first record.
const QString couponsRead = QStringLiteral("SELECT CF.*, C.NOMECLI\n"
                                           "FROM CUPOM CF LEFT JOIN CLIENTE C ON CF.CODCLIENTE = C.CODCLI\n"
                                           "WHERE CF.STATUS = :STATUS ORDER BY CF.CODCUPOM");

// Builds two clients and three coupons for each test: coupons 1 and 2 with status O, coupon 3 with
// status C. CHAVE has a default of 7, which shows whether an insert left the column out.
class RecordTableDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.connection().executeScript(QStringLiteral(
            "CREATE TABLE CLIENTE (CODCLI INTEGER NOT NULL PRIMARY KEY, NOMECLI VARCHAR(50));\n"
            "CREATE TABLE CUPOM (CODCUPOM INTEGER NOT NULL PRIMARY KEY, CODCLIENTE INTEGER, STATUS CHAR(1),"
            " TOTAL DOUBLE PRECISION, NOMECLIENTE VARCHAR(50), OBS BLOB SUB_TYPE TEXT, CHAVE INTEGER DEFAULT "
            "7);\n"
            "INSERT INTO CLIENTE VALUES (1, 'CONSUMIDOR FINAL');\n"
            "INSERT INTO CLIENTE VALUES (2, 'MARIA');\n"
            "INSERT INTO CUPOM (CODCUPOM, CODCLIENTE, STATUS, TOTAL, OBS) VALUES (1, 1, 'O', 10.5, "
            "'primeiro');\n"
            "INSERT INTO CUPOM (CODCUPOM, CODCLIENTE, STATUS, TOTAL) VALUES (2, 2, 'O', 20);\n"
            "INSERT INTO CUPOM (CODCUPOM, CODCLIENTE, STATUS, TOTAL) VALUES (3, 1, 'C', 30);\n"));
        // Opened after the script, so the second connection finds the tables already in place.
        other = db.connectAgain();
    }

    // A coupon row as another workstation sees it.
    Record stored(int codCupom) {
        // When no such coupon exists, the record reads as null in its fields. CODCUPOM is the
        // primary key and cannot be null in a stored row, so the tests take a null there to mean
        // that the row is gone.
        return other->select("SELECT * FROM CUPOM WHERE CODCUPOM = :p", {{"p", codCupom}}).first();
    }

    qlonglong storedCount() { return other->scalar("SELECT COUNT(*) FROM CUPOM").toLongLong(); }

    // With the default status the table opens on coupons 1 and 2, with coupon 1 current.
    void openCoupons(RecordTable& table, const QString& status = "O") {
        table.setStatement(couponsRead, {{"STATUS", status}});
        table.open();
    }

    // Declared before the second connection, so it is destroyed after it: members go in reverse
    // order.
    TestDatabase db{TestDatabase::Content::Empty};
    std::unique_ptr<Connection> other;
};

} // namespace

TEST(RecordTableWrittenTable, IsTheFirstWordAfterTheFirstFrom) {
    // The name comes back in capitals whatever the case of the read. FROM counts only as a whole
    // word, so DATAFROM and FROMAGE are passed over, and a read without it gives an empty name.
    const struct {
        QString select;
        QString table;
    } cases[] = {
        {"SELECT * FROM PDVCupomFiscal WHERE CODCUPOM = :CODCUPOM", "PDVCUPOMFISCAL"},
        {"select cf.*, c.nomecli from pdvcupomfiscal cf inner join clientes c on cf.codcliente = c.codcli",
         "PDVCUPOMFISCAL"},
        {"SELECT CODPED\nFROM\n  PDVPEDVENDA\nWHERE 1 = 1", "PDVPEDVENDA"},
        {"SELECT * FROM PDVPEDVENDA PV WHERE PV.CODCLIENTE IN (SELECT CODCLI FROM CLIENTES)", "PDVPEDVENDA"},
        {"SELECT DATAFROM, FROMAGE FROM PRODUTOS", "PRODUTOS"},
        {"SELECT 1 AS UM", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writtenTableOf(c.select), c.table) << c.select.toStdString();
}

TEST_F(RecordTableDatabaseTest, FillsFromAReadWithParametersAndKnowsWhichColumnsItWrites) {
    RecordTable table(db.connection());
    // Defined before opening: the settings made here are merged with what the database tells about
    // the column, as the checks on TOTAL below show.
    table.defineField(FieldDef::of("TOTAL").asRequired().withFormat("#0.00").withLabel("Total"));
    // TROCO is not in the read, so it exists only in memory and starts null.
    table.defineField(FieldDef::of("TROCO", QMetaType::Double).calculated());
    openCoupons(table);

    EXPECT_EQ(table.tableName(), "CUPOM");
    ASSERT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.integer("CODCUPOM"), 1);
    EXPECT_EQ(table.text("NOMECLI"), "CONSUMIDOR FINAL");
    EXPECT_EQ(table.text("STATUS"), "O");
    EXPECT_EQ(table.displayText("TOTAL"), "10,50");
    EXPECT_TRUE(table.isNull("TROCO"));

    EXPECT_EQ(table.field(0).name, "CODCUPOM");
    EXPECT_EQ(table.fields().last().name, "TROCO"); // fields defined in code only come last
    EXPECT_TRUE(table.field("CODCUPOM").key);       // the table's primary key
    EXPECT_FALSE(table.field("TOTAL").key);
    EXPECT_TRUE(table.field("TOTAL").required);              // the window's settings stay with the column
    EXPECT_EQ(table.field("TOTAL").type, QMetaType::Double); // and the type is the column's
    EXPECT_EQ(table.field("STATUS").size, 1);
    EXPECT_TRUE(table.field("OBS").isBlob());
    EXPECT_TRUE(table.field("TOTAL").isWritten());
    EXPECT_FALSE(table.field("NOMECLI").isWritten()); // joined
    EXPECT_FALSE(table.field("TROCO").isWritten());   // calculated

    // The parameter is given in lower case and still reaches :STATUS. Opening again replaces the
    // rows with those of the new status.
    table.setParam("status", "C");
    table.open();
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.integer("CODCUPOM"), 3);
}

TEST_F(RecordTableDatabaseTest, AppliesInsertionsModificationsAndDeletionsWritingOnlyWhatChanged) {
    RecordTable table(db.connection());
    openCoupons(table);

    // another workstation changes a column this table does not touch
    other->execute("UPDATE CUPOM SET OBS = 'do outro caixa' WHERE CODCUPOM = 1");

    // Three kinds of change are posted before a single applyUpdates: one row changed, one deleted,
    // one added.
    table.locate("CODCUPOM", 1);
    table.edit();
    table.setValue("TOTAL", 11.25);
    table.post();
    table.locate("CODCUPOM", 2);
    table.deleteRecord();
    table.append();
    table.setValue("CODCUPOM", 4);
    table.setValue("CODCLIENTE", 2);
    table.setValue("STATUS", "O");
    // The quote and the semicolon must arrive as plain data, which they do only if the value is
    // not pasted into the statement's text.
    table.setValue("OBS", "O'Brien; DROP TABLE CUPOM");
    table.post();
    // One for each record touched, however many fields were set in it.
    EXPECT_EQ(table.changeCount(), 3);

    table.applyUpdates();
    EXPECT_FALSE(table.hasChanges());
    EXPECT_EQ(table.updateStatus(), RecordTable::UpdateStatus::Unmodified);

    EXPECT_DOUBLE_EQ(stored(1).number("TOTAL"), 11.25);
    // The table still held 'primeiro' for OBS. Writing the whole row back would have undone the
    // other workstation's change, so only TOTAL may be in the update.
    EXPECT_EQ(stored(1).text("OBS"), "do outro caixa");
    EXPECT_TRUE(stored(2).isNull("CODCUPOM")); // gone
    const Record added = stored(4);
    EXPECT_EQ(added.integer("CODCLIENTE"), 2);
    EXPECT_EQ(added.text("OBS"), "O'Brien; DROP TABLE CUPOM");
    EXPECT_TRUE(added.isNull("TOTAL"));
    EXPECT_EQ(added.integer("CHAVE"), 7); // a null value is left to the database's default
    EXPECT_EQ(storedCount(), 3);

    // applied changes are not written again
    table.applyUpdates();
    // A second insertion of coupon 4 would also have been refused for its key, so the count and
    // the absence of an error both tell that the log was empty.
    EXPECT_EQ(storedCount(), 3);
}

TEST_F(RecordTableDatabaseTest, WritesToTheTableAfterTheFirstFromOfAReadWithASubSelect) {
    RecordTable table(db.connection());
    // The read has two FROMs. The update must go to cupom, the first one, and not to cliente
    // inside the parentheses.
    table.setStatement(
        "select * from cupom where codcliente in (select codcli from cliente where nomecli = :NOME)",
        {{"NOME", "MARIA"}});
    table.open();
    ASSERT_EQ(table.recordCount(), 1);
    table.edit();
    table.setValue("STATUS", "P");
    table.post();
    table.applyUpdates();
    EXPECT_EQ(stored(2).text("STATUS"), "P");
}

TEST_F(RecordTableDatabaseTest, ARefusedChangeRaisesTheDatabaseMessageAndStaysPendingUntilFixed) {
    RecordTable table(db.connection());
    openCoupons(table);
    // A good insertion goes first and a bad one second, so the refusal comes when part of the
    // batch has already been sent.
    table.append();
    table.setValue("CODCUPOM", 10);
    table.post();
    table.append();
    table.setValue("CODCUPOM", 1); // taken
    table.post();

    try {
        table.applyUpdates();
        FAIL() << "a duplicate key was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains("PRIMARY", Qt::CaseInsensitive) ||
                    error.message().contains("violation", Qt::CaseInsensitive))
            << error.message().toStdString();
    }
    // Both changes stay pending, including the good one, since its insertion was undone with the
    // rest.
    EXPECT_EQ(table.changeCount(), 2);
    EXPECT_TRUE(stored(10).isNull("CODCUPOM")); // nothing of the batch was written

    // The refused record is still the current one, so it can be corrected in place and the whole
    // batch applied again.
    table.edit();
    table.setValue("CODCUPOM", 11);
    table.post();
    table.applyUpdates();
    EXPECT_FALSE(table.hasChanges());
    EXPECT_EQ(stored(10).integer("CODCUPOM"), 10);
    EXPECT_EQ(stored(11).integer("CODCUPOM"), 11);
}

TEST_F(RecordTableDatabaseTest, AChangeToARowAnotherWorkstationDeletedIsRefused) {
    RecordTable table(db.connection());
    openCoupons(table);
    // Coupon 1 is the current record of the table, and it vanishes from the database while still
    // shown in memory.
    other->execute("DELETE FROM CUPOM WHERE CODCUPOM = 1");
    table.edit();
    table.setValue("TOTAL", 1);
    table.post();
    try {
        table.applyUpdates();
        FAIL() << "the lost change was not reported";
    } catch (const DatabaseError& error) {
        // An update that finds no row is no error to the database itself, so the table has to
        // notice it and raise this message.
        EXPECT_EQ(error.message(), "Registro não encontrado ou alterado por outro usuário!");
    }
    EXPECT_TRUE(table.hasChanges());
}

TEST_F(RecordTableDatabaseTest, DisplayOnlyFieldsAreNeverWritten) {
    RecordTable table(db.connection());
    table.defineField(FieldDef::of("NOMECLIENTE").notWritten()); // a column of the table kept in memory only
    table.defineField(FieldDef::of("TROCO", QMetaType::Double).calculated());
    openCoupons(table);

    table.edit();
    table.setValue("NOMECLI", "OUTRO NOME");
    table.setValue("NOMECLIENTE", "JOSE");
    table.setValue("TROCO", 2.5);
    table.post();
    // The three fields set above are a joined one, one marked as not written and a calculated one.
    // Changing only such fields leaves nothing to apply.
    EXPECT_FALSE(table.hasChanges());

    // Now a written column changes on the same record. The update must carry STATUS alone and
    // leave out the values set before, which are still in memory.
    table.edit();
    table.setValue("STATUS", "P");
    table.post();
    table.applyUpdates();
    EXPECT_EQ(stored(1).text("STATUS"), "P");
    EXPECT_TRUE(stored(1).isNull("NOMECLIENTE"));
    EXPECT_EQ(other->scalar("SELECT NOMECLI FROM CLIENTE WHERE CODCLI = 1").toString(), "CONSUMIDOR FINAL");

    // a new row leaves them out too
    table.append();
    table.setValue("CODCUPOM", 5);
    table.setValue("NOMECLIENTE", "JOSE");
    table.setValue("NOMECLI", "JOSE");
    table.post();
    table.applyUpdates();
    // NOMECLIENTE is a real column of CUPOM, so a null here comes from notWritten and not from the
    // column being absent.
    EXPECT_TRUE(stored(5).isNull("NOMECLIENTE"));
}

TEST_F(RecordTableDatabaseTest, UsesTheWindowsStatementsWithBareAndOldFieldNames) {
    RecordTable table(db.connection());
    // The insertion writes a fixed 'N' and doubles the total, results a generated statement would
    // not give, so they prove that this text ran. :OLD_CODCUPOM is the key as it was read and
    // :CODCUPOM the key as it is now.
    table.setUpdateStatements({
        .insert = "INSERT INTO CUPOM (CODCUPOM, STATUS, TOTAL) VALUES (:CODCUPOM, 'N', :TOTAL * 2)",
        .update = "UPDATE CUPOM SET CODCUPOM = :CODCUPOM, TOTAL = :TOTAL WHERE CODCUPOM = :OLD_CODCUPOM",
        .remove = {}, // generated
    });
    openCoupons(table);

    table.locate("CODCUPOM", 1);
    table.edit();
    // The update has to look for 1 and write 21; searching by the new key would find no row.
    table.setValue("CODCUPOM", 21); // the key itself changes
    table.setValue("TOTAL", 5);
    table.post();
    table.locate("CODCUPOM", 2);
    table.deleteRecord();
    table.append();
    table.setValue("CODCUPOM", 30);
    table.setValue("TOTAL", 4);
    table.post();
    table.applyUpdates();

    EXPECT_TRUE(stored(1).isNull("CODCUPOM"));
    EXPECT_DOUBLE_EQ(stored(21).number("TOTAL"), 5);
    // OBS is not in the window's update, so it keeps its text while the key changes: the row was
    // updated, not made anew.
    EXPECT_EQ(stored(21).text("OBS"), "primeiro");
    EXPECT_TRUE(stored(2).isNull("CODCUPOM"));
    EXPECT_EQ(stored(30).text("STATUS"), "N");
    // 4 was set in the table and :TOTAL * 2 stored 8.
    EXPECT_DOUBLE_EQ(stored(30).number("TOTAL"), 8);
}

TEST_F(RecordTableDatabaseTest, AppliesInsideTheCallersTransactionAndKeepsTheLogUntilMerged) {
    RecordTable header(db.connection());
    openCoupons(header);
    header.edit();
    header.setValue("STATUS", "P");
    header.post();
    {
        // The transaction ends with its block and without a commit, which undoes the update.
        Transaction transaction = db.connection().transaction();
        header.applyUpdates(transaction);
        // rolled back: nothing stored and the change still pending
    }
    EXPECT_EQ(stored(1).text("STATUS"), "O");
    EXPECT_TRUE(header.hasChanges());

    Transaction transaction = db.connection().transaction();
    // When the caller owns the transaction, applying does not clear the pending changes, since
    // only the caller knows whether the commit succeeds.
    header.applyUpdates(transaction);
    transaction.commit();
    // Must come after the commit. Merging earlier would forget the changes even if the transaction
    // were then undone.
    header.mergeChangeLog();
    EXPECT_EQ(stored(1).text("STATUS"), "P");
    EXPECT_FALSE(header.hasChanges());
}

TEST_F(RecordTableDatabaseTest, RefreshReadsAgainAndStaysOnTheSameRecord) {
    RecordTable table(db.connection());
    openCoupons(table);
    table.locate("CODCUPOM", 2);
    other->execute("UPDATE CUPOM SET TOTAL = 99 WHERE CODCUPOM = 2");
    // Coupon 0 sorts ahead of the others, so coupon 2 moves from the second position to the third.
    // Staying on it means finding it by key, not by position.
    other->execute("INSERT INTO CUPOM (CODCUPOM, STATUS) VALUES (0, 'O')");
    table.refresh();
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.integer("CODCUPOM"), 2);
    EXPECT_DOUBLE_EQ(table.number("TOTAL"), 99);

    table.edit();
    table.setValue("TOTAL", 1);
    table.post();
    // Reading again would lose the posted change, so it is refused while one is pending, and the
    // value below is still the edited one.
    EXPECT_THROW(table.refresh(), Error);
    EXPECT_DOUBLE_EQ(table.number("TOTAL"), 1);
}

TEST_F(RecordTableDatabaseTest, GeneratedChangesNeedAKeyAndAWrittenTable) {
    // No primary key here, so the table has nothing from which to mark a key field by itself.
    db.connection().execute("CREATE TABLE SEMCHAVE (A INTEGER, B INTEGER)");
    db.connection().execute("INSERT INTO SEMCHAVE VALUES (1, 2)");
    RecordTable table(db.connection());
    table.setStatement("SELECT A, B FROM SEMCHAVE");
    table.open();
    table.edit();
    table.setValue("B", 3);
    table.post();
    // Without a key a generated update could not tell which row to change, so it is refused and
    // the change stays pending.
    EXPECT_THROW(table.applyUpdates(), Error);
    // Naming the key after the refusal is enough: the same pending change is then applied without
    // editing again.
    table.field("A").key = true; // the window names the key
    table.applyUpdates();
    EXPECT_EQ(other->scalar("SELECT B FROM SEMCHAVE WHERE A = 1").toInt(), 3);
}
