/*
 * Builds the pop-up list of a lookup edit and turns what the user does in it into one of three
 * outcomes: accept, reject or a request to search again. recreate() puts a fresh form into the
 * shared pointer; the caller then gives it a data set, fits the columns, sets flags and bars, and
 * shows it. Searches are not run here: lookUpRequested carries the text out, and whoever listens
 * refreshes the rows. Keys are caught mostly in eventFilter, before the grid or the edit sees
 * them.
 */
#include "registration/ui/TfrmDbzLookupEditForm.h"

#include "database/ui/RecordTableModel.h"
#include "shell/ui/ColunasDaGrade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace mirovex::registration {

namespace {

// A QPointer goes null by itself when the form is destroyed, for instance together with its owner
// widget, so instance() then gives null instead of a dangling pointer.
QPointer<TfrmDbzLookupEditForm>& sharedList() {
    static QPointer<TfrmDbzLookupEditForm> list;
    return list;
}

constexpr int minimumWidthWithButtons = 225;

} // namespace

TfrmDbzLookupEditForm* TfrmDbzLookupEditForm::recreate(QWidget* owner) {
    if (TfrmDbzLookupEditForm* former = sharedList()) {
        // The old form may still have one of its own handlers on the call stack, so it is hidden
        // now and deleted later from the event loop. By then the pointer already holds the new
        // form, and the late deletion does not clear it.
        former->hide();
        former->deleteLater();
    }
    sharedList() = new TfrmDbzLookupEditForm(owner);
    return sharedList();
}

TfrmDbzLookupEditForm* TfrmDbzLookupEditForm::instance() {
    return sharedList();
}

TfrmDbzLookupEditForm::TfrmDbzLookupEditForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmDbzLookupEditForm"));

    pnEdit = new QWidget(this);
    pnEdit->setObjectName(QStringLiteral("pnEdit"));
    edLookUp = new QLineEdit(pnEdit);
    edLookUp->setObjectName(QStringLiteral("edLookUp"));
    auto* editLayout = new QHBoxLayout(pnEdit);
    editLayout->setContentsMargins(4, 4, 4, 4);
    editLayout->addWidget(edLookUp);

    dbgrList = new QTableView(this);
    dbgrList->setObjectName(QStringLiteral("dbgrList"));
    dbgrList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrList->setSelectionMode(QAbstractItemView::SingleSelection);

    pnButtons = new QWidget(this);
    pnButtons->setObjectName(QStringLiteral("pnButtons"));
    btnOk = new QPushButton(QStringLiteral("&Ok"), pnButtons);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pnButtons);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // A QDialog would otherwise make one of these buttons its default and click it on Enter, while
    // Enter has its own meanings in eventFilter and keyPressEvent.
    for (QPushButton* button : {btnOk, btnCancelar}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttonLayout = new QHBoxLayout(pnButtons);
    buttonLayout->setContentsMargins(4, 4, 4, 4);
    buttonLayout->addStretch();
    buttonLayout->addWidget(btnOk);
    buttonLayout->addWidget(btnCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnEdit);
    layout->addWidget(dbgrList, 1);
    layout->addWidget(pnButtons);
    pnEdit->hide();
    pnButtons->hide();

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgrList, &QTableView::doubleClicked, this, &QDialog::accept);
    // textEdited fires for typing only, so the setText in showBars does not start a search.
    connect(edLookUp, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (mode_ == mdSearchOnChange)
            Q_EMIT lookUpRequested(text);
    });
    dbgrList->installEventFilter(this);
    edLookUp->installEventFilter(this);
}

// The column sizer was built on the model, so it is deleted before it. Afterwards columns_ is null
// and columnsWidth() gives 0 until fitColumns is called again.
void TfrmDbzLookupEditForm::setDataSet(db::RecordTable& dataSet) {
    delete columns_;
    columns_ = nullptr;
    delete model_;
    model_ = new db::RecordTableModel(dataSet, this);
    model_->attachTo(dbgrList);
}

