#pragma once

#include "database/Connection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mirovex::ecfconfig {

// One row of a configuration table as the tool edits it: the columns the table has
// (read with "Select *"), the values as read and the values as edited. Column names
// are matched case-insensitively. An empty text counts as no value, as the required
// check of the window sees it.
class LinhaConfiguracao {
public:
    LinhaConfiguracao() = default;
    // The first row of the result, or a new row when there is none.
    explicit LinhaConfiguracao(const db::ResultSet& leitura);

    bool nova() const { return nova_; }
    QVariant valor(const QString& coluna) const;
    QString texto(const QString& coluna) const { return valor(coluna).toString(); }
    // Null, or a text of blanks only.
    bool vazio(const QString& coluna) const;
    void define(const QString& coluna, const QVariant& valor);
    bool temColuna(const QString& coluna) const;
    // The column's type as the database reports it.
    QMetaType::Type tipo(const QString& coluna) const;

    // The NOT NULL columns that have no value, in the table's order.
    QStringList obrigatoriasVazias() const;
    // The columns whose value differs from what was read (every column with a value
    // for a new row), in the table's order.
    QStringList alteradas() const;

    // Writes the changed columns: an update of the rows the condition selects (its
    // parameters given in chaves), or an insert for a new row. The condition names
    // only columns; the values always travel as parameters.
    void grava(db::Transaction& transacao, const QString& tabela, const QString& condicao = {},
               const db::Params& chaves = {}) const;

private:
    const db::ColumnInfo* coluna_(const QString& coluna) const;

    QVector<db::ColumnInfo> colunas_;
    QMap<QString, QVariant> lidos_;
    QMap<QString, QVariant> valores_;
    bool nova_ = true;
};

} // namespace mirovex::ecfconfig
