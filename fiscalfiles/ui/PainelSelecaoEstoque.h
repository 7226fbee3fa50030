#pragma once

#include "database/RecordTable.h"

#include <QFrame>
#include <functional>
#include <optional>

class QLineEdit;
class QTableView;

namespace mirovex {
struct AppContext;
}

namespace mirovex::fiscalfiles::ui {

// `panSelEstoque`: the products of a partial stock file. "Inserir" picks a product
// in the product search and lists its code and description; "Remover" takes the
// current row out. The list lives only while one dialog is shown.
class PainelSelecaoEstoque : public QFrame {
    Q_OBJECT
public:
    PainelSelecaoEstoque(AppContext& contexto, const QString& arquivo, QWidget* parent = nullptr);

    // The product search; answers the picked product's code, or none. Tests replace it.
    std::function<std::optional<int>()> pesquisaProduto;

    void btnInserirClick();
    void btnRemoverClick();
    // The listed codes, in the list's order.
    QList<int> produtos() const;

    db::RecordTable& cdsSelEstoque() { return cdsSelEstoque_; }
    QTableView* dbgSelEstoque() const { return dbgSelEstoque_; }
    QLineEdit* edtArquivo() const { return edtArquivo_; }

private:
    AppContext& contexto_;
    db::RecordTable cdsSelEstoque_;
    QTableView* dbgSelEstoque_;
    QLineEdit* edtArquivo_;
};

} // namespace mirovex::fiscalfiles::ui
