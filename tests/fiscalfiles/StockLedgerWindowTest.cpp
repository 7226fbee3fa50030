/*
 * Opens the stock ledger window for one product and checks the grid, the balance label and closing
 * with Escape. The rows are written through the ledger first, and the window then reads them using
 * the same context.
 */
#include "fiscalfiles/ui/TfrmEstoque.h"

#include "StockLedgerTestFixture.h"
#include "support/MoneyLiterals.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace mirovex;
using namespace mirovex::testing;
using namespace mirovex::testing::literals;

namespace {

// Skips column 0, the date, because the database fills it with the current time and no fixed text
// could match it.
QStringList row(QTableWidget& grid, int index) {
    QStringList cells;
    for (int column = 1; column < grid.columnCount(); ++column)
        cells << grid.item(index, column)->text();
    return cells;
}

TEST_F(StockLedgerTest, TheLedgerWindowListsOneProductInOrderWithItsBalance) {
    ledger.GravaMovimentoEstoque(1, 10, QStringLiteral("ENTRADA"), 12_qtd);
    ledger.GravaMovimentoEstoque(2, 20, QStringLiteral("OUTRO"), 99_qtd);
    ledger.GravaMovimentoEstoque(2, 10, QStringLiteral("CUPOM FISCAL-COO 000042"), -2.255_qtd);

    TfrmEstoque window(context, 10);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Saldo estoque"));
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("dbgMov"));
    ASSERT_NE(grid, nullptr);
    QStringList titles;
    for (int column = 0; column < grid->columnCount(); ++column)
        titles << grid->horizontalHeaderItem(column)->text();
    EXPECT_EQ(titles, QStringList({"Data", "Estoque ant.", "Qtd.mov.", "Estoque atual", "Histórico"}));
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(row(*grid, 0), QStringList({"0,00", "12,00", "12,00", "ENTRADA"}));
    // Two decimals are shown, with halves rounded away from zero: -2.255 becomes -2,26, and 12 -
    // 2.255 = 9.745 becomes 9,75.
    EXPECT_EQ(row(*grid, 1), QStringList({"12,00", "-2,26", "9,75", "CUPOM FISCAL-COO 000042"}));
    // Only the format of the date can be checked.
    EXPECT_TRUE(
        QDateTime::fromString(grid->item(0, 0)->text(), QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblEstoqueAtual"))->text(), QStringLiteral("9,75"));

    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
