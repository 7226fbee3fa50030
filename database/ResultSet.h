#pragma once

#include "platform/Money.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace mirovex::db {

// What a read statement says of one of its columns.
struct ColumnInfo {
    QString name;     // the column's alias, as the database reports it (upper case unless quoted)
    QString relation; // the table it comes from, when it comes from one
    QString field;    // the column's name in that table
    QMetaType::Type type = QMetaType::QString;
    int length = 0; // characters of a text column
    int scale = 0;  // decimals of a NUMERIC column
    bool nullable = true;
};

// One row of a read. Values: integers as qlonglong, float/double and NUMERIC as
// double, CHAR without its padding, texts and text blobs as QString, DATE as
// QDate, TIME as QTime, TIMESTAMP as QDateTime, NULL as a null QVariant.
class Record {
public:
    Record() = default;
    Record(std::shared_ptr<const QVector<ColumnInfo>> columns, QVector<QVariant> values);

    // By column name, case-insensitive. An unknown name raises an error.
    QVariant value(const QString& column) const;
    QVariant value(int index) const { return values_.value(index); }
    QVariant operator[](const QString& column) const { return value(column); }
    bool contains(const QString& column) const { return indexOf(column) >= 0; }
    int indexOf(const QString& column) const;
    int count() const { return values_.size(); }
    const QVector<QVariant>& values() const { return values_; }

    // Conveniences: a null value gives an empty text, 0 or an invalid date.
    QString text(const QString& column) const { return value(column).toString(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    // A float or NUMERIC column as the exact type: the one place a row's double becomes money.
    template <int Decimals> money::Fixed<Decimals> fixed(const QString& column) const {
        return money::Fixed<Decimals>::fromDouble(number(column));
    }
    money::Amount amount(const QString& column) const { return fixed<4>(column); }
    money::Quantity quantity(const QString& column) const { return fixed<3>(column); }
    qlonglong integer(const QString& column) const { return value(column).toLongLong(); }
    bool isNull(const QString& column) const { return value(column).isNull(); }

private:
    std::shared_ptr<const QVector<ColumnInfo>> columns_;
    QVector<QVariant> values_;
};

// Takes the rows of a read one at a time, as they are fetched.
using RowVisitor = std::function<void(const Record&)>;

// Every row of a read, fetched at once.
class ResultSet {
public:
    ResultSet() : columns_(std::make_shared<QVector<ColumnInfo>>()) {}
    ResultSet(std::shared_ptr<const QVector<ColumnInfo>> columns, QVector<Record> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const QVector<ColumnInfo>& columns() const { return *columns_; }
    QStringList columnNames() const;
    int size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const Record& at(int row) const { return rows_.at(row); }
    // The first row; an empty Record (every value null) when there is none.
    Record first() const;
    QVector<Record>::const_iterator begin() const { return rows_.cbegin(); }
    QVector<Record>::const_iterator end() const { return rows_.cend(); }

private:
    std::shared_ptr<const QVector<ColumnInfo>> columns_;
    QVector<Record> rows_;
};

} // namespace mirovex::db
