#pragma once

class QKeyEvent;
class QWidget;

namespace mirovex {

// The keyboard navigation of the forms: Enter or Down arrow moves the focus to the
// next control of the window, Up arrow to the previous one, and the key is consumed.
// Returns whether the key was one of these (and so consumed); other keys are left alone.
bool TeclaNavegacao(QWidget* window, QKeyEvent* key);

// Whether the control, inside the given window or panel, can take the focus by the
// keyboard now (enabled, shown, accepting Tab focus).
bool takesTabFocus(const QWidget* widget, const QWidget* scope);

} // namespace mirovex
