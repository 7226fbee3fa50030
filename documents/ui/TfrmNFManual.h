#pragma once

#include "documents/NotaFiscalManual.h"
#include "registration/ui/TfrmCadastroItens.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace mirovex {

namespace registration {
class TDBZLookUpEdit;
}

namespace documents {

// The manual invoice window ("NF manual"): a nota fiscal de venda written on a
// pre-printed form while the fiscal printer cannot sell. It takes the header (number,
// series, dates, customer, nature, payment, totals, carrier), the items through the
// product search, stores the invoice open and closes it, decreasing the stock. The
// rules live in NotaFiscalManual. The main window keeps one instance (instancia()).
class TfrmNFManual : public registration::TfrmCadastroItens {
    Q_OBJECT

public:
    explicit TfrmNFManual(AppContext& context, QWidget* parent = nullptr);
    ~TfrmNFManual() override;

    // The window while it exists.
    static TfrmNFManual* instancia();

    NotaFiscalManual& nota() { return nota_; }

    void btnIncluirClick(QPushButton* botao) override;
    void btnSalvarClick() override;
    bool FormKeyDown(QKeyEvent* tecla) override;
    void btnIncluirItemClick() override;
    void btnExcluirItemClick() override;
    void btnSalvarItemClick() override;
    void btnFecharClick();
    // Loads the invoice of that number, as choosing it in dbleNumNF does.
    void carregaNota(qlonglong numNF);

    QLabel* lblNumNF;
    registration::TDBZLookUpEdit* dbleNumNF;
    QLineEdit* edtSerie;
    QLineEdit* edtSubSerie;
    QLineEdit* edtCodTipoVenda;
    registration::TDBZLookUpEdit* dbleTipoVenda;
    QLineEdit* edtDataEmi;
    QLineEdit* edtHoraEmi;
    QLineEdit* edtDataSaida;
    QLineEdit* edtHoraSaida;
    QLineEdit* edtCodCli;
    registration::TDBZLookUpEdit* dbleNomeCli;
    QLineEdit* edtCodFiscal;
    registration::TDBZLookUpEdit* dbleCFOP;
    QComboBox* cbbFormaPag;
    QLineEdit* edtCodCondPag;
    registration::TDBZLookUpEdit* dbleCondPagto;
    QLineEdit* edtTotalItens;
    QLineEdit* edtBaseIcms;
    QLineEdit* edtVlrIcms;
    QLineEdit* edtBaseIcmsSub;
    QLineEdit* edtVlrIcmsSub;
    QLineEdit* edtVlrFrete;
    QLineEdit* edtVlrSeguro;
    QLineEdit* edtOutrasDesp;
    QLineEdit* edtVlrIpi;
    QLineEdit* edtDesconto;
    QLineEdit* edtTotalNota;
    QLineEdit* edtCodTrans;
    registration::TDBZLookUpEdit* dbleNomeTrans;
    QLineEdit* edtPlacaVeic;
    QLineEdit* edtUfVeic;
    QLineEdit* edtInfCompl;
    QLabel* lblStatus;
    QPushButton* btnFechar;

    QLineEdit* edtCodPro;
    QLineEdit* edtCodProFabr;
    QLineEdit* edtNomeDescricao;
    QLineEdit* edtDescMarca;
    QLineEdit* edtPreVenda;
    QLineEdit* edtTotalItem;
    QLineEdit* edtEstoque;
    QLineEdit* edtQtd;
    QLineEdit* edtCST;
    QLineEdit* edtPercICMS;
    QLineEdit* edtVlrICMSItem;
    QLineEdit* edtVlrRedBC;
    QLineEdit* edtCodFiscalItem;
    registration::TDBZLookUpEdit* dbleCfopItem;

protected:
    bool FormCloseQuery() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaCabecalho();
    void montaItens();
    void montaLookups();
    QLineEdit* caixa(const QString& nome, int tag, const QString& campo, bool somenteLeitura = false);
    void configuraPesquisaNota();
    void configuraCliente();
    void configuraCfop();
    // After the header record changed: status, buttons, lookups and items.
    void cdsCadastroAfterScroll();
    void mostraStatus();
    // The item buttons, none of which serves an invoice that is no longer open.
    void atualizaBotoesNota();
    // In an inclusion, the number typed in dbleNumNF becomes NUMNF.
    void tomaNumeroDigitado();
    void totalExit(QLineEdit* caixa);
    void itemExit();
    bool aberta();
    bool pendente();

    NotaFiscalManual nota_;
};

} // namespace documents
} // namespace mirovex
