#pragma once

#include "documents/EdicaoPedVenda.h"
#include "platform/reports/RelatorioTexto.h"
#include "registration/ui/TfrmCadastroItens.h"

#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;

namespace mirovex {

namespace registration {
class TDBZLookUpEdit;
}

namespace documents {

// The budget window ("Tela de orçamentos"): creates a DAV the moment "Inclusão" is
// pressed, takes its customer, payment condition, items (through the product search),
// freight and expenses, closes it (STATUS "P") or cancels it ("C"), and prints it.
// The window is a view: the DAV's rules live in EdicaoPedVenda, PedVenda,
// FechamentoPedVenda and ImpressaoPedVenda. The
// main window keeps one instance (instancia()).
class TfrmPedVenda : public registration::TfrmCadastroItens {
    Q_OBJECT

public:
    explicit TfrmPedVenda(AppContext& context, QWidget* parent = nullptr);
    ~TfrmPedVenda() override;

    // The window while it exists.
    static TfrmPedVenda* instancia();

    // Shows the finished print; the print preview unless a test chooses otherwise.
    reports::RelatorioTexto::Visualizacao visualizaImpressao;

    void btnIncluirClick(QPushButton* botao) override;
    void btnSalvarClick() override;
    bool FormKeyDown(QKeyEvent* tecla) override;
    void btnIncluirItemClick() override;
    // "Cancelar item": the item stays, marked cancelled.
    void btnExcluirItemClick() override;
    void btnSalvarItemClick() override;
    void btnFecharClick();
    void btnImprimirClick();
    // Loads the DAV of that number, as choosing it in dbleCodPed does.
    void carregaPedVenda(qlonglong codPed);
    bool controlaEstoque() const { return edicao_.controlaEstoque(); }

    QLabel* lblCodPed;
    registration::TDBZLookUpEdit* dbleCodPed;
    QLabel* lblCOO;
    registration::TDBZLookUpEdit* dbleCOO;
    QLineEdit* edtData;
    QLineEdit* edtCodCliente;
    registration::TDBZLookUpEdit* dbleNomeCli;
    QLineEdit* edtObservacao;
    QLineEdit* edtCodCondPag;
    registration::TDBZLookUpEdit* dbleDesCondPag;
    QLineEdit* edtCodUsuario;
    registration::TDBZLookUpEdit* dbleUsuario;
    QLineEdit* edtValItens;
    QLineEdit* edtDescontoGeral;
    QLineEdit* edtPercDescGeral;
    QLineEdit* edtFrete;
    QLineEdit* edtAcrescimo;
    QLineEdit* edtTotalPed;
    QLabel* lblStatus;
    QPushButton* btnImprimir;
    QPushButton* btnFechar;
    QLineEdit* edtCodPro;
    QLineEdit* edtCodProFabr;
    QLineEdit* edtNomeDescricao;
    QLineEdit* edtDescMarca;
    QLineEdit* edtPreVenda;
    QLineEdit* edtTotalItem;
    QLineEdit* edtQtd;
    QLineEdit* edtDescontoItem;

protected:
    bool FormCloseQuery() override;
    // Only an open DAV takes, changes or cancels items.
    bool itensAlteraveis() const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaCabecalho();
    void montaItens();
    void montaLookups();
    void configuraPesquisaPedido(registration::TDBZLookUpEdit* lookup, const QString& colunaChave);
    QLineEdit* caixa(const QString& nome, int tag, bool somenteLeitura = false);
    void criaPedVenda();
    void descartaNovoSemItens();
    // After the header record changed: buttons, status word, items and lookups.
    void cdsCadastroAfterScroll();
    void mostraStatus(const QString& status);
    // A money or quantity box: what is typed is read by the DAV's rules.
    void ligaValor(QLineEdit* caixa, db::RecordTable& tabela, const QString& campo);
    void mostraConsulta();
    // Prints the DAV as the database holds it, and only once it is closed ("P").
    void imprime();
    // Refuses a change of items to a DAV that is not open.
    void confereAberto() const;

    EdicaoPedVenda edicao_;
    QString codCondPagAnterior_;
};

} // namespace documents
} // namespace mirovex
