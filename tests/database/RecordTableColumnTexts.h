#pragma once

#include "database/RecordTable.h"

namespace mirovex::testing {

// One field of every record, as texts, in the table's current order.
inline QStringList columnTexts(const db::RecordTable& table, const QString& field) {
    QStringList texts;
    for (int position = 0; position < table.recordCount(); ++position)
        texts.append(table.valueAt(position, field).toString());
    return texts;
}

} // namespace mirovex::testing
