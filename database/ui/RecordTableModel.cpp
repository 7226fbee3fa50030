/*
 * Adapts a RecordTable to Qt's model interface. The table's signals, sent before and after each
 * change, become the begin and end calls that Qt requires around it. A column number passes
 * through columns_ to reach a field index, while rows are the table's own positions. For an
 * attached view, the current row is carried both ways, and syncing_ stops one direction from
 * setting off the other.
 */
#include "database/ui/RecordTableModel.h"

#include "platform/OperatorMessage.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace mirovex::db {

RecordTableModel::RecordTableModel(RecordTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    rebuildColumns();
    connect(&table_, &RecordTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(&table_, &RecordTable::reset, this, [this] {
        // Rebuilt inside the reset, as the table's fields may have changed and views must not meet
        // new columns outside it.
        rebuildColumns();
        endResetModel();
    });
    connect(&table_, &RecordTable::aboutToInsertRow, this,
            [this](int position) { beginInsertRows({}, position, position); });
    connect(&table_, &RecordTable::rowInserted, this, [this] { endInsertRows(); });
    connect(&table_, &RecordTable::aboutToAppendRows, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&table_, &RecordTable::rowsAppended, this, [this] { endInsertRows(); });
    connect(&table_, &RecordTable::aboutToRemoveRow, this,
            [this](int position) { beginRemoveRows({}, position, position); });
    connect(&table_, &RecordTable::rowRemoved, this, [this] { endRemoveRows(); });
    connect(&table_, &RecordTable::rowChanged, this, [this](int position) {
        // Without columns there is no valid index to announce.
        if (!columns_.isEmpty())
            Q_EMIT dataChanged(index(position, 0), index(position, columnCount() - 1));
    });
    connect(&table_, &RecordTable::currentChanged, this, [this] { selectCurrentRow(); });
}

void RecordTableModel::setColumns(const QStringList& fields) {
    beginResetModel();
    chosenColumns_ = fields;
    rebuildColumns();
    endResetModel();
    // The reset makes the view forget its current row, so it is set again from the table.
    selectCurrentRow();
}

// The choice is kept as names and resolved again at every rebuild, since field indexes belong to
// the table's present layout. A name the table lacks is left out for now and can appear after a
// later reset. Chosen fields are shown even when not marked visible.
void RecordTableModel::rebuildColumns() {
    columns_.clear();
    if (!chosenColumns_.isEmpty()) {
        for (const QString& name : chosenColumns_) {
            const int field = table_.fieldIndex(name);
            if (field >= 0)
                columns_.append(field);
        }
        return;
    }
    for (int field = 0; field < table_.fieldCount(); ++field) {
        if (table_.field(field).visible)
            columns_.append(field);
    }
}

// With columns_ holding 0, 3, 4, column 1 gives field 3, and column 3 or -1 gives -1, which
// callers take as "no such column".
int RecordTableModel::fieldIndexAt(int column) const {
    return column >= 0 && column < columns_.size() ? columns_.at(column) : -1;
}

QString RecordTableModel::fieldAt(int column) const {
    const int field = fieldIndexAt(column);
    return field < 0 ? QString() : table_.field(field).name;
}

int RecordTableModel::columnOf(const QString& field) const {
    // columns_ holds no negative index, so an unknown or hidden field gives -1.
    return int(columns_.indexOf(table_.fieldIndex(field)));
}

void RecordTableModel::setRowColour(RowColour colour) {
    rowColour_ = std::move(colour);
    // Only the colour role is announced, so views repaint the text without taking the values as
    // changed; an empty grid has no corners to name.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

int RecordTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : table_.recordCount();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
    const int field = fieldIndexAt(index.column());
    if (!index.isValid() || field < 0 || index.row() >= table_.recordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return table_.displayTextAt(index.row(), field);
    case Qt::EditRole:
        return table_.valueAt(index.row(), field);
    case Qt::ForegroundRole: {
        // An invalid colour is returned as an empty value, which makes the view use its own
        // palette.
        const QColor colour = rowColour_ ? rowColour_(table_, index.row()) : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return table_.field(field).isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const int field = fieldIndexAt(section);
    if (orientation != Qt::Horizontal || field < 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return table_.field(field).displayLabel();
    // Fonts are kept by field name and not by column number, so a title keeps its font when the
    // columns are rearranged.
    if (role == Qt::FontRole)
        return headerFonts_.value(table_.field(field).name.toUpper());
    return {};
}

// Accepts fonts only; the default role, EditRole, is refused. An invalid value removes the font
// set before.
bool RecordTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                     int role) {
    const int field = fieldIndexAt(section);
    if (orientation != Qt::Horizontal || role != Qt::FontRole || field < 0)
        return false;
    const QString name = table_.field(field).name.toUpper();
    if (value.isValid())
        headerFonts_.insert(name, value);
    else
        headerFonts_.remove(name);
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int field = fieldIndexAt(index.column());
    if (editable_ && field >= 0 && table_.field(field).kind == FieldKind::Data)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Editing acts on the table's current record, so the table moves to the cell's row first. The
// change is posted at once; if any step throws, the edit is cancelled and the message goes out
// through editFailed, as an exception must not travel through Qt's delegate code.
bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int field = fieldIndexAt(index.column());
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || field < 0)
        return false;
    try {
        table_.moveTo(index.row());
        table_.edit();
        table_.setValue(field, value);
        table_.post();
        return true;
    } catch (const Error& error) {
        table_.cancel();
        Q_EMIT editFailed(OperatorMessage::of(error));
        return false;
    }
}

void RecordTableModel::attachTo(QTableView* view) {
    view_ = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Connected after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!syncing_ && current.isValid())
                    moveTableTo(current.row());
            });
    selectCurrentRow();
}

// While the table moves, syncing_ holds back the answer to its currentChanged signal. The view is
// then set from where the table really is: if row 5 was clicked and the table refused to leave row
// 2, the highlight returns to row 2.
void RecordTableModel::moveTableTo(int row) {
    syncing_ = true;
    try {
        if (row != table_.position())
            table_.moveTo(row);
    } catch (const Error& error) {
        Q_EMIT editFailed(OperatorMessage::of(error));
    }
    syncing_ = false;
    selectCurrentRow();
}

void RecordTableModel::selectCurrentRow() {
    if (!view_ || syncing_ || !view_->selectionModel())
        return;
    syncing_ = true;
    QItemSelectionModel* selection = view_->selectionModel();
    const int position = table_.position();
    // A negative position means no current record, so the view's current cell goes along with the
    // selection.
    if (position < 0 || columns_.isEmpty()) {
        selection->clear();
    } else {
        // Keeps the operator's column while the row changes; with no current cell the column is -1
        // and becomes 0.
        const int column = qMax(0, selection->currentIndex().column());
        selection->setCurrentIndex(index(position, column),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    syncing_ = false;
}

} // namespace mirovex::db
