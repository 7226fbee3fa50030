/*
 * Drives the reading items of the fiscal menu as an operator would: a menu action is triggered,
 * its dialog is filled in and confirmed, and the result is checked on the tape, in the messages or
 * in a signed file. Because a modal dialog holds up the code that opened it, the steps for it are
 * handed over beforehand and run while it is on screen. Values seen there are copied to local
 * variables and checked after it closes. The Cotepe window is tested directly, without the menu.
 */
#include "ecf/ui/MenuLeituras.h"
#include "ecf/ui/PainelMFD.h"
#include "ecf/ui/TfrmEspelhoFitaDetalhe.h"
#include "ecf/ui/TfrmLeituraAtoCotepe.h"
#include "registration/ModalDriver.h"
#include "shell/ui/FileViewer.h"
#include "shell/ui/TfrmMenu.h"
#include "support/EstacaoDeTeste.h"
#include "support/OpenSslEad.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

class MenuLeiturasTest : public ::testing::Test {
protected:
    // The 15th of December decides the month that the period dialogs suggest, 01/12 to 31/12.
    void SetUp() override { estacao.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 0))); }

    // Runs `acao` on the shared dialog once the menu item shows it.
    bool noDialogo(const char* item, const std::function<void(QWidget*)>& acao) {
        // Has to exist before the action is triggered, as trigger() does not return until the
        // dialog is closed. If acao leaves the dialog open, the cancel button closes it; without
        // that the test would hang.
        ModalDriver driver([&](QWidget* dialogo) {
            // Key presses and focus checks need an active window, so the action waits for it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo));
            acao(dialogo);
            if (dialogo->isVisible())
                dialogo->findChild<QPushButton*>("btnCancelar")->click();
        });
        menu.acao(item)->trigger();
        // False when the item never brought up a dialog, in which case acao did not run and its
        // variables still have their starting values.
        return driver.ran();
    }
    static void confirma(QWidget* dialogo) { dialogo->findChild<QPushButton*>("btnConfirmar")->click(); }
    QString caminho(const QString& nome) const { return QDir(estacao.pasta()).filePath(nome); }

    EstacaoDeTeste estacao;
    TfrmMenu menu{estacao.context};
    // Comes last because it needs both the menu and the station's routines.
    MenuLeituras* leituras = new MenuLeituras(estacao.context, menu, *estacao.rotinas);
};

} // namespace

TEST_F(MenuLeiturasTest, EveryReadingIsEnabledInTheFiscalMenuAndItsPopup) {
    const QStringList itens = {"menLX",
                               "menLMFCDataImpressao",
                               "menLMFCDataArquivo",
                               "menLMFCReducaoImpressao",
                               "menLMFCReducaoArquivo",
                               "menLMFCData1704",
                               "menLMFCReducao1704",
                               "menLMFSData",
                               "menLMFSDataMFD",
                               "menLMFSReducao",
                               "menLMFSReducaoMFD",
                               "menEspelhoMFD",
                               "menArqMFD",
                               "menEspelhoFitaDetalhe",
                               "menLeituraFitaDetalhe"};
    // The loop reports the name of the item that is disabled, not just that one is.
    for (const QString& item : itens)
        EXPECT_TRUE(menu.acao(item)->isEnabled()) << item.toStdString();
    // These three must be entries of the fiscal menu itself, so finding them by name is not
    // enough.
    for (const char* direto : {"menLX", "menEspelhoMFD", "menArqMFD"})
        EXPECT_TRUE(menu.menFiscal()->actions().contains(menu.acao(direto))) << direto;
}

TEST_F(MenuLeiturasTest, APeriodItemOpensPnlDataOnTheCurrentMonthAndPrintsTheReading) {
    QString periodo, titulo;
    // Starts at the value the test does not want, so an action that stopped early cannot pass by
    // accident.
    bool arquivoVisivel = true;
    ASSERT_TRUE(noDialogo("menLMFSData", [&](QWidget* dialogo) {
        titulo = dialogo->windowTitle();
        auto* painel = dialogo->findChild<QWidget*>("pnlData");
        // A failed ASSERT leaves only this function, not the test; the checks on the copied values
        // below then fail as well.
        ASSERT_NE(painel, nullptr);
        periodo = painel->findChild<QLineEdit*>("edtDataIni")->text() + "-" +
                  painel->findChild<QLineEdit*>("edtDataFin")->text();
        arquivoVisivel = painel->findChild<QLineEdit*>("edtArquivo")->isVisible();
        confirma(dialogo);
    }));
    EXPECT_EQ(titulo, "Informe período");
    EXPECT_EQ(periodo, "01/12/2026-31/12/2026");
    EXPECT_FALSE(arquivoVisivel);
    // The simplified item leaves its kind, S, in the menu's parameters.
    EXPECT_EQ(menu.cdsParam().text("Tipo"), "S");
    EXPECT_TRUE(estacao.bobina().contains("MEMÓRIA FISCAL") || estacao.bobina().contains("MEMORIA FISCAL"))
        << estacao.bobina().right(400).toStdString();
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty()) << estacao.system.messages.last().toStdString();
}

