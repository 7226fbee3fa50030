/*
 * Drives the main window through synthetic key presses, activation events, signals and actions,
 * and checks what becomes visible and what gets called. GoogleTest builds a fresh fixture per
 * test, with a fake system and a session joined in the context from which the window is built.
 * Tests plug lambdas into the window's hooks before triggering it, and the lambdas report back
 * through captured local variables. Session fields and the message service serve as the other
 * points of control and observation.
 */
#include "shell/ui/TfrmMenu.h"

#include "platform/Error.h"
#include "shell/Session.h"
#include "shell/ui/TfrmApresentacao.h"
#include "shell/ui/TfrmBiblioteca.h"
#include "shell/ui/WaitWindow.h"
#include "support/FakeSystem.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The main window's keys, activation and end, without the database.
class MainWindowKeys : public ::testing::Test {
protected:
    MainWindowKeys() : context{system.services(), nullptr, &session, nullptr}, menu(context) {}
    // The destructor body runs before the members are destroyed, so the window still exists here.
    // An open popup grabs input application-wide, so it is closed before the next test starts.
    ~MainWindowKeys() override { menu.menFiscal()->hide(); }

    // Sends F10 to the widget as the keyboard would; true when someone handled it.
    static bool pressF10(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
        // sendEvent delivers synchronously, so a caller can check the menu as soon as this helper
        // returns.
        const bool handled = QCoreApplication::sendEvent(target, &press);
        return handled && press.isAccepted();
    }
    void activate() const {
        // Sending the event directly makes activation independent of the window manager. The cast
        // is well defined because the fixture's window is not itself a const object.
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(const_cast<TfrmMenu*>(&menu), &activation);
    }

    // Declaration order matters: the context takes pointers from the two members above it, and the
    // window is built from the context. Destruction runs in reverse, so the window goes first.
    FakeSystem system;
    Session session;
    AppContext context;
    TfrmMenu menu;
};

} // namespace

TEST_F(MainWindowKeys, F10InAnyWindowPopsTheFiscalMenuAt200By200) {
    QLineEdit elsewhere; // a window of its own, not the main window
    elsewhere.show();
    ASSERT_FALSE(menu.menFiscal()->isVisible());

    // The line edit receives the key and has no parent to pass it on to, so the main window has to
    // pick up F10 outside its own key handling.
    EXPECT_TRUE(pressF10(&elsewhere));
    ASSERT_TRUE(menu.menFiscal()->isVisible());
    EXPECT_EQ(menu.menFiscal()->pos(), QPoint(200, 200));
    EXPECT_TRUE(elsewhere.text().isEmpty());

    QKeyEvent other(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    // The popup is still open from the F10 part; hiding it first means that a visible menu
    // afterwards could come from F9 alone.
    menu.menFiscal()->hide();
    QCoreApplication::sendEvent(&elsewhere, &other);
    EXPECT_FALSE(menu.menFiscal()->isVisible());
}

TEST_F(MainWindowKeys, TheFiscalMenuClosesAtOnceWhileACouponIsInProgress) {
    bool couponInProgress = true;
    int asked = 0;
    // Counting the calls shows that the state is asked again at each opening and not remembered:
    // one call after the first F10, two after the second.
    menu.hooks().couponInProgress = [&] {
        ++asked;
        return couponInProgress;
    };
    menu.show();

    pressF10(&menu);
    // Runs pending events, so a close that is posted rather than immediate has taken effect before
    // visibility is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.menFiscal()->isVisible());
    EXPECT_EQ(asked, 1);

    couponInProgress = false;
    pressF10(&menu);
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu.menFiscal()->isVisible());
    EXPECT_EQ(asked, 2);
}

TEST_F(MainWindowKeys, F12InTheMainAndPresentationWindowsOpensTheProductSearch) {
    int searches = 0;
    menu.hooks().openProductSearch = [&] { ++searches; };
    menu.show();

    // The casts give both elements the same type, which the braced list needs to be deduced.
    for (QWidget* window : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(&menu.apresentacao())}) {
        window->activateWindow();
        // Qt matches window-level shortcuts against the active window, so the key is sent after
        // activation is confirmed. A failed wait ends the test here instead of showing up as a
        // missing search.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
        // Comparing with the count before the press checks each window separately: 0 to 1 for the
        // first, 1 to 2 for the second.
        const int before = searches;
        QTest::keyClick(window, Qt::Key_F12);
        EXPECT_EQ(searches, before + 1) << window->objectName().toStdString();
    }
}

