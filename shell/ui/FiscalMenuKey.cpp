/*
 * Filters events on the application object itself, so a key press gets here before the focused
 * widget sees it, and F10 goes no further than the signal.
 */
#include "shell/ui/FiscalMenuKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace mirovex {

FiscalMenuKey::FiscalMenuKey(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FiscalMenuKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F10) {
        event->accept();
        Q_EMIT pressed();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mirovex
