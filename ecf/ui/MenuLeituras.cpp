/*
 * Turns each reading item of the menu into a call on one shared LeiturasFiscais. An item opens its
 * panel in the main window's shared dialog, and on confirmation the period and the file go to the
 * lambda given with the item. For the date and reduction panels the period is read back from
 * parametros_, while the MFD panels are asked directly. An empty file name marks a printed reading
 * through the whole path. The constructor does all the wiring, and the private helpers hold the
 * steps the items have in common.
 */
#include "ecf/ui/MenuLeituras.h"

#include "ecf/ArquivosLeitura.h"
#include "ecf/ui/PainelMFD.h"
#include "ecf/ui/PainelPeriodo.h"
#include "ecf/ui/TfrmEspelhoFitaDetalhe.h"
#include "ecf/ui/TfrmLeituraAtoCotepe.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ui/TfrmBiblioteca.h"
#include "shell/ui/TfrmMenu.h"
#include "shell/ui/WaitWindow.h"

#include <QAction>
#include <QDir>
#include <QStatusBar>

namespace mirovex {

namespace {

const QString Gerada = QStringLiteral("Leitura gerada! Deseja abrir o arquivo?");
// A bare name: naPasta() puts it in the program folder before a panel proposes it.
const QString Retorno = QStringLiteral("Retorno.txt");

} // namespace

// The panels receive parametros_ by reference, so it has to stay declared before them in the
// class: members are built in declaration order, whatever the order written here.
MenuLeituras::MenuLeituras(AppContext& context, TfrmMenu& menu, RotinasECF& rotinas)
    : QObject(&menu), context_(context), menu_(menu), rotinas_(rotinas), leituras_(context, rotinas),
      parametros_(menu.cdsParam(), context.services),
      pnlData_(new PainelPeriodo(PainelPeriodo::Tipo::Data, parametros_, *context.services.messages, &menu)),
      pnlReducao_(
          new PainelPeriodo(PainelPeriodo::Tipo::Reducao, parametros_, *context.services.messages, &menu)),
      pnlEspelhoMFD_(new PainelMFD(PainelMFD::Tipo::Espelho, context.services, &menu)),
      pnlArquivoMFD_(new PainelMFD(PainelMFD::Tipo::Arquivo, context.services, &menu)),
      espelhoFitaDetalhe_(new TfrmEspelhoFitaDetalhe(context, rotinas, &menu)) {
    // As children of the main window the panels would appear along with it, so they are hidden
    // until an item needs one. The casts give the list a single element type.
    for (QWidget* painel : {static_cast<QWidget*>(pnlData_), static_cast<QWidget*>(pnlReducao_),
                            static_cast<QWidget*>(pnlEspelhoMFD_), static_cast<QWidget*>(pnlArquivoMFD_)})
        painel->hide();
    leituras_.mostraAguarde = [](const QString& mensagem) { MostraAguarde(mensagem); };
    leituras_.fechaAguarde = [] { FechaAguarde(); };
    leituras_.atualizaDataEstoque = [this] { StockLedger(context_).AtualizaDataEstoque(); };
    // the question was asked already: the main window's viewer loads and shows the file
    leituras_.abreArquivo = [this](const QString& caminho, const QString& titulo) {
        menu_.VisualizaArquivo(QString(), caminho, titulo, false);
    };

    // Enables the item and runs its action under a handler, since Qt does not support exceptions
    // leaving a slot. The inner lambda copies acao, because the reference dies when liga returns.
    const auto liga = [&](const char* nome, const std::function<void()>& acao) {
        QAction* action = menu.acao(QLatin1String(nome));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, acao] {
            try {
                acao();
            } catch (const std::exception& erro) {
                context_.services.messages->showError(erro);
            }
        });
    };
    liga("menLX", [this] {
        // said in the status line: the reading itself comes out of the printer
        if (leituras_.LeituraX())
            menu_.statusBar()->showMessage(QStringLiteral("Leitura X emitida"), 10000);
    });
    liga("menLMFCDataImpressao", [this] {
        // The empty file makes this a printed reading: temArquivo() lets it pass and the lambda
        // ignores its third argument.
        porData({}, [this](const QDate& i, const QDate& f, const QString&) {
            leituras_.LeituraMemoriaFiscal(i, f, false);
        });
    });
    liga("menLMFCDataArquivo", [this] {
        porData(naPasta(Retorno), [this](const QDate& i, const QDate& f, const QString& a) {
            leituras_.LeituraMemoriaFiscalArquivo(i, f, false, a,
                                                  {Gerada, QStringLiteral("Leitura memória fiscal")});
        });
    });
    liga("menLMFCReducaoImpressao", [this] {
        // The two flags are unrelated in sense: porReducao's true only picks the larger dialog,
        // while the reading's false is what the LMFC items pass and true what the LMFS items pass.
        porReducao(true, {},
                   [this](int i, int f, const QString&) { leituras_.LeituraMemoriaFiscal(i, f, false); });
    });
    liga("menLMFCReducaoArquivo", [this] {
        porReducao(true, naPasta(Retorno), [this](int i, int f, const QString& a) {
            leituras_.LeituraMemoriaFiscalArquivo(i, f, false, a,
                                                  {Gerada, QStringLiteral("Memória fiscal por redução")});
        });
    });
    liga("menLMFCData1704", [this] {
        porData(naPasta(Retorno), [this](const QDate& i, const QDate& f, const QString& a) {
            leituras_.Arquivo1704(i, f, a, {Gerada, QStringLiteral("Leitura memória fiscal")});
        });
    });
    liga("menLMFCReducao1704", [this] {
        porReducao(true, naPasta(Retorno), [this](int i, int f, const QString& a) {
            leituras_.Arquivo1704PorReducao(i, f, a, {Gerada, QStringLiteral("Memória fiscal por redução")});
        });
    });
    liga("menLMFSData", [this] {
        porData({}, [this](const QDate& i, const QDate& f, const QString&) {
            leituras_.LeituraMemoriaFiscal(i, f, true);
        });
    });
    liga("menLMFSDataMFD", [this] {
        porData(naPasta(Retorno), [this](const QDate& i, const QDate& f, const QString& a) {
            leituras_.LeituraMemoriaFiscalArquivo(i, f, true, a,
                                                  {QStringLiteral("Leitura gerada. Deseja abrir o arquivo?"),
                                                   QStringLiteral("Memória fiscal serial por data")});
        });
    });
    liga("menLMFSReducao", [this] {
        porReducao(false, {},
                   [this](int i, int f, const QString&) { leituras_.LeituraMemoriaFiscal(i, f, true); });
    });
    liga("menLMFSReducaoMFD", [this] {
        porReducao(false, naPasta(Retorno), [this](int i, int f, const QString& a) {
            leituras_.LeituraMemoriaFiscalArquivo(
                i, f, true, a, {Gerada, QStringLiteral("Memória fiscal serial por redução")});
        });
    });
    liga("menEspelhoMFD", [this] {
        // Both lambdas call the same method name; the argument types, QDate or int, choose the
        // overload. The bare file name is resolved inside porDataOuCOO().
        porDataOuCOO(
            pnlEspelhoMFD_, QStringLiteral("Espelho MFD"), 230, 400, QStringLiteral("EspelhoMFD.txt"),
            [this](const QDate& i, const QDate& f, const QString& a) { leituras_.EspelhoMFD(i, f, a); },
            [this](int i, int f, const QString& a) { leituras_.EspelhoMFD(i, f, a); });
    });
    liga("menArqMFD", [this] {
        porDataOuCOO(
            pnlArquivoMFD_, QStringLiteral("Arquivo MFD"), 200, 370, QStringLiteral("ArquivoMFD.txt"),
            [this](const QDate& i, const QDate& f, const QString& a) { leituras_.ArquivoMFD(i, f, a); },
            [this](int i, int f, const QString& a) { leituras_.ArquivoMFD(i, f, a); });
    });
    // This window is built once and opened again each time, so it keeps its state between
    // openings, unlike the one in leituraAtoCotepe().
    liga("menEspelhoFitaDetalhe", [this] { espelhoFitaDetalhe_->exec(); });
    liga("menLeituraFitaDetalhe", [this] { leituraAtoCotepe(); });
}