TEST_F(MainWindowKeys, ShowingTheBarShowsThePresentationBelowIt) {
    menu.show();
    TfrmApresentacao& apresentacao = menu.apresentacao();
    ASSERT_TRUE(apresentacao.isVisible());
    const QRect screen = menu.screen()->geometry();
    EXPECT_EQ(menu.frameGeometry().topLeft(), screen.topLeft());
    EXPECT_EQ(menu.frameGeometry().width(), screen.width());
    EXPECT_LT(menu.frameGeometry().height(), screen.height() / 4);
    // QRect::bottom() is top + height - 1, hence the + 1 for the first free row. On a 1920x1080
    // screen at the origin with a bar 100 high, bottom() is 99, so the presentation starts at 100
    // and is 1079 - 99 = 980 high, ending exactly at the screen edge.
    EXPECT_EQ(apresentacao.geometry(), QRect(screen.left(), menu.frameGeometry().bottom() + 1, screen.width(),
                                             screen.bottom() - menu.frameGeometry().bottom()));
    EXPECT_TRUE(apresentacao.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
}

TEST_F(MainWindowKeys, FirstActivationRunsOnEveryActivationUntilThePrinterBrandIsKnown) {
    int runs = 0;
    // The hook re-enters the path that called it. The nested activation has to be ignored while
    // the hook is running, or the calls would recurse without end.
    menu.hooks().firstActivation = [&] {
        ++runs;
        // its own dialogs activate the main window again
        activate();
    };
    activate();
    activate();
    // Two outer activations give two runs; the nested ones add nothing.
    EXPECT_EQ(runs, 2);

    // A filled brand in the session is what stops further runs, so the count stays at 2.
    session.MarcaECFAtual = "SWEDA";
    activate();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainWindowKeys, ClosingTheWindowDeactivatesThePrinterUnderTheWaitWindow) {
    QString waitMessage;
    menu.hooks().deactivatePrinter = [&] {
        // The wait window has to be sampled inside the hook, because it is gone once the close
        // returns. The fallback text turns an absent window into a failed comparison instead of a
        // null dereference.
        waitMessage = AguardeAberto() ? AguardeAberto()->message() : "none";
    };
    menu.show();

    menu.acao("menSair")->trigger();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.apresentacao().isVisible());
    EXPECT_EQ(waitMessage, "Fechando impressora fiscal! Aguarde...");
    EXPECT_EQ(AguardeAberto(), nullptr);
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(MainWindowKeys, APrinterErrorAtTheEndIsShownAfterTheWaitWindowCloses) {
    // Notes whether the wait window was still open when a message was shown.
    struct WatchingMessages : ScriptedMessageService {
        void show(MessageKind kind, const QString& text, const QString& title) override {
            // Samples the wait window first, then delegates to the base class so that the text is
            // still recorded for texts().
            waitOpen = AguardeAberto() != nullptr;
            ScriptedMessageService::show(kind, text, title);
        }
        // Starts as true so that the final check fails if show() is not called at all.
        bool waitOpen = true;
    } messages;
    // The window already exists at this point, so the replacement takes effect because it looks
    // the service up through this context when it needs to show something.
    context.services.messages = &messages;
    // The exception must not escape close(); its text is expected to become the message shown.
    menu.hooks().deactivatePrinter = [] { throw Error("Erro ao desativar a impressora!"); };
    menu.close();
    EXPECT_EQ(messages.texts(), QStringList({"Erro ao desativar a impressora!"}));
    EXPECT_FALSE(messages.waitOpen);
}

TEST_F(MainWindowKeys, ParameterRecordHoldsOneRowOfTheMenuFiscalFields) {
    db::RecordTable& cdsParam = menu.cdsParam();
    ASSERT_EQ(cdsParam.recordCount(), 1);
    const struct {
        const char* field;
        QMetaType::Type type;
        int size;
        const char* editMask;
    } fields[] = {
        {"DataIni", QMetaType::QDate, 0, "99/99/9999"},
        {"DataFin", QMetaType::QDate, 0, "99/99/9999"},
        {"ReducaoIni", QMetaType::Int, 0, ""},
        {"ReducaoFin", QMetaType::Int, 0, ""},
        {"Tipo", QMetaType::QString, 1, ""},
        {"CodECF", QMetaType::Int, 0, ""},
        {"NomeComp", QMetaType::QString, 30, ""},
    };
    // Together with the lookups by name below, the equal count rules out any field beyond the
    // seven listed.
    ASSERT_EQ(cdsParam.fieldCount(), int(std::size(fields)));
    for (const auto& f : fields) {
        EXPECT_EQ(cdsParam.field(f.field).type, f.type) << f.field;
        EXPECT_EQ(cdsParam.field(f.field).size, f.size) << f.field;
        EXPECT_EQ(cdsParam.field(f.field).editMask, f.editMask) << f.field;
        EXPECT_TRUE(cdsParam.isNull(f.field)) << f.field;
    }

    // a dialog fills it, another reads it
    cdsParam.edit();
    // The text is read day first: 01/12/2026 becomes 1 December, not 12 January.
    cdsParam.setValue("DataIni", "01/12/2026");
    cdsParam.setValue("CodECF", 2);
    cdsParam.post();
    // Editing changes the existing row in place, so the count stays at one.
    EXPECT_EQ(cdsParam.recordCount(), 1);
    EXPECT_EQ(cdsParam.value("DataIni").toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(cdsParam.integer("CodECF"), 2);
}

TEST_F(MainWindowKeys, ARightClickInTheBarThePresentationOrTheSharedDialogOpensTheFiscalMenuThere) {
    menu.show();
    // The table is built after show() because mapToGlobal depends on where the windows now stand.
    // The bar and the presentation send points in their own coordinates, which must be converted;
    // the shared dialog's point is already global and is expected unchanged.
    const struct {
        const char* where;
        std::function<void()> click;
        QPoint expected;
    } cases[] = {
        {"bar", [&] { Q_EMIT menu.customContextMenuRequested(QPoint(30, 10)); },
         menu.mapToGlobal(QPoint(30, 10))},
        {"presentation", [&] { Q_EMIT menu.apresentacao().customContextMenuRequested(QPoint(5, 5)); },
         menu.apresentacao().mapToGlobal(QPoint(5, 5))},
        {"shared dialog", [&] { Q_EMIT menu.biblioteca().contextMenuRequested(QPoint(320, 240)); },
         QPoint(320, 240)},
    };
    for (const auto& c : cases) {
        // Closes the popup left by the previous case, so each click has to open it by itself.
        menu.menFiscal()->hide();
        c.click();
        EXPECT_TRUE(menu.menFiscal()->isVisible()) << c.where;
        EXPECT_EQ(menu.menFiscal()->pos(), c.expected) << c.where;
    }
}

TEST_F(MainWindowKeys, TheFileViewerOpensUnderTheBar) {
    menu.show();
    QTemporaryDir folder;
    const QString path = folder.filePath("DavEmitidos.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("D2...\n");
    // Closing flushes the buffered text to disk before the viewer reads the file.
    file.close();

    QRect shown;
    // The viewer is modal and blocks the call below, so the check is queued beforehand and runs
    // inside the viewer's event loop. Closing the viewer there lets the call return.
    QTimer::singleShot(0, [&] {
        if (QWidget* viewer = QApplication::activeModalWidget()) {
            shown = viewer->frameGeometry();
            viewer->close();
        }
    });
    menu.VisualizaArquivo(QString(), path, "DAV emitidos", false);
    // If no viewer appeared, the rectangle stays null with top 0, which differs from the height of
    // the visible bar, so this line catches it.
    EXPECT_EQ(shown.top(), menu.frameGeometry().height());
    EXPECT_EQ(shown.left(), 0);
}
