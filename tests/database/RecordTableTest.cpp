/*
 * Exercises a record table that has no database: moving, locating, editing, the change log,
 * indexes, signals and field definitions. A record is opened by append, insert or edit, filled by
 * setValue or setValues, and closed by post or cancel; setting values outside that cycle throws.
 * Posted changes gather in a log, which mergeChangeLog accepts as the new starting point and
 * cancelUpdates takes back. Positions given to moveTo or carried by the signals count from 0,
 * while recNo counts from 1 and is 0 on an empty table.
 */
#include "database/RecordTable.h"
#include "database/RecordTableColumnTexts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::columnTexts;

namespace {

using State = RecordTable::State;
using Status = RecordTable::UpdateStatus;

// A local item list like the coupon's working items.
class RecordTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.defineField(FieldDef::of("ITEM", QMetaType::LongLong).asKey().asRequired().withLabel("Item"));
        table.defineField(
            FieldDef::of("DESCRICAO", QMetaType::QString, 40).asRequired().withLabel("Descrição"));
        table.defineField(FieldDef::of("TOTAL", QMetaType::Double).withFormat("#0.00"));
        table.defineField(FieldDef::of("TROCO", QMetaType::Double).calculated());
        table.createTable();
    }

    // The posted record stays current, so a deleteRecord() right after add() removes the record
    // just added.
    void add(qlonglong item, const QString& description, double total) {
        table.append();
        table.setValue("ITEM", item);
        table.setValue("DESCRICAO", description);
        table.setValue("TOTAL", total);
        table.post();
    }

    RecordTable table;
};

} // namespace

TEST_F(RecordTableTest, WalksTheRecordsWithEofAndBofLikeADataset) {
    // With no records both ends are true at once, so neither walking loop below would run, and
    // reading a known field gives null instead of throwing.
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), 0);
    EXPECT_TRUE(table.value("ITEM").isNull());

    add(1, "ARROZ", 10);
    add(2, "FEIJAO", 8.5);
    add(3, "CAFE", 12);
    QStringList walked;
    // eof() turns true only when next() finds nothing further, not on reaching the last record;
    // otherwise CAFE would be missed.
    for (table.first(); !table.eof(); table.next())
        walked.append(table.text("descricao"));
    EXPECT_EQ(walked, QStringList({"ARROZ", "FEIJAO", "CAFE"}));
    EXPECT_EQ(table.recNo(), 3); // next() past the last record stays on it

    QStringList backwards;
    for (table.last(); !table.bof(); table.prior())
        backwards.append(table.text("DESCRICAO"));
    EXPECT_EQ(backwards, QStringList({"CAFE", "FEIJAO", "ARROZ"}));
    EXPECT_EQ(table.recNo(), 1);

    // A direct move clears both end flags. Three records allow positions 0 to 2, so 3 throws
    // instead of being cut back to the last one.
    table.moveTo(1);
    EXPECT_EQ(table.text("DESCRICAO"), "FEIJAO");
    EXPECT_FALSE(table.eof());
    EXPECT_FALSE(table.bof());
    EXPECT_THROW(table.moveTo(3), Error);
    EXPECT_THROW(table.value("NAOEXISTE"), Error);
}

