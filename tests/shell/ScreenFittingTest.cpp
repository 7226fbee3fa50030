/*
 * Fits hand-drawn windows to two described screens and checks the resulting position, sizes,
 * column widths and fonts. AjustaTela() gets the window, the top it must leave free and the screen
 * area, so the results do not depend on the real monitor.
 */
#include "shell/ui/ScreenFitting.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

// The first rectangle is the whole screen and the second the part left by the taskbar, which is
// 600 - 570 = 30 high here and 768 - 728 = 40 on the wide screen.
const ScreenArea designScreen{QRect(0, 0, 800, 600), QRect(0, 0, 800, 570)};
const ScreenArea wideScreen{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728)};

// A window drawn by hand for 800 x 600: an edit, a string grid and a data grid.
struct DrawnWindow {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QTableWidget* strings = new QTableWidget(2, 2, &window);
    QTableView* data = new QTableView(&window);
    QStandardItemModel model{2, 2};

    DrawnWindow(int width, int height) {
        window.resize(width, height);
        edit->setGeometry(30, 60, 120, 20);
        QFont font = edit->font();
        font.setPointSize(10);
        edit->setFont(font);
        strings->setGeometry(30, 100, 300, 100);
        strings->setColumnWidth(0, 100);
        data->setModel(&model);
        data->setGeometry(30, 220, 300, 100);
        data->setColumnWidth(0, 100);
    }
};

} // namespace

TEST(AjustaTela, UnderTheMainBarOnTheDesignScreen) {
    DrawnWindow drawn(600, 400);
    AjustaTela(&drawn.window, 50, designScreen);
    EXPECT_EQ(drawn.window.pos(), QPoint(0, 50));
    // screen height - top - taskbar + 5
    EXPECT_EQ(drawn.window.size(), QSize(800, 600 - 50 - 30 + 5));
    EXPECT_EQ(drawn.edit->geometry(), QRect(30, 60, 120, 20));
    EXPECT_EQ(drawn.edit->font().pointSize(), 10);
    EXPECT_EQ(drawn.strings->columnWidth(0), 100);
    EXPECT_EQ(drawn.data->columnWidth(0), 100);
}

TEST(AjustaTela, TopZeroOnTheDesignScreenChangesNothing) {
    DrawnWindow drawn(600, 400);
    drawn.window.move(10, 20);
    AjustaTela(&drawn.window, 0, designScreen);
    EXPECT_EQ(drawn.window.pos(), QPoint(10, 20));
    EXPECT_EQ(drawn.window.size(), QSize(600, 400));
}

TEST(AjustaTela, ScalesAWindowOnALargerScreen) {
    DrawnWindow drawn(600, 300);
    AjustaTela(&drawn.window, 0, wideScreen);
    // Window and controls grow by 4/3: 600 x 300 becomes 800 x 400, and the edit's height of 20
    // becomes 26.67, rounded to 27.
    EXPECT_EQ(drawn.window.size(), QSize(800, 400));
    EXPECT_EQ(drawn.edit->geometry(), QRect(40, 80, 160, 27));
    // columns: string grids by 1024/800, data grids by 1024/800 - 0,2
    EXPECT_EQ(drawn.strings->columnWidth(0), 128);
    // 1024/800 is 1.28; less 0.2 it is 1.08, so 100 becomes 108.
    EXPECT_EQ(drawn.data->columnWidth(0), 108);
    // edit fonts by screen width / window width
    EXPECT_EQ(drawn.edit->font().pointSize(), 13);
}

TEST(AjustaTela, FillsTheLargerScreenBelowTheTopAndNeverPassesItsWidth) {
    DrawnWindow under(600, 300);
    AjustaTela(&under.window, 50, wideScreen);
    EXPECT_EQ(under.window.pos(), QPoint(0, 50));
    EXPECT_EQ(under.window.size(), QSize(1024, 768 - 50 - 40 + 5));
    // The window now fills the width, so the font factor is 1024/1024 and 10 stays 10. Above, the
    // scaled window was 800 wide: 10 x 1.28 = 12.8, shown as 13.
    EXPECT_EQ(under.edit->font().pointSize(), 10);

    DrawnWindow wide(900, 300);
    AjustaTela(&wide.window, 0, wideScreen);
    // 900 x 4/3 would be 1200, so the width stops at 1024 while the height still grows to 400.
    EXPECT_EQ(wide.window.size(), QSize(1024, 400));
}
