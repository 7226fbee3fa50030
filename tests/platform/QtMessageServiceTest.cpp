/*
 * Opens real message boxes, answers them from the keyboard and checks what QtMessageService
 * returns. A box holds its caller until it is closed, so each test calls pressOnTheBox first, and
 * the key press then runs inside the event loop of the box.
 */
#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

// Presses a key on the box once it is open, noting its default button's caption.
void pressOnTheBox(Qt::Key key, QString* defaultCaption) {
    // A zero timer waits for the next round of event processing, which comes when the box runs its
    // loop. The caption is written through the pointer at that time, so the caller's string must
    // still exist then.
    QTimer::singleShot(0, [key, defaultCaption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The key closes the box, which lets the waiting call return its answer.
        QTest::keyClick(box, key);
    });
}

} // namespace

TEST(QtMessageService, EnterAnswersTheDefaultButtonWhichIsNaoForADestructiveQuestion) {
    QtMessageService messages;
    QString defaultCaption;

    pressOnTheBox(Qt::Key_Return, &defaultCaption);
    EXPECT_FALSE(messages.askDefaultNo(QStringLiteral("Deseja cancelar o último cupom?")));
    EXPECT_EQ(defaultCaption, QStringLiteral("&Não"));

    pressOnTheBox(Qt::Key_Return, &defaultCaption);
    EXPECT_TRUE(messages.ask(QStringLiteral("Deseja abrir um novo cupom?")));
    EXPECT_EQ(defaultCaption, QStringLiteral("&Sim"));

    // Escape answers No even though Sim is the default of this question.
    pressOnTheBox(Qt::Key_Escape, &defaultCaption);
    EXPECT_FALSE(messages.ask(QStringLiteral("Deseja abrir um novo cupom?")));
}

TEST(QtMessageService, TheWindowUnderTheBoxGetsTheKeyboardBackOnTheControlItHad) {
    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The second field is chosen because focus that was merely reset could land on the first.
    second->setFocus();

    QtMessageService messages;
    QString defaultCaption;
    pressOnTheBox(Qt::Key_Return, &defaultCaption);
    messages.warning(QStringLiteral("Informe a quantidade!"));
    // The window system gives activation back in its own time, so the test waits up to 2 seconds
    // before it looks at the focus.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), second);
}

// "S" answers Yes even where "Não" is the default, and "N" answers No where "Sim" is.
TEST(QtMessageService, SAndNAnswerAQuestion) {
    QtMessageService messages;
    QString defaultCaption;
    pressOnTheBox(Qt::Key_S, &defaultCaption);
    EXPECT_TRUE(messages.askDefaultNo(QStringLiteral("Deseja cancelar o último cupom?")));
    pressOnTheBox(Qt::Key_N, &defaultCaption);
    EXPECT_FALSE(messages.ask(QStringLiteral("Deseja abrir um novo cupom?")));
}
