/*
 * Sets up the thin main window and ties its menus, keys, presentation window and status line
 * together, leaving printer, coupon and product search work to the hooks. The constructor wires
 * the objects, and inicializa later fills the configuration and the session, so it must run after
 * the hooks are set. Showing the window asks for its activation, which runs the firstActivation
 * hook until the session holds a printer brand. Closing it shuts the printer down under the wait
 * window and then closes the presentation window.
 */
#include "shell/ui/TfrmMenu.h"

#include "database/Connection.h"
#include "database/StoreConfiguration.h"
#include "platform/Environment.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/OperatorMessage.h"
#include "platform/ui/KeyboardReturn.h"
#include "shell/Session.h"
#include "shell/ui/BarraDeStatus.h"
#include "shell/ui/FileViewer.h"
#include "shell/ui/FiscalMenuKey.h"
#include "shell/ui/Login.h"
#include "shell/ui/PosicionaDialogos.h"
#include "shell/ui/ScreenFitting.h"
#include "shell/ui/TfrmApresentacao.h"
#include "shell/ui/TfrmBiblioteca.h"
#include "shell/ui/WaitWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>

namespace mirovex {

namespace {

const QString IndiceTecnicoTexto =
    QStringLiteral("Este PAF-ECF não executa funções de baixa de estoque \n"
                   "com base em índices técnicos de produção, não podendo\n"
                   "ser utilizado por estabelecimento que necessite deste recurso.");

} // namespace

// The context is kept by reference and must outlive the window. The presentation window gets no
// parent, so the unique_ptr is its owner and closeEvent has to close it.
TfrmMenu::TfrmMenu(AppContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context), menus_(*this),
      apresentacao_(std::make_unique<TfrmApresentacao>()),
      visualizador_(std::make_unique<FileViewer>(*context.services.messages, this)) {
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(ApplicationTitle);
    // A central widget of no height lets the size hint come from the bars around it; showEvent
    // takes the window's height from that hint.
    auto* nothing = new QWidget(this);
    nothing->setFixedHeight(0);
    setCentralWidget(nothing);

    QAction* indiceTecnico = acao(QStringLiteral("menIndiceTecnico"));
    indiceTecnico->setEnabled(true);
    connect(indiceTecnico, &QAction::triggered, this, &TfrmMenu::mostraIndiceTecnico);
    QAction* alterarUsuario = acao(QStringLiteral("menAlterarUsuario"));
    alterarUsuario->setEnabled(true);
    connect(alterarUsuario, &QAction::triggered, this, &TfrmMenu::alteraUsuario);
    // Leaving goes through close(), so closeEvent and its printer shutdown run as they do for the
    // window's own close button.
    QAction* sair = acao(QStringLiteral("menSair"));
    sair->setEnabled(true);
    connect(sair, &QAction::triggered, this, &QWidget::close);

    teclaMenuFiscal_ = new FiscalMenuKey(this);
    // The lambda lets the default position apply, since a pointer to abreMenuFiscal would not
    // carry its default argument.
    connect(teclaMenuFiscal_, &FiscalMenuKey::pressed, this, [this] { abreMenuFiscal(); });
    // A coupon in progress keeps the fiscal menu closed.
    connect(menFiscal(), &QMenu::aboutToShow, this, [this] {
        // aboutToShow comes before the menu is on screen, so a direct close would come too early;
        // the queued one runs once the popup is up.
        if (hooks_.couponInProgress && hooks_.couponInProgress())
            QMetaObject::invokeMethod(menFiscal(), &QMenu::close, Qt::QueuedConnection);
    });

    // The hook is looked up at each request because the program fills the hooks after this
    // constructor has run.
    const auto pesquisaProduto = [this] {
        if (hooks_.openProductSearch)
            hooks_.openProductSearch();
    };
    // A shortcut works in its own window, so the presentation window, a separate one, reports the
    // key through a signal of its own.
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this, pesquisaProduto);
    connect(apresentacao_.get(), &TfrmApresentacao::pesquisaProdutoSolicitada, this, pesquisaProduto);

    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a point inside the widget while popup() wants screen coordinates, hence the
    // mapping by the widget that sent it.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { abreMenuFiscal(mapToGlobal(at)); });
    connect(apresentacao_.get(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { abreMenuFiscal(apresentacao_->mapToGlobal(at)); });

    // The height is read each time the fitter runs, because showEvent sets the bar's final size
    // after this point.
    visualizador_->setWindowFitter(
        [this](QWidget& janela) { AjustaTela(&janela, frameGeometry().height()); });
    biblioteca_ = new TfrmBiblioteca(this);
    connect(biblioteca_, &TfrmBiblioteca::contextMenuRequested, this, &TfrmMenu::abreMenuFiscal);
    criaParametros();
    barraDeStatus_ = new BarraDeStatus(this);
    setStatusBar(barraDeStatus_);
    // its texts from the start, so that the bar keeps its height when they change
    if (context_.session)
        barraDeStatus_->atualiza(*context_.session, {});
    // the short confirmations of the program go to its status line, while it exists
    if (MessageService* messages = context_.services.messages)
        messages->setNoteLine(
            [messages, barra = QPointer<BarraDeStatus>(barraDeStatus_)](const QString& text) {
                // The lambda may outlive the window inside the message service. The QPointer turns
                // null with the bar, and the text is then shown as an ordinary message.
                if (barra)
                    barra->showMessage(text);
                else
                    messages->information(text);
            });
    new PosicionaDialogos(this);
    new KeyboardReturnForWindows(this);
}

// Fields are defined before createTable; append and post then leave one record in place, so users
// of cdsParam find a row to edit.
void TfrmMenu::criaParametros() {
    using db::FieldDef;
    cdsParam_.setObjectName(QStringLiteral("cdsParam"));
    cdsParam_.defineField(
        FieldDef::of(QStringLiteral("DataIni"), QMetaType::QDate).withEditMask(QStringLiteral("99/99/9999")));
    cdsParam_.defineField(
        FieldDef::of(QStringLiteral("DataFin"), QMetaType::QDate).withEditMask(QStringLiteral("99/99/9999")));
    cdsParam_.defineField(FieldDef::of(QStringLiteral("ReducaoIni"), QMetaType::Int));
    cdsParam_.defineField(FieldDef::of(QStringLiteral("ReducaoFin"), QMetaType::Int));
    cdsParam_.defineField(FieldDef::of(QStringLiteral("Tipo"), QMetaType::QString, 1));
    cdsParam_.defineField(FieldDef::of(QStringLiteral("CodECF"), QMetaType::Int));
    cdsParam_.defineField(FieldDef::of(QStringLiteral("NomeComp"), QMetaType::QString, 30));
    cdsParam_.createTable();
    cdsParam_.append();
    cdsParam_.post();
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TfrmMenu::~TfrmMenu() = default;

// The session is loaded before the company name is handed on, as the presentation window takes it
// from there.
void TfrmMenu::inicializa() {
    carregaConfiguracao();
    carregaSessao();
    apresentacao_->setNomeEmpresa(context_.session->NomeEmpresa);
    const QString marcadorTEF = QDir(context_.services.environment->programFolder()).filePath(MarcadorTEF);
    if (QFile::exists(marcadorTEF) && hooks_.createCouponWindow)
        hooks_.createCouponWindow();
}

// A missing default is reported but does not stop the start, and both messages appear when both
// values are empty.
void TfrmMenu::carregaConfiguracao() {
    StoreConfiguration& configuracao = *context_.configuration;
    configuracao.open(*context_.connection);
    MessageService& messages = *context_.services.messages;
    if (configuracao.isEmpty(QStringLiteral("CodCliente")))
        messages.error(QStringLiteral("Cliente padrão não está configurado!"));
    if (configuracao.isEmpty(QStringLiteral("CodCondPagPadrao")))
        messages.error(QStringLiteral("Condição de pagamento padrão não está configurada!"));
}

void TfrmMenu::carregaSessao() {
    const db::Record config =
        context_.connection->select(QStringLiteral("Select MsgCupom, TEF, Empresa From PDVConfig")).first();
    Session& session = *context_.session;
    session.MensagemCupom = config.text(QStringLiteral("MsgCupom"));
    // Just a capital "S" turns TEF on; an empty text or another letter leaves it off.
    session.UsaTEF = config.text(QStringLiteral("TEF")) == QLatin1String("S");
    session.NomeEmpresa = config.text(QStringLiteral("Empresa"));
}

void TfrmMenu::mostraIndiceTecnico() {
    context_.services.messages->information(IndiceTecnicoTexto);
}

// Exceptions are caught here because they must not travel through Qt's signal delivery. The status
// is refreshed after a failure too.
void TfrmMenu::alteraUsuario() {
    try {
        AlteraUsuario(context_, this);
    } catch (const std::exception& error) {
        context_.services.messages->showError(error);
    }
    atualizaStatus();
}

// Without a printerState hook the bar gets an empty state text.
void TfrmMenu::atualizaStatus() {
    barraDeStatus_->atualiza(*context_.session, hooks_.printerState ? hooks_.printerState() : QString());
}

void TfrmMenu::abreMenuFiscal(const QPoint& posicao) {
    menFiscal()->popup(posicao);
}

void TfrmMenu::VisualizaArquivo(const QString& pergunta, const QString& caminho, const QString& titulo,
                                bool escolhe) {
    visualizador_->VisualizaArquivo(pergunta, caminho, titulo, escolhe);
}

void TfrmMenu::trazParaFrente() {
    // Clears just the minimized bit, so a maximized window, for example, stays maximized.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    QApplication::alert(this);
}

bool TfrmMenu::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        ativacao();
    return QMainWindow::event(event);
}

void TfrmMenu::ativacao() {
    // The printer's brand is known once the first activation got through; until
    // then every activation tries again. A dialog of that sequence activating
    // this window again does not start it twice.
    if (!context_.session->MarcaECFAtual.isEmpty() || !hooks_.firstActivation || emAtivacao_)
        return;
    // The rollback also clears the flag when the hook throws, so a later activation can try again.
    QScopedValueRollback<bool> emAndamento(emAtivacao_, true);
    hooks_.firstActivation();
}

void TfrmMenu::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The bar, frame included, spans the top of the screen.
    const QRect tela = screen()->geometry();
    // The frame's extra width is taken off because resize() excludes it: with a 1920 pixel screen
    // and 10 pixels of frame, the inside becomes 1910.
    const int moldura = frameGeometry().width() - width();
    move(tela.topLeft());
    resize(tela.width() - moldura, sizeHint().height());
    // QRect::bottom() is the last row inside the frame, so 1 is added. A 120 pixel high bar on a
    // screen starting at 1080 ends at 1199, and 1199 + 1 - 1080 passes 120.
    apresentacao_->mostraAbaixoDe(frameGeometry().bottom() + 1 - tela.top());
    // The presentation window was shown just before, so the bar is put back on top.
    raise();
    // Asked for, so that the first activation runs even without a window manager.
    activateWindow();
}

void TfrmMenu::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    encerraImpressora();
    apresentacao_->close();
}

// A failing printer does not keep the program from ending: the error becomes a message and
// closeEvent goes on.
void TfrmMenu::encerraImpressora() {
    MostraAguarde(QStringLiteral("Fechando impressora fiscal! Aguarde..."));
    QString falha;
    try {
        if (hooks_.deactivatePrinter)
            hooks_.deactivatePrinter();
    } catch (const std::exception& error) {
        // The text is kept until the wait window is closed, so that FechaAguarde runs on both
        // paths and the message does not compete with it.
        falha = OperatorMessage::of(error);
    }
    FechaAguarde();
    if (!falha.isEmpty())
        context_.services.messages->error(falha);
}

} // namespace mirovex
