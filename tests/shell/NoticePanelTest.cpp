/*
 * Shows notices on a window and checks that a new one replaces the one before, and that closing
 * works with a notice, without one and after the window was destroyed.
 */
#include "shell/ui/NoticePanel.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace mirovex;

TEST(NoticePanel, OneRedNoticeCentredOnTheWindow) {
    QWidget window;
    window.resize(800, 600);
    window.show();

    MostraAviso(&window, QStringLiteral("Aguarde a impressão"));
    MostraAviso(&window, QStringLiteral("Imprimindo cupom"));
    const QList<QLabel*> notices = window.findChildren<QLabel*>(QStringLiteral("pnlAviso"));
    ASSERT_EQ(notices.size(), 1);
    const QLabel* notice = notices.first();
    EXPECT_EQ(notice->text(), QStringLiteral("Imprimindo cupom"));
    // The notice measures 500 x 100, so on 800 x 600 its corner is at (800 - 500) / 2 = 150 and
    // (600 - 100) / 2 = 250.
    EXPECT_EQ(notice->geometry(), QRect(150, 250, 500, 100));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->font().pointSize(), 18);
    EXPECT_EQ(notice->palette().color(QPalette::WindowText), QColor(Qt::red));

    FechaAviso();
    EXPECT_TRUE(window.findChildren<QLabel*>(QStringLiteral("pnlAviso")).isEmpty());
    FechaAviso();
}

TEST(NoticePanel, ClosingAfterTheWindowIsGoneIsHarmless) {
    auto* window = new QWidget;
    window->resize(600, 400);
    MostraAviso(window, QStringLiteral("Aviso"));
    // Deleting the window also deletes its child widgets, so FechaAviso() must not touch the old
    // notice afterwards.
    delete window;
    FechaAviso();
}
