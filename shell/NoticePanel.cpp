/*
 * Shows one notice at a time over a window, as a child label that the next notice or FechaAviso
 * deletes.
 */
#include "shell/NoticePanel.h"

#include <QLabel>
#include <QPointer>

namespace mirovex {

namespace {

// Becomes null when the parent window destroys the label, so FechaAviso then deletes nothing
// instead of a dangling pointer.
QPointer<QLabel> shownNotice;

} // namespace

void MostraAviso(QWidget* janela, const QString& mensagem)
{
    FechaAviso();
    auto* notice = new QLabel(mensagem, janela);
    notice->setObjectName(QStringLiteral("pnlAviso"));
    notice->setFrameShape(QFrame::Panel);
    notice->setFrameShadow(QFrame::Raised);
    notice->setAutoFillBackground(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    QFont font = notice->font();
    font.setPointSize(18);
    notice->setFont(font);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    notice->setPalette(palette);
    // Centred once: a later resize of the window does not move it.
    notice->setGeometry((janela->width() - 500) / 2, (janela->height() - 100) / 2, 500, 100);
    notice->show();
    notice->raise();
    shownNotice = notice;
}

void FechaAviso()
{
    delete shownNotice.data();
}

} // namespace mirovex
