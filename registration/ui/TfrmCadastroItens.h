#pragma once

#include "database/ui/RecordTableModel.h"
#include "registration/ui/TfrmCadastro.h"

#include <functional>

class QStackedWidget;
class QTableView;

namespace mirovex::registration {

// The record window with items: the header of TfrmCadastro plus an item table
// (cdsDetalhe) shown in a grid, an item edit page (pnlItens) and the item buttons F3
// to F9. Items are edited in memory and written with the header. Item-panel controls
// with Tag 10 are editable while an item is inserted or edited, Tag 20 only while it
// is inserted. TagDetalhe: 0 empties the items after a save, other values keep them.
class TfrmCadastroItens : public TfrmCadastro {
    Q_OBJECT

public:
    explicit TfrmCadastroItens(AppContext& context, QWidget* parent = nullptr);
    ~TfrmCadastroItens() override;

    db::RecordTable& cdsDetalhe() { return cdsDetalhe_; }
    // The product search of the items: copies the named fields of the chosen product
    // into the item table's current record; false when none was chosen. The product
    // search window unless a test chooses otherwise.
    std::function<bool(db::RecordTable& destino, const QStringList& campos)> pesquisaProduto;
    db::RecordTableModel& modeloDetalhe() { return modeloDetalhe_; }
    int TagDetalhe = 0;

    void btnIncluirClick(QPushButton* botao) override;
    void btnSalvarClick() override;
    bool FormKeyDown(QKeyEvent* tecla) override;
    // Drops the items: a pending item is cancelled first.
    void btnCancelarClick();

    virtual void btnIncluirItemClick();
    void btnAlterarItemClick();
    virtual void btnExcluirItemClick();
    virtual void btnSalvarItemClick();
    void btnCancelarItemClick();
    void btnAnteriorClick();
    void btnProximoClick();
    void btnAlternarItemClick();
    void AtualizaBotoesItens();
    // Whether the header's items may change now (a closed document's may not).
    virtual bool itensAlteraveis() const { return true; }
    // Sorts the items by the clicked column.
    void dbgDetalheTitleClick(int coluna);

    QFrame* pnlDetalhe;
    QLabel* pnlTituloItens;
    QStackedWidget* pgcItens;
    QWidget* tbsGeral;
    QWidget* tbsItens;
    QTableView* dbgDetalhe;
    QWidget* pnlItens;
    QFrame* pnlBotoesItens;
    QPushButton* btnIncluirItem;
    QPushButton* btnAlterarItem;
    QPushButton* btnExcluirItem;
    QPushButton* btnSalvarItem;
    QPushButton* btnCancelarItem;
    QPushButton* btnAnterior;
    QPushButton* btnProximo;
    QPushButton* btnAlternarItem;

protected:
    void FormCreate() override;
    // Before the items are read again: no index, no bold title.
    void cdsDetalheBeforeOpen();
    // The header is being inserted or edited: a null key becomes 0 and every
    // required field must hold a value.
    void conferePendente();

private:
    QPushButton* botaoItem(const QString& texto, const QString& hint, void (TfrmCadastroItens::*acao)());
    bool emEdicaoDeItem() const { return cdsDetalhe_.isEditing(); }

    db::RecordTable cdsDetalhe_;
    db::RecordTableModel modeloDetalhe_;
};

} // namespace mirovex::registration
