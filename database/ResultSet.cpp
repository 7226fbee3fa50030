/*
 * Looks up a row's values by column name and hands out the names and the first row of a whole
 * read; rows can share one column list through a shared pointer.
 */
#include "database/ResultSet.h"

#include "database/Connection.h"

namespace mirovex::db {

Record::Record(std::shared_ptr<const QVector<ColumnInfo>> columns, QVector<QVariant> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

int Record::indexOf(const QString& column) const {
    if (!columns_)
        return -1;
    for (int i = 0; i < columns_->size(); ++i)
        if (columns_->at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Record::value(const QString& column) const {
    // This comes before the name lookup, so a record without values answers null even for an
    // unknown column; ResultSet::first() relies on it for an empty read.
    if (!columns_ || values_.isEmpty())
        return QVariant();
    const int index = indexOf(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Coluna %1 não encontrada.").arg(column));
    return values_.at(index);
}

QStringList ResultSet::columnNames() const {
    QStringList names;
    for (const ColumnInfo& column : *columns_)
        names.append(column.name);
    return names;
}

Record ResultSet::first() const {
    return rows_.isEmpty() ? Record(columns_, QVector<QVariant>()) : rows_.first();
}

} // namespace mirovex::db
