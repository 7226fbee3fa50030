// The coupon window's controls: toolbar, header boxes, the item area with its grid
// and item edit pages, the item buttons and the status panel.
#include "coupon/ui/TfrmCupomFiscal.h"

#include "shell/ui/ColunasDaGrade.h"
#include "shell/ui/MessageLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace mirovex {

namespace {

// The parent owns the button. The captions passed in hold a line break, as in "F8\nFecha cupom",
// which the minimum height leaves room for. Clicks are not connected here.
QPushButton* botao(QWidget* pai, const QString& nome, const QString& legenda, const QString& dica) {
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setMinimumSize(56, 44); // the key above what it does
    return b;
}

// A read-only box can still take the focus and have its text selected and copied, which a disabled
// one does not allow.
QLineEdit* caixa(QWidget* pai, const QString& nome, bool somenteLeitura) {
    auto* c = new QLineEdit(pai);
    c->setObjectName(nome);
    c->setReadOnly(somenteLeitura);
    return c;
}

// "lbl" + the control's name without its type prefix: edtDesconto -> lblDesconto.
QString nomeDoRotulo(const QWidget* controle) {
    // The control must already have its object name; without one the label is called just "lbl".
    const QString nome = controle->objectName();
    qsizetype inicio = 0;
    // Skips the leading lowercase letters: memMensagem gives lblMensagem and dbleNomeCli gives
    // lblNomeCli. The size test stops the loop on a name that is all lowercase.
    while (inicio < nome.size() && nome.at(inicio).isLower())
        ++inicio;
    return QStringLiteral("lbl") + nome.mid(inicio);
}

// A control with its caption above it.
QWidget* comLegenda(const QString& legenda, QWidget* controle, QWidget* pai) {
    // The layout makes the control a child of this block, whatever parent it was created with, so
    // hiding or deleting the block takes caption and control together.
    auto* bloco = new QWidget(pai);
    auto* layout = new QVBoxLayout(bloco);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* rotulo = new QLabel(legenda, bloco);
    // This name is the only handle on the caption, as the function returns the block and not the
    // label; montaCabecalho and controlesDoCabecalho find captions by it.
    rotulo->setObjectName(nomeDoRotulo(controle));
    rotulo->setBuddy(controle);
    layout->addWidget(rotulo);
    layout->addWidget(controle);
    return bloco;
}

// A cancelled item's row struck through, selected or not (the selection's colours
// hide the red of its text).
class RiscaCancelados : public QStyledItemDelegate {
public:
    // Takes its own copy of the test, so whatever the test captures has to live as long as the
    // delegate.
    RiscaCancelados(QObject* pai, std::function<bool(int linha)> cancelado)
        : QStyledItemDelegate(pai), cancelado_(std::move(cancelado)) {}

protected:
    // Works on the option of one cell at a time, so the whole row appears struck through because
    // each of its cells gets the same answer from the row number.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (!cancelado_(indice.row()))
            return;
        // Set after the base class has filled in the font, so the strike-out is added to the font
        // the cell already has.
        opcao->font.setStrikeOut(true);
        opcao->palette.setColor(QPalette::HighlightedText, QColor(255, 190, 190));
    }

private:
    std::function<bool(int)> cancelado_;
};

} // namespace

// Builds the window from top to bottom. The three montaXxx calls also assign the control members,
// so code that uses those pointers, such as ligaGradeItens and controlesDoCabecalho, must run
// after this.
void TfrmCupomFiscal::montaTela() {
    setObjectName(QStringLiteral("frmCupomFiscal"));
    setWindowTitle(QStringLiteral("Cupom fiscal"));
    resize(800, 580);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(montaBarraDeFerramentas());
    layout->addWidget(montaCabecalho());
    // The only part with a stretch factor, so extra window height goes to the items and not to the
    // toolbar or the header.
    layout->addWidget(montaItens(), 1);

    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setAlignment(Qt::AlignCenter);
    pnlStatus->setMinimumHeight(40);
    pnlStatus->setFrameShape(QFrame::Panel);
    setLabelType(pnlStatus, 20, true, Qt::red);
    layout->addWidget(pnlStatus);

    // The timer is only prepared here, neither started nor connected. A QTimer repeats by default,
    // so once started it fires each second until it is stopped.
    tmrSair = new QTimer(this);
    tmrSair->setObjectName(QStringLiteral("tmrSair"));
    tmrSair->setInterval(1000);
}

