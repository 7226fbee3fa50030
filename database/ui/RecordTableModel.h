#pragma once

#include "database/RecordTable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <functional>

class QTableView;

namespace mirovex::db {

// A RecordTable shown in a grid. Columns are the table's visible fields (or the ones
// chosen with setColumns) titled with their display labels; values appear through the
// fields' display masks. Title fonts can be set per column through setHeaderData with
// Qt::FontRole (the sorting routine makes the sorted column's title bold).
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The text colour of a row; an invalid colour keeps the grid's own.
    using RowColour = std::function<QColor(const RecordTable& table, int position)>;

    explicit RecordTableModel(RecordTable& table, QObject* parent = nullptr);

    RecordTable& table() const { return table_; }
    // The fields shown, in order; empty: every visible field.
    void setColumns(const QStringList& fields);
    // The field shown in a column; empty for a column that does not exist.
    QString fieldAt(int column) const;
    int columnOf(const QString& field) const;
    // Cells of data fields can be typed into; each change is posted at once.
    void setEditable(bool editable) { editable_ = editable; }
    void setRowColour(RowColour colour);
    // Shows the model in the view and keeps the view's current row and the table's
    // current record in step, both ways.
    void attachTo(QTableView* view);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // A change typed into a cell, or a move from the grid, that the table refused.
    void editFailed(const QString& message);

private:
    void rebuildColumns();
    void selectCurrentRow();
    void moveTableTo(int row);
    int fieldIndexAt(int column) const;

    RecordTable& table_;
    QStringList chosenColumns_;
    QVector<int> columns_;                 // field index of each column
    QHash<QString, QVariant> headerFonts_; // by upper-cased field name
    RowColour rowColour_;
    bool editable_ = false;
    QTableView* view_ = nullptr;
    bool syncing_ = false;
};

} // namespace mirovex::db
