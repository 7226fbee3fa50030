/*
 * Keeps the rows of a read statement, or of a table defined in code, in memory, lets one record at
 * a time be edited, and sends the posted changes to the database later. rows_ owns the rows in
 * their natural order, deleted ones included until the changes are merged, while view_ points to
 * the rows shown, in index order; positions count in view_. An edit runs from append, insert or
 * edit through setValue to post or cancel, and moving to another record ends it first.
 * applyUpdates writes posted rows through RecordTableWriter, and a successful commit turns them
 * into unchanged ones. Signals sent before and after each change of the row list let listeners
 * keep their own positions in step.
 */
#include "database/RecordTable.h"

#include "database/RecordTableWriter.h"

#include <QElapsedTimer>
#include <algorithm>

namespace mirovex::db {

// Reserved name for the natural order. It is never held in indexes_: addIndex refuses it, and
// index() answers it with an empty key list.
const QString RecordTable::DefaultOrder = QStringLiteral("DEFAULT_ORDER");

// Both value lists run parallel to fields_, so a field's index there is also its index here. The
// row's status is not stored but derived from original, deleted and changed.
struct RecordTable::Row {
    QVector<QVariant> values;
    QVector<QVariant> original; // as read or last applied; empty for a new row
    bool deleted = false;
    quint64 changed = 0; // order of the first posted change; 0 while there is none

    // An empty list can mark a new row because rowOf and mergeChangeLog fill original with one
    // entry per field.
    bool isNew() const { return original.isEmpty(); }
};

namespace {

// Nulls first; texts in the locale's order; other values by their own order.
int compareValues(const QVariant& a, const QVariant& b) {
    // With a null and b set this gives 0 - 1 = -1, so a comes first; two nulls give 0 and count as
    // equal.
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().localeAwareCompare(b.toString());
    const QPartialOrdering order = QVariant::compare(a, b);
    // Values that have no order between them also end up as 0, a tie.
    return order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
}

// Field, index and parameter names go through this comparison, so "valor" and "VALOR" name the
// same thing.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

RecordTable::RecordTable(QObject* parent) : QObject(parent) {}

// The connection is only pointed to, not owned; it must outlive each use the table makes of it.
RecordTable::RecordTable(Connection& connection, QObject* parent)
    : QObject(parent), connection_(&connection) {}

// Defined here, where Row is a complete type, because destroying the owned rows needs its full
// definition.
RecordTable::~RecordTable() = default;

// -- statement -------------------------------------------------------------------

void RecordTable::setStatement(const QString& sql, const Params& params) {
    // Rows already read stay as they are until the next opening, but tableName() answers from the
    // new text at once.
    statement_ = sql;
    params_ = params;
}

void RecordTable::setParam(const QString& name, const QVariant& value) {
    // A parameter already present under another spelling keeps its key and only changes its value,
    // so no second entry for the same name appears.
    for (auto it = params_.begin(); it != params_.end(); ++it) {
        if (sameName(it.key(), name)) {
            it.value() = value;
            return;
        }
    }
    params_.insert(name, value);
}

QString RecordTable::tableName() const {
    return writtenTableOf(statement_);
}

// -- fields ----------------------------------------------------------------------

void RecordTable::defineField(const FieldDef& field) {
    // Definitions are turned into fields only on opening; one given to an open table would have no
    // matching entry in its rows.
    if (isActive())
        throw Error(QStringLiteral("Os campos da tabela só podem ser definidos com ela fechada!"));
    auto existing = std::find_if(definitions_.begin(), definitions_.end(),
                                 [&](const FieldDef& other) { return sameName(other.name, field.name); });
    if (existing != definitions_.end())
        *existing = field;
    else
        definitions_.append(field);
    // close() leaves fields_ filled and settingsOf looks there first, so the entry of an earlier
    // opening would hide the new definition.
    fields_.removeIf([&](const FieldDef& other) { return sameName(other.name, field.name); });
}

int RecordTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (sameName(fields_.at(i).name, name))
            return i;
    }
    return -1;
}

// Turns the -1 of fieldIndex into an Error, so callers can use the result as an index without a
// check.
int RecordTable::requireField(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado!").arg(name));
    return index;
}

// The reference points into fields_ and is no longer valid once the table is opened or created
// again or a field is defined. Settings changed through it survive a reopening, because settingsOf
// reads them back.
FieldDef& RecordTable::field(const QString& name) {
    return fields_[requireField(name)];
}

const FieldDef& RecordTable::field(const QString& name) const {
    return fields_.at(requireField(name));
}

// -- opening ---------------------------------------------------------------------