TEST_F(RecordTableTest, LocatesByOneOrMoreFields) {
    add(1, "ARROZ", 10);
    add(2, "Feijao preto", 8.5);
    add(3, "FEIJAO", 8.5);

    EXPECT_TRUE(table.locate("ITEM", "3")); // a text is compared as the field's type
    EXPECT_EQ(table.recNo(), 3);
    // Items 2 and 3 both have 8.5, so the description decides; a match needs both fields.
    EXPECT_TRUE(table.locate({"TOTAL", "DESCRICAO"}, {8.5, "FEIJAO"}));
    EXPECT_EQ(table.integer("ITEM"), 3);
    // "feijao" fits the start of item 2 and the whole of item 3. Item 2 is found although item 3
    // is current, so the search does not simply begin at the current record.
    EXPECT_TRUE(table.locate("DESCRICAO", "feijao", {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(table.integer("ITEM"), 2);

    table.first();
    EXPECT_FALSE(table.locate("DESCRICAO", "feijao")); // exact and case-sensitive by default
    EXPECT_FALSE(table.locate("ITEM", 99));
    EXPECT_EQ(table.recNo(), 1); // not found: no move
    EXPECT_THROW(table.locate("NAOEXISTE", 1), Error);
}

TEST_F(RecordTableTest, InsertsBeforeTheCurrentRecordAndAppendsAtTheEnd) {
    add(1, "ARROZ", 10);
    add(2, "CAFE", 12);
    table.first();
    table.next();
    table.insert();
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_EQ(table.recNo(), 2);
    table.setValue("ITEM", 5);
    table.setValue("DESCRICAO", "ACUCAR");
    table.post();
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"ARROZ", "ACUCAR", "CAFE"}));

    // a new record nobody filled is dropped when leaving it, and the former record is current again
    table.first();
    // Dropping applies only to an untouched record; once a value is set, leaving the record tries
    // to post it instead.
    table.append();
    EXPECT_EQ(table.recordCount(), 4);
    table.first();
    EXPECT_EQ(table.recordCount(), 3);
    // Cancelling goes back to record 2, where the append began, and not to the last record, next
    // to which the new one stood.
    table.moveTo(1);
    table.append();
    table.cancel();
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_EQ(table.state(), State::Browse);

    // edit() on an empty table starts a new record
    table.emptyTable();
    table.edit();
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(RecordTableTest, PostRefusesAMissingRequiredFieldNamingItsLabel) {
    table.append();
    table.setValue("ITEM", 1);
    table.setValue("DESCRICAO", ""); // an empty text is no value
    try {
        table.post();
        FAIL() << "posted without DESCRICAO";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "O campo Descrição deve ser informado!");
    }
    // A refused post keeps the record open with what was already typed: ITEM need not be set again
    // before the second post succeeds.
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_THROW(table.first(), Error); // leaving a changed record posts it, so it refuses too
    table.setValue("DESCRICAO", "ARROZ");
    table.post();
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_F(RecordTableTest, CancelPutsBackTheValuesOfTheEditedRecord) {
    add(1, "ARROZ", 10);
    table.edit();
    table.setValue("DESCRICAO", "ARROZ INTEGRAL");
    table.setValue("TOTAL", "11,90");
    EXPECT_DOUBLE_EQ(table.number("TOTAL"), 11.9);
    table.cancel();
    EXPECT_EQ(table.text("DESCRICAO"), "ARROZ");
    EXPECT_DOUBLE_EQ(table.number("TOTAL"), 10);
    // cancel() undoes the current edit only. The record itself was added and never merged, so it
    // is still an insertion in the change log.
    EXPECT_EQ(table.updateStatus(), Status::Inserted);
    EXPECT_THROW(table.setValue("TOTAL", 1), Error); // not in edit
}

TEST_F(RecordTableTest, KeepsAChangeLogThatCanBeUndoneOrMerged) {
    add(1, "ARROZ", 10);
    add(2, "FEIJAO", 8.5);
    add(3, "CAFE", 12);
    // Without this the three records would count as Inserted, and editing one could not show it as
    // Modified with an original value.
    table.mergeChangeLog(); // as if read from the database
    EXPECT_FALSE(table.hasChanges());
    EXPECT_EQ(table.updateStatus(0), Status::Unmodified);

    table.moveTo(0);
    table.edit();
    table.setValue("TOTAL", 11);
    table.post();
    EXPECT_EQ(table.updateStatus(), Status::Modified);
    // The value from the last merge is kept beside the current 11, and it is what later edits are
    // compared with.
    EXPECT_DOUBLE_EQ(table.originalValue("TOTAL").toDouble(), 10);

    // changing a calculated value alone is no change of the record
    table.moveTo(2);
    table.edit();
    table.setValue("TROCO", 5);
    table.post();
    EXPECT_EQ(table.updateStatus(), Status::Unmodified);

    table.moveTo(1);
    table.deleteRecord();
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"ARROZ", "CAFE"}));
    add(4, "LEITE", 5);
    // One modified (ARROZ), one deleted (FEIJAO) and one inserted (LEITE) make 3; CAFE, with only
    // its calculated TROCO changed, does not count.
    EXPECT_EQ(table.changeCount(), 3);

    // a new record deleted again leaves nothing behind
    add(5, "OVOS", 9);
    table.deleteRecord();
    EXPECT_EQ(table.changeCount(), 3);

    // a modified record changed back is unmodified again
    table.moveTo(0);
    table.edit();
    // The status comes from comparing values, not from having been edited: TOTAL equals its
    // original 10 again, so the count falls from 3 to 2, the deletion and the insertion.
    table.setValue("TOTAL", 10);
    table.post();
    EXPECT_EQ(table.updateStatus(), Status::Unmodified);
    EXPECT_EQ(table.changeCount(), 2);

    table.edit();
    table.setValue("TOTAL", 99);
    table.post();
    // All kinds of change are undone together: LEITE goes, FEIJAO returns between its old
    // neighbours, and 99 becomes 10.
    table.cancelUpdates();
    EXPECT_EQ(columnTexts(table, "DESCRICAO"),
              QStringList({"ARROZ", "FEIJAO", "CAFE"})); // deleted row back in its place
    table.first();
    EXPECT_DOUBLE_EQ(table.number("TOTAL"), 10);
    EXPECT_FALSE(table.hasChanges());

    table.moveTo(1);
    table.deleteRecord();
    // Merging makes the deletion final, so the cancelUpdates() that follows has nothing to bring
    // back.
    table.mergeChangeLog();
    EXPECT_FALSE(table.hasChanges());
    table.cancelUpdates();
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"ARROZ", "CAFE"}));
}

