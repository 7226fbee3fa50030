/*
 * Shows one notice label at a time, remembered through a guarded pointer that turns null when the
 * label or its window is destroyed.
 */
#include "shell/ui/NoticePanel.h"

#include "shell/ui/MessageLabel.h"

#include <QLabel>
#include <QPointer>

namespace mirovex {

namespace {

QPointer<QLabel> shownNotice;

} // namespace

void MostraAviso(QWidget* janela, const QString& mensagem) {
    FechaAviso();
    auto* notice = new QLabel(mensagem, janela);
    notice->setObjectName(QStringLiteral("pnlAviso"));
    notice->setFrameShape(QFrame::Panel);
    notice->setFrameShadow(QFrame::Raised);
    notice->setAutoFillBackground(true);
    formatMessageLabel(notice, Qt::red);
    // In an 800 x 600 window the panel lands at x 150, y 250; it does not follow later resizing.
    notice->setGeometry((janela->width() - 500) / 2, (janela->height() - 100) / 2, 500, 100);
    notice->show();
    notice->raise();
    shownNotice = notice;
}

void FechaAviso() {
    delete shownNotice.data();
}

} // namespace mirovex