Connection& RecordTable::requireConnection() const {
    // A table built without a connection still works through createTable; reading and writing
    // statements end here with an Error.
    if (!connection_)
        throw Error(QStringLiteral("A tabela não está ligada ao banco de dados!"));
    return *connection_;
}

void RecordTable::requireActive() const {
    if (!isActive())
        throw Error(QStringLiteral("A tabela não está aberta!"));
}

QStringList RecordTable::readPrimaryKey(const QString& table) const {
    // In Firebird's system tables the constraint names its index, and each segment of that index
    // names one column. A compound key therefore returns several rows, and a table without a
    // primary key none.
    const ResultSet columns = requireConnection().select(
        QStringLiteral("SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C"
                       " INNER JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME"
                       " WHERE C.RDB$RELATION_NAME = :pTabela AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
        {{QStringLiteral("pTabela"), table}});
    QStringList names;
    for (const Record& column : columns)
        names.append(column.value(0).toString());
    return names;
}

QStringList RecordTable::primaryKeyOfTable() const {
    const QString table = tableName();
    return table.isEmpty() ? QStringList() : readPrimaryKey(table);
}

// A field's settings: those it has now, else those defined in code.
FieldDef RecordTable::settingsOf(const QString& name) const {
    // fields_ comes first so that changes made through field() win over the original definition. A
    // name found in neither list gets default settings.
    for (const QVector<FieldDef>* list : {&fields_, &definitions_}) {
        for (const FieldDef& field : *list) {
            if (sameName(field.name, name))
                return field;
        }
    }
    FieldDef field;
    field.name = name;
    return field;
}

// The statement's columns, each with the settings the window gave it, then the
// fields defined in code only.
QVector<FieldDef> RecordTable::fieldsFor(const QVector<ColumnInfo>& columns,
                                         const QStringList& primaryKey) const {
    const QString table = tableName();
    QVector<FieldDef> fields;
    for (const ColumnInfo& column : columns) {
        FieldDef field = settingsOf(column.name);
        // Name, type and size always follow the statement; label, masks, tag and flags stay as
        // settingsOf gave them.
        field.name = column.name;
        field.type = column.type;
        field.size = column.length;
        // A text column reported with length 0 is taken as a memo. The flag is only ever added
        // here, so one set in code is kept.
        field.blob = field.blob || column.type == QMetaType::QByteArray ||
                     (column.type == QMetaType::QString && column.length == 0);
        // A column counts as the table's own only if it has a source field and comes from the
        // written table. Joined and computed columns get an empty column name, which makes
        // isWritten false and keeps them out of updates.
        const bool ofTable = !column.field.isEmpty() && sameName(column.relation, table);
        field.column = ofTable ? column.field : QString();
        // Only sets the flag: a key chosen in code with asKey stays, which serves tables without a
        // primary key.
        if (ofTable && primaryKey.contains(column.field, Qt::CaseInsensitive))
            field.key = true;
        fields.append(field);
    }
    // Fields defined in code only must follow the statement's columns, because rowOf copies a
    // record's values by position, starting at 0.
    for (const FieldDef& definition : definitions_) {
        if (std::none_of(fields.cbegin(), fields.cend(),
                         [&](const FieldDef& field) { return sameName(field.name, definition.name); })) {
            FieldDef field = settingsOf(definition.name);
            // The settings may carry a column name from an earlier createTable or statement; left
            // in place, it would make the field count as written.
            field.column.clear();
            fields.append(field);
        }
    }
    return fields;
}

void RecordTable::beginReset() {
    // openProgressively compares this counter to notice that its rows were replaced while a
    // callback ran.
    ++resets_;
    Q_EMIT aboutToReset();
}

std::unique_ptr<RecordTable::Row> RecordTable::rowOf(const Record& record, int fieldCount) {
    auto row = std::make_unique<Row>();
    row->values = record.values();
    // Adds a null for each field defined in code only: a record of 5 columns in a table of 7
    // fields gets 2.
    row->values.resize(fieldCount);
    // Copied after the resize, so that isModified can read both lists at every field index.
    row->original = row->values;
    return row;
}

void RecordTable::requireStatement() const {
    if (statement_.trimmed().isEmpty())
        throw Error(QStringLiteral("A tabela não tem comando de leitura!"));
}

void RecordTable::open() {
    requireStatement();
    // The whole result is read before the table is touched, so a failing statement leaves the
    // previous contents open.
    const ResultSet result = requireConnection().select(statement_, params_);
    QVector<FieldDef> fields = fieldsFor(result.columns(), primaryKeyOfTable());
    std::vector<std::unique_ptr<Row>> rows;
    for (const Record& record : result)
        rows.push_back(rowOf(record, int(fields.size())));
    openWith(std::move(fields), std::move(rows));
}

namespace {

// Thrown through the read to end it once the table was closed or read again meanwhile.
struct ReadingOverridden {};

// Rows read after the first ones reach the table at most this often.
constexpr qint64 HandOverIntervalMs = 200;

} // namespace

// Opens the table as soon as firstRows rows have arrived and appends the rest in batches while the
// read goes on. The callback runs after each batch; if it resets the table, for example by closing
// or reopening it, the read ends without an error.
void RecordTable::openProgressively(int firstRows, const std::function<void()>& shown) {
    requireStatement();
    // Sorting needs all rows, so with an index in use the table is read whole and shown once.
    if (indexName_ != DefaultOrder) {
        open();
        if (shown)
            shown();
        return;
    }
    // read before the rows, so that no other statement runs while the read is open
    const QStringList primaryKey = primaryKeyOfTable();
    // Filled by forEachRow. It is dereferenced at the first row and, for an empty result, after
    // the read, so it has to be set in both cases.
    std::shared_ptr<const QVector<ColumnInfo>> columns;
    QVector<FieldDef> fields;
    std::vector<std::unique_ptr<Row>> pending;
    bool opened = false;
    quint64 reading = 0;
    QElapsedTimer sinceShown;
    const auto handOver = [&] {
        if (opened) {
            appendRows(std::move(pending));
        } else {
            // The fields are copied, not moved, because the rows still to come need their count.
            openWith(fields, std::move(pending));
            opened = true;
            // Taken after openWith, which raises the counter itself; taken before, the next
            // comparison would always see a foreign reset.
            reading = resets_;
        }
        // The vector was moved from, so it is cleared to start the next batch from a known state.
        pending.clear();
        if (shown)
            shown();
        // The callback may have closed or reopened the table; appending further rows would then
        // mix two results.
        if (resets_ != reading)
            throw ReadingOverridden{};
        // Started after the callback, so the time it spends on showing rows does not count towards
        // the next interval.
        sinceShown.start();
    };
    try {
        requireConnection().forEachRow(
            statement_, params_,
            [&](const Record& record) {
                if (fields.isEmpty())
                    fields = fieldsFor(*columns, primaryKey);
                pending.push_back(rowOf(record, int(fields.size())));
                // Counts rows until the table is open and time afterwards. With firstRows at 50,
                // the 50th row opens it; later rows wait until one arrives at least 200 ms after
                // the last batch.
                if (opened ? sinceShown.elapsed() >= HandOverIntervalMs : int(pending.size()) >= firstRows)
                    handOver();
            },
            &columns);
        // Without any row the callback never ran, and the fields still have to be built.
        if (fields.isEmpty())
            fields = fieldsFor(*columns, primaryKey);
        // An empty result must open the table too, and rows that arrived within the last interval
        // are still waiting.
        if (!opened || !pending.empty())
            handOver();
    } catch (const ReadingOverridden&) {
    } catch (...) {
        // half a result is no result
        if (opened && resets_ == reading)
            close();
        // Reaches the caller after the partial rows are gone. A failure before the first batch
        // leaves the earlier contents open, and a table reset meanwhile is not touched.
        throw;
    }
}

// Puts rows at the end of both lists, which is right only in natural order. The current record
// does not move.
void RecordTable::appendRows(std::vector<std::unique_ptr<Row>> rows) {
    if (rows.empty())
        return;
    const int first = int(view_.size());
    // Both ends are inclusive: 20 rows added to 50 are announced as 50 to 69.
    const int last = first + int(rows.size()) - 1;
    Q_EMIT aboutToAppendRows(first, last);
    for (auto& row : rows) {
        // The pointer is taken before the move; the row keeps its address when its ownership
        // passes to rows_.
        view_.push_back(row.get());
        rows_.push_back(std::move(row));
    }
    Q_EMIT rowsAppended(first, last);
}

void RecordTable::openWith(QVector<FieldDef> fields, std::vector<std::unique_ptr<Row>> rows) {
    beginReset();
    // Set directly instead of through setState, so that stateChanged goes out only once fields,
    // rows and view agree, and goes out even when the table was already in Browse.
    state_ = State::Browse;
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    const IndexDef current = index(indexName_);
    // An index on a field the new statement lacks would make requireField throw inside
    // rebuildView, halfway through the reset; the table falls back to the natural order instead.
    const bool indexUsable = std::all_of(current.keys.cbegin(), current.keys.cend(),
                                         [this](const SortKey& key) { return hasField(key.field); });
    if (!indexUsable)
        indexName_ = DefaultOrder;
    rebuildView();
    Q_EMIT reset();
    Q_EMIT stateChanged(state_);
    setCurrent(isEmpty() ? -1 : 0, true, isEmpty());
}

void RecordTable::createTable() {
    if (definitions_.isEmpty())
        throw Error(QStringLiteral("A tabela não tem campos definidos!"));
    QVector<FieldDef> fields;
    for (const FieldDef& definition : definitions_) {
        fields.append(settingsOf(definition.name));
        // Gives each data field a column name, since isWritten needs one; without it edits in a
        // local table would not count as changes.
        fields.last().column = definition.name;
    }
    beginReset();
    fields_ = std::move(fields);
    rows_.clear();
    view_.clear();
    state_ = State::Browse;
    Q_EMIT reset();
    Q_EMIT stateChanged(state_);
    setCurrent(-1, true, true);
}

void RecordTable::close() {
    if (!isActive())
        return;
    beginReset();
    // The fields are kept, as the next opening takes their settings over. view_ has to be emptied
    // together with rows_, whose rows it points to.
    rows_.clear();
    view_.clear();
    beforeEdit_.clear();
    modified_ = false;
    state_ = State::Inactive;
    Q_EMIT reset();
    Q_EMIT stateChanged(state_);
    setCurrent(-1, true, true);
}

void RecordTable::refresh() {
    requireActive();
    checkBrowseMode();
    // Reading again replaces all rows, which would silently lose pending changes.
    if (hasChanges())
        throw Error(QStringLiteral("Existem alterações pendentes! Grave-as antes de atualizar a tabela."));
    // The key values are copied out first, because open() destroys the row they come from.
    QStringList keyFields;
    QVariantList keyValues;
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).key) {
            keyFields.append(fields_.at(i).name);
            keyValues.append(value(i));
        }
    }
    const int previous = current_;
    open();
    if (previous < 0 || isEmpty())
        return;
    // Without key fields, or when the record is gone, the old position is used, limited to the new
    // count: position 9 in a result of 5 rows becomes 4.
    if (keyFields.isEmpty() || !locate(keyFields, keyValues))
        moveTo(std::min(previous, recordCount() - 1));
}

