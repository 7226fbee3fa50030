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

TfrmCupomFiscal* instanciaAtual = nullptr;

void chama(const std::function<void()>& acao) {
    if (acao)
        acao();
}

} // namespace

TfrmCupomFiscal::TfrmCupomFiscal(AppContext& contexto, RotinasECF& rotinas, LigacoesCupomFiscal ligacoes,
                                 QWidget* parent)
    : QDialog(parent), contexto_(contexto), rotinas_(rotinas), ligacoes_(std::move(ligacoes)),
      venda_(contexto, rotinas, ligacoes_.configuracao), cdsCupomFiscal_(*contexto.connection),
      modeloItens_(cdsItensAux_) {
    setAttribute(Qt::WA_DeleteOnClose);
    pesquisaProduto = [this](db::RecordTable& destino, const QStringList& campos) {
        return registration::AbrePesquisaProduto(contexto_, &destino, campos, this);
    };
    fechaCupom = [this] { FechamentoCupom(*this).executa(); };

    montaTela();
    defineListas();
    cdsCupomFiscal_.open();
    vinculaCampos();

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
    connect(tmrSair, &QTimer::timeout, this, [this] {
        tmrSair->stop();
        close();
    });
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
    ConfiguraTela(false);

    rotinas_.fechaTelaCupomSemPapel = [this] { fechaSemPapel(); };
    instanciaAtual = this;
}

TfrmCupomFiscal::~TfrmCupomFiscal() {
    rotinas_.fechaTelaCupomSemPapel = nullptr;
    if (instanciaAtual == this)
        instanciaAtual = nullptr;
}

TfrmCupomFiscal* TfrmCupomFiscal::instancia() {
    return instanciaAtual;
}

void TfrmCupomFiscal::executa(const std::function<void()>& operacao) {
    try {
        operacao();
    } catch (const std::exception& erro) {
        cursorNormal();
        contexto_.services.messages->showError(erro);
    }
}

void TfrmCupomFiscal::ampulheta() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmCupomFiscal::cursorNormal() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// -- showing and closing ------------------------------------------------------------

void TfrmCupomFiscal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    fechandoSemPapel_ = false;
    mostrando_ = true;
    executa([this] {
        if (rotinas_.CupomAberto(QStringLiteral("Existe um cupom aberto que será cancelado!")))
            CancelaUltimoCupom();
    });
    mostrando_ = false;
}

bool TfrmCupomFiscal::podeFechar() {
    bool pode = true;
    executa([&] {
        if (fechandoSemPapel_ || !rotinas_.VerificaImpressora(false) || !rotinas_.CupomAberto())
            return;
        pode = false;
        if (!contexto_.services.messages->askDefaultNo(
                QStringLiteral("Existe um cupom aberto! Deseja sair e cancelar o cupom?")))
            return;
        pode = true;
        CancelaUltimoCupom();
    });
    return pode;
}

void TfrmCupomFiscal::closeEvent(QCloseEvent* event) {
    if (!podeFechar()) {
        event->ignore();
        return;
    }
    if (ligacoes_.mostraMenuReducaoZ)
        ligacoes_.mostraMenuReducaoZ(false);
    if (instanciaAtual == this)
        instanciaAtual = nullptr;
    event->accept();
}

void TfrmCupomFiscal::reject() {
    close();
}

// Out of paper: the screen closes without asking to cancel the coupon. While it is
// still being shown it cannot close at once; its exit timer closes it.
void TfrmCupomFiscal::fechaSemPapel() {
    fechandoSemPapel_ = true;
    if (mostrando_)
        tmrSair->start();
    else
        close();
}

// -- keys ---------------------------------------------------------------------------

