#pragma once

#include "database/StoreConfiguration.h"
#include "platform/Services.h"
#include "shell/AppContext.h"
#include "shell/Session.h"
#include "shell/SingleInstance.h"

#include <functional>
#include <memory>

class QWidget;

namespace mirovex {

namespace db {
class Connection;
}
class TfrmMenu;
class RotinasECF;
class TfrmCupomFiscal;
class PrimeiraAtivacao;
class MenuDiaFiscal;
class VirtualFiscalPrinter;
class TerminationSignals;
class PreVendasPendentes;

// The point of sale from start to end: the single-instance guard, the connection
// from MirovexPDV.ini in the program folder, the main window (and the presentation
// window behind it) and the event loop until the main window closes. SIGTERM and
// SIGINT end it as "Sair" does, asking nothing.
class Startup {
public:
    enum class Outcome {
        Started,        // the main window is shown
        AlreadyRunning, // another copy was asked to show itself; nothing was created
        Failed,         // the error was shown; no window is left
        EndedBySignal,  // SIGTERM or SIGINT came before the main window was shown
    };
    static constexpr int ExitFailed = 1;
    static inline const QString InstanceName = QStringLiteral("MirovexPDV");
    static inline const QString IniFile = QStringLiteral("MirovexPDV.ini");

    explicit Startup(Services services, const QString& instanceName = InstanceName);
    ~Startup();

    // The login of the first activation; the login window unless a test chooses otherwise.
    void setLogin(std::function<bool(AppContext&)> login) { login_ = std::move(login); }

    Outcome start();
    // start(), then the event loop; answers the program's exit code.
    int run();

    TfrmMenu* mainWindow() const { return menu_.get(); }
    const AppContext& context() const { return context_; }

private:
    void connect();
    void createMainWindow();
    // The printer, its routines and the first activation, hooked to the main window.
    void wirePrinter();
    // The "Cupom fiscal" action and the coupon window's links to the main window.
    void wireCouponWindow();
    void openCouponWindow();
    // A menu action that, when its guard lets it, shows the one window of a kind (not
    // modal), created on first use; an error is shown.
    void wireDocumentWindow(const QString& action, const std::function<bool()>& mayOpen,
                            const std::function<QWidget*()>& window);
    // A document window just made, placed in the screen below the main bar.
    QWidget* centredBelowMainBar(QWidget* window) const;
    // The "Tela de orçamentos" action: one DAV window, created on first use.
    void wireBudgetWindow();
    // "Nota fiscal manual": the opening rule, then the one window shown (not modal).
    void wireManualInvoiceWindow();
    TfrmCupomFiscal& couponWindow();
    // Every dialog dismissed unanswered (the coupon window without its question, so a
    // coupon in progress stays for the next start to reconcile), then the main window
    // closed as "Sair" closes it, after the event loop when it runs.
    void endWithoutQuestions();

    Services services_;
    std::function<bool(AppContext&)> login_;
    SingleInstance guard_;
    std::unique_ptr<db::Connection> connection_;
    Session session_;
    StoreConfiguration configuration_;
    AppContext context_;
    std::unique_ptr<VirtualFiscalPrinter> printer_;
    std::unique_ptr<RotinasECF> rotinas_;
    std::unique_ptr<PreVendasPendentes> preVendas_;
    std::unique_ptr<TfrmMenu> menu_;
    std::unique_ptr<PrimeiraAtivacao> primeiraAtivacao_;
    std::unique_ptr<TerminationSignals> terminationSignals_;
    bool inEventLoop_ = false;
    bool endedBySignal_ = false;
    MenuDiaFiscal* diaFiscal_ = nullptr; // owned by the main window
};

} // namespace mirovex
