#include "coupon/ui/TfrmCupomFiscal.h"

#include "coupon/ui/FechamentoCupom.h"
#include "database/Connection.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "registration/ui/PesquisaProduto.h"
#include "shell/AppContext.h"
#include "shell/ui/KeyNavigation.h"
#include "shell/ui/KeyPreview.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace mirovex {

namespace {

TfrmCupomFiscal* instanciaAtual = nullptr;

const QString mensagemFalhaAbertura = QStringLiteral("Operação não concluída! Cupom deve ser cancelado!");

void chama(const std::function<void()>& acao)
{
    if (acao)
        acao();
}

} // namespace

TfrmCupomFiscal::TfrmCupomFiscal(AppContext& contexto, TfrmRotinasECF& rotinas, LigacoesCupomFiscal ligacoes,
                                 QWidget* parent)
    : QDialog(parent),
      contexto_(contexto),
      rotinas_(rotinas),
      ligacoes_(std::move(ligacoes)),
      cdsCupomFiscal_(*contexto.connection),
      cdsCupomFiscalItem_(*contexto.connection),
      modeloItens_(cdsItensAux_)
{
    setAttribute(Qt::WA_DeleteOnClose);
    pesquisaProduto = [this](db::RecordTable& destino, const QStringList& campos) {
        return registration::AbrePesquisaProduto(contexto_, &destino, campos, this);
    };
    fechaCupom = [this] { FechamentoCupom(*this).executa(); };

    montaTela();
    defineListas();
    cdsCupomFiscal_.open();
    cdsCupomFiscalItem_.open();
    vinculaCampos();

    connect(btnNovoCupom, &QPushButton::clicked, this, [this] { executa([this] { btnNovoCupomClick(); }); });
    connect(btnCancelarCupom, &QPushButton::clicked, this, [this] { executa([this] { btnCancelarCupomClick(); }); });
    connect(btnIncluirItem, &QPushButton::clicked, this, [this] { executa([this] { btnIncluirItemClick(); }); });
    connect(btnSalvarItem, &QPushButton::clicked, this, [this] { executa([this] { btnSalvarItemClick(); }); });
    connect(btnCancelarItem, &QPushButton::clicked, this, [this] { executa([this] { btnCancelarItemClick(); }); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { executa([this] { btnExcluirItemClick(); }); });
    connect(btnFecharCupom, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(fechaCupom); }); });
    connect(btnCupomOrc, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(cupomOrcamento); }); });
    connect(btnCupomPreVenda, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(cupomPreVenda); }); });
    connect(btnOutrasFuncoes, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(outrasFuncoes); }); });
    connect(btnSuprimento, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(suprimento); }); });
    connect(btnSangria, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(sangria); }); });
    connect(btnReducaoZ, &QPushButton::clicked, this, [this] { executa([this] { acionaFuncao(reducaoZ); }); });
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
    connect(tmrSair, &QTimer::timeout, this, [this] {
        tmrSair->stop();
        close();
    });
    for (QLineEdit* caixa : {edtCodPro, edtCodProFabr, edtNomeDescricao, edtDescMarca, edtEstoque, edtPreVenda,
                             edtQtd, edtDescontoItem, edtTotalItem, edtDesconto, edtAcrescimo})
        caixa->installEventFilter(this);
    dbgItens->installEventFilter(this);
    previa_ = new KeyPreview(this, [this](QKeyEvent* tecla) { return teclaPressionada(tecla); });

    // A cheque print order left by an earlier run is stale.
    QFile::remove(QDir(contexto_.services.environment->programFolder()).filePath(QStringLiteral("IMPRIMECHEQUE.TXT")));
    pgcItens->setCurrentWidget(tbsGrade);
    if (ligacoes_.mostraMenuReducaoZ)
        ligacoes_.mostraMenuReducaoZ(true);
    ConfiguraTela(false);
    controlaEstoque_ = contexto_.connection->scalar(QStringLiteral("Select HabEstoqueF From Config")).toString() ==
                       QLatin1String("S");

    rotinas_.fechaTelaCupomSemPapel = [this] { fechaSemPapel(); };
    instanciaAtual = this;
}

TfrmCupomFiscal::~TfrmCupomFiscal()
{
    rotinas_.fechaTelaCupomSemPapel = nullptr;
    if (instanciaAtual == this)
        instanciaAtual = nullptr;
}

TfrmCupomFiscal* TfrmCupomFiscal::instancia()
{
    return instanciaAtual;
}

QVariant TfrmCupomFiscal::configuracao(const QString& campo) const
{
    return ligacoes_.configuracao ? ligacoes_.configuracao(campo) : QVariant();
}

void TfrmCupomFiscal::executa(const std::function<void()>& operacao)
{
    try {
        operacao();
    } catch (const std::exception& erro) {
        cursorNormal();
        contexto_.services.messages->showError(erro);
    }
}

