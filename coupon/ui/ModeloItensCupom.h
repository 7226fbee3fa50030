#pragma once

#include "database/RecordField.h"
#include "platform/Money.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>
#include <vector>

namespace mirovex {

class VendaCupom;

// The items of the sale in progress as the coupon window's grid shows them, read-only:
// code, description, CST, unit, price, quantity, discount and total, in the exact
// values the sale keeps. The grid follows the sale when told (atualiza): items sold
// since are inserted as new rows only, an item cancelled since has its row repainted
// (red, struck through by the grid), and a new coupon starts the grid over.
class ModeloItensCupom : public QAbstractTableModel {
    Q_OBJECT

public:
    // The row drawn in white (the selected row of the focused grid).
    using LinhaDestacada = std::function<bool(int linha)>;

    explicit ModeloItensCupom(const VendaCupom& venda, QObject* parent = nullptr);

    // The columns: their field names, titles, sizes and masks (the grid's widths follow them).
    static const std::vector<db::FieldDef>& colunas();
    // The column of the named field (a value typed for it converts as the column reads it).
    static const db::FieldDef& campo(const QString& nome);
    // A quantity with the decimals it has, at least two: 2,00, 0,755.
    static QString textoQuantidade(money::Quantity qtd);

    void defineLinhaDestacada(LinhaDestacada destacada) { destacada_ = std::move(destacada); }
    // Shows what the sale holds now; true when items were added.
    bool atualiza();
    // The printer's number of the item in a row; 0 for a row that does not exist.
    int itemDaLinha(int linha) const;
    bool cancelado(int linha) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString texto(int linha, int coluna) const;

    const VendaCupom& venda_;
    LinhaDestacada destacada_;
    int codCupom_ = 0;
    std::vector<bool> cancelados_; // one per row shown, as shown
};

} // namespace mirovex