// -- navigation ------------------------------------------------------------------

RecordTable::Row* RecordTable::currentRow() const {
    return current_ >= 0 && current_ < recordCount() ? view_.at(std::size_t(current_)) : nullptr;
}

// bof and eof are passed in because the position alone does not tell them: standing on the last
// row is not yet eof. currentChanged goes out even when the position is the same, since the row
// there may be another one.
void RecordTable::setCurrent(int position, bool bof, bool eof) {
    current_ = position;
    bof_ = bof;
    eof_ = eof;
    Q_EMIT currentChanged(position);
}

void RecordTable::setState(State state) {
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

// A changed record is posted; a new record nobody filled is dropped.
void RecordTable::checkBrowseMode() {
    // modified_ tells a blank new record from a filled one. If post refuses the record, its Error
    // also stops the caller, so the table stays on that record, still in editing.
    if (state_ == State::Insert && !modified_)
        cancel();
    else if (isEditing())
        post();
}

void RecordTable::first() {
    requireActive();
    checkBrowseMode();
    setCurrent(isEmpty() ? -1 : 0, true, isEmpty());
}

void RecordTable::last() {
    requireActive();
    checkBrowseMode();
    // In an empty table the count minus one gives -1, the value for no current record.
    setCurrent(recordCount() - 1, isEmpty(), true);
}

void RecordTable::next() {
    requireActive();
    // Posting can re-sort the view and cancelling can shorten it, so current_ is read only
    // afterwards.
    checkBrowseMode();
    // In a table of 3 rows, next() from position 2 stays there and raises eof_, without
    // currentChanged; this is what ends a loop that runs until eof.
    if (current_ >= recordCount() - 1) {
        bof_ = isEmpty();
        eof_ = true;
        return;
    }
    setCurrent(current_ + 1, false, false);
}

void RecordTable::prior() {
    requireActive();
    checkBrowseMode();
    if (current_ <= 0) {
        bof_ = true;
        eof_ = isEmpty();
        return;
    }
    setCurrent(current_ - 1, false, false);
}

void RecordTable::moveTo(int position) {
    requireActive();
    checkBrowseMode();
    // Checked after checkBrowseMode, because dropping a blank new record lowers the count. The
    // message counts from 1.
    if (position < 0 || position >= recordCount())
        throw Error(QStringLiteral("Registro %1 inexistente!").arg(position + 1));
    setCurrent(position, false, false);
}

bool RecordTable::matches(const Row& row, const QVector<int>& fields, const QVariantList& values,
                          LocateOptions options) const {
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef& field = fields_.at(fields.at(i));
        const QVariant& have = row.values.at(fields.at(i));
        // A list shorter than the fields yields nulls for the rest, so those fields must be null
        // to match.
        const QVariant wanted = values.value(i);
        // Null matches only null, whatever the options say.
        if (have.isNull() || wanted.isNull()) {
            if (have.isNull() != wanted.isNull())
                return false;
            continue;
        }
        if (field.type == QMetaType::QString) {
            const Qt::CaseSensitivity sensitivity =
                options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            const QString text = have.toString();
            // With partialKey, "Mar" finds "Maria"; without it the whole text has to be equal.
            const bool equal = options.partialKey ? text.startsWith(wanted.toString(), sensitivity)
                                                  : text.compare(wanted.toString(), sensitivity) == 0;
            if (!equal)
                return false;
            continue;
        }
        QVariant converted;
        try {
            // Brings the wanted value to the field's type, so that a date or number given as text
            // can be compared with the stored one.
            converted = field.convert(wanted);
        } catch (const Error&) {
            // A value that cannot be converted cannot be in the field; the search goes on and
            // finds nothing instead of failing.
            return false;
        }
        if (compareValues(have, converted) != 0)
            return false;
    }
    return true;
}

