#pragma once

#include "database/RecordTable.h"

namespace mirovex::db {

// The first word after the first FROM of a read statement, upper-cased: the table a
// RecordTable writes to. Empty when the statement has no FROM.
QString writtenTableOf(const QString& select);

// Writes the rows of one RecordTable inside a transaction, each with the window's
// statement or with one generated for the table. A row an UPDATE or DELETE does not
// find raises DatabaseError, as a refusal of the database does.
class RecordTableWriter {
public:
    RecordTableWriter(Transaction& transaction, const QString& table, const QVector<FieldDef>& fields,
                      const RecordTable::UpdateStatements& statements);

    void insert(const QVector<QVariant>& values);
    void update(const QVector<QVariant>& values, const QVector<QVariant>& original);
    void remove(const QVector<QVariant>& original);

private:
    // The window's convention: ":FIELD" the value, ":OLD_FIELD" the original value.
    Params namedParams(const QVector<QVariant>& values, const QVector<QVariant>& original) const;
    // "A = :K0 AND B = :K1" over the key fields' original values.
    QString keyCondition(const QVector<QVariant>& original, Params& params) const;
    void runExpectingRow(const QString& sql, const Params& params);

    Transaction& transaction_;
    QString table_;
    const QVector<FieldDef>& fields_;
    const RecordTable::UpdateStatements& statements_;
};

} // namespace mirovex::db
