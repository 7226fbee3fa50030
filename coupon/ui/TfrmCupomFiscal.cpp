/*
 * Runs the coupon window: buttons and function keys start operations on the sale and the fiscal
 * printer, and the screen is then redrawn from the sale. ConfiguraTela switches between idle and
 * in progress, and going idle also ends the sale, so it must run before anything that should stay
 * visible, such as the last sale's totals. Operations run inside executa, which turns exceptions
 * into messages. Closing passes through podeFechar, which deals with a coupon still open on the
 * printer, unless the paper ran out.
 */
#include "coupon/ui/TfrmCupomFiscal.h"

#include "coupon/FluxoCupom.h"
#include "coupon/ui/FechamentoCupom.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "database/Connection.h"
#include "ecf/RotinasECF.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocument>

namespace mirovex {

namespace {

// The window returned by instancia(). It is set at the end of the constructor and cleared on an
// accepted close or in the destructor, so callers must expect null.
TfrmCupomFiscal* instanciaAtual = nullptr;

// Calling an empty std::function throws, so a link that was not supplied is skipped.
void chama(const std::function<void()>& acao) {
    if (acao)
        acao();
}

} // namespace

TfrmCupomFiscal::TfrmCupomFiscal(AppContext& contexto, RotinasECF& rotinas, LigacoesCupomFiscal ligacoes,
                                 QWidget* parent)
    : QDialog(parent), contexto_(contexto), rotinas_(rotinas), ligacoes_(std::move(ligacoes)),
      venda_(contexto, rotinas, ligacoes_.configuracao), modeloItens_(venda_) {
    // An accepted close also deletes the window. Code that may run after a close must not keep a
    // pointer to it; instancia() is null by then.
    setAttribute(Qt::WA_DeleteOnClose);
    // Product search and closing get their actions here. The other actions, such as suprimento or
    // reducaoZ, are not assigned in this constructor, and acionaFuncao answers for them with a
    // message while they are empty.
    pesquisaProduto = [this] { return registration::PesquisaCodigoProduto(contexto_, this); };
    fechaCupom = [this] { FechamentoCupom(*this).executa(); };

    montaTela();
    ligaGradeItens();

    // Every operation started by a button goes through executa, because an exception must not
    // leave a slot and enter Qt's event loop. The actions are read at the click, not now, so one
    // assigned after construction still takes effect.
    connect(btnNovoCupom, &QPushButton::clicked, this, [this] { executa([this] { btnNovoCupomClick(); }); });
    connect(btnCancelarCupom, &QPushButton::clicked, this,
            [this] { executa([this] { btnCancelarCupomClick(); }); });
    connect(btnIncluirItem, &QPushButton::clicked, this,
            [this] { executa([this] { btnIncluirItemClick(); }); });
    connect(btnSalvarItem, &QPushButton::clicked, this,
            [this] { executa([this] { btnSalvarItemClick(); }); });
    connect(btnCancelarItem, &QPushButton::clicked, this,
            [this] { executa([this] { btnCancelarItemClick(); }); });
    connect(btnExcluirItem, &QPushButton::clicked, this,
            [this] { executa([this] { btnExcluirItemClick(); }); });
    connect(btnFecharCupom, &QPushButton::clicked, this,
            [this] { executa([this] { acionaFuncao(fechaCupom); }); });
    connect(btnCupomOrc, &QPushButton::clicked, this,
            [this] { executa([this] { acionaFuncao(cupomOrcamento); }); });
    connect(btnCupomPreVenda, &QPushButton::clicked, this,
            [this] { executa([this] { acionaFuncao(cupomPreVenda); }); });
    connect(btnOutrasFuncoes, &QPushButton::clicked, this,
            [this] { executa([this] { acionaFuncao(outrasFuncoes); }); });
    connect(btnSuprimento, &QPushButton::clicked, this,
            [this] { executa([this] { acionaFuncao(suprimento); }); });
    connect(btnSangria, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(sangria); }); });
    connect(btnReducaoZ, &QPushButton::clicked, this,
            [this] { executa([this] { acionaFuncao(reducaoZ); }); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    // Stopped before closing, so a close that is refused is not tried again at each timeout.
    connect(tmrSair, &QTimer::timeout, this, [this] {
        tmrSair->stop();
        close();
    });
    // All these boxes change colour with the focus in eventFilter, but only the quantity, the
    // item's discount and the coupon's discount and surcharge run something when left.
    for (QLineEdit* caixa : {edtCodPro, edtCodProFabr, edtNomeDescricao, edtDescMarca, edtEstoque,
                             edtPreVenda, edtQtd, edtDescontoItem, edtTotalItem, edtDesconto, edtAcrescimo})
        caixa->installEventFilter(this);
    dbgItens->installEventFilter(this);
    previa_ = new KeyPreview(this, [this](QKeyEvent* tecla) { return teclaPressionada(tecla); });

    // A cheque print order left by an earlier run is stale.
    QFile::remove(
        QDir(contexto_.services.environment->programFolder()).filePath(QStringLiteral("IMPRIMECHEQUE.TXT")));
    pgcItens->setCurrentWidget(tbsGrade);
    if (ligacoes_.mostraMenuReducaoZ)
        ligacoes_.mostraMenuReducaoZ(true);
    // Starts idle: this ends whatever the sale holds, empties the header and sets which buttons
    // can be used.
    ConfiguraTela(false);

    // The printer routines are only referenced here and keep this callback, which captures the
    // window; the destructor has to take it back.
    rotinas_.fechaTelaCupomSemPapel = [this] { fechaSemPapel(); };
    instanciaAtual = this;
}

TfrmCupomFiscal::~TfrmCupomFiscal() {
    rotinas_.fechaTelaCupomSemPapel = nullptr;
    // Compared first because deletion comes after the close: another window may have registered
    // itself in between, and its pointer must stay.
    if (instanciaAtual == this)
        instanciaAtual = nullptr;
}

TfrmCupomFiscal* TfrmCupomFiscal::instancia() {
    return instanciaAtual;
}

// The boundary for errors: a std::exception stops the operation and is shown, and the caller goes
// on after executa as if it had returned. Code that needs the outcome must record it in a captured
// variable, as podeFechar does.
void TfrmCupomFiscal::executa(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const std::exception& erro) {
        // The hourglass goes first, otherwise it would still cover the message.
        cursorNormal();
        contexto_.services.messages->showError(erro);
    }
}