// Scans the view from the top and stops at the first match. Without one the current record stays
// where checkBrowseMode left it.
bool RecordTable::locate(const QStringList& fields, const QVariantList& values, LocateOptions options) {
    requireActive();
    QVector<int> indexes;
    // Names are resolved before anything is posted, so an unknown field raises its Error with the
    // edit untouched.
    for (const QString& name : fields)
        indexes.append(requireField(name));
    checkBrowseMode();
    for (int position = 0; position < recordCount(); ++position) {
        if (matches(*view_.at(std::size_t(position)), indexes, values, options)) {
            setCurrent(position, false, false);
            return true;
        }
    }
    return false;
}

bool RecordTable::locate(const QString& field, const QVariant& value, LocateOptions options) {
    return locate(QStringList{field}, QVariantList{value}, options);
}

// -- values ----------------------------------------------------------------------

QVariant RecordTable::value(const QString& field) const {
    return value(requireField(field));
}

QVariant RecordTable::value(int fieldIndex) const {
    const Row* row = currentRow();
    return row ? row->values.value(fieldIndex) : QVariant();
}

QString RecordTable::displayText(const QString& field) const {
    const int index = requireField(field);
    return fields_.at(index).displayText(value(index));
}

QVariant RecordTable::originalValue(const QString& field) const {
    const int index = requireField(field);
    const Row* row = currentRow();
    // A new row has no original values, so the lookup gives an invalid variant for it.
    return row ? row->original.value(index) : QVariant();
}