TEST_F(RecordTableTest, SortsByIndexesAndReturnsToTheNaturalOrder) {
    add(1, "CAFE", 12);
    add(2, "ARROZ", 8.5);
    add(3, "BANANA", 8.5);
    table.append();
    table.setValue("ITEM", 4);
    table.setValue("DESCRICAO", "SAL"); // TOTAL null: nulls come first
    table.post();

    // The flag means descending: 12 comes first, the tie at 8.5 is settled by the description
    // going up, and the null TOTAL, lowest of all, ends up last.
    table.addIndex({"TOTAL", {{"TOTAL", true}, {"DESCRICAO", false}}});
    table.addIndex({"DESCRICAO", {{"DESCRICAO", false}}});
    // Index names ignore case, so this one is already taken.
    EXPECT_THROW(table.addIndex({"descricao", {}}), Error);
    EXPECT_THROW(table.setIndex("NAOEXISTE"), Error);

    table.locate("ITEM", 2);
    table.setIndex("TOTAL");
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"CAFE", "ARROZ", "BANANA", "SAL"}));
    EXPECT_EQ(table.integer("ITEM"), 2); // the current record stays current

    table.setIndex("descricao");
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"ARROZ", "BANANA", "CAFE", "SAL"}));
    // a posted change moves the record to its place and it stays current
    table.first();
    table.edit();
    // The current record goes from first to last under this index, and recNo() follows it to 4.
    table.setValue("DESCRICAO", "TRIGO");
    table.post();
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"BANANA", "CAFE", "SAL", "TRIGO"}));
    EXPECT_EQ(table.recNo(), 4);

    // The natural order is the order of entry and is not touched by sorting: TRIGO stands second,
    // where it was added as ARROZ.
    table.setIndex(RecordTable::DefaultOrder);
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"CAFE", "TRIGO", "BANANA", "SAL"}));

    // dropping the current index goes back to the natural order
    table.setIndex("TOTAL");
    table.deleteIndex("TOTAL");
    EXPECT_EQ(table.indexName(), RecordTable::DefaultOrder);
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"CAFE", "TRIGO", "BANANA", "SAL"}));
}

