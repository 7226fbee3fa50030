/*
 * Tests the functions that open, update, advance and close the application's single wait window,
 * along with the hourglass cursor that goes with it. MostraAguarde opens the window, AguardeAberto
 * returns it or null, and FechaAguarde takes away both window and cursor. That state is shared by
 * the whole process, so the fixture clears it after each test.
 */
#include "shell/ui/WaitWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

class WaitWindowTest : public ::testing::Test {
protected:
    // Closing here keeps a test that stopped early from leaving its window to the next one; after
    // a normal close the call does nothing. Qt stacks override cursors, so the check also catches
    // one that was set more often than it was restored.
    void TearDown() override {
        FechaAguarde();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

} // namespace

TEST_F(WaitWindowTest, ShowsTheMessageCentredWithTheHourglass) {
    MostraAguarde(QStringLiteral("Gerando arquivo! Aguarde..."));
    WaitWindow* wait = AguardeAberto();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_TRUE(wait->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(wait->size(), QSize(500, 100));
    EXPECT_EQ(wait->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(wait->message(), QStringLiteral("Gerando arquivo! Aguarde..."));
    // No maximum was passed, so there is no bar at all, and callers must expect null here.
    EXPECT_EQ(wait->progressBar(), nullptr);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    const QLabel* text = wait->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->font().pointSize(), 18);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::blue));

    AtualizaAguarde(QStringLiteral("Gravando registros..."));
    EXPECT_EQ(AguardeAberto()->message(), QStringLiteral("Gravando registros..."));

    FechaAguarde();
    EXPECT_EQ(AguardeAberto(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WaitWindowTest, TheProgressBarAdvancesUpToItsMaximum) {
    MostraAguarde(QStringLiteral("Lendo"), 3);
    QProgressBar* progress = AguardeAberto()->progressBar();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->maximum(), 3);
    EXPECT_EQ(progress->value(), 0);
    AvancaAguarde();
    AvancaAguarde();
    EXPECT_EQ(progress->value(), 2);
    // A step of 5 from 2 would give 7, but the value stops at the maximum of 3.
    AvancaAguarde(5);
    EXPECT_EQ(progress->value(), 3);
}

TEST_F(WaitWindowTest, OneWindowAtATimeAndClosingTwiceIsHarmless) {
    MostraAguarde(QStringLiteral("Primeiro"));
    MostraAguarde(QStringLiteral("Segundo"));
    int shown = 0;
    // Only visible windows count, so a replaced one that still exists but is hidden does not
    // matter.
    for (QWidget* widget : QApplication::topLevelWidgets())
        shown += qobject_cast<WaitWindow*>(widget) && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(AguardeAberto()->message(), QStringLiteral("Segundo"));

    // the cursor was taken once and is given back once
    FechaAguarde();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // With nothing open, closing, updating and advancing must all do nothing, so callers need not
    // check first.
    FechaAguarde();
    AtualizaAguarde(QStringLiteral("nada aberto"));
    AvancaAguarde();
    EXPECT_EQ(AguardeAberto(), nullptr);
}

// A message over the wait window does not sit on it: the window steps aside with its
// hourglass while the operator reads and comes back afterwards.
TEST_F(WaitWindowTest, StepsAsideWhileAMessageWaitsForTheOperator) {
    MostraAguarde(QStringLiteral("Abrindo impressora fiscal! Aguarde..."));
    // The QPointer turns null when the window is destroyed, so it can still be tested after the
    // close.
    QPointer<WaitWindow> wait = AguardeAberto();
    const struct {
        const char* caso;
        bool closesMeanwhile; // the wait ends while the message is open
    } casos[] = {{"message read, the wait goes on", false}, {"the wait ended meanwhile", true}};
    // The order matters: both cases use the same window, and the second one destroys it.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        bool shownMeanwhile = true;
        bool hourglassMeanwhile = true;
        QDialog message;
        // This runs inside message.exec(), when the wait window should already have stepped aside.
        QTimer::singleShot(0, &message, [&] {
            shownMeanwhile = wait && wait->isVisible();
            hourglassMeanwhile = QApplication::overrideCursor() != nullptr;
            if (caso.closesMeanwhile)
                FechaAguarde();
            message.accept();
        });
        message.exec();
        EXPECT_FALSE(shownMeanwhile);
        EXPECT_FALSE(hourglassMeanwhile);
        if (caso.closesMeanwhile) {
            // A wait that ended behind the message must not come back when the message closes.
            EXPECT_EQ(wait, nullptr);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        } else {
            ASSERT_NE(wait, nullptr);
            EXPECT_TRUE(wait->isVisible());
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
    }
}
