/*
 * Keeps a single wait window for long operations that block the interface thread, and forces it to
 * paint after each change. The free functions work on one shared pointer and do nothing when no
 * window is open, apart from MostraAguarde, which creates it. Each visible window holds one
 * override cursor, given back when it closes or steps aside, so the pushes and restores must stay
 * paired.
 */
#include "shell/ui/WaitWindow.h"

#include "shell/ScreenArea.h"
#include "shell/ui/MessageLabel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace mirovex {

namespace {

// Turns null by itself when the window is deleted, so FechaAguarde needs no reset.
QPointer<WaitWindow> openWindow;

// Long operations run on the interface thread: let the pending paint events run so
// that the operator sees the window, without taking clicks or keys meanwhile.
void repaintNow(QWidget* window) {
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

WaitWindow::WaitWindow(const QString& message, int maximum)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), text_(new QLabel(message)) {
    setObjectName(QStringLiteral("frmAguarde"));
    // the window the operator works in stays the active one (and the parent of the messages)
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(500, 100);
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("pnlAguarde"));
    panel->setFrameShape(QFrame::Panel);
    panel->setAutoFillBackground(true);
    formatMessageLabel(text_, Qt::blue);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(text_, 1);
    if (maximum > 0) {
        progress_ = new QProgressBar;
        progress_->setObjectName(QStringLiteral("pgbAguarde"));
        progress_->setRange(0, maximum);
        progress_->setValue(0);
        panelLayout->addWidget(progress_);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    const QRect screen = ScreenArea::primary().geometry;
    // On a 1920 x 1080 screen at the origin the centre is (959, 539); less the window's own (249,
    // 49), it lands at (710, 490).
    move(screen.center() - rect().center());
}

QString WaitWindow::message() const {
    return text_->text();
}

void WaitWindow::setMessage(const QString& message) {
    text_->setText(message);
}

bool WaitWindow::event(QEvent* event) {
    // Qt sends this when a modal window opens over this one. The flag is set just for a visible
    // window, so the unblocking restores exactly what was hidden.
    if (event->type() == QEvent::WindowBlocked && !aside_ && isVisible()) {
        aside_ = true;
        hide();
        QApplication::restoreOverrideCursor();
    } else if (event->type() == QEvent::WindowUnblocked && aside_) {
        aside_ = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        show();
    }
    return QWidget::event(event);
}

void MostraAguarde(const QString& mensagem, int maximo) {
    // Closing the previous window first also takes its cursor off the stack before a new one is
    // pushed.
    FechaAguarde();
    openWindow = new WaitWindow(mensagem, maximo);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openWindow->show();
    repaintNow(openWindow);
}

void AtualizaAguarde(const QString& mensagem) {
    if (!openWindow)
        return;
    openWindow->setMessage(mensagem);
    repaintNow(openWindow);
}

void AvancaAguarde(int passos) {
    if (!openWindow || !openWindow->progressBar())
        return;
    QProgressBar* progress = openWindow->progressBar();
    // QProgressBar ignores a value above its maximum, so the sum is capped: at 9 of 10, three more
    // steps give 10.
    progress->setValue(qMin(progress->maximum(), progress->value() + passos));
    repaintNow(openWindow);
}

void FechaAguarde() {
    if (!openWindow)
        return;
    // stepped aside, it has given the hourglass back already
    const bool aside = openWindow->isAside();
    delete openWindow.data();
    if (!aside)
        QApplication::restoreOverrideCursor();
}

WaitWindow* AguardeAberto() {
    return openWindow;
}

} // namespace mirovex
