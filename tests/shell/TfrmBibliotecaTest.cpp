/*
 * Drives the TfrmBiblioteca dialog through its buttons, keys, generated fields and borrowed
 * panels. MostraDialogo blocks until the dialog closes, so whatever must happen while it is open
 * is queued on a timer first. Such an action usually copies what it sees into local variables,
 * which are compared after the call returns. Fields and panels are added before showing, because
 * opening the dialog gives one of them the focus.
 */
#include "shell/ui/TfrmBiblioteca.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

using Style = TfrmBiblioteca::WindowStyle;

// Each test gets its own dialog. It is built for an 800 by 600 screen, where the sizes passed to
// MostraDialogo are used unscaled, so expected positions can be written as plain numbers.
class TfrmBibliotecaTest : public ::testing::Test {
protected:
    // Runs the action while the dialog is shown by MostraDialogo; the dialog is
    // cancelled after a while should the action leave it open.
    int show(std::function<void()> action, const QString& cancelCaption = QStringLiteral("Ca&ncelar"),
             int height = 300, int width = 400) {
        // The timer fires only when the event loop inside MostraDialogo runs, that is, once the
        // dialog is being shown. Waiting for the window to become active comes first because the
        // actions depend on the focus.
        QTimer::singleShot(0, &dialog, [this, action] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            action();
        });
        // Without this a dialog that stays open would block the test run for good. The dialog is
        // the timer's context object, so a timer still pending is dropped when the dialog is
        // destroyed and cannot fire into a later test.
        QTimer::singleShot(5000, &dialog, [this] {
            ADD_FAILURE() << "the dialog was left open";
            dialog.reject();
        });
        return dialog.MostraDialogo(QStringLiteral("Leitura X"), height, width, Style::StayOnTop, true, true,
                                    QStringLiteral("&Confirmar"), cancelCaption);
    }

    // The target is looked up at each press, so a series of keys follows the focus as it moves.
    void press(int key) { QTest::keyClick(dialog.focusWidget(), Qt::Key(key)); }

    // The screen the dialog was drawn for, whatever screen runs the tests.
    TfrmBiblioteca dialog{nullptr, ScreenArea{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)}};
};

} // namespace

TEST_F(TfrmBibliotecaTest, IsTheWhiteDialogWithItsPanelAndButtons) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Biblioteca"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(dialog.findChild<QFrame*>(QStringLiteral("pnlAux")), dialog.pnlAux());
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnConfirmar"))->text(),
              QStringLiteral("&Confirmar"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->text(),
              QStringLiteral("Ca&ncelar"));
}

