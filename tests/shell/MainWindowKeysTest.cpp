#include "shell/MainWindow.h"

#include "platform/Error.h"
#include "shell/Presentation.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The main window's keys, activation and end, without the database.
class MainWindowKeys : public ::testing::Test {
protected:
    MainWindowKeys() : context{system.services(), nullptr, &session, nullptr}, menu(context) {}
    ~MainWindowKeys() override { menu.menFiscal()->hide(); }

    // Sends F10 to the widget as the keyboard would; true when someone handled it.
    static bool pressF10(QWidget* target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        const bool handled = QCoreApplication::sendEvent(target, &press);
        return handled && press.isAccepted();
    }
    void activate() const
    {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(const_cast<TfrmMenu*>(&menu), &activation);
    }

    FakeSystem system;
    Session session;
    AppContext context;
    TfrmMenu menu;
};

} // namespace

TEST_F(MainWindowKeys, F10InAnyWindowPopsTheFiscalMenuAt200By200)
{
    QLineEdit elsewhere; // a window of its own, not the main window
    elsewhere.show();
    ASSERT_FALSE(menu.menFiscal()->isVisible());

    EXPECT_TRUE(pressF10(&elsewhere));
    ASSERT_TRUE(menu.menFiscal()->isVisible());
    EXPECT_EQ(menu.menFiscal()->pos(), QPoint(200, 200));
    EXPECT_TRUE(elsewhere.text().isEmpty());

    QKeyEvent other(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    menu.menFiscal()->hide();
    QCoreApplication::sendEvent(&elsewhere, &other);
    EXPECT_FALSE(menu.menFiscal()->isVisible());
}

TEST_F(MainWindowKeys, TheFiscalMenuClosesAtOnceWhileACouponIsInProgress)
{
    bool couponInProgress = true;
    int asked = 0;
    menu.hooks().couponInProgress = [&] {
        ++asked;
        return couponInProgress;
    };
    menu.show();

    pressF10(&menu);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.menFiscal()->isVisible());
    EXPECT_EQ(asked, 1);

    couponInProgress = false;
    pressF10(&menu);
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu.menFiscal()->isVisible());
    EXPECT_EQ(asked, 2);
}

TEST_F(MainWindowKeys, F12InTheMainAndPresentationWindowsOpensTheProductSearch)
{
    int searches = 0;
    menu.hooks().openProductSearch = [&] { ++searches; };
    menu.show();

    for (QWidget* window : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&menu.apresentacao())}) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        const int before = searches;
        QTest::keyClick(window, Qt::Key_F12);
        EXPECT_EQ(searches, before + 1) << window->objectName().toStdString();
    }
}

TEST_F(MainWindowKeys, ShowingTheBarShowsThePresentationBelowIt)
{
    menu.show();
    TfrmApresentacao& apresentacao = menu.apresentacao();
    ASSERT_TRUE(apresentacao.isVisible());
    const QRect screen = menu.screen()->geometry();
    EXPECT_EQ(menu.frameGeometry().topLeft(), screen.topLeft());
    EXPECT_EQ(menu.frameGeometry().width(), screen.width());
    EXPECT_LT(menu.frameGeometry().height(), screen.height() / 4);
    EXPECT_EQ(apresentacao.geometry(), QRect(screen.left(), menu.frameGeometry().bottom() + 1, screen.width(),
                                             screen.bottom() - menu.frameGeometry().bottom()));
    EXPECT_TRUE(apresentacao.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
}

TEST_F(MainWindowKeys, FirstActivationRunsOnEveryActivationUntilThePrinterBrandIsKnown)
{
    int runs = 0;
    menu.hooks().firstActivation = [&] {
        ++runs;
        // its own dialogs activate the main window again
        activate();
    };
    activate();
    activate();
    EXPECT_EQ(runs, 2);

    session.MarcaECFAtual = "SWEDA";
    activate();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainWindowKeys, ClosingTheWindowDeactivatesThePrinterUnderTheWaitWindow)
{
    QStringList steps;
    menu.hooks().showWait = [&](const QString& message) { steps << "wait: " + message; };
    menu.hooks().deactivatePrinter = [&] { steps << "deactivate"; };
    menu.hooks().closeWait = [&] { steps << "close wait"; };
    menu.show();

    menu.acao("menSair")->trigger();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.apresentacao().isVisible());
    EXPECT_EQ(steps, QStringList({"wait: Fechando impressora fiscal! Aguarde...", "deactivate", "close wait"}));
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(MainWindowKeys, APrinterErrorAtTheEndIsShownAfterTheWaitWindowCloses)
{
    QStringList steps;
    menu.hooks().closeWait = [&] { steps << "close wait"; };
    menu.hooks().deactivatePrinter = [] { throw Error("Erro ao desativar a impressora!"); };
    menu.close();
    EXPECT_EQ(steps, QStringList({"close wait"}));
    EXPECT_EQ(system.messages.texts(), QStringList({"Erro ao desativar a impressora!"}));
}