void TfrmCupomFiscal::ampulheta() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Qt stacks override cursors, one for each ampulheta(). All are removed here, so calls need not be
// paired, and calling it with none set does nothing.
void TfrmCupomFiscal::cursorNormal() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// -- showing and closing ------------------------------------------------------------

void TfrmCupomFiscal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. The check for an open coupon belongs only to showing the window from the program.
    if (event->spontaneous())
        return;
    fechandoSemPapel_ = false;
    // Talking to the printer below may report the lack of paper through fechaSemPapel, which reads
    // this flag to delay the close until the showing is over.
    mostrando_ = true;
    executa([this] {
        if (rotinas_.CupomAberto(QStringLiteral("Existe um cupom aberto que será cancelado!")))
            CancelaUltimoCupom();
    });
    mostrando_ = false;
}

// Tells whether the window may close, cancelling an open coupon if the operator agrees. The answer
// is held outside executa, so it survives an exception: an error while asking the printer still
// lets the window close, while one in the question keeps it open.
bool TfrmCupomFiscal::podeFechar() {
    bool pode = true;
    executa([&] {
        // The order matters: without paper the printer is not consulted at all, and it is asked
        // about a coupon only after it has answered.
        if (fechandoSemPapel_ || !rotinas_.VerificaImpressora(false) || !rotinas_.CupomAberto())
            return;
        pode = false;
        if (!contexto_.services.messages->askDefaultNo(
                QStringLiteral("Existe um cupom aberto! Deseja sair e cancelar o cupom?")))
            return;
        // Set before cancelling, so once the operator has agreed to leave, the window closes
        // whatever the cancellation returns or throws.
        pode = true;
        CancelaUltimoCupom();
    });
    return pode;
}

// Does not call QDialog's handler, which would itself call reject() and so come back to close().
void TfrmCupomFiscal::closeEvent(QCloseEvent* event) {
    if (!podeFechar()) {
        event->ignore();
        return;
    }
    if (ligacoes_.mostraMenuReducaoZ)
        ligacoes_.mostraMenuReducaoZ(false);
    // Cleared already here, since the deletion asked for by WA_DeleteOnClose happens later and
    // instancia() must not return a closed window meanwhile.
    if (instanciaAtual == this)
        instanciaAtual = nullptr;
    event->accept();
}