// Creates the buttons and fixes their order on screen; all of them start enabled, and their state
// is left to the code that follows the coupon.
QWidget* TfrmCupomFiscal::montaBarraDeFerramentas() {
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("pnlBotoes"));
    auto* layout = new QHBoxLayout(barra);
    layout->setContentsMargins(2, 2, 2, 2);
    btnCupomOrc = botao(barra, QStringLiteral("btnCupomOrc"), QStringLiteral("F2\nOrçamento"),
                        QStringLiteral("Emitir cupom a partir do orçamento"));
    btnCupomPreVenda = botao(barra, QStringLiteral("btnCupomPreVenda"), QStringLiteral("PV\nPré-venda"),
                             QStringLiteral("Emitir cupom a partir da pré-venda"));
    btnNovoCupom = botao(barra, QStringLiteral("btnNovoCupom"), QStringLiteral("F4\nAbre cupom"),
                         QStringLiteral("Emitir novo cupom"));
    btnCancelarCupom = botao(barra, QStringLiteral("btnCancelarCupom"), QStringLiteral("F5\nCancela cupom"),
                             QStringLiteral("F5-Cancelar último cupom"));
    btnFecharCupom = botao(barra, QStringLiteral("btnFecharCupom"), QStringLiteral("F8\nFecha cupom"),
                           QStringLiteral("F8-Fechar cupom"));
    btnOutrasFuncoes = botao(barra, QStringLiteral("btnOutrasFuncoes"), QStringLiteral("F9\nOutras"),
                             QStringLiteral("Outras funções"));
    btnSuprimento = botao(barra, QStringLiteral("btnSuprimento"), QStringLiteral("F11\nSuprimento"),
                          QStringLiteral("Suprimento"));
    btnSangria =
        botao(barra, QStringLiteral("btnSangria"), QStringLiteral("F12\nSangria"), QStringLiteral("Sangria"));
    btnReducaoZ = botao(barra, QStringLiteral("btnReducaoZ"), QStringLiteral("RZ\nRedução Z"),
                        QStringLiteral("Redução Z"));
    btnSair = botao(barra, QStringLiteral("btnSair"), QStringLiteral("Sair"),
                    QStringLiteral("Fechar tela de cupom fiscal"));
    // This list gives the order from left to right; a new button has to be added here too, or it
    // is created without a place in the layout.
    for (QPushButton* b : {btnCupomOrc, btnCupomPreVenda, btnNovoCupom, btnCancelarCupom, btnFecharCupom,
                           btnOutrasFuncoes, btnSuprimento, btnSangria, btnReducaoZ})
        layout->addWidget(b);
    // Takes up the spare width, which keeps the exit button at the right edge, away from the
    // coupon functions.
    layout->addStretch();
    layout->addWidget(btnSair);
    return barra;
}

// A grid of six columns: four boxes on the second row plus the message over the last two, with the
// client's name over the last three of the first row. All the line edits are read-only because
// they only show the sale's values; the message is the one field typed into.
QWidget* TfrmCupomFiscal::montaCabecalho() {
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlCabecalho"));
    auto* grade = new QGridLayout(painel);
    edtCodPed = caixa(painel, QStringLiteral("edtCodPed"), true);
    edtNumCupom = caixa(painel, QStringLiteral("edtNumCupom"), true);
    // Disabled as well as read-only, and absent from controlesDoCabecalho, so switching that group
    // on or off leaves it alone.
    edtNumCupom->setEnabled(false);
    edtCodCliente = caixa(painel, QStringLiteral("edtCodCliente"), true);
    dbleNomeCli = caixa(painel, QStringLiteral("dbleNomeCli"), true);
    edtValItens = caixa(painel, QStringLiteral("edtValItens"), true);
    edtAcrescimo = caixa(painel, QStringLiteral("edtAcrescimo"), true);
    edtDesconto = caixa(painel, QStringLiteral("edtDesconto"), true);
    edtTotal = caixa(painel, QStringLiteral("edtTotal"), true);
    grade->addWidget(comLegenda(QStringLiteral("N° orçamento"), edtCodPed, painel), 0, 0);
    grade->addWidget(comLegenda(QStringLiteral("Nº cupom"), edtNumCupom, painel), 0, 1);
    grade->addWidget(comLegenda(QStringLiteral("Cliente"), edtCodCliente, painel), 0, 2);
    // The caption is empty because the name continues the client code beside it; its label still
    // takes up a line, which keeps the box level with its neighbours.
    grade->addWidget(comLegenda(QString(), dbleNomeCli, painel), 0, 3, 1, 3);
    grade->addWidget(comLegenda(QStringLiteral("Vlr.parcial"), edtValItens, painel), 1, 0);
    grade->addWidget(comLegenda(QStringLiteral("Acréscimo"), edtAcrescimo, painel), 1, 1);
    grade->addWidget(comLegenda(QStringLiteral("Desconto"), edtDesconto, painel), 1, 2);
    grade->addWidget(comLegenda(QStringLiteral("Total"), edtTotal, painel), 1, 3);

    memMensagem = new QPlainTextEdit(painel);
    memMensagem->setObjectName(QStringLiteral("memMensagem"));
    // A text editor would otherwise grow with the space it is given and make the header taller at
    // the items' expense.
    memMensagem->setMaximumHeight(48);
    grade->addWidget(comLegenda(QStringLiteral("Mensagem"), memMensagem, painel), 1, 4, 1, 2);
    // The caption is created inside comLegenda, so it can only be found after the call above; any
    // earlier this would be null.
    lblMensagem = findChild<QLabel*>(QStringLiteral("lblMensagem"));
    return painel;
}

