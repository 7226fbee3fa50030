#include "ecf/ui/MenuLeituras.h"

#include "ecf/ArquivosLeitura.h"
#include "ecf/ui/DialogoLeitura.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ui/FileViewer.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/WaitWindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>

namespace mirovex {

namespace {

const QString Gerada = QStringLiteral("Leitura gerada! Deseja abrir o arquivo?");

} // namespace

MenuLeituras::MenuLeituras(AppContext& context, TfrmMenu& menu, TfrmRotinasECF& rotinas)
    : QObject(&menu), context_(context), menu_(menu), leituras_(context, rotinas) {
    leituras_.mostraAguarde = [](const QString& mensagem) { MostraAguarde(mensagem); };
    leituras_.fechaAguarde = [] { FechaAguarde(); };
    leituras_.atualizaDataEstoque = [this] { StockLedger(context_).AtualizaDataEstoque(); };
    leituras_.abreArquivo = [this](const QString& caminho, const QString& titulo) {
        TfrmVisualizaArquivo janela(titulo, caminho, &menu_);
        janela.exec();
    };

    const auto liga = [&](const char* nome, std::function<void()> acao) {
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
    liga("menLX", [this] { leituras_.LeituraX(); });
    liga("menLMFCDataImpressao", [this] {
        porData(QStringLiteral("Informe período"), {},
                [this](const QDate& i, const QDate& f, const QString&) {
                    leituras_.LeituraMemoriaFiscal(i, f, false);
                });
    });
    liga("menLMFCDataArquivo", [this] {
        porData(QStringLiteral("Informe período"), naPasta(QStringLiteral("Retorno.txt")),
                [this](const QDate& i, const QDate& f, const QString& a) {
                    leituras_.LeituraMemoriaFiscalArquivo(i, f, false, a,
                                                          {Gerada, QStringLiteral("Leitura memória fiscal")});
                });
    });
    liga("menLMFCReducaoImpressao", [this] {
        porNumeros(QStringLiteral("Informe redução"), QStringLiteral("Redução inicial"),
                   QStringLiteral("Redução final"), {},
                   [this](int i, int f, const QString&) { leituras_.LeituraMemoriaFiscal(i, f, false); });
    });
    liga("menLMFCReducaoArquivo", [this] {
        porNumeros(QStringLiteral("Informe redução"), QStringLiteral("Redução inicial"),
                   QStringLiteral("Redução final"), naPasta(QStringLiteral("Retorno.txt")),
                   [this](int i, int f, const QString& a) {
                       leituras_.LeituraMemoriaFiscalArquivo(
                           i, f, false, a, {Gerada, QStringLiteral("Memória fiscal por redução")});
                   });
    });
    liga("menLMFCData1704", [this] {
        porData(QStringLiteral("Informe período"), naPasta(QStringLiteral("Retorno.txt")),
                [this](const QDate& i, const QDate& f, const QString& a) {
                    leituras_.Arquivo1704(i, f, a, {Gerada, QStringLiteral("Leitura memória fiscal")});
                });
    });
    liga("menLMFCReducao1704", [this] {
        porNumeros(QStringLiteral("Informe redução"), QStringLiteral("Redução inicial"),
                   QStringLiteral("Redução final"), naPasta(QStringLiteral("Retorno.txt")),
                   [this](int i, int f, const QString& a) {
                       leituras_.Arquivo1704PorReducao(
                           i, f, a, {Gerada, QStringLiteral("Memória fiscal por redução")});
                   });
    });
    liga("menLMFSData", [this] {
        porData(QStringLiteral("Informe período"), {},
                [this](const QDate& i, const QDate& f, const QString&) {
                    leituras_.LeituraMemoriaFiscal(i, f, true);
                });
    });
    liga("menLMFSDataMFD", [this] {
        porData(QStringLiteral("Informe período"), naPasta(QStringLiteral("Retorno.txt")),
                [this](const QDate& i, const QDate& f, const QString& a) {
                    leituras_.LeituraMemoriaFiscalArquivo(
                        i, f, true, a,
                        {QStringLiteral("Leitura gerada. Deseja abrir o arquivo?"),
                         QStringLiteral("Memória fiscal serial por data")});
                });
    });
    liga("menLMFSReducao", [this] {
        porNumeros(QStringLiteral("Informe redução"), QStringLiteral("Redução inicial"),
                   QStringLiteral("Redução final"), {},
                   [this](int i, int f, const QString&) { leituras_.LeituraMemoriaFiscal(i, f, true); });
    });
    liga("menLMFSReducaoMFD", [this] {
        porNumeros(QStringLiteral("Informe redução"), QStringLiteral("Redução inicial"),
                   QStringLiteral("Redução final"), naPasta(QStringLiteral("Retorno.txt")),
                   [this](int i, int f, const QString& a) {
                       leituras_.LeituraMemoriaFiscalArquivo(
                           i, f, true, a, {Gerada, QStringLiteral("Memória fiscal serial por redução")});
                   });
    });
    liga("menEspelhoMFD", [this] {
        porData(QStringLiteral("Espelho MFD"), {}, [this](const QDate& i, const QDate& f, const QString&) {
            leituras_.EspelhoMFD(i, f, naPasta(QStringLiteral("EspelhoMFD.txt")));
        });
    });
    liga("menArqMFD", [this] {
        porData(QStringLiteral("Arquivo MFD"), {}, [this](const QDate& i, const QDate& f, const QString&) {
            leituras_.ArquivoMFD(i, f, naPasta(QStringLiteral("ArquivoMFD.txt")));
        });
    });
    liga("menEspelhoFitaDetalhe", [this] {
        fitaDetalhe(QStringLiteral("Espelho da fita detalhe"),
                    [this](const QDate& i, const QDate& f, const QString& a) {
                        leituras_.EspelhoFitaDetalhe(i, f, a);
                    });
    });
    liga("menLeituraFitaDetalhe", [this] {
        fitaDetalhe(QStringLiteral("Leitura Ato Cotepe 1704"),
                    [this](const QDate& i, const QDate& f, const QString& a) {
                        leituras_.LeituraAtoCotepe(i, f, a);
                    });
    });
}

QString MenuLeituras::naPasta(const QString& nome) const {
    return QDir(context_.services.environment->programFolder()).filePath(nome);
}

void MenuLeituras::porData(const QString& titulo, const QString& arquivo,
                           const std::function<void(const QDate&, const QDate&, const QString&)>& leitura) {
    DialogoLeitura dialogo(titulo, DialogoLeitura::Tipo::Datas, QStringLiteral("Data inicial"),
                           QStringLiteral("Data final"), arquivo, &menu_);
    const Periodo mes = PeriodoMesAtual(context_.services.clock->today());
    dialogo.definePeriodo(mes.inicio, mes.fim);
    if (dialogo.exec() == QDialog::Accepted)
        leitura(dialogo.dataInicial(), dialogo.dataFinal(), dialogo.arquivo());
}

void MenuLeituras::porNumeros(const QString& titulo, const QString& inicial, const QString& final,
                              const QString& arquivo,
                              const std::function<void(int, int, const QString&)>& leitura) {
    DialogoLeitura dialogo(titulo, DialogoLeitura::Tipo::Numeros, inicial, final, arquivo, &menu_);
    if (dialogo.exec() == QDialog::Accepted)
        leitura(dialogo.numeroInicial(), dialogo.numeroFinal(), dialogo.arquivo());
}

void MenuLeituras::fitaDetalhe(
    const QString& titulo, const std::function<void(const QDate&, const QDate&, const QString&)>& leitura) {
    DialogoLeitura dialogo(titulo, DialogoLeitura::Tipo::Datas, QStringLiteral("Período"),
                           QStringLiteral("a"), {}, &menu_);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (!dialogo.dataInicial().isValid()) {
        context_.services.messages->warning(QStringLiteral("Informe a data inicial!"));
        return;
    }
    if (!dialogo.dataFinal().isValid()) {
        context_.services.messages->warning(QStringLiteral("Informe a data final!"));
        return;
    }
    const QString arquivo = QFileDialog::getSaveFileName(
        &menu_, titulo, naPasta(QStringLiteral("Espelho.Txt")), QStringLiteral("Arquivo texto (*.txt)"));
    if (!arquivo.isEmpty())
        leitura(dialogo.dataInicial(), dialogo.dataFinal(), arquivo);
}

} // namespace mirovex
