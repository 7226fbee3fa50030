#pragma once

#include "database/ResultSet.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace mirovex::registration {

// The rows a lookup edit found, with a current row, shown by the list window's grid.
// Display formats and titles are given by column position.
class LookUpResult : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void open(db::ResultSet rows, const QStringList& displayFormats, const QStringList& titles);
    void close();
    bool active() const { return active_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    int recordCount() const { return rows_.size(); }

    // The current row, -1 when there is none.
    int recNo() const { return current_; }
    void setRecNo(int row);
    // The current row's value of a column (by name, any case); null without a current row.
    QVariant value(const QString& column) const;
    bool hasField(const QString& column) const;
    QStringList fieldNames() const { return rows_.columnNames(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void currentChanged(int row);

private:
    QString displayText(int row, int column) const;

    db::ResultSet rows_;
    QStringList formats_;
    QStringList titles_;
    int current_ = -1;
    bool active_ = false;
};

} // namespace mirovex::registration
