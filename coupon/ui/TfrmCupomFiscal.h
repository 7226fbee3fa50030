#pragma once

#include "coupon/VendaCupom.h"
#include "coupon/ui/ModeloItensCupom.h"
#include "coupon/ui/TelaCupomFiscal.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace mirovex {

class FluxoCupom;
class KeyPreview;
class TfrmPagamentoCupom;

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
    // A coupon was opened or the screen went back to idle (the printer's state may have
    // changed); optional.
    std::function<void()> estadoAlterado;
};

// The fiscal coupon screen, a view over the sale (VendaCupom): the operator opens a
// coupon, includes, saves and cancels items, cancels the last coupon and hands the
// coupon to its closing (F8); the header and the items are shown from the sale after
// each step. Created by the main window, shown modally and released when it closes;
// one at a time (instancia()).
class TfrmCupomFiscal : public QDialog, public TelaCupomFiscal {
    Q_OBJECT

public:
    TfrmCupomFiscal(AppContext& contexto, RotinasECF& rotinas, LigacoesCupomFiscal ligacoes,
                    QWidget* parent = nullptr);
    ~TfrmCupomFiscal() override;

    // The window while it exists.
    static TfrmCupomFiscal* instancia();

    // Actions of the toolbar filled by the coupon's closing and by later work; a button
    // whose action is not set tells the operator the function is not available.
    std::function<void()> fechaCupom;     // F8: payment and closing (FechamentoCupom)
    std::function<void()> cupomOrcamento; // F2: coupon from a DAV / budget
    std::function<void()> cupomPreVenda;  // PV: coupon from a pre-sale
    std::function<void()> outrasFuncoes;  // F9
    std::function<void()> suprimento;     // F11
    std::function<void()> sangria;        // F12
    std::function<void()> reducaoZ;       // RZ

    // The product search: the internal code of the product chosen; nothing when none was.
    using PesquisaProduto = std::function<std::optional<int>()>;
    PesquisaProduto pesquisaProduto;

    // -- TelaCupomFiscal -----------------------------------------------------------
    AppContext& contexto() override { return contexto_; }
    RotinasECF& rotinasECF() override { return rotinas_; }
    VendaCupom& venda() override { return venda_; }
    TfrmPagamentoCupom& dialogoPagamento() override;
    void ConfiguraTela(bool emAndamento) override;
    void ConfereObrigatorios() override;
    void mostraStatus(const QString& texto) override;
    bool& pulaPerguntaFechamento() override { return pulaPerguntaFechamento_; }
    void trazParaFrente() override;
    void mostraUltimaVenda(money::Amount total, money::Amount pago, money::Amount troco) override;

    // -- what the screen shows of the sale --------------------------------------------
    // Shows the sale's header and items again.
    void mostraVenda();

    // -- the coupon ----------------------------------------------------------------
    // Cancels the coupon open on the printer (or its last one) and the rows of this
    // printer's last coupon; false when nothing was cancelled.
    bool CancelaUltimoCupom();
    // The printer is not this workstation's: no coupon, the screen closes.
    void recusaImpressora();
    // The coupon total again (TOTAL := VALITENS - DESCONTO + ACRESCIMO), as leaving the
    // discount box (or, with acrescimo, the surcharge box) does.
    void edtDescontoExit(bool acrescimo = false);
    bool ControlaEstoque() const { return venda_.controlaEstoque(); }
    bool CupomAbertoECF() const { return venda_.cupomAbertoECF(); }
    bool FechandoSemPapel() const { return fechandoSemPapel_; }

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
    // Code box over the grid: CODE, 3*CODE or a scale label, Enter sells at once.
    QLineEdit* edtCodigo;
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
    // While a coupon is in progress, in large type: the last item sold and the total.
    QFrame* pnlVendaAtual;
    QLabel* lblItemVendido;
    QLabel* lblTotalVenda;
    // The last coupon closed, in large type, while the screen is idle.
    QFrame* pnlUltimaVenda;
    QLabel* lblUltimoTotal;
    QLabel* lblUltimoPago;
    QLabel* lblUltimoTroco;
    QTimer* tmrSair;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Runs a toolbar action, or says it is not available yet.
    void acionaFuncao(const std::function<void()>& acao);
    // layout
    void montaTela();
    QWidget* montaBarraDeFerramentas();
    QWidget* montaCabecalho();
    QWidget* montaItens();
    QWidget* montaPaginaItem();
    QWidget* montaUltimaVenda(QWidget* pai);
    QWidget* montaVendaAtual(QWidget* pai);
    // The item grid over the sale's items, its columns sized to what they show.
    void ligaGradeItens();
    QList<QWidget*> controlesDoCabecalho() const;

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
    // The header row and the printer coupon; false when the printer stopped answering.
    bool abreCupom(FluxoCupom& fluxo);
    void btnCancelarCupomClick();
    // The header's boxes and the large total; empty while no coupon is in progress.
    void mostraCabecalho();
    // The last item sold in large type; a new one's row selected and in view.
    void mostraUltimoItem(bool itemNovo);

    // items
    void btnIncluirItemClick();
    // The item being included in its boxes: a box being typed into shows the plain value.
    void mostraItemEmEdicao();
    void btnSalvarItemClick();
    bool itemConfere();
    void gravaItem(ItemCupom item);
    // Enter in the code box: the product it names sold at once (F3 when it is empty).
    void vendeCodigoDigitado();
    void btnCancelarItemClick();
    void btnExcluirItemClick();
    void voltaAoCupom();
    void edtQtdExit(QLineEdit* caixa);

    AppContext& contexto_;
    RotinasECF& rotinas_;
    LigacoesCupomFiscal ligacoes_;
    VendaCupom venda_;

    ModeloItensCupom modeloItens_;
    std::optional<ItemCupom> itemEmEdicao_; // the item being included (F3 to F6 or F7)
    KeyPreview* previa_ = nullptr;

    bool fechandoSemPapel_ = false;
    bool mostrando_ = false;
    bool pulaPerguntaFechamento_ = false;
    QPointer<QLineEdit> caixaEmEdicao_;              // the item box being typed into
    TfrmPagamentoCupom* dialogoPagamento_ = nullptr; // a child of the window, made at the first closing
};

} // namespace mirovex
