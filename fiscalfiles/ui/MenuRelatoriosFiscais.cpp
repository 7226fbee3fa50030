/*
 * Connects the report entries of the fiscal menu and runs what each one asks for: printing a
 * management report, writing a file, or both. All but two handlers first show a panel in the
 * shared library dialog and stop when it is not confirmed. The work then runs inside executa,
 * which closes the wait window and shows errors. Signed files go through gravaAssinadoEOferece,
 * which counts the rows, writes them under a progress bar and then offers the file.
 */
#include "fiscalfiles/ui/MenuRelatoriosFiscais.h"

#include "ecf/RelatorioGerencial.h"
#include "fiscalfiles/AnexoIV.h"
#include "fiscalfiles/ArquivoProdutosEstoque.h"
#include "fiscalfiles/DavEmitidos.h"
#include "fiscalfiles/RelatorioMeiosPagamento.h"
#include "fiscalfiles/RelatoriosPAF.h"
#include "fiscalfiles/ui/PaineisRelatorios.h"
#include "fiscalfiles/ui/PainelSelecaoEstoque.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ComputerName.h"
#include "shell/ui/TfrmBiblioteca.h"
#include "shell/ui/TfrmMenu.h"
#include "shell/ui/WaitWindow.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QRadioButton>

namespace mirovex::fiscalfiles::ui {

namespace {

const QString ConsultandoBanco = QStringLiteral("Consultando banco de dados! Aguarde...");
const QString DesejaAbrir = QStringLiteral("Deseja abrir o arquivo?");

// Opens the wait window with a bar over `quantidade` rows and answers what moves it
// on by one row; the bar is repainted once per hundredth, not once per row. Without
// rows the window shows no bar.
std::function<void()> barraDeProgresso(const QString& texto, int quantidade) {
    MostraAguarde(texto, qMax(quantidade, 0));
    // With 2500 rows a step is 25, so the bar moves 100 times. With 50 rows the division gives 0
    // and the step is held at 1, which also keeps the modulo below from dividing by zero.
    const int passo = qMax(1, quantidade / 100);
    // The count lives in the closure, hence mutable. Rows after the last full step do not move the
    // bar: 299 rows make 149 steps of 2.
    return [passo, contados = 0]() mutable {
        if (++contados % passo == 0)
            AvancaAguarde(passo);
    };
}

} // namespace

MenuRelatoriosFiscais::MenuRelatoriosFiscais(AppContext& contexto, TfrmMenu& menu, RotinasECF& rotinas)
    : QObject(&menu), contexto_(contexto), menu_(menu), rotinas_(rotinas) {
    // Held in a member, so the file choice can be replaced without touching menAnexoIVClick.
    escolheArquivoAnexo = [this](const QString& sugestao) {
        return QFileDialog::getSaveFileName(&menu_, QStringLiteral("Anexo IV"), sugestao,
                                            QStringLiteral("Arquivos texto (*.txt)"));
    };
    const auto liga = [this](const char* item, void (MenuRelatoriosFiscais::*acao)()) {
        // Each name listed below must be known to the menu, as the returned action is used at
        // once.
        QAction* action = menu_.acao(QString::fromLatin1(item));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, acao);
    };
    liga("menTabProd", &MenuRelatoriosFiscais::menTabelaProdutosClick);
    liga("menEstoqueTotal", &MenuRelatoriosFiscais::menEstoqueTotalClick);
    liga("menEstoqueParcial", &MenuRelatoriosFiscais::menEstoqueParcialClick);
    liga("menMeiosPagto", &MenuRelatoriosFiscais::menMeiosPagamentoClick);
    liga("menDavEmitidos", &MenuRelatoriosFiscais::menDAVEmitidosClick);
    liga("menIdentificacaoPAF", &MenuRelatoriosFiscais::menIdentPAFECFClick);
    liga("menParametrosConfiguracao", &MenuRelatoriosFiscais::menParametrosConfiguracaoClick);
    liga("menAnexoIV", &MenuRelatoriosFiscais::menAnexoIVClick);
}

QString MenuRelatoriosFiscais::naPasta(const QString& nome) const {
    return QDir(contexto_.services.environment->programFolder()).filePath(nome);
}

// Height comes before width in the parameters. The second EncaixaPainel call comes before the
// answer is returned, so it happens after a refusal too and while painel, a local of the handler,
// still exists.
bool MenuRelatoriosFiscais::mostraPainel(QWidget* painel, const QString& caption, int altura, int largura) {
    TfrmBiblioteca& dialogo = menu_.biblioteca();
    dialogo.EncaixaPainel(painel, 1, &menu_);
    const bool confirmado =
        dialogo.MostraDialogo(caption, altura, largura, TfrmBiblioteca::WindowStyle::Normal, true, true) ==
        QDialog::Accepted;
    dialogo.EncaixaPainel(painel, 0, &menu_);
    return confirmado;
}

