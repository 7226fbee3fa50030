#include "shell/ui/PosicionaDialogos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace mirovex {

QPoint PosicaoDoDialogo(const QSize& dialogo, const QRect& dono, const QRect& livre) {
    QPoint canto = dono.center() - QPoint(dialogo.width() / 2, dialogo.height() / 2);
    canto.setX(qMax(livre.left(), qMin(canto.x(), livre.right() + 1 - dialogo.width())));
    canto.setY(qMax(livre.top(), qMin(canto.y(), livre.bottom() + 1 - dialogo.height())));
    return canto;
}

PosicionaDialogos::PosicionaDialogos(QWidget* barra) : QObject(barra), barra_(barra) {
    qApp->installEventFilter(this);
}

PosicionaDialogos::~PosicionaDialogos() {
    qApp->removeEventFilter(this);
}

QRect PosicionaDialogos::areaLivre(const QWidget* janela) const {
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    QRect livre = tela->availableGeometry();
    if (barra_->isVisible())
        livre.setTop(qMax(livre.top(), barra_->frameGeometry().bottom() + 1));
    return livre;
}

bool PosicionaDialogos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::Show || objeto == entregando_)
        return false;
    auto* dialogo = qobject_cast<QDialog*>(objeto);
    // a dialog moved by its own code keeps its place
    if (!dialogo || !dialogo->isWindow() || dialogo->testAttribute(Qt::WA_Moved))
        return false;
    // The dialog handles its show first (its final size, Qt's own placement); it is
    // placed afterwards, before it appears.
    entregando_ = dialogo;
    QCoreApplication::sendEvent(dialogo, evento);
    entregando_ = nullptr;
    const QRect livre = areaLivre(dialogo);
    const QWidget* dono = dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    const QRect retangulo = dono && dono != barra_ && dono->isVisible() ? dono->frameGeometry() : livre;
    const QSize moldura = dialogo->frameGeometry().size().expandedTo(dialogo->size());
    dialogo->move(PosicaoDoDialogo(moldura, retangulo, livre));
    // not a place of its own: it is placed again the next time it opens
    dialogo->setAttribute(Qt::WA_Moved, false);
    return true;
}

} // namespace mirovex