bool TfrmCupomFiscal::teclaPressionada(QKeyEvent* tecla) {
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
    if (auto* botao = qobject_cast<QPushButton*>(foco); enter && botao) {
        botao->click();
        return true;
    }
    if (foco == dbgItens && tecla->key() == Qt::Key_Delete) {
        if (!cdsCupomFiscal_.isEmpty())
            executa([this] { btnExcluirItemClick(); });
        return true;
    }
    // money and quantity boxes: a typed "." is the decimal comma, a "-" is ignored
    if (foco == edtQtd || foco == edtDescontoItem || foco == edtDesconto || foco == edtAcrescimo) {
        if (tecla->text() == QLatin1String(".")) {
            static_cast<QLineEdit*>(foco)->insert(QStringLiteral(","));
            return true;
        }
        if (tecla->text() == QLatin1String("-"))
            return true;
    }
    if (qobject_cast<QTableView*>(foco))
        return false;
    return TeclaNavegacao(this, tecla);
}

// Entering a money or quantity box paints it silver; leaving it runs its exit handler.
bool TfrmCupomFiscal::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == dbgItens && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut)) {
        dbgItens->viewport()->update();
        return false;
    }
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return false;
    if (evento->type() == QEvent::FocusIn) {
        caixa->setStyleSheet(QStringLiteral("QLineEdit { background-color: silver; }"));
        if (caixa == edtQtd || caixa == edtDescontoItem)
            caixaEmEdicao_ = caixa;
    } else if (evento->type() == QEvent::FocusOut) {
        caixa->setStyleSheet(QString());
        if (caixa == caixaEmEdicao_) {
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
        const CamposEmEspera espera(campos_);
        for (db::RecordTable* lista : {&cdsCupomFiscal_, &cdsItensAux_}) {
            if (lista->state() == db::RecordTable::State::Browse)
                lista->emptyTable();
        }
        venda_.encerra();
    }
    // Clearing a box that holds nothing, not even an undo, still lays its document out again.
    const QTextDocument* mensagem = memMensagem->document();
    if (!mensagem->isEmpty() || mensagem->isUndoAvailable() || mensagem->isRedoAvailable())
        memMensagem->clear();
    pnlBotoesItens->hide();
    pnlUltimaVenda->hide();
    pnlVendaAtual->setVisible(emAndamento);
    edtCodigo->clear();
    edtCodigo->setEnabled(emAndamento);
    for (QPushButton* botao : {btnCupomOrc, btnNovoCupom, btnCupomPreVenda, btnOutrasFuncoes, btnSuprimento,
                               btnSangria, btnReducaoZ, btnSair})
        botao->setEnabled(!emAndamento);
    btnCancelarCupom->setEnabled(true);
    btnFecharCupom->setEnabled(emAndamento && !cdsItensAux_.isEmpty());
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

TfrmPagamentoCupom& TfrmCupomFiscal::dialogoPagamento() {
    if (!dialogoPagamento_)
        dialogoPagamento_ = new TfrmPagamentoCupom(*contexto_.services.messages, cdsCupomFiscal_, this);
    return *dialogoPagamento_;
}

void TfrmCupomFiscal::trazParaFrente() {
    if (parentWidget())
        parentWidget()->window()->lower();
    raise();
    activateWindow();
}

void TfrmCupomFiscal::ConfereObrigatorios() {
    static const QList<std::pair<QString, QLineEdit * TfrmCupomFiscal::*>> obrigatorios{
        {QStringLiteral("CODCLIENTE"), &TfrmCupomFiscal::edtCodCliente},
        {QStringLiteral("VALITENS"), &TfrmCupomFiscal::edtValItens},
        {QStringLiteral("DESCONTO"), &TfrmCupomFiscal::edtDesconto},
        {QStringLiteral("ACRESCIMO"), &TfrmCupomFiscal::edtAcrescimo},
        {QStringLiteral("TOTAL"), &TfrmCupomFiscal::edtTotal},
    };
    for (const auto& [campo, caixa] : obrigatorios) {
        if (!cdsCupomFiscal_.isNull(campo))
            continue;
        (this->*caixa)->setFocus();
        contexto_.services.messages->warning(QStringLiteral("O campo ") +
                                             cdsCupomFiscal_.field(campo).displayLabel() +
                                             QStringLiteral(" deve ser informado!"));
        throw Abort();
    }
}

// -- showing the sale -----------------------------------------------------------------

void TfrmCupomFiscal::mostraVenda() {
    const CamposEmEspera espera(campos_);
    mostraCabecalho();
    mostraUltimoItem(mostraItens());
}

namespace {

// A quantity with the decimals it has, at least two: 2,00, 0,755.
QString quantidade(money::Quantity qtd) {
    QString texto = qtd.format(3);
    if (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    return texto;
}

} // namespace

void TfrmCupomFiscal::mostraUltimoItem(bool itemNovo) {
    const std::vector<ItemCupom>& itens = venda_.itens();
    if (itens.empty()) {
        lblItemVendido->clear();
    } else {
        const ItemCupom& item = itens.back();
        lblItemVendido->setText(
            QStringLiteral("%1\n%2 x %3 = %4")
                .arg(item.descricao, quantidade(item.qtd), item.preVenda.format(), item.totalItem.format()));
    }
    if (itemNovo && cdsItensAux_.position() >= 0)
        dbgItens->scrollTo(modeloItens_.index(cdsItensAux_.position(), 0));
}

void TfrmCupomFiscal::mostraCabecalho() {
    db::RecordTable& cds = cdsCupomFiscal_;
    const CabecalhoCupom& c = venda_.cabecalho();
    if (cds.isEmpty())
        cds.append();
    else if (!cds.isEditing())
        cds.edit();
    QVariantMap valores = VendaCupom::colunas(c);
    valores.insert(QStringLiteral("NOMECLI"), c.nomeCli);
    valores.insert(QStringLiteral("CPFCLI"), c.cpfCli);
    valores.insert(QStringLiteral("CNPJCLI"), c.cnpjCli);
    valores.insert(QStringLiteral("NOMECLIENTE"), c.nomeCliente);
    cds.setValues(valores);
    cds.post();
    cds.mergeChangeLog();
    lblTotalVenda->setText(QStringLiteral("Total: ") + c.total().format());
}

// The grid's items, as the sale holds them; the grid keeps its row, or goes to the
// newest item when one was added. Rows already shown stay (only their cancelled mark
// may change) and the items sold since are added, so a long coupon is not drawn again
// at every item.
bool TfrmCupomFiscal::mostraItens() {
    const std::vector<ItemCupom>& itens = venda_.itens();
    const int posicao = cdsItensAux_.position();
    if (cdsItensAux_.recordCount() > int(itens.size()))
        cdsItensAux_.emptyTable();
    for (int i = 0; i < cdsItensAux_.recordCount(); ++i) {
        const QString cancelado = itens.at(i).cancelado ? QStringLiteral("S") : QStringLiteral("N");
        if (cdsItensAux_.valueAt(i, QStringLiteral("Cancelado")).toString() == cancelado)
            continue;
        cdsItensAux_.moveTo(i);
        cdsItensAux_.edit();
        cdsItensAux_.setValue(QStringLiteral("Cancelado"), cancelado);
        cdsItensAux_.post();
    }
    const bool novos = std::size_t(cdsItensAux_.recordCount()) < itens.size();
    for (std::size_t i = std::size_t(cdsItensAux_.recordCount()); i < itens.size(); ++i) {
        const ItemCupom& item = itens.at(i);
        cdsItensAux_.append();
        cdsItensAux_.setValues({
            {QStringLiteral("Item"), item.item},
            {QStringLiteral("CodPro"), item.codPro},
            {QStringLiteral("CodProFabr"), item.codProFabr},
            {QStringLiteral("DescDescPro"), item.descricao},
            {QStringLiteral("DesFabr"), item.desFabr},
            {QStringLiteral("CodUn"), item.codUn},
            {QStringLiteral("Precus"), item.precus.toDouble()},
            {QStringLiteral("PreVenda"), item.preVenda.toDouble()},
            {QStringLiteral("Qtd"), item.qtd.toDouble()},
            {QStringLiteral("Desconto"), item.desconto.toDouble()},
            {QStringLiteral("TotalItem"), item.totalItem.toDouble()},
            {QStringLiteral("Estoque"), item.estoque.toDouble()},
            {QStringLiteral("Cancelado"), item.cancelado ? QStringLiteral("S") : QStringLiteral("N")},
            {QStringLiteral("PercICMS"), item.percIcms.toDouble()},
            {QStringLiteral("SitTribut"), item.sitTribut},
            {QStringLiteral("CodSitTrib"), item.codSitTrib},
            {QStringLiteral("Ncm"), item.ncm},
        });
        cdsItensAux_.post();
    }
    cdsItensAux_.mergeChangeLog();
    if (novos)
        cdsItensAux_.moveTo(cdsItensAux_.recordCount() - 1);
    else if (posicao >= 0 && posicao < cdsItensAux_.recordCount())
        cdsItensAux_.moveTo(posicao);
    return novos;
}

// -- opening a coupon (F4) ----------------------------------------------------------

void TfrmCupomFiscal::btnNovoCupomClick() {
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
    if (!aberto)
        ConfiguraTela(false);
}

// A printer that is not this workstation's issues no coupon: the fiscal menu's printer
// items and the coupon entry are disabled and the screen closes.
void TfrmCupomFiscal::recusaImpressora() {
    chama(ligacoes_.desabilitaMenuFiscal);
    chama(ligacoes_.desabilitaBotaoCupom);
    close();
}

// The sale opens the coupon with the store's default client; false when the printer
// stopped answering (told).
bool TfrmCupomFiscal::abreCupom(FluxoCupom& fluxo) {
    mostraStatus(QStringLiteral("Abrindo cupom fiscal"));
    btnCupomOrc->setEnabled(false);
    ampulheta();
    repaint();
    const bool aberto = fluxo.abreCupom();
    mostraVenda();
    pnlBotoesItens->show();
    btnIncluirItem->setEnabled(true);
    edtCodigo->setFocus();
    mostraStatus(QString());
    return aberto;
}

// -- cancelling the last coupon (F5) ------------------------------------------------

void TfrmCupomFiscal::btnCancelarCupomClick() {
    if (cdsCupomFiscal_.state() == db::RecordTable::State::Edit)
        cdsCupomFiscal_.post();
    if (!contexto_.services.messages->askDefaultNo(QStringLiteral("Deseja cancelar o último cupom?")))
        return;
    const bool cancelado = CancelaUltimoCupom();
    ConfiguraTela(false);
    if (cancelado)
        mostraStatus(QStringLiteral("Último cupom cancelado"));
}

bool TfrmCupomFiscal::CancelaUltimoCupom() {
    if (!venda_.cancelaUltimoCupom()) {
        if (fechandoSemPapel_)
            tmrSair->start();
        return false;
    }
    if (!cdsCupomFiscal_.isEmpty())
        ConfiguraTela(false);
    btnCancelarCupom->setEnabled(false);
    return true;
}

// -- coupon total ---------------------------------------------------------------------

void TfrmCupomFiscal::edtDescontoExit(bool acrescimo) {
    if (!venda_.cupomAbertoECF() || !venda_.emAndamento())
        return;
    const QString campo = acrescimo ? QStringLiteral("ACRESCIMO") : QStringLiteral("DESCONTO");
    const money::Amount valor = money::Amount::fromDouble(cdsCupomFiscal_.number(campo));
    (acrescimo ? edtAcrescimo : edtDesconto)->setStyleSheet(QString());
    const bool valido = acrescimo ? venda_.defineAcrescimo(valor) : venda_.defineDesconto(valor);
    mostraCabecalho();
    if (!valido)
        edtDesconto->setFocus();
}

} // namespace mirovex
