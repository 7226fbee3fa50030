#include "apps/MirovexPDV/Startup.h"

#include "apps/MirovexPDV/TerminationSignals.h"
#include "coupon/PreVendasPendentes.h"
#include "coupon/TEFDoCupom.h"
#include "coupon/VendaCupom.h"
#include "coupon/ui/FuncoesCaixaCupom.h"
#include "coupon/ui/PainelBuscaDocumento.h"
#include "coupon/ui/TEFNaTela.h"
#include "coupon/ui/TfrmCupomFiscal.h"
#include "database/Connection.h"
#include "documents/ui/TfrmNFManual.h"
#include "documents/ui/TfrmPedVenda.h"
#include "ecf/DescricaoEstadoECF.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecf/RotinasECF.h"
#include "ecf/ui/MenuDiaFiscal.h"
#include "ecf/ui/MenuLeituras.h"
#include "fiscalfiles/StockLedger.h"
#include "fiscalfiles/ui/LigacaoArquivosFiscais.h"
#include "fiscalfiles/ui/MenuRelatoriosFiscais.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/ComputerName.h"
#include "shell/ui/Application.h"
#include "shell/ui/PosicionaDialogos.h"
#include "shell/ui/PrimeiraAtivacao.h"
#include "shell/ui/ScreenFitting.h"
#include "shell/ui/TfrmMenu.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTimer>