void RecordTable::setValue(const QString& field, const QVariant& value) {
    setValue(requireField(field), value);
}

void RecordTable::setValue(int fieldIndex, const QVariant& value) {
    if (!isEditing())
        throw Error(QStringLiteral("A tabela não está em edição!"));
    // convert may throw; nothing has been assigned or marked by then, so the record keeps its old
    // value.
    currentRow()->values[fieldIndex] = fields_.at(fieldIndex).convert(value);
    modified_ = true;
    Q_EMIT rowChanged(current_);
}

void RecordTable::setValues(const QVariantMap& values) {
    if (!isEditing())
        throw Error(QStringLiteral("A tabela não está em edição!"));
    // every value converted first: a refused one leaves the record as it was
    QList<std::pair<int, QVariant>> converted;
    for (auto each = values.cbegin(); each != values.cend(); ++each) {
        const int index = requireField(each.key());
        converted.append({index, fields_.at(index).convert(each.value())});
    }
    Row* row = currentRow();
    bool changed = false;
    for (auto& [index, value] : converted) {
        QVariant& held = row->values[index];
        // The types are compared as well, because QVariant can call an int 1 and a double 1.0
        // equal.
        if (held.typeId() == value.typeId() && held == value)
            continue;
        held = std::move(value);
        changed = true;
    }
    // Giving values counts as touching the record even if none differs, as in setValue; a new
    // record is then posted rather than dropped.
    modified_ = modified_ || !values.isEmpty();
    if (changed)
        Q_EMIT rowChanged(current_);
}

