/*
 * Sends key presses straight to TeclaNavegacao and checks which widget of a window has the focus
 * afterwards. The fixture lines up fields with some that cannot take the focus in between, so a
 * step forward or back has to jump over them. The helper press also checks that the event is
 * accepted exactly when the function reports the key as used.
 */
#include "shell/ui/KeyNavigation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

// first, a disabled field, second, a hidden field, a label-like widget without
// focus, third: navigation skips what cannot take the focus.
class KeyNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // The widgets join the window in this order, which becomes its focus order.
        for (QWidget* widget :
             {static_cast<QWidget*>(first), static_cast<QWidget*>(disabled), static_cast<QWidget*>(second),
              static_cast<QWidget*>(hidden), static_cast<QWidget*>(noFocus), static_cast<QWidget*>(third)})
            layout->addWidget(widget);
        disabled->setEnabled(false);
        hidden->hide();
        noFocus->setFocusPolicy(Qt::NoFocus);
        window.show();
        first->setFocus();
    }

    bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        // A new event starts out accepted, so it is set to ignored first; otherwise acceptance
        // would say nothing about the function.
        event.ignore();
        const bool consumed = TeclaNavegacao(&window, &event);
        EXPECT_EQ(event.isAccepted(), consumed);
        return consumed;
    }

    QWidget window;
    QLineEdit* first = new QLineEdit;
    QLineEdit* disabled = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QLineEdit* hidden = new QLineEdit;
    QPushButton* noFocus = new QPushButton;
    QPushButton* third = new QPushButton;
};

} // namespace

TEST_F(KeyNavigationTest, EnterAndDownGoForwardUpGoesBack) {
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(window.focusWidget(), second);
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(window.focusWidget(), third);
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(window.focusWidget(), second);
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_EQ(window.focusWidget(), first);
    // The Enter key of the numeric keypad has its own key code and carries a modifier, and must
    // work like Return.
    EXPECT_TRUE(press(Qt::Key_Enter, Qt::KeypadModifier));
    EXPECT_EQ(window.focusWidget(), second);
}

// The focus starts on first, and the keys must come back unused so that the control can handle
// them, as Left does in an edit.
TEST_F(KeyNavigationTest, OtherKeysAreLeftToTheControl) {
    for (int key : {Qt::Key_A, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Escape, Qt::Key_F10}) {
        EXPECT_FALSE(press(key)) << key;
        EXPECT_EQ(window.focusWidget(), first);
    }
}