// The header controls that are open only while a coupon is in progress.
QList<QWidget*> TfrmCupomFiscal::controlesDoCabecalho() const {
    // The captions are looked up by name on each call. The names derive from those of the boxes
    // (edtDesconto gives lblDesconto), so renaming a box without changing the text here would put
    // a null pointer in the list.
    return {findChild<QLabel*>(QStringLiteral("lblCodCliente")),
            edtCodCliente,
            dbleNomeCli,
            findChild<QLabel*>(QStringLiteral("lblDesconto")),
            edtDesconto,
            findChild<QLabel*>(QStringLiteral("lblAcrescimo")),
            edtAcrescimo,
            lblMensagem,
            memMensagem};
}

// Puts the two pages, grid and item editing, in a stack with the item buttons beside it. The grid
// page is added first and is therefore the one shown at the start; btnIncluirItemClick switches to
// the other and voltaAoCupom switches back.
QWidget* TfrmCupomFiscal::montaItens() {
    auto* grupo = new QGroupBox(QStringLiteral("Itens do cupom fiscal"), this);
    grupo->setObjectName(QStringLiteral("grpItens"));
    auto* layout = new QHBoxLayout(grupo);

    pgcItens = new QStackedWidget(grupo);
    pgcItens->setObjectName(QStringLiteral("pgcItens"));
    tbsGrade = new QWidget(pgcItens);
    tbsGrade->setObjectName(QStringLiteral("tbsGrade"));
    auto* layoutGrade = new QVBoxLayout(tbsGrade);
    layoutGrade->setContentsMargins(0, 0, 0, 0);
    dbgItens = new QTableView(tbsGrade);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    // Whole rows, one at a time: btnExcluirItemClick cancels the item of the current row, so the
    // selection has to point to a single item.
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing is edited in the grid; quantity and discount are changed on the item page, before
    // the item is sold.
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->hide();
    edtCodigo = caixa(tbsGrade, QStringLiteral("edtCodigo"), false);
    // The limit covers all that is typed, including a quantity and its asterisk: "3*" leaves 38
    // characters for the code.
    edtCodigo->setMaxLength(40);
    layoutGrade->addWidget(comLegenda(QStringLiteral("Código (qtde*código)"), edtCodigo, tbsGrade));
    layoutGrade->addWidget(dbgItens);
    // This panel and the next both start hidden, and a hidden widget takes no room in a layout, so
    // the grid has the height to itself until one is shown.
    layoutGrade->addWidget(montaVendaAtual(tbsGrade));
    layoutGrade->addWidget(montaUltimaVenda(tbsGrade));
    pgcItens->addWidget(tbsGrade);
    // Has to follow the creation of pgcItens, which montaPaginaItem uses as the page's parent.
    tbsItem = montaPaginaItem();
    pgcItens->addWidget(tbsItem);
    layout->addWidget(pgcItens, 1);

    // Kept outside the stack so that the buttons stay in view on both pages; which of them can be
    // used is told by enabling and disabling.
    pnlBotoesItens = new QFrame(grupo);
    pnlBotoesItens->setObjectName(QStringLiteral("pnlBotoesItens"));
    auto* botoes = new QVBoxLayout(pnlBotoesItens);
    btnIncluirItem = botao(pnlBotoesItens, QStringLiteral("btnIncluirItem"),
                           QStringLiteral("F3\nInclui item"), QStringLiteral("Incluir item"));
    btnExcluirItem = botao(pnlBotoesItens, QStringLiteral("btnExcluirItem"),
                           QStringLiteral("F5\nCancela item"), QStringLiteral("Excluir item"));
    btnSalvarItem = botao(pnlBotoesItens, QStringLiteral("btnSalvarItem"), QStringLiteral("F6\nSalva item"),
                          QStringLiteral("Salvar item"));
    btnCancelarItem = botao(pnlBotoesItens, QStringLiteral("btnCancelarItem"), QStringLiteral("F7\nDesiste"),
                            QStringLiteral("Cancelar inclusão do item"));
    for (QPushButton* b : {btnIncluirItem, btnExcluirItem, btnSalvarItem, btnCancelarItem})
        botoes->addWidget(b);
    botoes->addStretch();
    // No item is being edited at the start, so there is nothing to save or drop.
    // btnIncluirItemClick enables these two and disables the include and cancel-item buttons;
    // voltaAoCupom reverses it.
    btnSalvarItem->setEnabled(false);
    btnCancelarItem->setEnabled(false);
    layout->addWidget(pnlBotoesItens);
    return grupo;
}

