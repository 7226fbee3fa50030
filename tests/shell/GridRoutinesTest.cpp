/*
 * Tests sorting a grid by a clicked column and the question asked when a parameter record is
 * empty. The sorting tests call OrdenaGrade on a table shown through its model, then read the
 * order back from the table and the bold title from the model's header data. The tests of
 * CamposVazios script the operator's answer and check the result, the messages shown and where the
 * focus ended.
 */
#include "shell/ui/GridRoutines.h"

#include "database/RecordTableColumnTexts.h"
#include "database/ui/RecordTableModel.h"
#include "support/ScriptedMessageService.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::columnTexts;
using mirovex::testing::ScriptedMessageService;

namespace {

class OrdenaGradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.defineField(FieldDef::of("ITEM", QMetaType::LongLong));
        table.defineField(FieldDef::of("DESCRICAO"));
        // This field and the two after it are the kinds that cannot be sorted; the tests refer to
        // them as columns 2, 3 and 4.
        table.defineField(FieldDef::of("PERCDESC", QMetaType::Double).calculated());
        table.defineField(FieldDef::of("OBS").lookup());
        table.defineField(FieldDef::of("FOTO", QMetaType::QByteArray));
        table.createTable();
        model.attachTo(&grid);
    }

    void fill() {
        // Neither ascending nor descending order of these names matches the order of insertion, so
        // each of the three orders can be told apart.
        const QStringList names{"CAFE", "ARROZ", "BANANA"};
        for (int i = 0; i < names.size(); ++i) {
            table.append();
            table.setValue("ITEM", i + 1);
            table.setValue("DESCRICAO", names.at(i));
            table.post();
        }
    }

    bool isBold(int column) {
        // The weight is read from the model, so the grid need not be shown.
        return model.headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    }

    RecordTable table;
    RecordTableModel model{table};
    QTableView grid;
};

} // namespace

TEST_F(OrdenaGradeTest, TogglesTheClickedFieldsOrderAndMakesItsTitleBold) {
    fill();
    // Moves off the first record, so that the return to record 1 after sorting can be noticed.
    table.last();
    OrdenaGrade(table, &grid, 1);
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"ARROZ", "BANANA", "CAFE"}));
    EXPECT_EQ(table.indexName(), "DESCRICAO");
    EXPECT_EQ(table.recNo(), 1); // back to the first record
    EXPECT_TRUE(isBold(1));
    EXPECT_FALSE(isBold(0));

    OrdenaGrade(table, &grid, 1);
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"CAFE", "BANANA", "ARROZ"}));
    OrdenaGrade(table, &grid, 1);
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"ARROZ", "BANANA", "CAFE"}));
    // The fourth call leaves the index descending. An index built anew on the way back would be
    // ascending, so the check after the return can tell the two apart.
    OrdenaGrade(table, &grid, 1);

    // another column takes the bold title; coming back uses the existing index as it is
    OrdenaGrade(table, &grid, 0);
    // By ITEM, 1 to 3, the names come back in the order in which fill added them.
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"CAFE", "ARROZ", "BANANA"}));
    EXPECT_TRUE(isBold(0));
    EXPECT_FALSE(isBold(1));
    OrdenaGrade(table, &grid, 1);
    // Still descending: coming back to a column does not toggle it, only a repeated click does.
    EXPECT_EQ(columnTexts(table, "DESCRICAO"), QStringList({"CAFE", "BANANA", "ARROZ"}));
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST_F(OrdenaGradeTest, LeavesTheOrderAloneForEmptyTablesAndFieldsThatCannotBeSorted) {
    // The table has no rows yet, so the click must leave no index and no bold title behind.
    OrdenaGrade(table, &grid, 0);
    EXPECT_EQ(table.indexName(), RecordTable::DefaultOrder);
    EXPECT_FALSE(isBold(0));

    fill();
    // Sorts by a valid column first, so that the loop can show the index staying while the bold
    // title is lost.
    OrdenaGrade(table, &grid, 1);
    for (int column : {2, 3, 4}) { // calculated, lookup, blob
        OrdenaGrade(table, &grid, column);
        EXPECT_EQ(table.indexName(), "DESCRICAO") << column;
        for (int each = 0; each < model.columnCount(); ++each)
            EXPECT_FALSE(isBold(each)) << column; // every title back to normal weight
    }
    table.close();
    OrdenaGrade(table, &grid, 1); // a closed table: nothing at all
    EXPECT_FALSE(isBold(1));
}

// A true result goes with an empty record that the operator does not want to go on with, or for
// which no question was given. A false one means that there is a value, or that the operator chose
// to continue.
TEST(CamposVazios, AsksWhenTheRecordIsEmptyAndFocusesTheEditOnNao) {
    RecordTable table;
    table.defineField(FieldDef::of("DATAINI", QMetaType::QDate));
    table.defineField(FieldDef::of("CODECF", QMetaType::LongLong));
    table.createTable();
    table.append();

    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    // hasFocus is true only in the active window, so the test waits for the activation before
    // relying on it.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QString question = QStringLiteral("Nenhum parâmetro informado! Deseja continuar?");
    const struct {
        QVariant codEcf;
        QString question;
        std::optional<bool> answer; // none: no question expected
        bool result;
        bool focused;
    } cases[] = {
        {QVariant(), question, true, false, false},
        {QVariant(), question, false, true, true},
        {QVariant(), QString(), std::nullopt, true, false},
        {0, question, std::nullopt, false, false}, // a zero is a value
    };
    for (const auto& c : cases) {
        // The same appended record serves each case, with DATAINI left null; CODECF alone decides
        // whether the record is empty.
        table.setValue("CODECF", c.codEcf);
        other->setFocus();
        // A new service for each case keeps the count of messages from adding up.
        ScriptedMessageService messages;
        if (c.answer)
            messages.answer(*c.answer);
        EXPECT_EQ(CamposVazios(table, edit, c.question, messages), c.result);
        EXPECT_EQ(edit->hasFocus(), c.focused);
        ASSERT_EQ(messages.shown().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(messages.shown().first().text, question);
            EXPECT_EQ(messages.shown().first().kind, MessageKind::Information);
            EXPECT_TRUE(messages.shown().first().question);
        }
    }
    // The last case left a zero here, which counts as a value; without this no question would be
    // asked.
    table.setValue("CODECF", QVariant());
    ScriptedMessageService noEdit;
    noEdit.answer(false);
    EXPECT_TRUE(CamposVazios(table, nullptr, question, noEdit)); // "Não" with no edit to focus
}
