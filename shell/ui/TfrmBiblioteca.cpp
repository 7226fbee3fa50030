/*
 * Runs one reusable modal dialog whose content changes between uses. Callers first fill pnlAux
 * with a borrowed panel or created fields, then call MostraDialogo, which sizes, places and
 * executes the window and returns the result. Because the same window serves many uses, captions,
 * button states and the stay-on-top flag are set again at each call. Showing it puts an event
 * filter on the controls it holds and picks the first focus; hiding it takes the filter off. Keys
 * pass through previewKey, and confirming goes through a focus change before the dialog is
 * accepted.
 */
#include "shell/ui/TfrmBiblioteca.h"

#include "shell/TextRoutines.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace mirovex {

namespace {

// The buttons keep this size in pixels on every screen; only the dialog and its panel are scaled.
constexpr int buttonWidth = 100;
constexpr int buttonHeight = 30;
// The band under pnlAux that holds the buttons.
constexpr int buttonBand = 70;
constexpr int labelSpacing = 3;

bool isEditOrGrid(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

} // namespace

TfrmBiblioteca::TfrmBiblioteca(QWidget* parent, const ScreenArea& screen)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), screen_(screen), pnlAux_(new QFrame(this)),
      btnConfirmar_(new QPushButton(QStringLiteral("&Confirmar"), this)),
      btnCancelar_(new QPushButton(QStringLiteral("Ca&ncelar"), this)) {
    setObjectName(QStringLiteral("frmBiblioteca"));
    setWindowTitle(QStringLiteral("Biblioteca"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    pnlAux_->setObjectName(QStringLiteral("pnlAux"));
    auto* panelLayout = new QVBoxLayout(pnlAux_);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    btnConfirmar_->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnConfirmar_->resize(buttonWidth, buttonHeight);
    btnCancelar_->resize(buttonWidth, buttonHeight);
    connect(btnConfirmar_, &QPushButton::clicked, this, &TfrmBiblioteca::confirm);
    connect(btnCancelar_, &QPushButton::clicked, this, &QDialog::reject);

    new KeyPreview(this, [this](QKeyEvent* key) { return previewKey(key); });
}

int TfrmBiblioteca::MostraDialogo(const QString& caption, int height, int width, WindowStyle style,
                                  bool confirmEnabled, bool cancelEnabled, const QString& confirmCaption,
                                  const QString& cancelCaption) {
    setWindowTitle(caption);
    btnConfirmar_->setText(confirmCaption);
    btnCancelar_->setText(cancelCaption);
    // Must come before placeButtons, which looks at whether this button is hidden.
    btnCancelar_->setVisible(!cancelCaption.isEmpty());

    // At the design size a height of 300 gives a panel of 230 and buttons at 230 + (70 - 30) / 2 =
    // 250. On 1024 x 768 the height becomes 384, the panel 294 and the buttons' top 294 + (90 -
    // 30) / 2 = 324.
    int panelHeight = height - buttonBand;
    if (!screen_.isDesignSize()) {
        const double widthFactor = screen_.geometry.width() / 800.0;
        const double heightFactor = screen_.geometry.height() / 600.0;
        width = qRound(width * widthFactor);
        height = qRound(height * heightFactor);
        panelHeight = qRound(panelHeight * heightFactor);
    }
    setFixedSize(width, height);
    // No layout manages the dialog itself, so the panel and buttons have to be placed by hand at
    // every call.
    pnlAux_->setGeometry(0, 0, width, panelHeight);
    placeButtons(width, panelHeight + (height - panelHeight - buttonHeight) / 2);
    btnConfirmar_->setEnabled(confirmEnabled);
    btnCancelar_->setEnabled(cancelEnabled);

    // Changing a window flag hides a visible window, so it is done before exec shows the dialog.
    // Both styles write the flag, so nothing is left over from the previous call.
    setWindowFlag(Qt::WindowStaysOnTopHint, style == WindowStyle::StayOnTop);
    // Relies on the size fixed above, since rect() supplies the dialog's half width and height.
    move(screen_.geometry.center() - rect().center());
    const int result = exec();
    // Repaints at once what the dialog covered, before the caller goes on; there is no active
    // window when the program has lost the focus.
    if (QWidget* active = QApplication::activeWindow())
        active->repaint();
    return result;
}

void TfrmBiblioteca::placeButtons(int width, int top) {
    // isHidden rather than isVisible: before the dialog is shown every child counts as not
    // visible, but only a button hidden explicitly counts as hidden.
    if (btnCancelar_->isHidden()) {
        btnConfirmar_->move((width - buttonWidth) / 2, top);
        return;
    }
    // Both buttons get the same outer margin. For a width of 400 it is 100 - 33 = 67, which puts
    // confirm at 67 and cancel at 400 - 167 = 233.
    const int confirmLeft = width / 4 - buttonWidth / 3;
    btnConfirmar_->move(confirmLeft, top);
    btnCancelar_->move(width - (confirmLeft + buttonWidth), top);
}

void TfrmBiblioteca::EncaixaPainel(QWidget* panel, int mode, QWidget* owner) {
    if (mode == 1) {
        // Adding the panel to the layout also makes it a child of pnlAux, and a reparented widget
        // stays hidden until show is called.
        pnlAux_->layout()->addWidget(panel);
        if (auto* frame = qobject_cast<QFrame*>(panel))
            frame->setFrameShape(QFrame::NoFrame);
        panel->show();
        keepButtonsLastInTabOrder();
        return;
    }
    panel->hide();
    pnlAux_->layout()->removeWidget(panel);
    // The parent owns the widget in Qt, so from here on the panel is destroyed with its owner
    // window and no longer with the dialog.
    panel->setParent(owner);
}

QLineEdit* TfrmBiblioteca::CriaCampoDialogo(int top, int left, int width, const QString& caption,
                                            int maxLength) {
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    const QString name = RemoveAcentos(caption).remove(blanks);
    // The search covers the whole dialog at any depth. For a caption "Data Inicial" the name
    // sought is edtDataInicial, and the arguments for place, width and length have no effect on an
    // edit that is found.
    if (auto* existing = findChild<QLineEdit*>(QStringLiteral("edt") + name))
        return existing;

    auto* edit = new QLineEdit(pnlAux_);
    edit->setObjectName(QStringLiteral("edt") + name);
    edit->setFrame(false);
    edit->setValidator(new UpperCaseValidator(edit));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setGeometry(left, top, width, edit->sizeHint().height());

    auto* label = new QLabel(caption, pnlAux_);
    label->setObjectName(QStringLiteral("lbl") + name);
    label->setBuddy(edit);
    label->adjustSize();
    // The label ends 3 pixels before the edit: with left 120 and a label 60 wide it starts at 57.
    // adjustSize has to run first, as the width is used here.
    label->move(left - labelSpacing - label->width(), top + (edit->height() - label->height()) / 2);

    edit->show();
    label->show();
    keepButtonsLastInTabOrder();
    return edit;
}

// Controls added to pnlAux come after the buttons in the tab order; put the buttons
// back at its end, so that Enter walks the fields and then reaches "&Confirmar".
void TfrmBiblioteca::keepButtonsLastInTabOrder() {
    // The focus chain is a ring, so the widget before the dialog is the last one; walking back
    // from there finds the last control that takes focus and is not one of the buttons.
    QWidget* last = previousInFocusChain();
    while (last != this &&
           (last->focusPolicy() == Qt::NoFocus || last == btnConfirmar_ || last == btnCancelar_))
        last = last->previousInFocusChain();
    // Back at the start means there is no such control, and the order stays as it is.
    if (last == this)
        return;
    QWidget::setTabOrder(last, btnConfirmar_);
    QWidget::setTabOrder(btnConfirmar_, btnCancelar_);
}

// While shown, the right clicks of every control on it (borrowed panels included) come
// to the dialog; the panels go back to their windows without this.
void TfrmBiblioteca::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The controls are gathered anew at each show because the content differs between uses; one
    // added while the dialog is open gets the filter at the next show.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
    focusFirstControl();
}

void TfrmBiblioteca::hideEvent(QHideEvent* event) {
    // This runs before exec returns, so a panel given back after MostraDialogo no longer carries
    // the filter.
    for (QWidget* control : findChildren<QWidget*>())
        control->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TfrmBiblioteca::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent*>(event));
        // Returning true keeps the event from the control, so an edit does not open its own menu.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The first control of pnlAux in the tab order; inside a borrowed panel, its first
// edit or grid.
void TfrmBiblioteca::focusFirstControl() {
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (!takesTabFocus(widget, pnlAux_))
            continue;
        // A control placed directly on pnlAux qualifies whatever its type; deeper ones must be an
        // edit or a grid, so a button inside a borrowed panel is passed over. If nothing
        // qualifies, the focus is left alone.
        if (widget->parentWidget() == pnlAux_ || isEditOrGrid(widget)) {
            // With the Tab reason a line edit selects its text, so typing replaces it.
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TfrmBiblioteca::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    Q_EMIT contextMenuRequested(mapToGlobal(rect().center()));
}

bool TfrmBiblioteca::previewKey(QKeyEvent* key) {
    // Tested before the grid check, so Esc cancels from inside a grid too.
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    const QWidget* focused = focusWidget();
    if (qobject_cast<const QAbstractItemView*>(focused))
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Only Enter is left to the button; the arrow keys still move on from it.
    if (enter && qobject_cast<const QPushButton*>(focused))
        return false;
    return TeclaNavegacao(this, key);
}

// The focus moves to the button first, so that the field being left validates what
// was typed; a field that refuses keeps the focus and the dialog stays open.
void TfrmBiblioteca::confirm() {
    btnConfirmar_->setFocus(Qt::OtherFocusReason);
    if (focusWidget() == btnConfirmar_)
        accept();
}

} // namespace mirovex