// Three labels in equal shares of the width, created without text; mostraUltimaVenda is the call
// that receives the figures of a closed coupon.
QWidget* TfrmCupomFiscal::montaUltimaVenda(QWidget* pai) {
    pnlUltimaVenda = new QFrame(pai);
    pnlUltimaVenda->setObjectName(QStringLiteral("pnlUltimaVenda"));
    pnlUltimaVenda->setFrameShape(QFrame::Panel);
    auto* layout = new QHBoxLayout(pnlUltimaVenda);
    // The helper reads pnlUltimaVenda through this, so the panel must be assigned before the first
    // call.
    const auto valor = [this](const QString& nome, const QColor& cor) {
        auto* rotulo = new QLabel(pnlUltimaVenda);
        rotulo->setObjectName(nome);
        rotulo->setAlignment(Qt::AlignCenter);
        setLabelType(rotulo, 22, true, cor);
        return rotulo;
    };
    lblUltimoTotal = valor(QStringLiteral("lblUltimoTotal"), Qt::black);
    lblUltimoPago = valor(QStringLiteral("lblUltimoPago"), Qt::black);
    lblUltimoTroco = valor(QStringLiteral("lblUltimoTroco"), Qt::blue);
    // The same stretch for each label keeps the three columns even, however long their amounts
    // are, as far as the width allows.
    for (QLabel* rotulo : {lblUltimoTotal, lblUltimoPago, lblUltimoTroco})
        layout->addWidget(rotulo, 1);
    // Hidden until there is a closed coupon to show.
    pnlUltimaVenda->hide();
    return pnlUltimaVenda;
}

// The counterpart of the last-sale panel for a coupon in progress; mostraUltimoItem and
// mostraCabecalho work with what it shows.
QWidget* TfrmCupomFiscal::montaVendaAtual(QWidget* pai) {
    pnlVendaAtual = new QFrame(pai);
    pnlVendaAtual->setObjectName(QStringLiteral("pnlVendaAtual"));
    pnlVendaAtual->setFrameShape(QFrame::Panel);
    auto* layout = new QHBoxLayout(pnlVendaAtual);
    lblItemVendido = new QLabel(pnlVendaAtual);
    lblItemVendido->setObjectName(QStringLiteral("lblItemVendido"));
    lblItemVendido->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setLabelType(lblItemVendido, 16, true, Qt::black);
    lblTotalVenda = new QLabel(pnlVendaAtual);
    lblTotalVenda->setObjectName(QStringLiteral("lblTotalVenda"));
    lblTotalVenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setLabelType(lblTotalVenda, 28, true, Qt::blue);
    // Only the item label stretches, so the spare width goes to the description and the total
    // stays against the right edge.
    layout->addWidget(lblItemVendido, 1);
    layout->addWidget(lblTotalVenda);
    pnlVendaAtual->hide();
    return pnlVendaAtual;
}