// Common frame for the handlers' work. The wait window is closed before an error message and once
// more at the end, so an action may return early with its window open. FechaAguarde is therefore
// also called when the action has already closed it.
void MenuRelatoriosFiscais::executa(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& erro) {
        FechaAguarde();
        contexto_.services.messages->showError(erro);
    }
    FechaAguarde();
}

void MenuRelatoriosFiscais::menTabelaProdutosClick() {
    const QString caminho = naPasta(QStringLiteral("TABPRODUTOS.TXT"));
    PainelArquivo painel("pnlData", QDir::toNativeSeparators(caminho), &menu_);
    if (!mostraPainel(&painel, QStringLiteral("Tabela de produtos"), 200, 350))
        return;
    executa([&] {
        // Built inside executa, so that an exception from its constructor or its queries is shown
        // to the operator.
        ArquivoTabelaProdutos arquivo(*contexto_.connection);
        gravaAssinadoEOferece(
            {caminho, QStringLiteral("Gerando arquivo de produtos! Aguarde..."), DesejaAbrir,
             QStringLiteral("Tabela de produtos")},
            [&] { return arquivo.quantidade(); },
            [&](const SaidaLinhas& saida, const AvancaProgresso& avanca) { arquivo.escreve(saida, avanca); });
    });
}

void MenuRelatoriosFiscais::gravaAssinadoEOferece(
    const Oferta& oferta, const std::function<int()>& conta,
    const std::function<void(const SaidaLinhas&, const AvancaProgresso&)>& escreve) {
    // This text is up while conta() runs; barraDeProgresso then shows the bar, whose length needs
    // that count.
    MostraAguarde(ConsultandoBanco);
    const auto avanca = barraDeProgresso(oferta.progresso, conta());
    GravaArquivoAssinado(*contexto_.connection, oferta.caminho,
                         [&](LinhasArquivo& linhas) { escreve(linhas.saida(), avanca); });
    // Closed before the question is put. If writing throws, this point is not reached and executa
    // closes the window.
    FechaAguarde();
    menu_.VisualizaArquivo(oferta.pergunta, oferta.caminho, oferta.titulo, false);
}

void MenuRelatoriosFiscais::gravaEstoque(const QString& caminho, const QList<int>& produtos) {
    executa([&] {
        ArquivoEstoque arquivo(*contexto_.connection, contexto_.services.clock->today(), produtos);
        gravaAssinadoEOferece(
            {caminho, QStringLiteral("Gerando arquivo de estoque! Aguarde..."), DesejaAbrir,
             QStringLiteral("Estoque")},
            [&] { return arquivo.quantidade(); },
            [&](const SaidaLinhas& saida, const AvancaProgresso& avanca) { arquivo.escreve(saida, avanca); });
    });
}

void MenuRelatoriosFiscais::menEstoqueTotalClick() {
    const QString caminho = naPasta(QStringLiteral("ESTOQUE.TXT"));
    PainelArquivo painel("pnlEstoqueTotal", QDir::toNativeSeparators(caminho), &menu_);
    if (mostraPainel(&painel, QStringLiteral("Estoque"), 180, 330))
        gravaEstoque(caminho, {});
}

void MenuRelatoriosFiscais::menEstoqueParcialClick() {
    const QString caminho = naPasta(QStringLiteral("ESTOQUE.TXT"));
    PainelSelecaoEstoque painel(contexto_, QDir::toNativeSeparators(caminho), &menu_);
    // The panel's own search stays in place unless one was set here.
    if (pesquisaProduto)
        painel.pesquisaProduto = pesquisaProduto;
    if (!mostraPainel(&painel, QStringLiteral("Estoque parcial"), 248, 340))
        return;
    const QList<int> produtos = painel.produtos();
    // An empty list is what the total report passes to gravaEstoque, so going on without a
    // selection would ask for the same as that report.
    if (produtos.isEmpty()) {
        contexto_.services.messages->warning(QStringLiteral("Nenhum produto selecionado!"));
        return;
    }
    gravaEstoque(caminho, produtos);
}

void MenuRelatoriosFiscais::menMeiosPagamentoClick() {
    PainelPeriodoVendas painel(MesAtual(contexto_.services.clock->today()), &menu_);
    if (!mostraPainel(&painel, QStringLiteral("Meios de pagamento"), 150, 300))
        return;
    executa([&] {
        // Read inside executa, so an exception over the period is shown as a message.
        const PeriodoFiscal periodo = painel.periodo();
        MostraAguarde(ConsultandoBanco);
        const QStringList linhas = LinhasMeiosPagamento(*contexto_.connection, periodo);
        // Closed here so that it does not stand in front of the warning below.
        FechaAguarde();
        if (linhas.isEmpty()) {
            contexto_.services.messages->warning(
                QStringLiteral("Nenhuma movimentação no período informado!"));
            return;
        }
        MostraAguarde(QStringLiteral("Imprimindo relatório! Aguarde..."));
        // Printing comes first: if it throws, neither the file nor the viewer follows.
        RelatorioGerencial(contexto_, rotinas_).imprime(QStringLiteral("MEIOS PAGAMENTO"), linhas);
        const QString caminho =
            NomeArquivoMeiosPagamento(*contexto_.connection, NomeComputador(*contexto_.services.environment),
                                      contexto_.services.environment->programFolder());
        GravaArquivoTexto(caminho, linhas);
        FechaAguarde();
        menu_.VisualizaArquivo(DesejaAbrir, caminho, QStringLiteral("Formas de pagamento"), false);
    });
}

