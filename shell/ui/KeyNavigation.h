#pragma once

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace mirovex {

// The keyboard navigation of the forms: Enter or Down arrow moves the focus to the
// next control of the window, Up arrow to the previous one, and the key is consumed.
// Returns whether the key was one of these (and so consumed); other keys are left alone.
bool TeclaNavegacao(QWidget* window, QKeyEvent* key);

// Whether the control, inside the given window or panel, can take the focus by the
// keyboard now (enabled, shown, accepting Tab focus).
bool takesTabFocus(const QWidget* widget, const QWidget* scope);

// A box the program fills selects its text when it is entered from the keyboard, by
// the program or as its window takes the keyboard back (the quantity box after the
// product search), so that what is typed replaces it. A click places the cursor and a
// closed context menu leaves the box as it was. Called from the box's focus-in
// handling, after its text is set.
void SelecionaAoEntrar(QLineEdit* caixa, const QFocusEvent* evento);

} // namespace mirovex
