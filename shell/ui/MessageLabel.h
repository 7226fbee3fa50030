#pragma once

#include <QColor>

class QLabel;

namespace mirovex {

// The large centred text of the wait window and the notice panel: 18 pt, wrapped,
// in the given colour.
void formatMessageLabel(QLabel* label, const QColor& colour);

} // namespace mirovex
