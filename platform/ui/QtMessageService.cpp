#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace mirovex {

namespace {

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// While a box is open the window under it is inactive. When the box closes, that
// window takes the keyboard back (even with no window manager to hand it over), and
// its focus is where the caller then puts it, or where it was.
class KeyboardReturn {
public:
    KeyboardReturn() : window_(QApplication::activeWindow()), control_(QApplication::focusWidget()) {}
    ~KeyboardReturn() {
        if (!window_ || !window_->isVisible())
            return;
        if (control_ && control_->window() == window_ && !window_->focusWidget())
            control_->setFocus(Qt::ActiveWindowFocusReason);
        window_->activateWindow();
    }
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> control_;
};

} // namespace

void QtMessageService::show(MessageKind kind, const QString& text, const QString& title) {
    KeyboardReturn keyboard;
    QMessageBox box(iconOf(kind), title.isEmpty() ? caption(kind) : title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtMessageService::ask(const QString& text, MessageKind kind, bool defaultYes, const QString& title) {
    KeyboardReturn keyboard;
    QMessageBox box(iconOf(kind), title.isEmpty() ? caption(kind) : title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultYes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace mirovex
