#include "platform/ui/KeyboardReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace mirovex {

namespace {

bool takesTheKeyboard(const QWidget* widget) {
    if (!widget->isWindow() || widget->testAttribute(Qt::WA_ShowWithoutActivating) ||
        widget->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

KeyboardReturn::KeyboardReturn()
    : window_(QApplication::activeWindow()), control_(QApplication::focusWidget()) {}

KeyboardReturn::~KeyboardReturn() {
    if (!window_ || !window_->isVisible())
        return;
    if (control_ && control_->window() == window_ && !window_->focusWidget())
        control_->setFocus(Qt::ActiveWindowFocusReason);
    window_->activateWindow();
}

KeyboardReturnForWindows::KeyboardReturnForWindows(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
}

KeyboardReturnForWindows::~KeyboardReturnForWindows() {
    qApp->removeEventFilter(this);
}

bool KeyboardReturnForWindows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !takesTheKeyboard(window))
        return false;
    if (event->type() == QEvent::Hide) {
        returns_.remove(window); // the window that opened it takes the keyboard back
        return false;
    }
    if (QApplication::activeWindow() != window && !returns_.contains(window)) {
        returns_.insert(window, std::make_shared<KeyboardReturn>());
        connect(window, &QObject::destroyed, this, [this, window] { returns_.remove(window); });
    }
    // activated once it is on the screen
    QMetaObject::invokeMethod(
        window,
        [window] {
            if (window->isVisible() && QApplication::activeWindow() != window)
                window->activateWindow();
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace mirovex
