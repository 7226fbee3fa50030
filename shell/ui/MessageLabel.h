#pragma once

#include <QColor>

class QLabel;

namespace mirovex {

// A label's type at this size, bold or not, in this colour, set through its font and
// palette: a style sheet would make every repaint and layout of the label costlier.
void setLabelType(QLabel* label, int pointSize, bool bold, const QColor& colour);

// The large centred text of the wait window and the notice panel: 18 pt, wrapped,
// in the given colour.
void formatMessageLabel(QLabel* label, const QColor& colour);

} // namespace mirovex
