#include "shell/ui/MessageLabel.h"

#include <QLabel>

namespace mirovex {

void formatMessageLabel(QLabel* label, const QColor& colour) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(18);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace mirovex
