/*
 * Sorts a grid through one index per field, rebuilt to flip its direction, and tests a record for
 * emptiness with an optional question.
 */
#include "shell/ui/GridRoutines.h"

#include "database/ui/RecordTableModel.h"

#include <QHeaderView>
#include <QTableView>

namespace mirovex {

using db::RecordTable;

void OrdenaGrade(RecordTable& table, QTableView* grid, int column) {
    auto* model = qobject_cast<db::RecordTableModel*>(grid->model());
    if (!table.isActive() || !model)
        return;
    // Clears the fonts left by earlier clicks. This comes before the sortability checks, so a
    // click on an unsortable column also leaves no title bold.
    for (int section = 0; section < model->columnCount(); ++section)
        model->setHeaderData(section, Qt::Horizontal, QVariant(), Qt::FontRole);
    const QString name = model->fieldAt(column);
    if (table.isEmpty() || name.isEmpty())
        return;
    const db::FieldDef& field = table.field(name);
    if (field.kind != db::FieldKind::Data || field.isBlob())
        return;

    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    model->setHeaderData(column, Qt::Horizontal, bold, Qt::FontRole);

    // A current index is deleted and added again with its key flipped: descending false becomes
    // true, then false again. An index that exists but is not current is reused as it stands, so
    // coming back to a column keeps its last direction.
    if (table.indexName().compare(field.name, Qt::CaseInsensitive) == 0) {
        const bool descending = table.index(field.name).keys.value(0).descending;
        table.deleteIndex(field.name);
        table.addIndex({field.name, {{field.name, !descending}}});
    } else if (!table.hasIndex(field.name)) {
        table.addIndex({field.name, {{field.name, false}}});
    }
    table.setIndex(field.name);
    table.first();
}

bool CamposVazios(RecordTable& table, QWidget* edit, const QString& question, MessageService& messages) {
    for (int field = 0; field < table.fieldCount(); ++field) {
        if (!table.value(field).toString().isEmpty())
            return false;
    }
    if (question.isEmpty())
        return true;
    if (messages.ask(question, MessageKind::Information))
        return false;
    if (edit)
        edit->setFocus();
    return true;
}

} // namespace mirovex