// The page on which one item is edited before it is sold. mostraItemEmEdicao fills the boxes from
// itemEmEdicao_; only quantity and discount can be typed, and edtQtdExit takes them back into the
// item and works out its total again.
QWidget* TfrmCupomFiscal::montaPaginaItem() {
    auto* pagina = new QWidget(pgcItens);
    pagina->setObjectName(QStringLiteral("tbsItem"));
    auto* grade = new QGridLayout(pagina);
    // Captures the page pointer by value, so each box made with it gets the page as its parent.
    auto somenteLeitura = [pagina](const QString& nome) {
        QLineEdit* c = caixa(pagina, nome, true);
        // The box can still be clicked to select its text, and code can still give it the focus,
        // as itemConfere does with edtPreVenda when the price is refused.
        c->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
        return c;
    };
    edtCodPro = somenteLeitura(QStringLiteral("edtCodPro"));
    edtCodProFabr = somenteLeitura(QStringLiteral("edtCodProFabr"));
    edtNomeDescricao = somenteLeitura(QStringLiteral("edtNomeDescricao"));
    edtDescMarca = somenteLeitura(QStringLiteral("edtDescMarca"));
    edtEstoque = somenteLeitura(QStringLiteral("edtEstoque"));
    edtPreVenda = somenteLeitura(QStringLiteral("edtPreVenda"));
    edtTotalItem = somenteLeitura(QStringLiteral("edtTotalItem"));
    // codes shown whole: the internal code's 13 digits, the 20 characters of the maker's
    for (auto [codigo, digitos] : {std::pair{edtCodPro, 13}, std::pair{edtCodProFabr, 20}})
        codigo->setMinimumWidth(codigo->fontMetrics().horizontalAdvance(QString(digitos, u'9')) + 16);
    // The two boxes the operator types in keep the normal focus policy, so Tab moves between them
    // without stopping at the read-only ones.
    edtQtd = caixa(pagina, QStringLiteral("edtQtd"), false);
    edtDescontoItem = caixa(pagina, QStringLiteral("edtDescontoItem"), false);
    grade->addWidget(comLegenda(QStringLiteral("Cód.Interno"), edtCodPro, pagina), 0, 0);
    grade->addWidget(comLegenda(QStringLiteral("Cód.Fabricante"), edtCodProFabr, pagina), 0, 1);
    grade->addWidget(comLegenda(QStringLiteral("Descrição"), edtNomeDescricao, pagina), 1, 0, 1, 3);
    grade->addWidget(comLegenda(QStringLiteral("Fabricante"), edtDescMarca, pagina), 2, 0, 1, 2);
    grade->addWidget(comLegenda(QStringLiteral("Estoque"), edtEstoque, pagina), 2, 2);
    grade->addWidget(comLegenda(QStringLiteral("Preço"), edtPreVenda, pagina), 3, 0);
    grade->addWidget(comLegenda(QStringLiteral("Qtde."), edtQtd, pagina), 3, 1);
    grade->addWidget(comLegenda(QStringLiteral("Desconto"), edtDescontoItem, pagina), 3, 2);
    grade->addWidget(comLegenda(QStringLiteral("Total item"), edtTotalItem, pagina), 4, 0);
    // Row 5 holds no widget and takes the spare height, which keeps the boxes together at the top
    // of the page.
    grade->setRowStretch(5, 1);
    return pagina;
}

// Joins the grid made by montaItens to the model of the sale's items, so it must run after that
// function. The model is set first, because the view's current index, used just below, refers to
// the model it shows.
void TfrmCupomFiscal::ligaGradeItens() {
    dbgItens->setModel(&modeloItens_);
    // A row counts as highlighted only while the grid has the focus; with the cursor in the code
    // box, for instance, the current row is not. The model asks through this function because it
    // does not know the view.
    modeloItens_.defineLinhaDestacada(
        [this](int linha) { return dbgItens->hasFocus() && dbgItens->currentIndex().row() == linha; });
    // The grid is passed as the delegate's parent because setItemDelegate does not take ownership.
    // The cancelled mark is asked of the model by row, so a row just cancelled is struck through
    // the next time it is drawn.
    dbgItens->setItemDelegate(
        new RiscaCancelados(dbgItens, [this](int linha) { return modeloItens_.cancelado(linha); }));
    // every column in view at the window's size; the description takes what is left
    new ColunasDaGrade(dbgItens, modeloItens_,
                       [](int coluna) { return ModeloItensCupom::colunas().at(std::size_t(coluna)); },
                       QStringLiteral("DescDescPro"), {{QStringLiteral("DescDescPro"), 40}});
}

} // namespace mirovex