QVariant RecordTable::valueAt(int position, int fieldIndex) const {
    if (position < 0 || position >= recordCount())
        return {};
    return view_.at(std::size_t(position))->values.value(fieldIndex);
}

QVariant RecordTable::valueAt(int position, const QString& field) const {
    return valueAt(position, requireField(field));
}

// A position outside the view shows as a null value, but the field index must be valid.
QString RecordTable::displayTextAt(int position, int fieldIndex) const {
    return fields_.at(fieldIndex).displayText(valueAt(position, fieldIndex));
}

bool RecordTable::isModified(const Row& row) const {
    // Besides being a different status, a new row has no original values to compare with.
    if (row.isNew())
        return false;
    for (int i = 0; i < fields_.size(); ++i) {
        // Joined, calculated and lookup fields are left out, so a change in them alone sends
        // nothing to the database.
        if (fields_.at(i).isWritten() && row.values.at(i) != row.original.at(i))
            return true;
    }
    return false;
}

RecordTable::UpdateStatus RecordTable::updateStatus(int position) const {
    if (position < 0 || position >= recordCount())
        return UpdateStatus::Unmodified;
    const Row& row = *view_.at(std::size_t(position));
    if (row.isNew())
        return UpdateStatus::Inserted;
    return isModified(row) ? UpdateStatus::Modified : UpdateStatus::Unmodified;
}

// -- editing ---------------------------------------------------------------------

void RecordTable::startNewRow(int position, std::size_t naturalPosition) {
    // The two positions differ: position counts in view_, naturalPosition in rows_, which also
    // holds deleted rows and ignores the index. The row's changed stays 0 until post, so it is not
    // yet counted or written.
    auto row = std::make_unique<Row>();
    row->values.resize(fields_.size());
    Row* added = row.get();
    Q_EMIT aboutToInsertRow(position);
    rows_.insert(rows_.begin() + std::ptrdiff_t(naturalPosition), std::move(row));
    view_.insert(view_.begin() + position, added);
    Q_EMIT rowInserted(position);
    modified_ = false;
    beforeEdit_.clear();
    setState(State::Insert);
    setCurrent(position, false, false);
}

void RecordTable::append() {
    requireActive();
    checkBrowseMode();
    // Remembered after checkBrowseMode, which may itself change the current record; cancel goes
    // back to this row.
    returnAfterCancel_ = currentRow();
    startNewRow(recordCount(), rows_.size());
}

void RecordTable::insert() {
    requireActive();
    checkBrowseMode();
    Row* before = currentRow();
    returnAfterCancel_ = before;
    if (!before) {
        startNewRow(recordCount(), rows_.size());
        return;
    }
    // Finds the current row's place in rows_, so that the new one still stands before it when the
    // view is rebuilt in natural order.
    const auto natural =
        std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row.get() == before; });
    startNewRow(current_, std::size_t(natural - rows_.begin()));
}

void RecordTable::edit() {
    requireActive();
    if (isEditing())
        return;
    // With no record to edit, a new one is started, so after edit() the table may be in Insert.
    if (isEmpty()) {
        append();
        return;
    }
    // cancel needs this copy because original may be older: it lacks changes posted but not yet
    // applied.
    beforeEdit_ = currentRow()->values;
    modified_ = false;
    setState(State::Edit);
}

void RecordTable::checkRequired(const Row& row) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).required && row.values.at(i).isNull())
            throw Error(QStringLiteral("O campo %1 deve ser informado!").arg(fields_.at(i).displayLabel()));
    }
}

void RecordTable::post() {
    if (!isEditing())
        return;
    Row* row = currentRow();
    // Throws before any state changes, so the user can fill in the field and post again.
    checkRequired(*row);
    // Only the first posted change gives a number. If A is posted, then B, then A again, A keeps 1
    // and B 2, and A is written first.
    if (row->changed == 0 && (state_ == State::Insert || isModified(*row)))
        row->changed = ++changeSequence_;
    beforeEdit_.clear();
    modified_ = false;
    setState(State::Browse);
    // Under an index the new values may belong elsewhere, so the view is sorted again and the
    // record followed to its new place.
    if (!sameName(indexName_, DefaultOrder))
        resetView(row);
}

