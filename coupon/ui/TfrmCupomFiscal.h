#pragma once

#include "coupon/ui/TelaCupomFiscal.h"
#include "coupon/ui/TfrmCupomFiscalCampos.h"
#include "database/RecordTable.h"
#include "database/ui/RecordTableModel.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace mirovex {

class KeyPreview;

// What the coupon window asks of the main window that opens it.
struct LigacoesCupomFiscal {
    // A column of the store configuration record (NomeCli, CodCliente, CF, UF, ...).
    std::function<QVariant(const QString& campo)> configuracao;
    // Shows or hides the main window's "Redução Z" menu entry.
    std::function<void(bool visivel)> mostraMenuReducaoZ;
    // Disables the printer-dependent items of the fiscal menus.
    std::function<void()> desabilitaMenuFiscal;
    // Disables the main window's coupon menu entry and toolbar button.
    std::function<void()> desabilitaBotaoCupom;
};

// A product row of a stock movement: the product and its quantity.
struct ItemEstoque {
    int codPro = 0;
    double qtd = 0;
};

// The fiscal coupon screen: opens a coupon on the fiscal printer, registers its items
// one by one (mirrored in PDVCUPOMFISCAL and PDVCUPOMFISCALITENS), cancels items or the
// last coupon, and hands the coupon to its closing (F8). Created by the main window,
// shown modally and released when it closes; one at a time (instancia()).
class TfrmCupomFiscal : public QDialog, public TelaCupomFiscal {
    Q_OBJECT

public:
    TfrmCupomFiscal(AppContext& contexto, TfrmRotinasECF& rotinas, LigacoesCupomFiscal ligacoes,
                    QWidget* parent = nullptr);
    ~TfrmCupomFiscal() override;

    // The window while it exists.
    static TfrmCupomFiscal* instancia();

    // Actions of the toolbar filled by the coupon's closing and by later work; a button
    // whose action is not set tells the operator the function is not available.
    std::function<void()> fechaCupom;         // F8: payment and closing (FechamentoCupom)
    std::function<void()> cupomOrcamento;     // F2: coupon from a DAV / budget
    std::function<void()> cupomPreVenda;      // PV: coupon from a pre-sale
    std::function<void()> outrasFuncoes;      // F9
    std::function<void()> suprimento;         // F11
    std::function<void()> sangria;            // F12
    std::function<void()> reducaoZ;           // RZ

    // The product search: copies the named fields of the chosen product into the
    // table's current record; false when no product was chosen.
    using PesquisaProduto = std::function<bool(db::RecordTable& destino, const QStringList& campos)>;
    PesquisaProduto pesquisaProduto;

    // -- TelaCupomFiscal -----------------------------------------------------------
    AppContext& contexto() override { return contexto_; }
    TfrmRotinasECF& rotinasECF() override { return rotinas_; }
    QVariant configuracao(const QString& campo) const override;
    db::RecordTable& cdsCupomFiscal() override { return cdsCupomFiscal_; }
    db::RecordTable& cdsCupomFiscalItem() override { return cdsCupomFiscalItem_; }
    db::RecordTable& cdsItensAux() override { return cdsItensAux_; }
    bool CupomAbertoECF() const override { return cupomAbertoECF_; }
    void setCupomAbertoECF(bool aberto) override { cupomAbertoECF_ = aberto; }
    int GNFCupom() const override { return gnfCupom_; }
    QString& ReferenciaDocumento() override { return referenciaDocumento_; }
    QString& MensagemPrograma() override { return mensagemPrograma_; }
    QString& DadosConsumidor() override { return dadosConsumidor_; }
    void ConfiguraTela(bool emAndamento) override;
    void ConfereObrigatorios() override;
    void mostraStatus(const QString& texto) override;
    QString textoDesconto() const override;
    QString textoAcrescimo() const override;
    bool& pulaPerguntaFechamento() override { return pulaPerguntaFechamento_; }
    void gravaCabecalho(db::Transaction& transacao) override;
    void trazParaFrente() override;

    // -- the coupon ----------------------------------------------------------------
    // Cancels the coupon open on the printer (or its last one) and reverts the rows of
    // this printer's last coupon, of the DAV it came from and of its reserve.
    void CancelaUltimoCupom();
    // Sells the current working item on the printer and adds it to the coupon's value;
    // its ledger row and the grand total are written in the given transaction.
    void RegistraItemECF(db::Transaction& transacao);
    // The coupon total again (TOTAL := VALITENS - DESCONTO + ACRESCIMO), as leaving the
    // discount box (or, with acrescimo, the surcharge box) does.
    void edtDescontoExit(bool acrescimo = false);
    bool ControlaEstoque() const { return controlaEstoque_; }
    bool FechandoSemPapel() const { return fechandoSemPapel_; }