TEST_F(RecordTableTest, TellsListenersWhatChanged) {
    QSignalSpy current(&table, &RecordTable::currentChanged);
    QSignalSpy inserted(&table, &RecordTable::rowInserted);
    QSignalSpy removed(&table, &RecordTable::rowRemoved);
    QSignalSpy changed(&table, &RecordTable::rowChanged);
    QSignalSpy states(&table, &RecordTable::stateChanged);

    add(1, "ARROZ", 10);
    EXPECT_EQ(inserted.count(), 1);
    // One signal for each of the three setValue() calls; post() adds none.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(states.count(), 2); // Insert, then Browse
    EXPECT_EQ(current.last().at(0).toInt(), 0);

    add(2, "CAFE", 12);
    // add() has already moved the current record, so the spy is emptied to count the move made by
    // first() alone.
    current.clear();
    table.first();
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), 0);
    table.deleteRecord();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.last().at(0).toInt(), 0);
    // The record after the deleted one slides up to position 0 and becomes current.
    EXPECT_EQ(table.text("DESCRICAO"), "CAFE");
}

// Several values set at once reach the views as one change, and as none when the
// record already held them; each value is converted like setValue does.
TEST_F(RecordTableTest, SetsSeveralValuesAsOneChange) {
    add(1, "ARROZ", 10);
    QSignalSpy changed(&table, &RecordTable::rowChanged);
    table.edit();
    // Names ignore case and "8,5" is stored as the number 8.5. ITEM already holds 1, but the other
    // two values differ, so one signal is sent.
    table.setValues({{"ITEM", 1}, {"descricao", "FEIJAO"}, {"TOTAL", "8,5"}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table.text("DESCRICAO"), "FEIJAO");
    EXPECT_EQ(table.value("TOTAL"), QVariant(8.5));
    table.setValues({{"ITEM", 1}, {"DESCRICAO", "FEIJAO"}, {"TOTAL", 8.5}});
    EXPECT_EQ(changed.count(), 1);
    table.setValues({{"TOTAL", QVariant()}});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(table.isNull("TOTAL"));
    EXPECT_THROW(table.setValues({{"NENHUM", 1}}), Error);
    table.post();
    // The refusal comes before anything is written, so ITEM still reads 1 afterwards.
    EXPECT_THROW(table.setValues({{"ITEM", 2}}), Error); // only while editing
    EXPECT_EQ(table.integer("ITEM"), 1);
}

TEST_F(RecordTableTest, FieldsAreDefinedOnlyWhileClosedAndKeepTheirSettings) {
    EXPECT_THROW(table.defineField(FieldDef::of("NOVO")), Error);
    // Settings of an existing field may change while the table is open; only defining fields needs
    // it closed. The label is still there after closing and creating again.
    table.field("TOTAL").label = "Total";
    table.close();
    EXPECT_FALSE(table.isActive());
    EXPECT_THROW(table.first(), Error);
    table.defineField(FieldDef::of("NOVO", QMetaType::LongLong));
    table.createTable();
    // The four fields from SetUp() stay defined across close(), and NOVO makes five.
    EXPECT_EQ(table.fieldCount(), 5);
    EXPECT_EQ(table.field("NOVO").type, QMetaType::LongLong);
    EXPECT_EQ(table.field(0).displayLabel(), "Item");
    EXPECT_EQ(table.field("TOTAL").displayLabel(), "Total");
    EXPECT_TRUE(table.field("ITEM").key);
    EXPECT_THROW(table.applyUpdates(), Error); // a local table has no database
}