void RecordTable::cancel() {
    if (!isEditing())
        return;
    Row* row = currentRow();
    if (state_ == State::Edit) {
        row->values = beforeEdit_;
        beforeEdit_.clear();
        modified_ = false;
        setState(State::Browse);
        Q_EMIT rowChanged(current_);
        return;
    }
    modified_ = false;
    setState(State::Browse);
    const int position = current_;
    Q_EMIT aboutToRemoveRow(position);
    // Taken out of the view first; erasing it from rows_ destroys the row, after which the pointer
    // may not be used.
    view_.erase(view_.begin() + position);
    rows_.erase(
        std::find_if(rows_.begin(), rows_.end(), [&](const auto& each) { return each.get() == row; }));
    Q_EMIT rowRemoved(position);
    // The remembered pointer is only compared, never followed, so it does no harm if that row no
    // longer exists or there was none.
    const auto back = std::find(view_.begin(), view_.end(), returnAfterCancel_);
    const int returnTo =
        back != view_.end() ? int(back - view_.begin()) : std::min(position, recordCount() - 1);
    setCurrent(returnTo, isEmpty(), isEmpty());
}

void RecordTable::deleteRecord() {
    requireActive();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // Restores the values of a record in edit, and does nothing in Browse.
    cancel();
    Row* row = currentRow();
    if (!row)
        throw Error(QStringLiteral("Não existe registro a ser excluído!"));
    const int position = current_;
    Q_EMIT aboutToRemoveRow(position);
    view_.erase(view_.begin() + position);
    // A row the database never had can vanish at once. One that was read stays in rows_, marked,
    // because writeChanges needs its original values to delete it.
    if (row->isNew()) {
        rows_.erase(
            std::find_if(rows_.begin(), rows_.end(), [&](const auto& each) { return each.get() == row; }));
    } else {
        row->deleted = true;
        // Replaces the number of an earlier edit, so that deletions are written in the order they
        // were made.
        row->changed = ++changeSequence_;
    }
    Q_EMIT rowRemoved(position);
    // The following record moves into the gap. Deleting position 4 of 5 leaves 4 rows, so position
    // 3 becomes current.
    setCurrent(std::min(position, recordCount() - 1), isEmpty(), isEmpty());
}

// Only empties the memory: no deletion is recorded, so a later applyUpdates removes nothing from
// the database, and pending changes are dropped.
void RecordTable::emptyTable() {
    requireActive();
    modified_ = false;
    beforeEdit_.clear();
    beginReset();
    rows_.clear();
    view_.clear();
    Q_EMIT reset();
    setState(State::Browse);
    setCurrent(-1, true, true);
}

// -- change log ------------------------------------------------------------------

int RecordTable::changeCount() const {
    // Runs over rows_ because deleted rows are no longer in the view. A new record counts once it
    // is posted; a read one already counts while edited, as its values are changed in place.
    return int(std::count_if(rows_.cbegin(), rows_.cend(), [this](const auto& row) {
        return row->deleted || (row->isNew() && row->changed != 0) || isModified(*row);
    }));
}

void RecordTable::cancelUpdates() {
    requireActive();
    cancel();
    Row* keep = currentRow();
    // New rows are destroyed next, so such a record cannot be kept as the current one.
    if (keep && keep->isNew())
        keep = nullptr;
    std::erase_if(rows_, [](const auto& row) { return row->isNew(); });
    for (const auto& row : rows_) {
        row->deleted = false;
        row->changed = 0;
        row->values = row->original;
    }
    // Deleted rows are visible again only after this rebuild.
    resetView(keep);
}

void RecordTable::mergeChangeLog() {
    std::erase_if(rows_, [](const auto& row) { return row->deleted; });
    const Row* current = currentRow();
    for (const auto& row : rows_) {
        // The record still being filled has not been written and must stay new.
        if (row.get() == current && state_ == State::Insert)
            continue;
        // For a record in edit, the values from before the edit become the original ones, so what
        // was typed since still counts as a change.
        row->original = row.get() == current && state_ == State::Edit ? beforeEdit_ : row->values;
        row->changed = 0;
    }
}

void RecordTable::writeChanges(Transaction& transaction) {
    // Deletions go first, so that a new record can reuse the key of a deleted one. A row edited
    // back to its original values appears in neither list.
    std::vector<Row*> deletions;
    std::vector<Row*> others;
    for (const auto& row : rows_) {
        if (row->deleted)
            deletions.push_back(row.get());
        else if ((row->isNew() && row->changed != 0) || isModified(*row))
            others.push_back(row.get());
    }
    auto byChange = [](const Row* a, const Row* b) { return a->changed < b->changed; };
    std::stable_sort(deletions.begin(), deletions.end(), byChange);
    std::stable_sort(others.begin(), others.end(), byChange);

    RecordTableWriter writer(transaction, tableName(), fields_, updateStatements_);
    // Passes the original values, since the key may have been edited before the deletion while the
    // database still holds the old one.
    for (const Row* row : deletions)
        writer.remove(row->original);
    for (const Row* row : others) {
        if (row->isNew())
            writer.insert(row->values);
        else
            writer.update(row->values, row->original);
    }
}