QString MenuLeituras::naPasta(const QString& nome) const {
    return QDir(context_.services.environment->programFolder()).filePath(nome);
}

// Docks the panel in the shared dialog (1), runs it and takes the panel out again (0). The
// undocking must happen on each way out, exceptions included, because the other items use the same
// dialog. The panel itself survives the call, so callers can still read its fields. Height comes
// before width in the arguments.
bool MenuLeituras::mostraPainel(QWidget* painel, const QString& caption, int altura, int largura) {
    TfrmBiblioteca& dialogo = menu_.biblioteca();
    dialogo.EncaixaPainel(painel, 1, &menu_);
    int resultado = QDialog::Rejected;
    try {
        resultado =
            dialogo.MostraDialogo(caption, altura, largura, TfrmBiblioteca::WindowStyle::Normal, true, true);
    } catch (...) {
        dialogo.EncaixaPainel(painel, 0, &menu_);
        throw;
    }
    dialogo.EncaixaPainel(painel, 0, &menu_);
    return resultado == QDialog::Accepted;
}

// padrao tells whether the reading writes a file at all, digitado what the operator left in the
// field. An empty padrao passes whatever was typed; with "Retorno.txt" proposed and the field
// emptied, the warning appears and the reading is dropped. The dialog is closed by then, so the
// operator chooses the item again.
bool MenuLeituras::temArquivo(const QString& padrao, const QString& digitado) const {
    if (padrao.isEmpty() || !digitado.isEmpty())
        return true;
    context_.services.messages->warning(QStringLiteral("Informe o arquivo!"));
    return false;
}

