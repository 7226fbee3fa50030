/*
 * Changes copies of the label's current font and palette and sets them back, so the font family
 * and the other palette colours stay as they were.
 */
#include "shell/ui/MessageLabel.h"

#include <QLabel>

namespace mirovex {

void setLabelType(QLabel* label, int pointSize, bool bold, const QColor& colour) {
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void formatMessageLabel(QLabel* label, const QColor& colour) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setLabelType(label, 18, false, colour);
}

} // namespace mirovex
