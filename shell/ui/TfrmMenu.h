#pragma once

#include "database/RecordTable.h"
#include "shell/AppContext.h"
#include "shell/ui/MainWindowMenus.h"

#include <QMainWindow>
#include <functional>
#include <memory>

namespace mirovex {

class BarraDeStatus;
class FileViewer;
class FiscalMenuKey;
class TfrmApresentacao;
class TfrmBiblioteca;

inline const QString ApplicationTitle = QStringLiteral("Mirovex PDV - Aplicativo emissor de cupom fiscal");

// What the main window calls on the windows and routines that are not its own: the
// program fills these when it creates them. An empty hook does nothing (and
// `couponInProgress` answers false).
struct MainWindowHooks {
    // Each activation while no printer brand is known (Session::MarcaECFAtual
    // empty): opening the printer, its checks and the login.
    std::function<void()> firstActivation;
    // The coupon window holds a coupon in progress.
    std::function<bool()> couponInProgress;
    // F12: the product search, for consultation only.
    std::function<void()> openProductSearch;
    // At start, when the TEF marker file exists: create the coupon window now.
    std::function<void()> createCouponWindow;
    // Program end, under the wait window.
    std::function<void()> deactivatePrinter;
    // The printer's state in words, for the status bar.
    std::function<QString()> printerState;
};

// The main window: a thin bar across the top of the screen with the main menu, the
// toolbar and the red "F10 - Menu fiscal"; it owns the fiscal popup menu, the
// presentation window behind it, the shared dialog window and the parameter record
// of the Menu Fiscal dialogs. Closing it ends the program.
class TfrmMenu : public QMainWindow {
    Q_OBJECT
public:
    // Where F10 pops the fiscal menu up, in screen coordinates.
    static constexpr QPoint PosicaoMenuFiscal{200, 200};
    // Its presence in the program folder creates the coupon window at start.
    static inline const QString MarcadorTEF = QStringLiteral("TEF.TXT");

    explicit TfrmMenu(AppContext& context, QWidget* parent = nullptr);
    ~TfrmMenu() override;

    MainWindowHooks& hooks() { return hooks_; }

    // The creation steps that read the database, run once the hooks are set: the
    // store configuration (reporting a missing default client or payment
    // condition), the session's MensagemCupom, UsaTEF and NomeEmpresa, and the TEF
    // marker file. Database errors pass to the caller.
    void inicializa();

    // The menu and toolbar action of that object name (`menLX`, `menCupomFiscal`, ...).
    QAction* acao(const QString& objectName) const { return menus_.action(objectName); }
    QList<QAction*> acoes() const { return menus_.actions(); }
    QMenu* menFiscal() const { return menus_.menFiscal(); }
    QMenu* menMenuFiscal() const { return menus_.menMenuFiscal(); }
    void DesabilitaMenuFiscal() { menus_.desabilitaMenuFiscal(); }
    void setReducaoZVisible(bool visible) { menus_.setReducaoZVisible(visible); }
    void abreMenuFiscal(const QPoint& posicao = PosicaoMenuFiscal);

    void VisualizaArquivo(const QString& pergunta, const QString& caminho, const QString& titulo,
                          bool escolhe);
    FileViewer& visualizador() { return *visualizador_; }

    TfrmApresentacao& apresentacao() { return *apresentacao_; }
    TfrmBiblioteca& biblioteca() { return *biblioteca_; }
    // `cdsParam`: the one record of the Menu Fiscal dialogs' parameters, DataIni and
    // DataFin (dates typed as "99/99/9999"), ReducaoIni, ReducaoFin, Tipo (one
    // character), CodECF and NomeComp (30 characters); in memory only.
    db::RecordTable& cdsParam() { return cdsParam_; }
    // Another copy of the program was started: restore, raise and flash.
    void trazParaFrente();
    // The status bar again: operator, printer number and the printer's state.
    void atualizaStatus();
    BarraDeStatus& barraDeStatus() { return *barraDeStatus_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void criaParametros();
    void carregaConfiguracao();
    void carregaSessao();
    void mostraIndiceTecnico();
    void alteraUsuario();
    void ativacao();
    void encerraImpressora();

    AppContext& context_;
    MainWindowHooks hooks_;
    MainWindowMenus menus_;
    std::unique_ptr<TfrmApresentacao> apresentacao_;
    std::unique_ptr<FileViewer> visualizador_;
    TfrmBiblioteca* biblioteca_ = nullptr;
    db::RecordTable cdsParam_;
    FiscalMenuKey* teclaMenuFiscal_ = nullptr;
    BarraDeStatus* barraDeStatus_ = nullptr;
    bool emAtivacao_ = false;
};

} // namespace mirovex
