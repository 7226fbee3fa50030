/*
 * Brings the program up in a fixed order: the single-instance guard, the database connection, then
 * the main window with the printer and coupon objects hung on it. The window is built from the
 * context that connect() completes, and the printer objects take references to the window. From
 * then on the window calls back through lambdas that capture this object, which must therefore
 * outlive their use. An exception during this sequence is reported and becomes an outcome, which
 * run() maps to the exit code.
 */
#include "shell/Startup.h"

#include "coupon/TfrmCupomFiscal.h"
#include "database/Connection.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecf/RotinasECF.h"
#include "ecf/ui/MenuDiaFiscal.h"
#include "ecf/ui/MenuLeituras.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "registration/PesquisaProduto.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "shell/PrimeiraAtivacao.h"

#include <QDir>

namespace mirovex {

Startup::Startup(Services services, const QString& instanceName) : services_(services), guard_(instanceName) {
    context_.services = services_;
    context_.session = &session_;
    context_.configuration = &configuration_;
}

Startup::~Startup() = default;

Startup::Outcome Startup::start() {
    if (!guard_.acquire()) {
        services_.messages->show(MessageKind::Warning, QStringLiteral("Mirovex PDV já está aberto!"),
                                 QStringLiteral("Mirovex PDV"));
        return Outcome::AlreadyRunning;
    }
    try {
        connect();
        createMainWindow();
    } catch (const std::exception& error) {
        // The window goes first, while the connection its context points to still exists. The
        // context's raw pointer is cleared afterwards so that it does not dangle.
        menu_.reset();
        connection_.reset();
        context_.connection = nullptr;
        reportApplicationError(*services_.messages, error);
        return Outcome::Failed;
    }
    menu_->show();
    return Outcome::Started;
}

int Startup::run() {
    switch (start()) {
    case Outcome::AlreadyRunning:
        // start() has already told the operator, and a second copy does not count as a failure.
        return 0;
    case Outcome::Failed:
        return ExitFailed;
    case Outcome::Started:
        break;
    }
    return QApplication::exec();
}

void Startup::connect() {
    const QString ini = QDir(services_.environment->programFolder()).filePath(IniFile);
    connection_ = db::Connection::open(db::ConnectionSettings::fromIni(ini));
    // connection_ keeps the ownership; the context only borrows the pointer.
    context_.connection = connection_.get();
}

void Startup::createMainWindow() {
    menu_ = std::make_unique<TfrmMenu>(context_);
    // With the window as receiver, Qt drops this connection when the window is destroyed.
    QObject::connect(&guard_, &SingleInstance::raiseRequested, menu_.get(), &TfrmMenu::trazParaFrente);
    // wireCouponWindow() dereferences primeiraAtivacao_ and diaFiscal_, which wirePrinter()
    // creates, so the two calls cannot be swapped. inicializa() comes last, when the hooks are in
    // place.
    wirePrinter();
    wireCouponWindow();
    menu_->inicializa();
}

void Startup::wirePrinter() {
    printer_ = criaImpressoraDoPrograma(*services_.clock, services_.environment->programFolder());
    rotinas_ = std::make_unique<TfrmRotinasECF>(context_, *printer_);
    rotinas_->desabilitaMenuFiscal = [this] { menu_->DesabilitaMenuFiscal(); };
    primeiraAtivacao_ = std::make_unique<PrimeiraAtivacao>(context_, *menu_, *rotinas_);
    diaFiscal_ = new MenuDiaFiscal(context_, *menu_, *rotinas_, *primeiraAtivacao_);
    new MenuLeituras(context_, *menu_, *rotinas_); // owned by the main window
    MainWindowHooks& hooks = menu_->hooks();
    // Tested once, here: a login function has to be set before start(), or efetuaLogin stays as
    // PrimeiraAtivacao left it.
    if (login_)
        primeiraAtivacao_->efetuaLogin = [this] { return login_(context_); };
    hooks.firstActivation = [this] { primeiraAtivacao_->executa(); };
    hooks.deactivatePrinter = [this] {
        if (printer_->Ativo())
            printer_->Desativar();
    };
    hooks.openProductSearch = [this] { registration::AbrePesquisaProduto(context_, nullptr, {}, menu_.get()); };
}

void Startup::wireCouponWindow() {
    MainWindowHooks& hooks = menu_->hooks();
    hooks.createCouponWindow = [this] { couponWindow(); };
    // Asks instancia() rather than couponWindow(), so that the question does not create a window.
    // No window, no rows or a null CODCUPOM all mean no coupon in progress.
    hooks.couponInProgress = [] {
        TfrmCupomFiscal* window = TfrmCupomFiscal::instancia();
        if (!window || window->cdsCupomFiscal().isEmpty())
            return false;
        return !window->cdsCupomFiscal().isNull(QStringLiteral("CODCUPOM"));
    };
    // Unlike the hook above, this one creates the window if there is none, because the
    // cancellation is a method of it.
    primeiraAtivacao_->cancelaCupomDeixadoAberto = [this] { couponWindow().CancelaUltimoCupom(); };
    diaFiscal_->reducaoZ().fechaJanelasDeVenda = [] {
        if (TfrmCupomFiscal* window = TfrmCupomFiscal::instancia())
            window->close();
    };
    QObject::connect(menu_->acao(QStringLiteral("menCupomFiscal")), &QAction::triggered, menu_.get(),
                     [this] { openCouponWindow(); });
}

void Startup::openCouponWindow() {
    try {
        if (!primeiraAtivacao_->podeAbrirCupomFiscal())
            return;
        couponWindow().exec();
    } catch (const std::exception& error) {
        services_.messages->showError(error);
    }
}

TfrmCupomFiscal& Startup::couponWindow() {
    if (TfrmCupomFiscal* window = TfrmCupomFiscal::instancia())
        return *window;
    // The links run when the coupon window calls them, so configuration_ is read at that moment
    // and not copied here.
    LigacoesCupomFiscal links;
    links.configuracao = [this](const QString& column) { return configuration_.value(column); };
    links.mostraMenuReducaoZ = [this](bool visible) { menu_->setReducaoZVisible(visible); };
    links.desabilitaMenuFiscal = [this] { menu_->DesabilitaMenuFiscal(); };
    links.desabilitaBotaoCupom = [this] { menu_->acao(QStringLiteral("menCupomFiscal"))->setEnabled(false); };
    return *new TfrmCupomFiscal(context_, *rotinas_, links, menu_.get());
}

} // namespace mirovex
