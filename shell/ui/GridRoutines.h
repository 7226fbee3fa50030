#pragma once

#include "database/RecordTable.h"
#include "platform/MessageService.h"

class QTableView;
class QWidget;

namespace mirovex {

// Sorts a grid's table by the clicked column (a title click): the column's title turns
// bold and the table is ordered by an index named after the field, ascending on the
// first click and reversing on each further click while that index is current. An
// empty table and calculated, lookup and blob fields are not sorted. The grid's model
// must be a RecordTableModel over the table.
void OrdenaGrade(db::RecordTable& table, QTableView* grid, int column);

// True when every field of the table's current record is empty. When it is and a
// question is given, the question is asked (Sim/Não): "Sim" answers false, "Não"
// puts the focus in the edit (when there is one) and answers true.
bool CamposVazios(db::RecordTable& table, QWidget* edit, const QString& question, MessageService& messages);

} // namespace mirovex
