#include "shell/ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace mirovex {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Only the first delivery, to the control with the focus: a key the control
    // leaves alone travels on to its parents and must not be seen twice.
    const auto* receiver = static_cast<QWidget*>(watched);
    const QWidget* focused = window_->focusWidget() ? window_->focusWidget() : window_;
    if (receiver != focused || receiver->window() != window_)
        return false;
    return handler_(static_cast<QKeyEvent*>(event));
}

} // namespace mirovex