    // -- stock ---------------------------------------------------------------------
    // "EMISSAO" takes the quantities out, "CANC." puts them back; on the reserve or on
    // the stock. Nothing happens unless the store controls stock.
    void MovimentaEstoqueItens(const QString& tipo, int coo, bool naReserva, const std::vector<ItemEstoque>& itens);
    void MovimentaEstoqueItens(db::Transaction& transacao, const QString& tipo, int coo, bool naReserva,
                               const std::vector<ItemEstoque>& itens);
    void GravaMovimentoProduto(int codPro, const QString& historico, double movReserva, double movEstoque);
    // The movement row of a product (parameters pCodPro, pData, pHistorico, pQtdMov,
    // pUsuario, pTerminal, pReservaMov).
    static const QString InsereMovimentoProduto;

    // -- controls ------------------------------------------------------------------
    QPushButton* btnCupomOrc;
    QPushButton* btnCupomPreVenda;
    QPushButton* btnNovoCupom;
    QPushButton* btnCancelarCupom;
    QPushButton* btnFecharCupom;
    QPushButton* btnOutrasFuncoes;
    QPushButton* btnSuprimento;
    QPushButton* btnSangria;
    QPushButton* btnReducaoZ;
    QPushButton* btnSair;
    QLineEdit* edtCodPed;
    QLineEdit* edtNumCupom;
    QLineEdit* edtCodCliente;
    QLineEdit* dbleNomeCli;
    QLineEdit* edtValItens;
    QLineEdit* edtAcrescimo;
    QLineEdit* edtDesconto;
    QLineEdit* edtTotal;
    QLabel* lblMensagem;
    QPlainTextEdit* memMensagem;
    QStackedWidget* pgcItens;
    QWidget* tbsGrade;
    QWidget* tbsItem;
    QTableView* dbgItens;
    QFrame* pnlBotoesItens;
    QPushButton* btnIncluirItem;
    QPushButton* btnExcluirItem;
    QPushButton* btnSalvarItem;
    QPushButton* btnCancelarItem;
    QLineEdit* edtCodPro;
    QLineEdit* edtCodProFabr;
    QLineEdit* edtNomeDescricao;
    QLineEdit* edtDescMarca;
    QLineEdit* edtEstoque;
    QLineEdit* edtPreVenda;
    QLineEdit* edtQtd;
    QLineEdit* edtDescontoItem;
    QLineEdit* edtTotalItem;
    QLabel* pnlStatus;
    QTimer* tmrSair;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void gravaMovimentoProduto(db::Transaction& transacao, int codPro, const QString& historico, double movReserva,
                               double movEstoque);
    // Runs a toolbar action, or says it is not available yet.
    void acionaFuncao(const std::function<void()>& acao);
    // layout
    void montaTela();
    QWidget* montaBarraDeFerramentas();
    QWidget* montaCabecalho();
    QWidget* montaItens();
    QWidget* montaPaginaItem();
    void vinculaCampos();
    QList<QWidget*> controlesDoCabecalho() const;

    // record lists
    void defineListas();
    void defineCabecalho();
    void defineLinhasDeItens();
    void defineItensAux();
    QColor corDaLinha(int posicao) const;

    // window
    bool teclaPressionada(QKeyEvent* tecla);
    bool podeFechar();
    void fechaSemPapel();
    // Runs an operation of the screen: a raised error is shown (the silent abort is not).
    void executa(const std::function<void()>& operacao);
    static void ampulheta();
    static void cursorNormal();

    // coupon
    void btnNovoCupomClick();
    // The header row and the printer coupon; sets the failure mark when the printer
    // stops answering.
    void abreCupom(bool& falha);
    void btnCancelarCupomClick();
    void revertUltimoCupom(int coo);
    // Writes the list's pending changes; the database's refusal becomes an Error.
    void gravaLista(db::RecordTable& lista);
    // The lists' changes in one transaction.
    void gravaListas(std::initializer_list<db::RecordTable*> listas);
    void gravaLista(db::RecordTable& lista, db::Transaction& transacao);

    // items
    void btnIncluirItemClick();
    bool produtoAceito();
    void btnSalvarItemClick();
    bool itemConfere();
    void gravaItem();
    void btnCancelarItemClick();
    void btnExcluirItemClick();
    void voltaAoCupom();
    void edtQtdExit(QLineEdit* caixa);
    void registraNaImpressora(db::Transaction& transacao);
    QString cstDoItem() const;
    void marcaLinhaCancelada(int item);
    double somaItensAtivos() const;

    AppContext& contexto_;
    TfrmRotinasECF& rotinas_;
    LigacoesCupomFiscal ligacoes_;

    db::RecordTable cdsCupomFiscal_;
    db::RecordTable cdsCupomFiscalItem_;
    db::RecordTable cdsItensAux_;
    db::RecordTableModel modeloItens_;
    std::vector<std::unique_ptr<CampoCupom>> campos_;
    KeyPreview* previa_ = nullptr;

    bool controlaEstoque_ = false;
    bool cupomAbertoECF_ = false;
    bool fechandoSemPapel_ = false;
    bool mostrando_ = false;
    bool pulaPerguntaFechamento_ = false;
    int gnfCupom_ = 0;
    QString referenciaDocumento_;
    QString mensagemPrograma_;
    QString dadosConsumidor_;
    QPointer<QLineEdit> caixaEmEdicao_; // the item box being typed into
};

} // namespace mirovex