namespace mirovex {

Startup::Startup(Services services, const QString& instanceName) : services_(services), guard_(instanceName) {
    context_.services = services_;
    context_.session = &session_;
    context_.configuration = &configuration_;
}

Startup::~Startup() {
    registration::TfrmPesquisaProduto::AbreMenuFiscal = nullptr;
}

Startup::Outcome Startup::start() {
    if (!guard_.acquire()) {
        services_.messages->show(MessageKind::Warning, QStringLiteral("Mirovex PDV já está aberto!"),
                                 QStringLiteral("Mirovex PDV"));
        return Outcome::AlreadyRunning;
    }
    // A signal ends the program also before its main window exists: read while a
    // dialog of the start runs, or right after the connection is made.
    terminationSignals_ = std::make_unique<TerminationSignals>();
    QObject::connect(terminationSignals_.get(), &TerminationSignals::received, terminationSignals_.get(),
                     [this] { endWithoutQuestions(); });
    try {
        connect();
        QCoreApplication::processEvents();
        if (!endedBySignal_)
            createMainWindow();
        QCoreApplication::processEvents();
    } catch (const std::exception& error) {
        terminationSignals_.reset();
        menu_.reset();
        connection_.reset();
        context_.connection = nullptr;
        reportApplicationError(*services_.messages, error);
        return Outcome::Failed;
    }
    if (endedBySignal_)
        return Outcome::EndedBySignal;
    menu_->show();
    return Outcome::Started;
}

int Startup::run() {
    switch (start()) {
    case Outcome::AlreadyRunning:
    case Outcome::EndedBySignal:
        return 0;
    case Outcome::Failed:
        return ExitFailed;
    case Outcome::Started:
        break;
    }
    inEventLoop_ = true;
    const int exitCode = QApplication::exec();
    inEventLoop_ = false;
    // Ended by a signal: the main window closes once every dialog's loop has returned,
    // so that nothing it deletes is still in use below.
    if (menu_->isVisible())
        menu_->close();
    // A signal ends the program normally, even where the dismissed login asked to end with a failure.
    return endedBySignal_ ? 0 : exitCode;
}

void Startup::endWithoutQuestions() {
    endedBySignal_ = true;
    // done() hides a dialog and ends its loop without the close event that asks.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
    // Every loop ends, and what the dismissed dialogs' callers show afterwards ends at
    // once too; run() then closes the main window.
    if (inEventLoop_)
        QCoreApplication::exit(0);
    else if (menu_)
        menu_->close();
}

void Startup::connect() {
    const QString ini = QDir(services_.environment->programFolder()).filePath(IniFile);
    connection_ = db::Connection::open(db::ConnectionSettings::fromIni(ini));
    context_.connection = connection_.get();
}

void Startup::createMainWindow() {
    menu_ = std::make_unique<TfrmMenu>(context_);
    QObject::connect(&guard_, &SingleInstance::raiseRequested, menu_.get(), &TfrmMenu::trazParaFrente);
    wirePrinter();
    wireCouponWindow();
    wireBudgetWindow();
    wireManualInvoiceWindow();
    fiscalfiles::ui::LigaArquivosDoPeriodo(*menu_, context_);
    menu_->inicializa();
}

void Startup::wirePrinter() {
    printer_ = criaImpressoraDoPrograma(*services_.clock, services_.environment->programFolder(),
                                        NomeComputador(*services_.environment));
    rotinas_ = std::make_unique<RotinasECF>(context_, *printer_);
    rotinas_->desabilitaMenuFiscal = [this] { menu_->DesabilitaMenuFiscal(); };
    primeiraAtivacao_ = std::make_unique<PrimeiraAtivacao>(context_, *menu_, *rotinas_);
    diaFiscal_ = new MenuDiaFiscal(context_, *menu_, *rotinas_, *primeiraAtivacao_);
    new MenuLeituras(context_, *menu_, *rotinas_);                           // owned by the main window
    new fiscalfiles::ui::MenuRelatoriosFiscais(context_, *menu_, *rotinas_); // owned by the main window
    preVendas_ = std::make_unique<PreVendasPendentes>(
        context_, *rotinas_, [this](const QString& column) { return configuration_.value(column); });
    diaFiscal_->reducaoZ().defineConversor(preVendas_.get());
    MainWindowHooks& hooks = menu_->hooks();
    if (login_)
        primeiraAtivacao_->efetuaLogin = [this] { return login_(context_); };
    hooks.firstActivation = [this] {
        primeiraAtivacao_->executa();
        // a card transaction a power cut left waiting is settled before anything is sold
        if (session_.UsaTEF)
            ResolveTEFPendente(context_);
        // the operator and the printer in the status bar once the printer is open (a
        // new text there may activate the bar again, which then retries nothing)
        if (!session_.MarcaECFAtual.isEmpty())
            menu_->atualizaStatus();
    };
    hooks.deactivatePrinter = [this] {
        if (printer_->Ativo())
            printer_->Desativar();
    };
    hooks.printerState = [this] { return DescricaoEstadoECF(*printer_); };
    hooks.openProductSearch = [this] {
        registration::AbrePesquisaProduto(context_, nullptr, {}, menu_.get());
    };
    // a right click in any product search opens the main window's fiscal menu at the mouse
    registration::TfrmPesquisaProduto::AbreMenuFiscal = [this](const QPoint& at) {
        menu_->abreMenuFiscal(at);
    };
}

void Startup::wireCouponWindow() {
    MainWindowHooks& hooks = menu_->hooks();
    hooks.createCouponWindow = [this] { couponWindow(); };
    hooks.couponInProgress = [] {
        TfrmCupomFiscal* window = TfrmCupomFiscal::instancia();
        return window && window->venda().emAndamento();
    };
    primeiraAtivacao_->cancelaCupomDeixadoAberto = [this] { couponWindow().CancelaUltimoCupom(); };
    primeiraAtivacao_->reconciliaDiario = [this] {
        VendaCupom(context_, *rotinas_, [this](const QString& column) {
            return configuration_.value(column);
        }).reconciliaDiario();
    };
    diaFiscal_->reducaoZ().fechaJanelasDeVenda = [] {
        if (TfrmCupomFiscal* window = TfrmCupomFiscal::instancia())
            window->close();
        if (documents::TfrmPedVenda* window = documents::TfrmPedVenda::instancia())
            window->close();
        if (documents::TfrmNFManual* window = documents::TfrmNFManual::instancia())
            window->close();
    };
    QObject::connect(menu_->acao(QStringLiteral("menCupomFiscal")), &QAction::triggered, menu_.get(),
                     [this] { openCouponWindow(); });
}

void Startup::openCouponWindow() {
    try {
        if (!primeiraAtivacao_->podeAbrirCupomFiscal())
            return;
        TfrmCupomFiscal& window = couponWindow();
        // the screen below the main bar
        AjustaTela(&window, menu_->frameGeometry().height());
        window.exec();
        menu_->atualizaStatus();
    } catch (const std::exception& error) {
        services_.messages->showError(error);
    }
}

void Startup::wireDocumentWindow(const QString& action, const std::function<bool()>& mayOpen,
                                 const std::function<QWidget*()>& window) {
    QAction* acao = menu_->acao(action);
    acao->setEnabled(true);
    QObject::connect(acao, &QAction::triggered, menu_.get(), [this, mayOpen, window] {
        try {
            if (!mayOpen())
                return;
            QWidget* janela = window();
            janela->show();
            janela->raise();
            janela->activateWindow();
        } catch (const std::exception& error) {
            services_.messages->showError(error);
        }
    });
}

// centred in the screen below the main bar, as the coupon window is
QWidget* Startup::centredBelowMainBar(QWidget* window) const {
    QRect livre = menu_->screen()->availableGeometry();
    livre.setTop(qMax(livre.top(), menu_->frameGeometry().bottom() + 1));
    window->resize(window->size().boundedTo(livre.size()));
    window->move(PosicaoDoDialogo(window->size(), livre, livre));
    return window;
}

void Startup::wireBudgetWindow() {
    wireDocumentWindow(
        QStringLiteral("menTelaOrcamentos"),
        [this] {
            primeiraAtivacao_->VerificaBloqueioZ();
            return true;
        },
        [this]() -> QWidget* {
            if (documents::TfrmPedVenda* janela = documents::TfrmPedVenda::instancia())
                return janela;
            return centredBelowMainBar(new documents::TfrmPedVenda(context_, menu_.get()));
        });
}

void Startup::wireManualInvoiceWindow() {
    wireDocumentWindow(
        QStringLiteral("menNFManual"), [this] { return primeiraAtivacao_->PodeEmitirNFManual(); },
        [this]() -> QWidget* {
            if (documents::TfrmNFManual* janela = documents::TfrmNFManual::instancia())
                return janela;
            return centredBelowMainBar(new documents::TfrmNFManual(context_, menu_.get()));
        });
}

TfrmCupomFiscal& Startup::couponWindow() {
    if (TfrmCupomFiscal* window = TfrmCupomFiscal::instancia())
        return *window;
    LigacoesCupomFiscal links;
    links.configuracao = [this](const QString& column) { return configuration_.value(column); };
    links.mostraMenuReducaoZ = [this](bool visible) { menu_->setReducaoZVisible(visible); };
    links.desabilitaMenuFiscal = [this] { menu_->DesabilitaMenuFiscal(); };
    links.desabilitaBotaoCupom = [this] { menu_->acao(QStringLiteral("menCupomFiscal"))->setEnabled(false); };
    // the status bar asks the printer once the screen has been drawn, not while the
    // operator waits for it
    links.estadoAlterado = [this] {
        QTimer::singleShot(0, menu_.get(), [this] { menu_->atualizaStatus(); });
    };
    auto* window = new TfrmCupomFiscal(context_, *rotinas_, links, menu_.get());
    window->cupomOrcamento = [this, window] {
        CupomDeDocumentoNaTela(*window, menu_->biblioteca(), DocumentoVenda::Tipo::Orcamento);
    };
    window->cupomPreVenda = [this, window] {
        CupomDeDocumentoNaTela(*window, menu_->biblioteca(), DocumentoVenda::Tipo::PreVenda);
    };
    auto* funcoes = new FuncoesCaixaCupom(*window, menu_->biblioteca()); // owned by the window
    if (session_.UsaTEF)
        new TEFNaTela(
            *window, funcoes,
            tef::ConfiguracaoTEF::le(services_.environment->programFolder())); // owned by the window
    window->reducaoZ = [this] {
        menu_->acao(QStringLiteral("menReducaoZ"))->trigger();
        StockLedger(context_).AtualizaDataEstoque();
    };
    return *window;
}

} // namespace mirovex
