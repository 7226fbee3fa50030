#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QFontMetrics;
class QTableView;

namespace mirovex {

namespace db {
struct FieldDef;
class RecordTableModel;
} // namespace db

// Column widths of a grid over a record table drawn from what its fields hold: a text
// field is as wide as its size in characters (or the width given for it), a number as
// its display mask, and no column narrower than its title. One column (the
// elastic one) takes whatever width the grid has left, never less than its title, so
// that every column stays in view when the grid is narrower than their widths. The
// widths are set once; widening them later (AjustaTela) is kept.
class ColunasDaGrade : public QObject {
    Q_OBJECT
public:
    // `caracteres`: the width in characters of the named fields, in place of their size.
    ColunasDaGrade(QTableView* grade, db::RecordTableModel& modelo, const QString& campoElastico,
                   QHash<QString, int> caracteres = {});

    // The width every column needs, borders and vertical scroll bar included: a window
    // at least this wide shows each column whole.
    int larguraNecessaria() const;
    // The width the field's values need in the grid's font.
    int larguraDoCampo(const db::FieldDef& campo) const;
    // The widths again: those the columns had before the model was reset, the
    // fields' own for new columns.
    void aplica();
    // From now on every column but the elastic one is as wide as what its rows show and
    // its title, again whenever the rows change: for a short list such as a document's
    // items, whose values are far narrower than their fields allow.
    void segueConteudo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int larguraDoTitulo(int coluna) const;
    // The elastic column gets what the grid's viewport leaves of its width.
    void ajustaElastica();
    void ajustaAoConteudo();

    QTableView* grade_;
    db::RecordTableModel& modelo_;
    QString campoElastico_;
    QHash<QString, int> caracteres_;
    int larguraElastica_ = 0;      // what the elastic field's values need
    QHash<QString, int> larguras_; // by field, kept across resets of the model
};

} // namespace mirovex
