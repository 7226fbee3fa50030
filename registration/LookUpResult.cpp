/*
 * Serves a query's rows to a Qt view as a read-only table and keeps one of them as the current
 * row. Opening replaces the rows, masks and titles together and puts the current row on the first
 * one; closing empties it again. Cell text goes from the raw value through the column's mask,
 * chosen by the column's type, while the vertical header draws the marker of the current row.
 */
#include "registration/LookUpResult.h"

#include "registration/DisplayFormat.h"

#include <QDateTime>

namespace mirovex::registration {

namespace {

bool isNumeric(QMetaType::Type type)
{
    return type == QMetaType::LongLong || type == QMetaType::Double;
}

bool isDateTime(QMetaType::Type type)
{
    return type == QMetaType::QDate || type == QMetaType::QTime || type == QMetaType::QDateTime;
}

// Gives dates and times the single type that formatDateTime takes: a date gets midnight, and a
// time gets a fixed day that shows only if the mask asks for date parts.
QDateTime asDateTime(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    return value.toDateTime();
}

} // namespace

void LookUpResult::open(db::ResultSet rows, const QStringList& displayFormats, const QStringList& titles)
{
    beginResetModel();
    rows_ = std::move(rows);
    formats_ = displayFormats;
    titles_ = titles;
    active_ = true;
    // An empty result has no current row, so value() answers null instead of reading row 0.
    current_ = rows_.isEmpty() ? -1 : 0;
    endResetModel();
    // Sent after the reset has ended, so that listeners already read the new rows; they get -1 for
    // an empty result.
    Q_EMIT currentChanged(current_);
}

void LookUpResult::close()
{
    beginResetModel();
    rows_ = db::ResultSet();
    active_ = false;
    current_ = -1;
    endResetModel();
}

void LookUpResult::setRecNo(int row)
{
    if (row < 0 || row >= rows_.size() || row == current_)
        return;
    // The marker lives in the vertical header, so both the row left and the row entered are
    // redrawn: going from 0 to 2 refreshes sections 0 and 2.
    const int former = current_;
    current_ = row;
    if (former >= 0)
        Q_EMIT headerDataChanged(Qt::Vertical, former, former);
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    Q_EMIT currentChanged(current_);
}

QVariant LookUpResult::value(const QString& column) const
{
    if (current_ < 0)
        return {};
    return rows_.at(current_).value(column);
}

bool LookUpResult::hasField(const QString& column) const
{
    return rows_.columnNames().contains(column, Qt::CaseInsensitive);
}

int LookUpResult::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

int LookUpResult::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.columns().size());
}

QString LookUpResult::displayText(int row, int column) const
{
    const QVariant value = rows_.at(row).value(column);
    const QString format = formats_.value(column);
    const QMetaType::Type type = rows_.columns().at(column).type;
    // Nulls leave before the conversions below, which would turn a null number into 0.
    if (value.isNull() || format.isEmpty())
        return plainText(value);
    if (isNumeric(type))
        return formatNumber(value.toDouble(), format);
    if (isDateTime(type))
        return formatDateTime(asDateTime(value), format);
    return plainText(value);
}

QVariant LookUpResult::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && isNumeric(rows_.columns().at(index.column()).type))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant LookUpResult::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section == current_ ? QStringLiteral("▶") : QString();
    // A column past the end of the titles gives an empty title here and falls back to its name in
    // the result.
    const QString title = titles_.value(section);
    return title.isEmpty() ? rows_.columns().at(section).name : title;
}

} // namespace mirovex::registration