void TfrmCupomFiscal::ampulheta()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TfrmCupomFiscal::cursorNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// -- showing and closing ------------------------------------------------------------

void TfrmCupomFiscal::showEvent(QShowEvent* event)
{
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

bool TfrmCupomFiscal::podeFechar()
{
    bool pode = true;
    executa([&] {
        if (fechandoSemPapel_ || !rotinas_.VerificaImpressora(false) || !rotinas_.CupomAberto())
            return;
        pode = false;
        if (!contexto_.services.messages->ask(QStringLiteral("Existe um cupom aberto! Deseja sair e cancelar o cupom?")))
            return;
        pode = true;
        CancelaUltimoCupom();
    });
    return pode;
}

void TfrmCupomFiscal::closeEvent(QCloseEvent* event)
{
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

void TfrmCupomFiscal::reject()
{
    close();
}

// Out of paper: the screen closes without asking to cancel the coupon. While it is
// still being shown it cannot close at once; its exit timer closes it.
void TfrmCupomFiscal::fechaSemPapel()
{
    fechandoSemPapel_ = true;
    if (mostrando_)
        tmrSair->start();
    else
        close();
}

// -- keys ---------------------------------------------------------------------------

bool TfrmCupomFiscal::teclaPressionada(QKeyEvent* tecla)
{
    static const QHash<int, QPushButton* TfrmCupomFiscal::*> botoes{
        {Qt::Key_F2, &TfrmCupomFiscal::btnCupomOrc},       {Qt::Key_F3, &TfrmCupomFiscal::btnIncluirItem},
        {Qt::Key_F4, &TfrmCupomFiscal::btnNovoCupom},      {Qt::Key_F5, &TfrmCupomFiscal::btnCancelarCupom},
        {Qt::Key_F6, &TfrmCupomFiscal::btnSalvarItem},     {Qt::Key_F7, &TfrmCupomFiscal::btnCancelarItem},
        {Qt::Key_F8, &TfrmCupomFiscal::btnFecharCupom},    {Qt::Key_F9, &TfrmCupomFiscal::btnOutrasFuncoes},
        {Qt::Key_F11, &TfrmCupomFiscal::btnSuprimento},    {Qt::Key_F12, &TfrmCupomFiscal::btnSangria},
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
bool TfrmCupomFiscal::eventFilter(QObject* objeto, QEvent* evento)
{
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
            // the focus goes on to F6 once the focus change under way is over
            QTimer::singleShot(0, btnSalvarItem, [botao = btnSalvarItem] {
                if (botao->isEnabled())
                    botao->setFocus();
            });
        }
        else if (caixa == edtDesconto || caixa == edtAcrescimo)
            executa([this, caixa] { edtDescontoExit(caixa == edtAcrescimo); });
    }
    return false;
}

// -- screen states ------------------------------------------------------------------

void TfrmCupomFiscal::acionaFuncao(const std::function<void()>& acao)
{
    if (acao)
        acao();
    else
        contexto_.services.messages->information(QStringLiteral("Função não disponível nesta versão!"));
}

void TfrmCupomFiscal::ConfiguraTela(bool emAndamento)
{
    if (!emAndamento) {
        for (db::RecordTable* lista : {&cdsCupomFiscal_, &cdsCupomFiscalItem_, &cdsItensAux_}) {
            if (lista->state() == db::RecordTable::State::Browse)
                lista->emptyTable();
        }
        cupomAbertoECF_ = false;
    }
    memMensagem->clear();
    pnlBotoesItens->hide();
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
}

// A message is painted at once, for the work that follows it; clearing waits for the
// next paint.
void TfrmCupomFiscal::mostraStatus(const QString& texto)
{
    pnlStatus->setText(texto);
    if (!texto.isEmpty())
        pnlStatus->repaint();
}

QString TfrmCupomFiscal::textoDesconto() const
{
    return edtDesconto->text();
}

QString TfrmCupomFiscal::textoAcrescimo() const
{
    return edtAcrescimo->text();
}

void TfrmCupomFiscal::trazParaFrente()
{
    if (parentWidget())
        parentWidget()->window()->lower();
    raise();
    activateWindow();
}

void TfrmCupomFiscal::ConfereObrigatorios()
{
    static const QList<std::pair<QString, QLineEdit* TfrmCupomFiscal::*>> obrigatorios{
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

// -- writing the lists ----------------------------------------------------------------

namespace {

// The database's refusal as the operator reads it: a message raised by a trigger or
// procedure loses the 12 characters of its "exception N" heading.
Error erroDeGravacao(const std::exception& erro)
{
    QString texto = QString::fromStdString(erro.what());
    if (const auto* nosso = dynamic_cast<const Error*>(&erro))
        texto = nosso->message();
    if (texto.contains(QLatin1String("EXCEPTION"), Qt::CaseInsensitive))
        texto = texto.mid(12);
    return Error(texto);
}

} // namespace

void TfrmCupomFiscal::gravaLista(db::RecordTable& lista)
{
    gravaListas({&lista});
}

void TfrmCupomFiscal::gravaListas(std::initializer_list<db::RecordTable*> listas)
{
    db::Transaction transacao = contexto_.connection->transaction();
    for (db::RecordTable* lista : listas)
        gravaLista(*lista, transacao);
    transacao.commit();
    for (db::RecordTable* lista : listas)
        lista->mergeChangeLog();
}

// The caller commits and then merges the list's change log.
void TfrmCupomFiscal::gravaLista(db::RecordTable& lista, db::Transaction& transacao)
{
    try {
        lista.applyUpdates(transacao);
    } catch (const db::DatabaseError& erro) {
        throw erroDeGravacao(erro);
    }
}

void TfrmCupomFiscal::gravaCabecalho(db::Transaction& transacao)
{
    cdsCupomFiscal_.post();
    gravaLista(cdsCupomFiscal_, transacao);
}

// -- opening a coupon (F4) ----------------------------------------------------------

void TfrmCupomFiscal::btnNovoCupomClick()
{
    rotinas_.VerificaImpressora(true);
    referenciaDocumento_.clear();
    if (!rotinas_.ConfereSerieECF() || !rotinas_.ConfereGrandeTotal()) {
        chama(ligacoes_.desabilitaMenuFiscal);
        chama(ligacoes_.desabilitaBotaoCupom);
        close();
        return;
    }
    if (!contexto_.services.messages->ask(QStringLiteral("Deseja abrir um novo cupom?")))
        return;
    cdsCupomFiscal_.append();
    try {
        rotinas_.VerificaImpressora(true);
    } catch (const Abort&) {
        cdsCupomFiscal_.cancel();
        throw;
    }
    ConfiguraTela(true);
    bool falha = false;
    try {
        abreCupom(falha);
    } catch (const std::exception& erro) {
        mostraStatus(QString());
        contexto_.services.messages->showError(erro);
    }
    cursorNormal();
    if (falha) {
        contexto_.services.messages->warning(mensagemFalhaAbertura);
        ConfiguraTela(false);
    }
}

void TfrmCupomFiscal::abreCupom(bool& falha)
{
    mostraStatus(QStringLiteral("Abrindo cupom fiscal"));
    btnCupomOrc->setEnabled(false);
    FiscalPrinter& impressora = rotinas_.Impressora();
    db::RecordTable& cds = cdsCupomFiscal_;
    cds.setValue(QStringLiteral("CODCUPOM"),
                 contexto_.connection->scalar(
                     QStringLiteral("Select Gen_ID(Gen_CupomFiscal, 1) As Maior From RDB$DATABASE")));
    cds.setValue(QStringLiteral("NOMECLI"), configuracao(QStringLiteral("NomeCli")));
    cds.setValue(QStringLiteral("CODCLIENTE"), configuracao(QStringLiteral("CodCliente")));
    for (const QString& campo : {QStringLiteral("VALITENS"), QStringLiteral("DESCONTO"), QStringLiteral("ACRESCIMO"),
                                 QStringLiteral("TOTAL")})
        cds.setValue(campo, 0.0);
    cds.setValue(QStringLiteral("CODECF"), contexto_.session->CodECFAtual);
    cds.setValue(QStringLiteral("DATA"), rotinas_.DataECF().startOfDay());
    // a time of day alone, on the day the date-times of the program start from
    cds.setValue(QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), rotinas_.HoraECF()));
    cds.setValue(QStringLiteral("GERPORORC"), QStringLiteral("N"));
    cds.setValue(QStringLiteral("STATUS"), QStringLiteral("O"));
    ampulheta();
    repaint();

    if (rotinas_.CupomAberto()) {
        cupomAbertoECF_ = true;
    } else {
        falha = !rotinas_.VerificaImpressora(false);
        cupomAbertoECF_ = rotinas_.AbreCupomFiscal(cds.text(QStringLiteral("CPFCLI")) + cds.text(QStringLiteral("CNPJCLI")));
    }
    cds.setValue(QStringLiteral("NUMCUPOM"), impressora.NumCupom());
    falha = !rotinas_.VerificaImpressora(false);
    cds.setValue(QStringLiteral("CCF"), impressora.NumCCF());
    cds.setValue(QStringLiteral("COO"), impressora.NumCupom());
    gnfCupom_ = impressora.NumGNF();

    cds.post();
    gravaLista(cds);
    StockLedger(contexto_).AtualizaDataEstoque();
    pnlBotoesItens->show();
    btnIncluirItem->setEnabled(true);
    mostraStatus(QString());
}

// -- cancelling the last coupon (F5) ------------------------------------------------

void TfrmCupomFiscal::btnCancelarCupomClick()
{
    if (cdsCupomFiscal_.state() == db::RecordTable::State::Edit)
        cdsCupomFiscal_.post();
    if (!contexto_.services.messages->ask(QStringLiteral("Deseja cancelar o último cupom?")))
        return;
    CancelaUltimoCupom();
    ConfiguraTela(false);
}

void TfrmCupomFiscal::CancelaUltimoCupom()
{
    rotinas_.VerificaImpressora(true);
    const int coo = rotinas_.Impressora().NumCupom();
    if (!rotinas_.CancelaCupomAberto()) {
        if (fechandoSemPapel_)
            tmrSair->start();
        return;
    }
    revertUltimoCupom(coo);
    if (!cdsCupomFiscal_.isEmpty())
        ConfiguraTela(false);
    btnCancelarCupom->setEnabled(false);
}

// The rows of this printer's last coupon: the coupon cancelled, the DAV it came from
// cancelled and unlinked, the back-office order unlinked, the DAV's items back in the
// reserve.
void TfrmCupomFiscal::revertUltimoCupom(int coo)
{
    db::Connection& conexao = *contexto_.connection;
    const QVariant codCupom =
        conexao.scalar(QStringLiteral("Select Max(CodCupom) As Maior From PDVCupomFiscal Where CodECF = :pCodECF"),
                       {{QStringLiteral("pCodECF"), contexto_.session->CodECFAtual}});
    if (codCupom.isNull())
        return;
    db::Transaction transacao = conexao.transaction();
    transacao.execute(QStringLiteral("Update PDVCupomFiscal Set Status = 'C', CodPed = Null Where CodCupom = :pCodCupom"),
                      {{QStringLiteral("pCodCupom"), codCupom}});
    transacao.execute(QStringLiteral("Update PDVPedVenda Set CodCupom = Null, Status = 'C' Where CodCupom = :pCodCupom"),
                      {{QStringLiteral("pCodCupom"), codCupom}});
    const QVariant codPed = transacao.scalar(QStringLiteral("Select CodPed From PdvPedVenda Where COO = :pCOO"),
                                             {{QStringLiteral("pCOO"), coo}});
    if (!codPed.isNull())
        transacao.execute(QStringLiteral("Update Pedidos Set CodPedEcf = Null Where CodPedEcf = :pCodPed"),
                          {{QStringLiteral("pCodPed"), codPed}});
    transacao.commit();

    if (!controlaEstoque_)
        return;
    const db::ResultSet linhas = conexao.select(
        QStringLiteral("Select PI.CodPro, PI.Qtd, PI.Cancelado, P.COO, C.GerPorOrc From PdvPedVendaItens PI "
                       "Inner Join PdvPedVenda P On PI.CodPed = P.CodPed "
                       "Left Join PDVCupomFiscal C On P.CodCupom = C.CodCupom Where P.COO = :pCOO"),
        {{QStringLiteral("pCOO"), coo}});
    std::vector<ItemEstoque> itens;
    for (const db::Record& linha : linhas)
        itens.push_back({int(linha.integer(QStringLiteral("CodPro"))), linha.number(QStringLiteral("Qtd"))});
    MovimentaEstoqueItens(QStringLiteral("CANC."), coo, true, itens);
}

// -- coupon total ---------------------------------------------------------------------

void TfrmCupomFiscal::edtDescontoExit(bool acrescimo)
{
    db::RecordTable& cds = cdsCupomFiscal_;
    if (!cupomAbertoECF_ || cds.isNull(QStringLiteral("CODCUPOM")))
        return;
    cds.edit();
    const QString campo = acrescimo ? QStringLiteral("ACRESCIMO") : QStringLiteral("DESCONTO");
    cds.setValue(campo, qAbs(cds.number(campo)));
    const QString outro = acrescimo ? QStringLiteral("DESCONTO") : QStringLiteral("ACRESCIMO");
    if (cds.number(QStringLiteral("ACRESCIMO")) > 0 && cds.number(QStringLiteral("DESCONTO")) > 0)
        cds.setValue(outro, 0.0);
    (acrescimo ? edtAcrescimo : edtDesconto)->setStyleSheet(QString());
    cds.setValue(QStringLiteral("TOTAL"), cds.number(QStringLiteral("VALITENS")) - cds.number(QStringLiteral("DESCONTO")) +
                                              cds.number(QStringLiteral("ACRESCIMO")));
    if (cds.number(QStringLiteral("DESCONTO")) > 0 && cds.number(QStringLiteral("TOTAL")) < 0.001) {
        contexto_.services.messages->error(QStringLiteral("Valor total inválido!"));
        edtDesconto->setFocus();
    }
}

} // namespace mirovex
