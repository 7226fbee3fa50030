#pragma once

#include "database/Connection.h"
#include "database/RecordField.h"

#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace mirovex::db {

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // a text matches when it starts with the value looked for
};

// An in-memory list of records that a window edits and then writes back in one go.
//
// A table with a statement is filled from it through Connection::select; a table
// without one is built from the fields defined in code (createTable) and lives in
// memory only. One record is current; it is changed between edit()/insert()/append()
// and post() or cancel(). Moving to another record posts a changed record (an
// unchanged new record is dropped instead), as does switching the index.
//
// Every posted change is kept in a change log (inserted rows, modified rows with their
// original values, deleted rows) until applyUpdates() writes it to the database, or
// cancelUpdates() undoes it.
//
// Writing goes to the table named by the first word after the first FROM of the
// statement (upper-cased, up to the next blank): an INSERT of the written fields that
// have a value (null ones are left to the database's defaults), an UPDATE of the
// written fields that changed, or a DELETE; updates and deletes find the row by the
// key fields' original values. Only fields read from a column of that table are
// written (joined and calculated ones never are). A window may give its own
// statements instead (setUpdateStatements); their parameters are the bare field names
// for the record's values (":CODCUPOM") and the field names with "OLD_" in front for
// the values the record had when it was read (":OLD_CODCUPOM"). Values are always
// bound as parameters.
class RecordTable : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

    struct SortKey {
        QString field;
        bool descending = false;
    };
    struct IndexDef {
        QString name;
        QList<SortKey> keys;
    };
    // Statements written by the window; an empty one is generated.
    struct UpdateStatements {
        QString insert;
        QString update;
        QString remove;
    };

    // The index name of the natural order: as read, new records where they were added.
    static const QString DefaultOrder;

    // A table that lives in memory only.
    explicit RecordTable(QObject* parent = nullptr);
    // A table read from and written to the database through this connection.
    explicit RecordTable(Connection& connection, QObject* parent = nullptr);
    ~RecordTable() override;

    // -- statement ---------------------------------------------------------------
    void setStatement(const QString& sql, const Params& params = {});
    const QString& statement() const { return statement_; }
    void setParam(const QString& name, const QVariant& value);
    const Params& params() const { return params_; }
    // The table the changes are written to; empty when the statement has no FROM.
    QString tableName() const;
    void setUpdateStatements(const UpdateStatements& statements) { updateStatements_ = statements; }

    // -- fields ------------------------------------------------------------------
    // Defines a field before opening: a field of the statement gets these settings,
    // any other is added after the statement's fields (or makes up a local table).
    void defineField(const FieldDef& field);
    const QVector<FieldDef>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    // Case-insensitive; -1 when there is none.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // The field's settings, to change while open; an unknown name raises an Error.
    FieldDef& field(const QString& name);
    const FieldDef& field(const QString& name) const;
    FieldDef& field(int index) { return fields_[index]; }
    const FieldDef& field(int index) const { return fields_.at(index); }

    // -- opening -----------------------------------------------------------------
    // Runs the statement with its parameters and goes to the first record.
    void open();
    // The same, handing the rows over as they are read, for a result that may be long:
    // the table opens with the first `firstRows` rows (the first current) and the later
    // rows are appended at its end a few times a second. `shown` runs after each
    // handover (the window paints there). The reading stops early when the table is
    // closed or read again meanwhile; a failure half way closes the table. Under an
    // index other than the natural order the table is read at once.
    void openProgressively(int firstRows, const std::function<void()>& shown);
    // Opens the table empty with the fields defined in code.
    void createTable();
    void close();
    // Reads again with the same statement and parameters and goes back to the record
    // that was current (found by its key fields). Pending changes must be applied first.
    void refresh();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Insert || state_ == State::Edit; }

    // -- navigation (in the order of the current index) ---------------------------
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    // The current record's position from 0; -1 when there is none.
    int position() const { return current_; }
    // The current record's number from 1; 0 when there is none.
    int recNo() const { return current_ + 1; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int position);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Goes to the first record whose fields hold the values; false (and no move) when
    // there is none.
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& field, const QVariant& value, LocateOptions options = {});

    // -- values of the current record (null when there is none) -------------------
    QVariant value(const QString& field) const;
    QVariant value(int fieldIndex) const;
    QString text(const QString& field) const { return value(field).toString(); }
    double number(const QString& field) const { return value(field).toDouble(); }
    qlonglong integer(const QString& field) const { return value(field).toLongLong(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QString displayText(const QString& field) const;
    // The value the record had when it was read or last applied; null for a new record.
    QVariant originalValue(const QString& field) const;
    // Converts the value to the field's type (FieldDef::convert); only while editing.
    void setValue(const QString& field, const QVariant& value);
    void setValue(int fieldIndex, const QVariant& value);
    // Sets several fields at once: the record's views hear of it once, and not at all
    // when every value was already there.
    void setValues(const QVariantMap& values);

    // -- values of any record, by position ----------------------------------------
    QVariant valueAt(int position, int fieldIndex) const;
    QVariant valueAt(int position, const QString& field) const;
    QString displayTextAt(int position, int fieldIndex) const;
    UpdateStatus updateStatus(int position) const;
    UpdateStatus updateStatus() const { return updateStatus(current_); }

    // -- editing -----------------------------------------------------------------
    // A new record after the last one.
    void append();
    // A new record before the current one.
    void insert();
    // Puts the current record in edit; on an empty table it appends one.
    void edit();
    // Checks the required fields ("O campo <label> deve ser informado!") and keeps the record.
    void post();
    void cancel();
    // Deletes the current record (a new record being inserted is just cancelled).
    void deleteRecord();
    // Drops every record and the change log, without writing anything.
    void emptyTable();

    // -- change log --------------------------------------------------------------
    bool hasChanges() const { return changeCount() > 0; }
    // Rows inserted, modified or deleted since reading or the last apply.
    int changeCount() const;
    // Undoes every change since reading or the last apply.
    void cancelUpdates();
    // Forgets the change log: the current values become the original ones.
    void mergeChangeLog();
    // Writes the changes in one transaction of the table's connection and merges the
    // log. Deletions go first, then insertions and modifications in the order they
    // were first made. A change the database refuses raises DatabaseError with its
    // message; nothing is written then and every change stays pending.
    void applyUpdates();
    // Writes the changes inside the caller's transaction and keeps the change log:
    // call mergeChangeLog() once the transaction is committed.
    void applyUpdates(Transaction& transaction);

    // -- indexes -----------------------------------------------------------------
    void addIndex(const IndexDef& index);
    void deleteIndex(const QString& name);
    void clearIndexes();
    bool hasIndex(const QString& name) const;
    IndexDef index(const QString& name) const;
    const QList<IndexDef>& indexes() const { return indexes_; }
    // Orders the records by the named index, or by DefaultOrder; the current record stays current.
    void setIndex(const QString& name);
    const QString& indexName() const { return indexName_; }

Q_SIGNALS:
    // The whole list changes (open, close, a new order, emptying, undoing).
    void aboutToReset();
    void reset();
    void aboutToInsertRow(int position);
    void rowInserted(int position);
    void aboutToRemoveRow(int position);
    void rowRemoved(int position);
    // Rows read by openProgressively after the first ones, added at the end.
    void aboutToAppendRows(int first, int last);
    void rowsAppended(int first, int last);
    // A value of the record at this position changed.
    void rowChanged(int position);
    // Another record became current (-1: none).
    void currentChanged(int position);
    void stateChanged(mirovex::db::RecordTable::State state);

private:
    struct Row;

    Connection& requireConnection() const;
    int requireField(const QString& name) const;
    Row* currentRow() const;
    void requireActive() const;
    void setState(State state);
    void setCurrent(int position, bool bof, bool eof);
    void checkBrowseMode();
    void startNewRow(int position, std::size_t naturalPosition);
    void rebuildView();
    void resetView(Row* keepCurrent);
    bool isModified(const Row& row) const;
    void checkRequired(const Row& row) const;
    void writeChanges(Transaction& transaction);
    QStringList readPrimaryKey(const QString& table) const;
    QStringList primaryKeyOfTable() const;
    FieldDef settingsOf(const QString& name) const;
    QVector<FieldDef> fieldsFor(const QVector<ColumnInfo>& columns, const QStringList& primaryKey) const;
    void requireStatement() const;
    void beginReset();
    static std::unique_ptr<Row> rowOf(const Record& record, int fieldCount);
    void openWith(QVector<FieldDef> fields, std::vector<std::unique_ptr<Row>> rows);
    void appendRows(std::vector<std::unique_ptr<Row>> rows);
    bool matches(const Row& row, const QVector<int>& fields, const QVariantList& values,
                 LocateOptions options) const;

    Connection* connection_ = nullptr;
    QString statement_;
    Params params_;
    UpdateStatements updateStatements_;
    QVector<FieldDef> definitions_;
    QVector<FieldDef> fields_;
    std::vector<std::unique_ptr<Row>> rows_; // natural order, deleted rows included
    std::vector<Row*> view_;                 // current order, without deleted rows
    QList<IndexDef> indexes_;
    QString indexName_ = DefaultOrder;
    State state_ = State::Inactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;            // a value was set since edit/insert
    QVector<QVariant> beforeEdit_;     // the record's values when edit started
    Row* returnAfterCancel_ = nullptr; // the record current before insert/append
    quint64 changeSequence_ = 0;
    quint64 resets_ = 0; // times the whole list changed
};

} // namespace mirovex::db
