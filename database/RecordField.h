#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace mirovex::db {

enum class FieldKind {
    Data,       // a value of the record, written when its column belongs to the written table
    Calculated, // set by the window; shown, never written
    Lookup,     // a value looked up elsewhere; shown, never written
};

// One field of a RecordTable. Fields of a read statement take their name, type and
// size from the statement; the other settings come from the window (defineField or
// field()). Fields defined in code only (calculated values, local tables) keep the
// type given here. Definitions read as one line:
//     FieldDef::of("VALITENS", QMetaType::Double).asRequired().withLabel("Vlr.parcial").withFormat("#0.00")
struct FieldDef {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    int size = 0;          // characters of a text field
    bool key = false;      // identifies the row in generated updates and deletes; the table's
                           // primary key columns are marked when the statement is opened
    bool required = false; // post refuses a record whose value is null
    bool written = true;   // false: shown only, never sent to the database
    bool visible = true;   // shown as a grid column
    bool blob = false;     // memo or binary blob (set for blob columns of the statement)
    FieldKind kind = FieldKind::Data;
    QString label;    // display label; the name when empty
    QString format;   // display mask: "#0.00", "#,##0.00", "0000000000" for numbers;
                      // Qt date/time formats ("dd/MM/yyyy") for dates and times
    QString editMask; // input mask for the data controls ("99/99/9999")
    int tag = 0;      // free for the windows
    QString column;   // set on opening: the column of the written table the field is read
                      // from (the field's own name in a local table); empty for joined,
                      // computed and code-only fields of a read statement

    static FieldDef of(const QString& name, QMetaType::Type type = QMetaType::QString, int size = 0);
    FieldDef& asKey() {
        key = true;
        return *this;
    }
    FieldDef& asRequired() {
        required = true;
        return *this;
    }
    FieldDef& notWritten() {
        written = false;
        return *this;
    }
    FieldDef& hidden() {
        visible = false;
        return *this;
    }
    FieldDef& calculated() {
        kind = FieldKind::Calculated;
        return *this;
    }
    FieldDef& lookup() {
        kind = FieldKind::Lookup;
        return *this;
    }
    FieldDef& withLabel(const QString& text) {
        label = text;
        return *this;
    }
    FieldDef& withFormat(const QString& mask) {
        format = mask;
        return *this;
    }
    FieldDef& withEditMask(const QString& mask) {
        editMask = mask;
        return *this;
    }
    FieldDef& withTag(int value) {
        tag = value;
        return *this;
    }

    QString displayLabel() const { return label.isEmpty() ? name : label; }
    // Its changes count as changes of the record and are sent to the database.
    bool isWritten() const { return kind == FieldKind::Data && written && !column.isEmpty(); }
    bool isBlob() const { return blob || type == QMetaType::QByteArray; }
    bool isNumeric() const;

    // The value turned into this field's type; an empty text is null. Dates accept
    // "dd/MM/yyyy" texts, times "HH:mm:ss", numbers a decimal comma. A value that does
    // not convert raises an Error naming the field.
    QVariant convert(const QVariant& value) const;
    // The value as the grids show it, through the display mask.
    QString displayText(const QVariant& value) const;
};

} // namespace mirovex::db