TEST_F(MenuLeiturasTest, APeriodFieldEmptiesOnAnyOtherKeyAndABlankDateKeepsTheDialogOpen) {
    QString depoisDaLetra;
    bool abertoSemData = false;
    ASSERT_TRUE(noDialogo("menLMFCDataImpressao", [&](QWidget* dialogo) {
        auto* final = dialogo->findChild<QLineEdit*>("edtDataFin");
        final->setFocus();
        // A letter empties the whole field instead of being ignored. The slashes of the mask
        // remain in the text, so they are removed before the comparison.
        QTest::keyClick(final, Qt::Key_A);
        depoisDaLetra = final->text();
        confirma(dialogo);
        // Read right after the confirmation: with no final date the dialog must still be open, so
        // the operator can correct the field.
        abertoSemData = dialogo->isVisible();
        QTest::qWait(10); // the refusal is shown once the focus change is over
        // Only the day is typed; month and year are filled in from the current date, giving
        // 20/12/2026 below.
        QTest::keyClicks(final, "20");
        confirma(dialogo);
    }));
    EXPECT_EQ(depoisDaLetra.remove('/').trimmed(), "");
    EXPECT_TRUE(abertoSemData);
    EXPECT_TRUE(estacao.system.messages.contains("Informe a data final!"));
    EXPECT_EQ(menu.cdsParam().value("DataFin").toDate(), QDate(2026, 12, 20));
}

TEST_F(MenuLeiturasTest, AReductionFileTakesItsRangeFromPnlReducaoAndIsSigned) {
    // Gives the printer its reduction 1, the number typed into both fields below.
    estacao.impressora->ReducaoZ();
    bool caminhoVisivel = false;
    ASSERT_TRUE(noDialogo("menLMFCReducaoArquivo", [&](QWidget* dialogo) {
        auto* painel = dialogo->findChild<QWidget*>("pnlReducao");
        ASSERT_NE(painel, nullptr);
        caminhoVisivel = painel->findChild<QLineEdit*>("edtCaminho")->isVisible();
        for (const char* campo : {"edtReducaoIni", "edtReducaoFin"}) {
            auto* edit = painel->findChild<QLineEdit*>(campo);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_1);
        }
        // Queued before the confirmation, because the offer to open the file is made during that
        // click.
        estacao.system.messages.answer(false);
        confirma(dialogo);
    }));
    EXPECT_TRUE(caminhoVisivel);
    EXPECT_EQ(menu.cdsParam().value("ReducaoIni").toInt(), 1);
    EXPECT_EQ(estacao.system.messages.shown().last().title, "Memória fiscal por redução");
    const QString publica = estacao.db.connection().scalar("Select ChavePublica From PDVConfig").toString();
    QTemporaryDir trabalho;
    EXPECT_TRUE(eadConfereComOpenSsl(caminho("Retorno.txt"), publica, trabalho.path()));
}