// The parameters are opened before the panel is prepared, and the dates are taken from them after
// confirmation; only the file comes from the panel. The || order matters: a cancelled dialog
// returns before temArquivo() could warn.
void MenuLeituras::porData(const QString& arquivo, const LeituraPorData& leitura) {
    parametros_.abrePainel();
    pnlData_->prepara(arquivo);
    if (!mostraPainel(pnlData_, QStringLiteral("Informe período"), 180, 330) ||
        !temArquivo(arquivo, pnlData_->arquivo()))
        return;
    leitura(parametros_.data(QStringLiteral("DataIni")), parametros_.data(QStringLiteral("DataFin")),
            pnlData_->arquivo());
}

// Same path as porData(), with reduction numbers. completa changes nothing but the dialog size,
// 200 by 300 against 170 by 260 (height by width).
void MenuLeituras::porReducao(bool completa, const QString& arquivo, const LeituraPorReducao& leitura) {
    parametros_.abrePainel();
    pnlReducao_->prepara(arquivo);
    if (!mostraPainel(pnlReducao_, QStringLiteral("Informe redução"), completa ? 200 : 170,
                      completa ? 300 : 260) ||
        !temArquivo(arquivo, pnlReducao_->arquivo()))
        return;
    leitura(parametros_.reducao(QStringLiteral("ReducaoIni")),
            parametros_.reducao(QStringLiteral("ReducaoFin")), pnlReducao_->arquivo());
}

// Here parametros_ only supplies the starting dates; the answer is read from the panel and is not
// written back by this method. temArquivo() is not needed, as the panel's file field is disabled
// and always filled by prepara(). Inside this method porData is the parameter, which hides the
// method of that name.
void MenuLeituras::porDataOuCOO(PainelMFD* painel, const QString& caption, int altura, int largura,
                                const QString& arquivo, const LeituraPorData& porData,
                                const LeituraPorReducao& porCOO) {
    parametros_.abrePainel();
    painel->prepara(parametros_.data(QStringLiteral("DataIni")), parametros_.data(QStringLiteral("DataFin")),
                    naPasta(arquivo));
    if (!mostraPainel(painel, caption, altura, largura))
        return;
    // Only the pair for the chosen type is read, since the other two fields are disabled and
    // blank.
    if (painel->porCOO())
        porCOO(painel->cooInicial(), painel->cooFinal(), painel->arquivo());
    else
        porData(painel->dataInicial(), painel->dataFinal(), painel->arquivo());
}

void MenuLeituras::leituraAtoCotepe() {
    // Built for this one opening and destroyed on return, so nothing typed carries over to the
    // next.
    TfrmLeituraAtoCotepe janela(context_, rotinas_, &menu_);
    janela.exec();
}

} // namespace mirovex
