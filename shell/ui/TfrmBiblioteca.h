#pragma once

#include "shell/ScreenArea.h"

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;

namespace mirovex {

// The shared dialog window, created once by the main window: the menu windows borrow
// it to show their panels (EncaixaPainel) or a few typed fields (CriaCampoDialogo) above
// the buttons "&Confirmar" and "Ca&ncelar", and show it with MostraDialogo.
//
// Keys: Esc cancels; Enter and Down arrow move to the next control and Up arrow to the
// previous one, except while a grid has the focus (and Enter presses a focused button).
// A right click anywhere on it, its boxes and borrowed panels included, asks for the
// fiscal menu through contextMenuRequested (never the edit menu of a box).
class TfrmBiblioteca : public QDialog {
    Q_OBJECT

public:
    enum class WindowStyle { Normal, StayOnTop };

    explicit TfrmBiblioteca(QWidget* parent = nullptr, const ScreenArea& screen = ScreenArea::primary());

    // Shows the dialog modally with the given caption and size (drawn for an 800 x 600
    // screen and scaled to others) and returns QDialog::Accepted or QDialog::Rejected.
    // An empty cancel caption hides "Ca&ncelar" and centres "&Confirmar".
    int MostraDialogo(const QString& caption, int height, int width, WindowStyle style, bool confirmEnabled,
                      bool cancelEnabled, const QString& confirmCaption = QStringLiteral("&Confirmar"),
                      const QString& cancelCaption = QStringLiteral("Ca&ncelar"));

    // Mode 1 moves the panel into pnlAux, filling it, visible and without bevel; any
    // other mode hides it and gives it back to its owner window.
    void EncaixaPainel(QWidget* panel, int mode, QWidget* owner);

    // The edit "edt" + caption without blanks and accents on pnlAux, upper case and
    // flat, with the caption on its left; an edit of that name already there is
    // returned as it is. A maximum length of 0 sets no limit.
    QLineEdit* CriaCampoDialogo(int top, int left, int width, const QString& caption, int maxLength);

    QFrame* pnlAux() const { return pnlAux_; }
    QPushButton* btnConfirmar() const { return btnConfirmar_; }
    QPushButton* btnCancelar() const { return btnCancelar_; }

Q_SIGNALS:
    // A right click on the dialog: the fiscal popup menu is to open at this point
    // (the dialog's centre, in screen coordinates).
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool previewKey(QKeyEvent* key);
    void confirm();
    void placeButtons(int width, int top);
    void focusFirstControl();
    void keepButtonsLastInTabOrder();

    ScreenArea screen_;
    QFrame* pnlAux_;
    QPushButton* btnConfirmar_;
    QPushButton* btnCancelar_;
};

} // namespace mirovex
