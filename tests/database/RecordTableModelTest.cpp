/*
 * Sets up a record table with two item lines and checks what a grid sees of it: titles, masked
 * texts, colours, row counts, the current record and edits. The tests either change the table and
 * read the result through the model, or act on the model or view and read the table back. Each
 * test gets a fresh table, model and tester, so its changes never reach another. The tester
 * reports failures as fatal, so a row change announced wrongly stops the run even where no
 * expectation looks for it.
 */
#include "database/ui/RecordTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;

namespace {

// The coupon's item lines: cancelled lines are painted red.
class RecordTableModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The required mark matters beyond the title: the tests below clear ITEM to make a post
        // fail.
        table.defineField(FieldDef::of("ITEM", QMetaType::LongLong).withLabel("Item").asRequired());
        table.defineField(
            FieldDef::of("CODPRO", QMetaType::LongLong).withLabel("Cód.Prod.").withFormat("0000000000000"));
        table.defineField(FieldDef::of("DESCDESCPRO", QMetaType::QString, 70).withLabel("Descrição"));
        table.defineField(
            FieldDef::of("TOTALITEM", QMetaType::Double).withLabel("Total").withFormat("#0.00"));
        // Being hidden, this field takes no model column, which leaves 4 of the 5 fields visible,
        // yet the colour hook can still read its value.
        table.defineField(FieldDef::of("CANCELADO", QMetaType::QString, 1).hidden());
        table.createTable();
        add(1, 789, "ARROZ", 10.005, "N");
        add(2, 790, "FEIJAO", 1234.5, "S");
    }

    void add(int item, int product, const QString& description, double total, const QString& cancelled) {
        table.append();
        table.setValue("ITEM", item);
        table.setValue("CODPRO", product);
        table.setValue("DESCDESCPRO", description);
        table.setValue("TOTALITEM", total);
        table.setValue("CANCELADO", cancelled);
        table.post();
    }

    QString cell(int row, int column) { return model.data(model.index(row, column)).toString(); }

    // The order of these three members matters: the model needs the table and the tester needs the
    // model, and C++ builds them top down and destroys them in reverse. They exist before SetUp()
    // runs, so the tester also watches the table being created and filled.
    RecordTable table;
    RecordTableModel model{table};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(RecordTableModelTest, ShowsVisibleFieldsUnderTheirLabelsThroughTheirMasks) {
    ASSERT_EQ(model.columnCount(), 4);
    ASSERT_EQ(model.rowCount(), 2);
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles.append(model.headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"Item", "Cód.Prod.", "Descrição", "Total"}));
    EXPECT_EQ(cell(0, 1), "0000000000789");
    // The mask rounds 10.005 to two decimals and writes a decimal comma; the edit role below still
    // gives the unrounded number.
    EXPECT_EQ(cell(0, 3), "10,01");
    EXPECT_EQ(cell(1, 3), "1234,50");
    EXPECT_EQ(model.data(model.index(0, 3), Qt::EditRole).toDouble(), 10.005);
    EXPECT_EQ(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.fieldAt(2), "DESCDESCPRO");
    // Names are matched without regard to case, and a field without a visible column gives -1.
    EXPECT_EQ(model.columnOf("totalitem"), 3);
    EXPECT_EQ(model.columnOf("CANCELADO"), -1);

    model.setColumns({"DESCDESCPRO", "TOTALITEM"});
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Descrição");
}

TEST_F(RecordTableModelTest, PaintsRowsThroughTheColourHook) {
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::ForegroundRole).isValid());
    // The hook gets the row's position and answers with a colour; an invalid QColor means no
    // colour of its own. Row 0 holds "N" and stays plain, row 1 holds "S" and turns red.
    model.setRowColour([](const RecordTable& lines, int position) {
        return lines.valueAt(position, "CANCELADO").toString() == "S" ? QColor(Qt::red) : QColor();
    });
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(RecordTableModelTest, FollowsEveryChangeOfTheTable) {
    // the tester checks that rows come and go through the proper notifications
    table.addIndex({"DESC", {{"TOTALITEM", true}}});
    // The index sorts TOTALITEM downwards, so 1234.5 comes before 10.005 and FEIJAO moves to row
    // 0.
    table.setIndex("DESC");
    EXPECT_EQ(cell(0, 2), "FEIJAO");
    table.first();
    // The new record opens before the first one and is a model row at once, before any post, so
    // CAFE shows while it is still being typed.
    table.insert();
    EXPECT_EQ(model.rowCount(), 3);
    table.setValue("DESCDESCPRO", "CAFE");
    EXPECT_EQ(cell(0, 2), "CAFE");
    table.cancel();
    EXPECT_EQ(model.rowCount(), 2);
    table.deleteRecord();
    EXPECT_EQ(model.rowCount(), 1);
    table.cancelUpdates();
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
    // Closing drops the rows but keeps the field definitions, so the four columns are back without
    // defining them again.
    table.createTable();
    EXPECT_EQ(model.columnCount(), 4);
}

TEST_F(RecordTableModelTest, KeepsTheGridAndTheTableOnTheSameRecord) {
    QTableView view;
    model.attachTo(&view);
    // Both directions are checked: the table moves the view, then the view moves the table. View
    // rows count from 0 and recNo() from 1, so row 0 is record 1.
    table.last();
    EXPECT_EQ(view.currentIndex().row(), 1);
    view.setCurrentIndex(model.index(0, 2));
    EXPECT_EQ(table.recNo(), 1);

    // a record that cannot be posted keeps the grid where it was
    QSignalSpy failures(&model, &RecordTableModel::editFailed);
    table.edit();
    table.setValue("ITEM", QVariant());
    // Leaving a changed record posts it, and the null ITEM makes that fail. The model reports the
    // message through editFailed and puts the view back on row 0, so grid and table do not drift
    // apart.
    view.setCurrentIndex(model.index(1, 0));
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.first().at(0).toString(), "O campo Item deve ser informado!");
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(view.currentIndex().row(), 0);
    table.cancel();

    table.append();
    EXPECT_EQ(view.currentIndex().row(), 2);
}

TEST_F(RecordTableModelTest, EditableCellsPostEachChange) {
    const QModelIndex total = model.index(1, 3);
    EXPECT_FALSE(model.flags(total) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(total, 5.0));
    model.setEditable(true);
    ASSERT_TRUE(model.flags(total) & Qt::ItemIsEditable);
    // The text is read with a decimal comma, stored as 7.5 and posted in the same call, which is
    // why the table is back in Browse.
    EXPECT_TRUE(model.setData(total, "7,5"));
    EXPECT_EQ(cell(1, 3), "7,50");
    EXPECT_EQ(table.state(), RecordTable::State::Browse);

    QSignalSpy failures(&model, &RecordTableModel::editFailed);
    // A refused edit is undone as well as reported: the cell shows 1 again instead of staying
    // empty in an open record.
    EXPECT_FALSE(model.setData(model.index(0, 0), QString()));
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_FALSE(model.setData(total, "abc"));
    EXPECT_EQ(cell(1, 3), "7,50");
}
