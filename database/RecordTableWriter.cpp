/*
 * Turns the change of one row into an INSERT, UPDATE or DELETE and runs it in the caller's
 * transaction, which it neither commits nor rolls back. Each kind of write takes the window's
 * statement if there is one and otherwise builds SQL from the written fields. The transaction, the
 * fields and the statements are held by reference, so they must outlive the writer. The value
 * lists run parallel to the fields, index for index.
 */
#include "database/RecordTableWriter.h"

#include <QRegularExpression>

namespace mirovex::db {

namespace {

// Column names as the database keeps them; any other spelling needs quotes.
QString quoted(const QString& column) {
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(column).hasMatch())
        return column;
    return QLatin1Char('"') + QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString writtenTableOf(const QString& select) {
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(select);
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

RecordTableWriter::RecordTableWriter(Transaction& transaction, const QString& table,
                                     const QVector<FieldDef>& fields,
                                     const RecordTable::UpdateStatements& statements)
    : transaction_(transaction), table_(table), fields_(fields), statements_(statements) {
    const bool generates =
        statements.insert.isEmpty() || statements.update.isEmpty() || statements.remove.isEmpty();
    // A table name is needed as soon as one statement has to be generated; when the window gives
    // all three, an empty name is accepted.
    if (generates && table_.isEmpty())
        throw Error(QStringLiteral("O comando de leitura não indica a tabela em que gravar!"));
}

void RecordTableWriter::insert(const QVector<QVariant>& values) {
    if (!statements_.insert.isEmpty()) {
        transaction_.execute(statements_.insert, namedParams(values, {}));
        return;
    }
    QStringList columns;
    QStringList markers;
    Params params;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!fields_.at(i).isWritten() || values.at(i).isNull())
            continue;
        // Markers carry the field's index, not its column name, so they stay valid when the column
        // needs quotes. With fields A, B and C and B null, the result is (A, C) VALUES (:V0, :V2).
        const QString name = QStringLiteral("V%1").arg(i);
        columns.append(quoted(fields_.at(i).column));
        markers.append(QLatin1Char(':') + name);
        params.insert(name, values.at(i));
    }
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(table_, columns.join(QStringLiteral(", ")),
                                                     markers.join(QStringLiteral(", ")));
    transaction_.execute(sql, params);
}

void RecordTableWriter::update(const QVector<QVariant>& values, const QVector<QVariant>& original) {
    if (!statements_.update.isEmpty()) {
        runExpectingRow(statements_.update, namedParams(values, original));
        return;
    }
    QStringList assignments;
    Params params;
    for (int i = 0; i < fields_.size(); ++i) {
        // A field changed to null differs from its original and is written here, whereas an insert
        // leaves nulls out.
        if (!fields_.at(i).isWritten() || values.at(i) == original.at(i))
            continue;
        const QString name = QStringLiteral("V%1").arg(i);
        assignments.append(quoted(fields_.at(i).column) + QStringLiteral(" = :") + name);
        params.insert(name, values.at(i));
    }
    // Changes in fields that aren't written, such as calculated ones, leave nothing to set, and an
    // UPDATE without assignments isn't valid SQL.
    if (assignments.isEmpty())
        return;
    // The row is looked for by its old key, so the key itself may change: from 5 to 7 in field 0
    // binds V0 = 7 and K0 = 5. The V and K prefixes keep the two apart in one parameter list.
    const QString where = keyCondition(original, params);
    runExpectingRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(table_, assignments.join(QStringLiteral(", ")), where),
                    params);
}

void RecordTableWriter::remove(const QVector<QVariant>& original) {
    if (!statements_.remove.isEmpty()) {
        runExpectingRow(statements_.remove, namedParams(original, original));
        return;
    }
    Params params;
    const QString where = keyCondition(original, params);
    runExpectingRow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), params);
}

Params RecordTableWriter::namedParams(const QVector<QVariant>& values,
                                      const QVector<QVariant>& original) const {
    Params params;
    for (int i = 0; i < fields_.size(); ++i) {
        params.insert(fields_.at(i).name, values.at(i));
        // value(i) gives a null QVariant past the end, which lets insert() pass an empty list and
        // bind the old values as null; at(i) would be out of range.
        params.insert(QStringLiteral("OLD_") + fields_.at(i).name, original.value(i));
    }
    return params;
}

QString RecordTableWriter::keyCondition(const QVector<QVariant>& original, Params& params) const {
    QStringList conditions;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!fields_.at(i).key || !fields_.at(i).isWritten())
            continue;
        const QString name = QStringLiteral("K%1").arg(i);
        conditions.append(quoted(fields_.at(i).column) + QStringLiteral(" = :") + name);
        params.insert(name, original.at(i));
    }
    // Without a key field the WHERE would be empty and could not single out a row, so the write is
    // refused.
    if (conditions.isEmpty())
        throw Error(
            QStringLiteral("A tabela %1 não tem campos chave para gravar as alterações!").arg(table_));
    return conditions.join(QStringLiteral(" AND "));
}

void RecordTableWriter::runExpectingRow(const QString& sql, const Params& params) {
    if (transaction_.execute(sql, params) == 0)
        throw DatabaseError(QStringLiteral("Registro não encontrado ou alterado por outro usuário!"));
}

} // namespace mirovex::db