TEST_F(MenuLeiturasTest, AReadingsFileIsOfferedWithItsPathAndShownWhole) {
    estacao.impressora->ReducaoZ();
    // A second driver, for the viewer. It is created only once the first dialog is up, so it acts
    // on the window that follows, and it lives outside the action so that ran() can be asked
    // afterwards.
    std::optional<ModalDriver> visualizador;
    QString mostrado;
    ASSERT_TRUE(noDialogo("menLMFCDataArquivo", [&](QWidget* dialogo) {
        estacao.system.messages.answer(true);
        visualizador.emplace([&](QWidget* janela) {
            if (auto* arquivo = qobject_cast<TfrmVisualizaArquivo*>(janela))
                mostrado = arquivo->texto();
            // Closed whatever its type, so the test goes on; a window other than the viewer leaves
            // mostrado empty and fails below.
            janela->close();
        });
        confirma(dialogo);
    }));
    const QString caminhoArquivo = caminho("Retorno.txt");
    EXPECT_TRUE(estacao.system.messages.contains(
        "Leitura gerada! Deseja abrir o arquivo?\rCaminho do arquivo: " + caminhoArquivo));
    ASSERT_TRUE(visualizador && visualizador->ran());
    const QStringList linhas = QString::fromLatin1(readFile(caminhoArquivo)).split("\r\n");
    // Guards the size() - 2 index used below.
    ASSERT_GT(linhas.size(), 2);
    // The file separates lines with \r\n, while the viewer's text has a plain \n.
    EXPECT_TRUE(mostrado.startsWith(linhas.first() + '\n')) << mostrado.toStdString();
    // The file ends with a line break, so the last piece of the split is empty and the signature
    // is the one before it.
    EXPECT_TRUE(mostrado.contains(linhas.at(linhas.size() - 2))) << "the EAD line";
}

TEST_F(MenuLeiturasTest, ArqMFDWithTheFinalDateEmptyAsksForBothAndWritesNothing) {
    QStringList depoisDaTroca;
    bool focoNoCOO = false;
    ASSERT_TRUE(noDialogo("menArqMFD", [&](QWidget* dialogo) {
        auto* painel = dialogo->findChild<PainelMFD*>("pnlArquivoMFD");
        ASSERT_NE(painel, nullptr);
        // Choosing COO moves the focus to its first field. Going back to dates leaves both empty,
        // showing only the mask's slashes.
        painel->rbCOO()->click();
        focoNoCOO = painel->edtCOOInicial()->hasFocus();
        painel->rbData()->click();
        depoisDaTroca = {painel->edtDataInicial()->text(), painel->edtDataFinal()->text()};
        // Only the initial date is filled in, which must be refused just like having none. The
        // dialog is then cancelled by noDialogo if still open.
        painel->edtDataInicial()->setText("01/12/2026");
        confirma(dialogo);
    }));
    EXPECT_TRUE(focoNoCOO);
    EXPECT_EQ(depoisDaTroca, QStringList({"//", "//"}));
    EXPECT_EQ(estacao.system.messages.last(), "Informe a data inicial e final!");
    EXPECT_FALSE(QFileInfo::exists(caminho("ArquivoMFD.txt")));
}

TEST_F(MenuLeiturasTest, TheMirrorWindowLivesFromStartAndBothAskForTheirDates) {
    // Found without triggering any menu item: the window exists as a child of the menu from the
    // start.
    auto* espelho = menu.findChild<TfrmEspelhoFitaDetalhe*>();
    ASSERT_NE(espelho, nullptr);
    EXPECT_EQ(espelho->windowTitle(), "Espelho da fita detalhe");

    TfrmLeituraAtoCotepe cotepe(estacao.context, *estacao.rotinas);
    EXPECT_EQ(cotepe.windowTitle(), "Leitura Ato Cotepe 1704");
    int escolhas = 0;
    // Replaces the file chooser with a fixed path and counts its calls. The count shows that the
    // dates are validated before a file name is requested.
    cotepe.escolheArquivo = [&](const QString& sugerido) {
        ++escolhas;
        EXPECT_EQ(QFileInfo(sugerido).fileName(), "Espelho.Txt");
        return caminho("Cotepe.txt");
    };
    // With both dates empty only the initial one is requested; once it is filled in, the next
    // attempt asks for the final one.
    cotepe.btnConfirmarClick();
    EXPECT_EQ(estacao.system.messages.last(), "Informe a data inicial!");
    cotepe.edtDataIni()->setText("15/12/2026");
    cotepe.btnConfirmarClick();
    EXPECT_EQ(estacao.system.messages.last(), "Informe a data final!");
    EXPECT_EQ(escolhas, 0);

    cotepe.edtDataFin()->setText("15/12/2026");
    cotepe.btnConfirmarClick();
    EXPECT_EQ(estacao.system.messages.last(), "Arquivo gerado com sucesso!!");
    // The notice panel must be gone once the file is done.
    EXPECT_EQ(cotepe.findChild<QWidget*>("pnlAviso"), nullptr);
    const QString publica = estacao.db.connection().scalar("Select ChavePublica From PDVConfig").toString();
    QTemporaryDir trabalho;
    EXPECT_TRUE(eadConfereComOpenSsl(caminho("Cotepe.txt"), publica, trabalho.path()));
}