void RecordTable::applyUpdates() {
    requireConnection();
    requireActive();
    checkBrowseMode();
    if (!hasChanges())
        return;
    Transaction transaction = requireConnection().transaction();
    writeChanges(transaction);
    transaction.commit();
    // Merged only after the commit: if writing or committing throws, the changes stay pending and
    // can be applied again.
    mergeChangeLog();
}

// The commit is left to the caller, so the change log is not merged here and the same changes
// still count as pending.
void RecordTable::applyUpdates(Transaction& transaction) {
    requireActive();
    checkBrowseMode();
    writeChanges(transaction);
}

// -- indexes ---------------------------------------------------------------------

void RecordTable::addIndex(const IndexDef& index) {
    // Registers the index without sorting or checking its fields; setIndex does both for an open
    // table.
    if (sameName(index.name, DefaultOrder) || hasIndex(index.name))
        throw Error(QStringLiteral("O índice %1 já existe!").arg(index.name));
    indexes_.append(index);
}

void RecordTable::deleteIndex(const QString& name) {
    // Determined before the removal. Until setIndex runs, index() answers the missing name with no
    // keys, so a post in between still rebuilds the view.
    const bool wasCurrent = sameName(name, indexName_);
    indexes_.removeIf([&](const IndexDef& index) { return sameName(index.name, name); });
    if (wasCurrent)
        setIndex(DefaultOrder);
}

void RecordTable::clearIndexes() {
    indexes_.clear();
    if (!sameName(indexName_, DefaultOrder))
        setIndex(DefaultOrder);
}

bool RecordTable::hasIndex(const QString& name) const {
    return std::any_of(indexes_.cbegin(), indexes_.cend(),
                       [&](const IndexDef& index) { return sameName(index.name, name); });
}

RecordTable::IndexDef RecordTable::index(const QString& name) const {
    for (const IndexDef& index : indexes_) {
        if (sameName(index.name, name))
            return index;
    }
    // An unknown name gives no sort keys, which means natural order.
    return IndexDef{DefaultOrder, {}};
}

void RecordTable::setIndex(const QString& name) {
    if (!sameName(name, DefaultOrder)) {
        if (!hasIndex(name))
            throw Error(QStringLiteral("Índice %1 não encontrado!").arg(name));
        if (isActive()) {
            // Checked before anything changes, so an index with an unknown field leaves the
            // current order in force.
            for (const SortKey& key : index(name).keys)
                requireField(key.field);
        }
    }
    // For a closed table the name is only remembered; openWith checks the fields later.
    if (!isActive()) {
        // Stores the registered spelling, because openProgressively compares the name with
        // DefaultOrder exactly.
        indexName_ = sameName(name, DefaultOrder) ? DefaultOrder : index(name).name;
        return;
    }
    // Runs under the old index; if posting fails, the order has not changed yet.
    checkBrowseMode();
    indexName_ = sameName(name, DefaultOrder) ? DefaultOrder : index(name).name;
    resetView(currentRow());
}

// Sends no signals; callers wrap it in beginReset and reset.
void RecordTable::rebuildView() {
    view_.clear();
    for (const auto& row : rows_) {
        if (!row->deleted)
            view_.push_back(row.get());
    }
    // Names are turned into indexes once, not at each comparison of the sort.
    QVector<QPair<int, bool>> keys;
    for (const SortKey& key : index(indexName_).keys)
        keys.append({requireField(key.field), key.descending});
    if (keys.isEmpty())
        return;
    // Stable, so rows equal in all keys keep their natural order. The first key that differs
    // decides, and a descending key also puts nulls last.
    std::stable_sort(view_.begin(), view_.end(), [&](const Row* a, const Row* b) {
        for (const auto& [field, descending] : keys) {
            const int order = compareValues(a->values.at(field), b->values.at(field));
            if (order != 0)
                return descending ? order > 0 : order < 0;
        }
        return false;
    });
}

// keepCurrent is the record to stay on at its new position; when it is null or no longer shown,
// the first record becomes current.
void RecordTable::resetView(Row* keepCurrent) {
    beginReset();
    rebuildView();
    Q_EMIT reset();
    const auto kept = std::find(view_.begin(), view_.end(), keepCurrent);
    if (kept != view_.end() && keepCurrent)
        setCurrent(int(kept - view_.begin()), false, false);
    else
        setCurrent(isEmpty() ? -1 : 0, true, isEmpty());
}

} // namespace mirovex::db