void TfrmDbzLookupEditForm::fitColumns(const QString& elastic, const QHash<QString, int>& characters) {
    if (!model_)
        return;
    // the text column of the most characters holds the names
    const db::RecordTable& table = model_->table();
    QString names;
    int widest = 0;
    for (int column = 0; column < model_->columnCount(); ++column) {
        const db::FieldDef& field = table.field(model_->fieldAt(column));
        // A width given by the caller wins over the field's declared size. With text columns of
        // 13, 40 and 18 characters the second is chosen; on a tie the first one stays, as the
        // comparison is strict.
        const int width = characters.value(field.name, field.size);
        if (field.type == QMetaType::QString && width > widest) {
            names = field.name;
            widest = width;
        }
    }
    if (!elastic.isEmpty())
        names = elastic;
    delete columns_;
    columns_ = new ColunasDaGrade(dbgrList, *model_, names, characters);
}

void TfrmDbzLookupEditForm::showBars(bool buttons, bool edit, const QString& text) {
    pnButtons->setVisible(buttons);
    pnEdit->setVisible(edit);
    edLookUp->setText(text);
    setMinimumWidth(buttons ? minimumWidthWithButtons : 0);
}

// Call this before showing the form, because setWindowFlags hides a visible window. The drop-down
// form does not activate, which leaves the keyboard with the control that opened it.
void TfrmDbzLookupEditForm::setDropDown(bool dropDown) {
    if (dropDown) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setSizeGripEnabled(true);
    }
}

void TfrmDbzLookupEditForm::setGridOptions(TGridOptions options) {
    dbgrList->horizontalHeader()->setVisible(options.testFlag(goTitles));
    dbgrList->verticalHeader()->setVisible(options.testFlag(goIndicator));
    // QTableView has a single switch for its grid, so either line option draws the lines in both
    // directions.
    dbgrList->setShowGrid(options.testFlag(goColLines) || options.testFlag(goRowLines));
    dbgrList->setSelectionBehavior(options.testFlag(goRowSelect) ? QAbstractItemView::SelectRows
                                                                 : QAbstractItemView::SelectItems);
    // The inactive colours are made equal to the active ones, so the selected row stays marked
    // while another window has the focus, as it does under a drop-down list.
    if (options.testFlag(goAlwaysShowSelection)) {
        QPalette palette = dbgrList->palette();
        palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                         palette.brush(QPalette::Active, QPalette::Highlight));
        palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                         palette.brush(QPalette::Active, QPalette::HighlightedText));
        dbgrList->setPalette(palette);
    }
}

int TfrmDbzLookupEditForm::columnsWidth() const {
    return columns_ ? columns_->larguraNecessaria() : 0;
}

void TfrmDbzLookupEditForm::fitOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // Only the height gives way; the top edge stays where the caller put it. With the frame's
    // bottom at 1100 and the screen's at 1039, a height of 150 becomes 89.
    const int overflow = frameGeometry().bottom() - screen->availableGeometry().bottom();
    if (overflow > 0)
        resize(width(), qMax(1, height() - overflow));
}

void TfrmDbzLookupEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fitOnScreen();
    // With no edit bar, a drop-down form leaves the focus alone; a normal window gives it to the
    // grid.
    if (pnEdit->isVisible()) {
        edLookUp->setFocus();
        edLookUp->selectAll();
    } else if (!testAttribute(Qt::WA_ShowWithoutActivating)) {
        dbgrList->setFocus();
    }
}

void TfrmDbzLookupEditForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !pnEdit->isVisible()) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmDbzLookupEditForm::eventFilter(QObject* watched, QEvent* event) {
    // Losing the focus because another window became active does not count as leaving the edit.
    // The event is not consumed: it goes on to the base class below, so the edit still handles its
    // focus loss.
    if (watched == edLookUp && event->type() == QEvent::FocusOut && mode_ == mdSearchOnExit &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
        Q_EMIT lookUpRequested(edLookUp->text());
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbgrList && enter) {
        accept();
        return true;
    }
    // Enter in the edit bar searches in every mode and is consumed, so it does not also reach the
    // dialog.
    if (watched == edLookUp && enter) {
        Q_EMIT lookUpRequested(edLookUp->text());
        return true;
    }
    // In mdSearchOnExit mode this focus change also passes through the FocusOut test above, so
    // Down then searches as well as moving to the grid.
    if (watched == edLookUp && key == Qt::Key_Down) {
        dbgrList->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace mirovex::registration