TEST_F(TfrmBibliotecaTest, PlacesTwoButtonsSymmetricallyAndConfirms) {
    QRect confirm, cancel, panel;
    QSize size;
    const int result = show([&] {
        size = dialog.size();
        panel = dialog.pnlAux()->geometry();
        confirm = dialog.btnConfirmar()->geometry();
        cancel = dialog.btnCancelar()->geometry();
        dialog.btnConfirmar()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Leitura X"));
    EXPECT_EQ(size, QSize(400, 300));
    // The panel takes the full width and all but the bottom 70 pixels: 300 - 70 = 230. The buttons
    // must fit in the strip that remains.
    EXPECT_EQ(panel, QRect(0, 0, 400, 230));
    // a quarter of the width less a third of the button; the other mirrored
    EXPECT_EQ(confirm.left(), 400 / 4 - confirm.width() / 3);
    EXPECT_EQ(cancel.left(), 400 - (confirm.left() + confirm.width()));
    EXPECT_EQ(confirm.top(), cancel.top());
    EXPECT_GE(confirm.top(), 230);
    EXPECT_LE(confirm.bottom(), 300);
}

TEST_F(TfrmBibliotecaTest, AnEmptyCancelCaptionLeavesOneCentredButton) {
    QRect confirm;
    // Starts as the opposite of the expected value, so the test also fails if the action never
    // runs.
    bool cancelVisible = true;
    const int result = show(
        [&] {
            confirm = dialog.btnConfirmar()->geometry();
            cancelVisible = dialog.btnCancelar()->isVisible();
            dialog.btnConfirmar()->click();
        },
        QString());
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(cancelVisible);
    EXPECT_EQ(confirm.center().x(), QRect(0, 0, 400, 300).center().x());
}

TEST_F(TfrmBibliotecaTest, EscAndCancelCloseWithCancel) {
    // With a field present the Escape key goes to an edit, so this also checks that the key gets
    // from there to the dialog. Showing the dialog twice checks that it can be used again after a
    // cancel.
    dialog.CriaCampoDialogo(20, 120, 100, QStringLiteral("Redução inicial"), 6);
    EXPECT_EQ(show([&] { press(Qt::Key_Escape); }), QDialog::Rejected);
    EXPECT_EQ(show([&] { dialog.btnCancelar()->click(); }), QDialog::Rejected);
}

TEST_F(TfrmBibliotecaTest, ButtonsFollowTheEnabledFlags) {
    bool confirmEnabled = true;
    bool cancelEnabled = false;
    // The timer is set up by hand because show always enables both buttons and keeps the window on
    // top. Calling reject closes the dialog without relying on either button.
    QTimer::singleShot(0, &dialog, [&] {
        confirmEnabled = dialog.btnConfirmar()->isEnabled();
        cancelEnabled = dialog.btnCancelar()->isEnabled();
        dialog.reject();
    });
    dialog.MostraDialogo(QStringLiteral("Aviso"), 200, 300, Style::Normal, false, true);
    EXPECT_FALSE(confirmEnabled);
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(TfrmBibliotecaTest, ScalesToScreensOtherThan800By600) {
    // The two rectangles differ in height, 768 against 728, to show which one sets the scale. The
    // width is 400 * 1024 / 800 = 512 and the height 300 * 768 / 600 = 384; with 728 the height
    // would be 364. The panel scales by the same 1.28: 230 becomes 294.4, cut to 294.
    TfrmBiblioteca scaled(nullptr, ScreenArea{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 728)});
    QSize size;
    int panelHeight = 0;
    QTimer::singleShot(0, &scaled, [&] {
        size = scaled.size();
        panelHeight = scaled.pnlAux()->height();
        scaled.reject();
    });
    scaled.MostraDialogo(QStringLiteral("Estoque"), 300, 400, Style::StayOnTop, true, true);
    EXPECT_EQ(size, QSize(512, 384));
    EXPECT_EQ(panelHeight, 294);
}

TEST_F(TfrmBibliotecaTest, CreatedFieldsAreNamedAfterTheirCaptions) {
    // A name is edt followed by the caption without accents or blanks. The ordinal sign turns into
    // a point, which is why "Nº série" gives edtN.serie.
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"Código do produto", "edtCodigodoproduto"},
        {"Redução inicial", "edtReducaoinicial"},
        {"Nº série", "edtN.serie"},
        {"CPF", "edtCPF"},
    };
    int top = 10;
    for (const auto& c : cases) {
        QLineEdit* edit = dialog.CriaCampoDialogo(top, 150, 120, QString::fromUtf8(c.caption), 10);
        EXPECT_EQ(edit->objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(edit->parentWidget(), dialog.pnlAux());
        top += 30;
    }
    const int fields = int(dialog.findChildren<QLineEdit*>().size());
    // The doubled blank disappears from the name, so this caption leads to the same
    // edtCodigodoproduto. The existing field is returned, and the unchanged count shows that no
    // second one was made.
    QLineEdit* again = dialog.CriaCampoDialogo(200, 10, 50, QStringLiteral("Código do  produto"), 3);
    EXPECT_EQ(again, dialog.findChild<QLineEdit*>(QStringLiteral("edtCodigodoproduto")));
    EXPECT_EQ(int(dialog.findChildren<QLineEdit*>().size()), fields);
}

TEST_F(TfrmBibliotecaTest, ACreatedFieldIsFlatUpperCaseWithItsLabelOnTheLeft) {
    QLineEdit* edit = dialog.CriaCampoDialogo(40, 150, 120, QStringLiteral("Série"), 5);
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_EQ(edit->geometry().topLeft(), QPoint(150, 40));
    EXPECT_EQ(edit->width(), 120);
    EXPECT_EQ(edit->maxLength(), 5);
    // Six characters are typed into a field limited to five, so the x is dropped and the letters
    // before it turn to capitals.
    QTest::keyClicks(edit, QStringLiteral("abd12x"));
    EXPECT_EQ(edit->text(), QStringLiteral("ABD12"));
    edit->clear();
    // Text inserted by code arrives without key events, so the change to capitals must not depend
    // on key handling. It has to cover accented letters too.
    edit->insert(QStringLiteral("ção"));
    EXPECT_EQ(edit->text(), QStringLiteral("ÇÃO"));

    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblSerie"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Série"));
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_LT(label->geometry().right(), edit->geometry().left());
    EXPECT_EQ(label->geometry().center().y(), edit->geometry().center().y());
}

