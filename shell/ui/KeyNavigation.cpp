/*
 * Walks Qt's focus chain from the focused control until one inside the given window accepts Tab
 * focus, and selects a box's text according to how it was entered.
 */
#include "shell/ui/KeyNavigation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace mirovex {

bool takesTabFocus(const QWidget* widget, const QWidget* scope) {
    // The scope itself does not count, as a widget is not its own ancestor. A control with a focus
    // proxy is passed over.
    return scope->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget->focusProxy() && widget->isEnabled() && widget->isVisibleTo(scope);
}

namespace {

// Moves the focus along the window's tab order, as Tab and Shift+Tab do.
void moveFocus(QWidget* window, bool forward) {
    QWidget* current = window->window()->focusWidget() ? window->window()->focusWidget() : window;
    QWidget* candidate = current;
    // The chain is a ring covering the whole top-level window, so candidates outside a panel are
    // skipped, and arriving back at the start ends the search when nothing accepts the focus.
    do {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (takesTabFocus(candidate, window)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (candidate != current);
}

} // namespace

bool TeclaNavegacao(QWidget* window, QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        moveFocus(window, true);
        break;
    case Qt::Key_Up:
        moveFocus(window, false);
        break;
    default:
        return false;
    }
    key->accept();
    return true;
}

void SelecionaAoEntrar(QLineEdit* caixa, const QFocusEvent* evento) {
    switch (evento->reason()) {
    case Qt::MouseFocusReason:
    case Qt::PopupFocusReason:
        return;
    default:
        if (!caixa->isReadOnly())
            caixa->selectAll();
    }
}

} // namespace mirovex