// The dialog's own reject would hide the window without asking about an open coupon; going through
// close() makes podeFechar run.
void TfrmCupomFiscal::reject() {
    close();
}

// Out of paper: the screen closes without asking to cancel the coupon. While it is
// still being shown it cannot close at once; its exit timer closes it.
void TfrmCupomFiscal::fechaSemPapel() {
    // Set before close(), because podeFechar reads it to skip the printer and the question.
    fechandoSemPapel_ = true;
    if (mostrando_)
        tmrSair->start();
    else
        close();
}

// -- keys ---------------------------------------------------------------------------

bool TfrmCupomFiscal::teclaPressionada(QKeyEvent* tecla) {
    // Holds pointers to members, not buttons, so the one static table serves any instance of the
    // window.
    static const QHash<int, QPushButton * TfrmCupomFiscal::*> botoes{
        {Qt::Key_F2, &TfrmCupomFiscal::btnCupomOrc},    {Qt::Key_F3, &TfrmCupomFiscal::btnIncluirItem},
        {Qt::Key_F4, &TfrmCupomFiscal::btnNovoCupom},   {Qt::Key_F5, &TfrmCupomFiscal::btnCancelarCupom},
        {Qt::Key_F6, &TfrmCupomFiscal::btnSalvarItem},  {Qt::Key_F7, &TfrmCupomFiscal::btnCancelarItem},
        {Qt::Key_F8, &TfrmCupomFiscal::btnFecharCupom}, {Qt::Key_F9, &TfrmCupomFiscal::btnOutrasFuncoes},
        {Qt::Key_F11, &TfrmCupomFiscal::btnSuprimento}, {Qt::Key_F12, &TfrmCupomFiscal::btnSangria},
    };
    if (tecla->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // A function key does exactly what its button does. When the button is disabled the key is
    // still consumed, so it reaches no other control.
    if (botoes.contains(tecla->key())) {
        QPushButton* botao = this->*botoes.value(tecla->key());
        if (botao->isEnabled())
            botao->click();
        return true;
    }
    QWidget* foco = focusWidget();
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter in the quantity or the item's discount saves the item; on a button, presses it
    if (enter && foco == edtCodigo) {
        executa([this] { vendeCodigoDigitado(); });
        return true;
    }
    if (enter && (foco == edtQtd || foco == edtDescontoItem)) {
        if (btnSalvarItem->isEnabled())
            btnSalvarItem->click();
        return true;
    }
    // The focus may be null; qobject_cast then gives null and the test fails without touching it.
    if (auto* botao = qobject_cast<QPushButton*>(foco); enter && botao) {
        botao->click();
        return true;
    }
    // Delete on the grid removes an item only during a sale, but is consumed in either case.
    if (foco == dbgItens && tecla->key() == Qt::Key_Delete) {
        if (venda_.emAndamento())
            executa([this] { btnExcluirItemClick(); });
        return true;
    }
    // money and quantity boxes: a typed "." is the decimal comma, a "-" is ignored
    if (foco == edtQtd || foco == edtDescontoItem || foco == edtDesconto || foco == edtAcrescimo) {
        // insert() writes at the cursor and replaces any selection, so typing 1.5 leaves "1,5" in
        // the box.
        if (tecla->text() == QLatin1String(".")) {
            static_cast<QLineEdit*>(foco)->insert(QStringLiteral(","));
            return true;
        }
        if (tecla->text() == QLatin1String("-"))
            return true;
    }
    // The grid keeps the keys not handled above for its own movement between cells, instead of the
    // form's field navigation.
    if (qobject_cast<QTableView*>(foco))
        return false;
    return TeclaNavegacao(this, tecla);
}

// Entering a money or quantity box paints it silver; leaving it runs its exit handler.
bool TfrmCupomFiscal::eventFilter(QObject* objeto, QEvent* evento) {
    // The whole grid is repainted when it gains or loses the focus, since that can change how its
    // cells are drawn.
    if (objeto == dbgItens && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        dbgItens->viewport()->update();
        return false;
    }
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return false;
    if (evento->type() == QEvent::FocusIn) {
        caixa->setStyleSheet(QStringLiteral("QLineEdit { background-color: silver; }"));
        if (caixa == edtQtd || caixa == edtDescontoItem) {
            // Remembers which item box is being edited, so that FocusOut runs edtQtdExit only for
            // a box entered this way.
            caixaEmEdicao_ = caixa;
            // the plain value, selected: what is typed replaces it
            mostraItemEmEdicao();
            SelecionaAoEntrar(caixa, static_cast<QFocusEvent*>(evento));
        }
    } else if (evento->type() == QEvent::FocusOut) {
        caixa->setStyleSheet(QString());
        if (caixa == caixaEmEdicao_) {
            // Forgotten before the exit handler runs: if that handler moves the focus or opens a
            // message, a further FocusOut does not run it again unless the box was entered anew.
            caixaEmEdicao_ = nullptr;
            executa([this, caixa] { edtQtdExit(caixa); });
            // the focus goes on to F6 once the focus change under way is over, unless it
            // went from the quantity to the discount or back
            QTimer::singleShot(0, btnSalvarItem, [this] {
                if (btnSalvarItem->isEnabled() && focusWidget() != edtQtd && focusWidget() != edtDescontoItem)
                    btnSalvarItem->setFocus();
            });
        } else if (caixa == edtDesconto || caixa == edtAcrescimo)
            executa([this, caixa] { edtDescontoExit(caixa == edtAcrescimo); });
    }
    // Events are only observed: the box still receives them and does its own focus handling.
    return false;
}

// -- screen states ------------------------------------------------------------------

void TfrmCupomFiscal::acionaFuncao(const std::function<void()>& acao) {
    if (acao)
        acao();
    else
        contexto_.services.messages->information(QStringLiteral("Função não disponível nesta versão!"));
}

void TfrmCupomFiscal::ConfiguraTela(bool emAndamento) {
    if (!emAndamento) {
        // The sale ends first, so the header and the grid redrawn next, and the item test for F8
        // below, already see it without a coupon.
        venda_.encerra();
        mostraCabecalho();
        modeloItens_.atualiza();
    }
    // Clearing a box that holds nothing, not even an undo, still lays its document out again.
    const QTextDocument* mensagem = memMensagem->document();
    if (!mensagem->isEmpty() || mensagem->isUndoAvailable() || mensagem->isRedoAvailable())
        memMensagem->clear();
    pnlBotoesItens->hide();
    // Hidden at every change of state, so mostraUltimaVenda has to be called after
    // ConfiguraTela(false), not before.
    pnlUltimaVenda->hide();
    pnlVendaAtual->setVisible(emAndamento);
    edtCodigo->clear();
    edtCodigo->setEnabled(emAndamento);
    for (QPushButton* botao : {btnCupomOrc, btnNovoCupom, btnCupomPreVenda, btnOutrasFuncoes, btnSuprimento,
                               btnSangria, btnReducaoZ, btnSair})
        botao->setEnabled(!emAndamento);
    // Available in both states, because it cancels the last coupon and not only the one in
    // progress.
    btnCancelarCupom->setEnabled(true);
    // A coupon without items cannot be closed, so F8 stays off right after opening.
    btnFecharCupom->setEnabled(emAndamento && !venda_.itens().empty());
    // Off even when a sale begins; abreCupom turns it on once the opening call has returned.
    btnIncluirItem->setEnabled(false);
    btnExcluirItem->setEnabled(false);
    for (QWidget* controle : controlesDoCabecalho())
        controle->setEnabled(emAndamento);
    cursorNormal();
    if (ligacoes_.estadoAlterado)
        ligacoes_.estadoAlterado();
}

// A message is painted at once, for the work that follows it; clearing waits for the
// next paint.
void TfrmCupomFiscal::mostraStatus(const QString& texto) {
    pnlStatus->setText(texto);
    if (!texto.isEmpty())
        pnlStatus->repaint();
}

void TfrmCupomFiscal::mostraUltimaVenda(money::Amount total, money::Amount pago, money::Amount troco) {
    lblUltimoTotal->setText(QStringLiteral("Total: ") + total.format());
    lblUltimoPago->setText(QStringLiteral("Valor pago: ") + pago.format());
    lblUltimoTroco->setText(QStringLiteral("Troco: ") + troco.format());
    pnlUltimaVenda->show();
}

// The dialog is a child of this window, which destroys it; callers get a reference and must not
// delete it.
TfrmPagamentoCupom& TfrmCupomFiscal::dialogoPagamento() {
    if (!dialogoPagamento_)
        dialogoPagamento_ = new TfrmPagamentoCupom(*contexto_.services.messages, this);
    return *dialogoPagamento_;
}

void TfrmCupomFiscal::trazParaFrente() {
    if (parentWidget())
        parentWidget()->window()->lower();
    raise();
    activateWindow();
}

// The sale's header holds every required value while a coupon is in progress; with
// none, the client is the first value missing.
void TfrmCupomFiscal::ConfereObrigatorios() {
    if (venda_.emAndamento())
        return;
    edtCodCliente->setFocus();
    contexto_.services.messages->warning(QStringLiteral("O campo Cliente deve ser informado!"));
    throw Abort();
}

// -- showing the sale -----------------------------------------------------------------

void TfrmCupomFiscal::mostraVenda() {
    mostraCabecalho();
    // The header comes first, then the grid. atualiza() reports whether an item was added, and
    // only then does the selection move to the last row.
    mostraUltimoItem(modeloItens_.atualiza());
}

// Shows the last item sold, or nothing when the sale has none. Without a new item it stops after
// the label, so the row chosen by the operator stays selected.
void TfrmCupomFiscal::mostraUltimoItem(bool itemNovo) {
    const std::vector<ItemCupom>& itens = venda_.itens();
    if (itens.empty()) {
        lblItemVendido->clear();
    } else {
        const ItemCupom& item = itens.back();
        // The four texts go in with a single arg() call, so a product description that contains
        // something like %2 is not taken for a placeholder.
        lblItemVendido->setText(QStringLiteral("%1\n%2 x %3 = %4")
                                    .arg(item.descricao, ModeloItensCupom::textoQuantidade(item.qtd),
                                         item.preVenda.format(), item.totalItem.format()));
    }
    if (!itemNovo)
        return;
    // Keeps the current column. With no current cell that column is -1, which qMax turns into 0,
    // as an invalid index would select nothing.
    const QModelIndex ultimo =
        modeloItens_.index(modeloItens_.rowCount() - 1, qMax(0, dbgItens->currentIndex().column()));
    dbgItens->selectionModel()->setCurrentIndex(ultimo, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    dbgItens->scrollTo(ultimo);
}

namespace {

// A code or number as the header shows it, padded with zeros to its digits; empty
// while there is none.
QString numeroDoCabecalho(const QVariant& numero, int digitos = 0) {
    // Null and zero both count as no number. Otherwise 123 with 10 digits gives "0000000123", and
    // with the default 0 digits gives "123"; a longer number is not cut.
    if (numero.isNull() || numero.toLongLong() == 0)
        return {};
    return QStringLiteral("%1").arg(numero.toLongLong(), digitos, 10, QLatin1Char('0'));
}

} // namespace

// A box whose text stays the same is left alone (no repaint, no change signals).
void TfrmCupomFiscal::mostraCabecalho() {
    const CabecalhoCupom& c = venda_.cabecalho();
    const bool emAndamento = venda_.emAndamento();
    const std::pair<QLineEdit*, QString> caixas[] = {
        {edtCodPed, numeroDoCabecalho(c.codPed, 10)},
        {edtNumCupom, numeroDoCabecalho(c.numCupom)},
        {edtCodCliente, QString::number(c.codCliente)},
        // the consumer's name once typed, else the client's registered name
        {dbleNomeCli, c.nomeCliente.isEmpty() ? c.nomeCli : c.nomeCliente},
        {edtValItens, c.valItens.format()},
        {edtAcrescimo, c.acrescimo.format()},
        {edtDesconto, c.desconto.format()},
        {edtTotal, c.total().format()},
    };
    for (const auto& [caixa, texto] : caixas) {
        // Outside a sale every box is emptied, whatever values the header still carries.
        const QString mostrado = emAndamento ? texto : QString();
        if (caixa->text() != mostrado)
            caixa->setText(mostrado);
    }
    // The label is left as it was when idle, since ConfiguraTela hides its panel then.
    if (emAndamento)
        lblTotalVenda->setText(QStringLiteral("Total: ") + c.total().format());
}

// -- opening a coupon (F4) ----------------------------------------------------------

void TfrmCupomFiscal::btnNovoCupomClick() {
    // The same flow object prepares and then opens the coupon. Preparation can end the operation
    // before the screen changes: a refused printer closes the window, and a withdrawal leaves
    // everything as it was.
    FluxoCupom fluxo(contexto_, rotinas_, venda_);
    switch (fluxo.preparaCupom()) {
    case FluxoCupom::Preparo::ImpressoraRecusada:
        recusaImpressora();
        return;
    case FluxoCupom::Preparo::Desistencia:
        return;
    case FluxoCupom::Preparo::Pronto:
        break;
    }
    // Must come before abreCupom, since it clears and hides controls that the opening then shows
    // and enables.
    ConfiguraTela(true);
    bool aberto = false;
    try {
        aberto = abreCupom(fluxo);
    } catch (const std::exception& erro) {
        mostraStatus(QString());
        contexto_.services.messages->showError(erro);
        cursorNormal();
        return;
    }
    cursorNormal();
    // The printer did not open the coupon, so the sale begun on screen is ended and the window
    // goes idle.
    if (!aberto)
        ConfiguraTela(false);
}

// A printer that is not this workstation's issues no coupon: the fiscal menu's printer
// items and the coupon entry are disabled and the screen closes.
void TfrmCupomFiscal::recusaImpressora() {
    chama(ligacoes_.desabilitaMenuFiscal);
    chama(ligacoes_.desabilitaBotaoCupom);
    // An ordinary close, so podeFechar still runs and can refuse it.
    close();
}

// The sale opens the coupon with the store's default client; false when the printer
// stopped answering (told).
bool TfrmCupomFiscal::abreCupom(FluxoCupom& fluxo) {
    mostraStatus(QStringLiteral("Abrindo cupom fiscal"));
    btnCupomOrc->setEnabled(false);
    // Ended by btnNovoCupomClick, both on return and on an exception.
    ampulheta();
    // Opening the coupon keeps this thread busy, so the window is painted now or the changes would
    // show only afterwards.
    repaint();
    const bool aberto = fluxo.abreCupom();
    // Drawn even if the printer did not open the coupon; the caller then resets the screen.
    mostraVenda();
    pnlBotoesItens->show();
    btnIncluirItem->setEnabled(true);
    edtCodigo->setFocus();
    mostraStatus(QString());
    return aberto;
}

// -- cancelling the last coupon (F5) ------------------------------------------------

void TfrmCupomFiscal::btnCancelarCupomClick() {
    if (!contexto_.services.messages->askDefaultNo(QStringLiteral("Deseja cancelar o último cupom?")))
        return;
    // The result is kept because the status is written only after the screen has been reset, and
    // only if the cancellation succeeded.
    const bool cancelado = CancelaUltimoCupom();
    ConfiguraTela(false);
    if (cancelado)
        mostraStatus(QStringLiteral("Último cupom cancelado"));
}

bool TfrmCupomFiscal::CancelaUltimoCupom() {
    // Read before cancelling, since the cancellation may end the sale and the screen must go idle
    // if one was in progress.
    const bool emAndamento = venda_.emAndamento();
    if (!venda_.cancelaUltimoCupom()) {
        // When the cancellation fails after the paper ran out, the exit timer is started, or
        // restarted if already running, so the window still closes.
        if (fechandoSemPapel_)
            tmrSair->start();
        return false;
    }
    if (emAndamento)
        ConfiguraTela(false);
    btnCancelarCupom->setEnabled(false);
    return true;
}

// -- coupon total ---------------------------------------------------------------------

void TfrmCupomFiscal::edtDescontoExit(bool acrescimo) {
    // Leaving the box has an effect only while the printer has a coupon open and a sale is in
    // progress; otherwise nothing is applied or redrawn.
    if (!venda_.cupomAbertoECF() || !venda_.emAndamento())
        return;
    const money::Amount valor = acrescimo ? venda_.cabecalho().acrescimo : venda_.cabecalho().desconto;
    (acrescimo ? edtAcrescimo : edtDesconto)->setStyleSheet(QString());
    const bool valido = acrescimo ? venda_.defineAcrescimo(valor) : venda_.defineDesconto(valor);
    // Redrawn whether or not the value was accepted, so the boxes and the total show what the sale
    // holds and not what was typed.
    mostraCabecalho();
    if (!valido)
        edtDesconto->setFocus();
}

} // namespace mirovex
