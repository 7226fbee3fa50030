#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace mirovex {

// Where a dialog of the given size opens: centred over its owner's rectangle, moved
// into the free area when it would leave it (its top never above the free area's).
QPoint PosicaoDoDialogo(const QSize& dialogo, const QRect& dono, const QRect& livre);

// Places every dialog of the program as it opens, whether a window manager runs or
// not: centred over the window it belongs to and never over the main bar; a dialog
// that opens on the main bar itself, or on no window, is centred in the screen area
// below the bar. Dialogs placed by their own code (AjustaTela) keep their place.
// Lives as long as the bar it is given.
class PosicionaDialogos : public QObject {
    Q_OBJECT
public:
    explicit PosicionaDialogos(QWidget* barra);
    ~PosicionaDialogos() override;

    // The screen area below the bar.
    QRect areaLivre(const QWidget* janela) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* barra_;
    QObject* entregando_ = nullptr; // the dialog whose show event is being delivered
};

} // namespace mirovex
