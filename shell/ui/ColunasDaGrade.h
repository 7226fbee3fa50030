#pragma once

#include "database/RecordField.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QTableView;

namespace mirovex {

namespace db {
class RecordTableModel;
} // namespace db

// Column widths of a grid drawn from what its columns' fields hold: a text
// field is as wide as its size in characters (or the width given for it), a number as
// its display mask, and no column narrower than its title. One column (the
// elastic one) takes whatever width the grid has left, never less than its title, so
// that every column stays in view when the grid is narrower than their widths. The
// widths are set once; widening them later (AjustaTela) is kept.
class ColunasDaGrade : public QObject {
    Q_OBJECT
public:
    // The field a column of the model shows: its name, type, size and display mask.
    using CampoDaColuna = std::function<db::FieldDef(int coluna)>;

    // `caracteres`: the width in characters of the named fields, in place of their size.
    ColunasDaGrade(QTableView* grade, QAbstractItemModel& modelo, CampoDaColuna campoDaColuna,
                   const QString& campoElastico, QHash<QString, int> caracteres = {});
    // A grid over a record table: its columns show the table's fields.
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
    QString nomeDaColuna(int coluna) const;
    int colunaDoCampo(const QString& nome) const;
    // The elastic column gets what the grid's viewport leaves of its width.
    void ajustaElastica();
    void ajustaAoConteudo();

    QTableView* grade_;
    QAbstractItemModel& modelo_;
    CampoDaColuna campoDaColuna_;
    QString campoElastico_;
    QHash<QString, int> caracteres_;
    int larguraElastica_ = 0;      // what the elastic field's values need
    QHash<QString, int> larguras_; // by field, kept across resets of the model
};

} // namespace mirovex
