#pragma once

#include "registration/LookUpOptions.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;
class QTableView;

namespace mirovex {
class ColunasDaGrade;
}

namespace mirovex::db {
class RecordTable;
class RecordTableModel;
} // namespace mirovex::db

namespace mirovex::registration {

// The list a lookup edit opens to pick one of the rows it found: a read-only grid
// between an edit bar for searching again (top) and the Ok/Cancelar bar (bottom), both
// hidden until the control shows them. Every control shares one instance, made anew
// each time a list opens.
class TfrmDbzLookupEditForm : public QDialog {
    Q_OBJECT
public:
    // Releases the list left by the last control and makes a new one for this owner.
    static TfrmDbzLookupEditForm* recreate(QWidget* owner);
    // The list now in use, if any.
    static TfrmDbzLookupEditForm* instance();

    // Shows the rows in the grid, whose current row follows the table's current record.
    void setDataSet(db::RecordTable& dataSet);
    // Which bars show; the edit bar starts with the given text.
    void showBars(bool buttons, bool edit, const QString& text);
    void setDropDown(bool dropDown);
    void setSearchMode(TLookUpMode mode) { mode_ = mode; }
    void setGridOptions(TGridOptions options);
    // Sizes the columns to what they hold (ColunasDaGrade), again at each new result:
    // `characters` gives the width of the named columns in place of their size; the
    // `elastic` column (when empty, the widest text column: the names) takes what the
    // window leaves.
    void fitColumns(const QString& elastic, const QHash<QString, int>& characters);
    // The width the window needs to show every column whole, once fitted.
    int columnsWidth() const;

    QTableView* dbgrList;
    QWidget* pnEdit;
    QLineEdit* edLookUp;
    QWidget* pnButtons;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

Q_SIGNALS:
    // The edit bar asks for a search with its text.
    void lookUpRequested(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TfrmDbzLookupEditForm(QWidget* owner);
    void fitOnScreen();

    db::RecordTableModel* model_ = nullptr;
    ColunasDaGrade* columns_ = nullptr;
    TLookUpMode mode_ = mdSearchOnEnterKey;
};

} // namespace mirovex::registration