void MenuRelatoriosFiscais::menDAVEmitidosClick() {
    const QString caminho = naPasta(QStringLiteral("DavEmitidos.txt"));
    // The state of the menLX entry serves as the sign that the printer can be used.
    const bool impressoraUsavel = menu_.acao(QStringLiteral("menLX"))->isEnabled();
    PainelDavEmitidos painel(*contexto_.connection, MesAtual(contexto_.services.clock->today()),
                             QDir::toNativeSeparators(caminho), impressoraUsavel, &menu_);
    if (!mostraPainel(&painel, QStringLiteral("DAV emitidos"), 220, 330))
        return;
    executa([&] {
        DavsDoPeriodo davs(*contexto_.connection, painel.periodo(), painel.codECF());
        // Both choices write to the same path: printing leaves the plain report there, the other a
        // signed file. The early return leaves the wait window to executa.
        if (painel.rbNoECF()->isChecked()) {
            MostraAguarde(ConsultandoBanco);
            const QStringList linhas = davs.relatorio();
            GravaArquivoTexto(caminho, linhas);
            MostraAguarde(QStringLiteral("Imprimindo relatório! Aguarde..."));
            RelatorioGerencial(contexto_, rotinas_).imprime(QStringLiteral("DAVS EMITIDOS"), linhas);
            return;
        }
        gravaAssinadoEOferece(
            {caminho, QStringLiteral("Gerando arquivo! Aguarde..."),
             QStringLiteral("Arquivo gravado em ") + caminho + QStringLiteral("! Deseja abrir arquivo?"),
             QStringLiteral("DAV emitidos")},
            [&] { return davs.quantidade(); },
            [&](const SaidaLinhas& saida, const AvancaProgresso& avanca) { davs.escreve(saida, avanca); });
    });
}

void MenuRelatoriosFiscais::menIdentPAFECFClick() {
    executa([&] {
        MostraAguarde(QStringLiteral("Imprimindo relatório! Aguarde..."));
        // No address is passed, so the defaults of EnderecoDesenvolvedora are printed.
        const QStringList linhas =
            LinhasIdentificacaoPAF(*contexto_.connection, NomeComputador(*contexto_.services.environment),
                                   contexto_.services.environment->programFolder());
        RelatorioGerencial(contexto_, rotinas_).imprime(QStringLiteral("IDENTIF PAF-ECF"), linhas);
    });
}

void MenuRelatoriosFiscais::menParametrosConfiguracaoClick() {
    executa([&] {
        MostraAguarde(QStringLiteral("Imprimindo relatório! Aguarde..."));
        // The state is read before imprimeBlocos is entered, so a failed query prints no block.
        RelatorioGerencial(contexto_, rotinas_)
            .imprimeBlocos(QStringLiteral("PARAMETROS CONF"),
                           BlocosParametrosConfiguracao(UFDaLoja(*contexto_.connection)));
    });
}

void MenuRelatoriosFiscais::menAnexoIVClick() {
    PainelPeriodoVendas painel(MesAtual(contexto_.services.clock->today()), &menu_);
    if (!mostraPainel(&painel, QStringLiteral("Anexo IV"), 150, 300))
        return;
    executa([&] {
        const PeriodoFiscal periodo = painel.periodo();
        const QString caminho = escolheArquivoAnexo(naPasta(QStringLiteral("AnexoIV.txt")));
        // An empty path means the choice was cancelled; nothing has been written yet.
        if (caminho.isEmpty())
            return;
        // Stays empty until AnexoIV announces a text and a row count, and each announcement
        // replaces the bar. One must come before the first row is reported, because calling an
        // empty std::function throws.
        std::function<void()> avanca;
        AnexoIV anexo(*contexto_.connection, periodo, contexto_.services.clock->today());
        GravaArquivoTexto(caminho, [&](LinhasArquivo& linhas) {
            anexo.escreve(
                linhas.saida(),
                [&](const QString& texto, int quantidade) { avanca = barraDeProgresso(texto, quantidade); },
                [&] { avanca(); });
        });
        FechaAguarde();
        contexto_.services.messages->information(QStringLiteral("Arquivo criado com sucesso!"));
    });
}

} // namespace mirovex::fiscalfiles::ui