TEST_F(TfrmBibliotecaTest, EnterWalksTheFieldsThenConfirms) {
    QLineEdit* first = dialog.CriaCampoDialogo(20, 150, 100, QStringLiteral("Data inicial"), 10);
    QLineEdit* second = dialog.CriaCampoDialogo(50, 150, 100, QStringLiteral("Data final"), 10);
    QList<QWidget*> focused;
    const int result = show([&] {
        focused << dialog.focusWidget();
        // Return and Down go forward and Up goes back, so the focus runs second, first, second and
        // then the confirm button. The last Return, sent after the loop, is pressed on that button
        // and closes the dialog.
        for (int key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}) {
            press(key);
            focused << dialog.focusWidget();
        }
        press(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(focused, (QList<QWidget*>{first, second, first, second, dialog.btnConfirmar()}));
}

TEST_F(TfrmBibliotecaTest, ABorrowedPanelFillsTheDialogAndGoesBack) {
    // The panel starts as a child of this widget and returns to it at the end, so it is deleted
    // together with its owner.
    QWidget owner;
    auto* panel = new QFrame(&owner);
    panel->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(panel);
    auto* option = new QPushButton(QStringLiteral("Opção"));
    auto* grid = new QTableWidget(3, 2);
    layout->addWidget(option);
    layout->addWidget(grid);
    // A current cell is needed for the Down key to have a row to leave; it moves from row 0 to row
    // 1.
    grid->setCurrentCell(0, 0);

    // A mode of 1 lends the panel to the dialog, which takes its frame off and makes it visible.
    // The call with 0 further down hands it back to the owner, hidden.
    dialog.EncaixaPainel(panel, 1, &owner);
    EXPECT_EQ(panel->parentWidget(), dialog.pnlAux());
    EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(panel->isVisibleTo(&dialog));

    QWidget* firstFocus = nullptr;
    QWidget* afterDown = nullptr;
    QRect panelGeometry;
    const int result = show([&] {
        // the panel's first edit or grid takes the focus, and the grid keeps its arrows
        firstFocus = dialog.focusWidget();
        press(Qt::Key_Down);
        afterDown = dialog.focusWidget();
        panelGeometry = panel->geometry();
        dialog.btnConfirmar()->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The button comes first in the layout but is passed over in favour of the grid.
    EXPECT_EQ(firstFocus, grid);
    EXPECT_EQ(afterDown, grid);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(panelGeometry, dialog.pnlAux()->rect());

    dialog.EncaixaPainel(panel, 0, &owner);
    EXPECT_EQ(panel->parentWidget(), &owner);
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(TfrmBibliotecaTest, ConfirmWaitsForTheFieldBeingLeftToAcceptIt) {
    QLineEdit* quantity = dialog.CriaCampoDialogo(20, 150, 100, QStringLiteral("Quantidade"), 5);
    // as a validating window does: a wrong value takes the focus back
    QObject::connect(quantity, &QLineEdit::editingFinished, quantity, [quantity] {
        if (quantity->text() == QLatin1String("0"))
            quantity->setFocus();
    });
    bool stayedOpen = false;
    const int result = show([&] {
        QTest::keyClicks(quantity, QStringLiteral("0"));
        // Calling click() does not move the focus by itself, so confirming has to make the field
        // lose it before editingFinished can run. With 0 the handler takes the focus back and the
        // dialog must stay open; with 3 the second click closes it.
        dialog.btnConfirmar()->click();
        stayedOpen = dialog.isVisible() && dialog.focusWidget() == quantity;
        quantity->clear();
        QTest::keyClicks(quantity, QStringLiteral("3"));
        dialog.btnConfirmar()->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(TfrmBibliotecaTest, ARightClickAsksForTheFiscalMenuAtTheCentre) {
    QSignalSpy spy(&dialog, &TfrmBiblioteca::contextMenuRequested);
    // The dialog is not shown here, so a fixed size is set to give it a definite centre.
    dialog.resize(400, 300);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), dialog.mapToGlobal(QPoint(5, 5)));
    // The event is handled before sendEvent returns, so the signal can be counted at once. The
    // click is near the corner, yet the position reported must be the centre.
    QApplication::sendEvent(&dialog, &click);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.first().first().toPoint(), dialog.mapToGlobal(dialog.rect().center()));
}

TEST_F(TfrmBibliotecaTest, ARightClickInABoxOrABorrowedPanelAsksForTheFiscalMenuNotTheEditMenu) {
    QLineEdit* field = dialog.CriaCampoDialogo(20, 150, 100, QStringLiteral("Forma pagto"), 30);
    QWidget owner;
    auto* panel = new QFrame(&owner);
    auto* layout = new QVBoxLayout(panel);
    auto* panelField = new QLineEdit;
    layout->addWidget(panelField);
    dialog.EncaixaPainel(panel, 1, &owner);
    QSignalSpy spy(&dialog, &TfrmBiblioteca::contextMenuRequested);
    QList<QPoint> centres;
    bool editMenuShown = false;
    show([&] {
        for (QWidget* box : {static_cast<QWidget*>(field), static_cast<QWidget*>(panelField)}) {
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(box, &click);
            // The centre is taken at each click, because its global position depends on where the
            // window stands at that moment.
            centres.append(dialog.mapToGlobal(dialog.rect().center()));
        }
        // An edit box normally answers this event with its own menu, which would be the active
        // popup now.
        editMenuShown = QApplication::activePopupWidget() != nullptr;
        dialog.reject();
    });
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy.at(0).first().toPoint(), centres.at(0));
    EXPECT_EQ(spy.at(1).first().toPoint(), centres.at(1));
    EXPECT_FALSE(editMenuShown);

    // the panel given back keeps its own right click
    dialog.EncaixaPainel(panel, 0, &owner);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
    QApplication::sendEvent(panelField, &click);
    // The count stays at two because the dialog must no longer react to clicks in a panel it has
    // returned.
    EXPECT_EQ(spy.size(), 2);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}
