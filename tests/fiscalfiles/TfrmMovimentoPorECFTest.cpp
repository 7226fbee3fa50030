/*
 * Drives the "Movimento por ECF" dialog from its menu entry to the file on disk, on a test
 * workstation with a fake clock and canned message answers. Each test opens the dialog through
 * abre, which records what it shows and presses one button, then checks the file, the messages and
 * the parameters left in the menu.
 */
#include "fiscalfiles/ui/TfrmMovimentoPorECF.h"
#include "fiscalfiles/ArquivoMovimentoPorECF.h"
#include "registration/ModalDriver.h"
#include "shell/ui/TfrmBiblioteca.h"
#include "shell/ui/TfrmMenu.h"
#include "support/EstacaoDeTeste.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The Menu Fiscal's "Movimento por ECF" on the demo store's workstation.
class TfrmMovimentoPorECFTest : public ::testing::Test {
protected:
    void SetUp() override {
        estacao.session.CodNacionalECF = QStringLiteral("123456");
        estacao.session.SerieAutorizada = estacao.impressora->NumSerie();
        dialogo.carregaImpressoras();
    }

    // Builds the name with the program's own function and the fake clock's date, so the tests
    // check that the file is written there, not how its name is composed.
    QString arquivoEsperado() const {
        return QDir(estacao.pasta())
            .filePath(fiscalfiles::NomeArquivoMovimentoPorECF("123456", estacao.impressora->NumSerie(),
                                                              estacao.system.clock.today()));
    }

    // Opens the dialog, notes what it shows and presses the button.
    void abre(const char* botao) {
        // Has to be set up before the menu click, since the modal dialog keeps control until it is
        // closed. The texts are copied before the button is pressed.
        ModalDriver driver([&](QWidget* janela) {
            periodo = janela->findChild<QLineEdit*>("edtDataIni")->text() + "-" +
                      janela->findChild<QLineEdit*>("edtDataFin")->text();
            nomeMostrado = janela->findChild<QLineEdit*>("edtArquivoMovEcf")->text();
            janela->findChild<QPushButton*>(botao)->click();
        });
        dialogo.menMovimentoPorECFClick();
        // Without this, a dialog that never opened would leave the texts empty and let the checks
        // for an absent file pass.
        ASSERT_TRUE(driver.ran());
    }

    // Declared first because the menu and the dialog are built on its context.
    EstacaoDeTeste estacao;
    TfrmMenu menu{estacao.context};
    fiscalfiles::TfrmMovimentoPorECF dialogo{estacao.context, menu};
    QString periodo;
    QString nomeMostrado;
};

} // namespace

TEST_F(TfrmMovimentoPorECFTest, ListsThisWorkstationsPrinterAndKeepsItsCode) {
    ASSERT_EQ(dialogo.cbbEcf()->count(), 1);
    EXPECT_EQ(dialogo.cbbEcf()->itemText(0), estacao.impressora->NumSerie());
    // The code is padded to three digits, so 7 would be stored as "007".
    EXPECT_EQ(dialogo.cbbEcf()->itemData(0).toString(),
              QString("%1").arg(estacao.session.CodECFAtual, 3, 10, QChar('0')));
}

TEST_F(TfrmMovimentoPorECFTest, ConfirmingWritesTheMonthsFileAndOffersIt) {
    // Queued in advance because the question comes up while the dialog is confirming; false
    // declines to open the file.
    estacao.system.messages.answer(false);
    abre("btnConfirmar");
    // The proposed period is the whole month of the fake clock's date.
    EXPECT_EQ(periodo, "01/12/2026-31/12/2026");
    EXPECT_EQ(nomeMostrado, QDir::toNativeSeparators(arquivoEsperado()));
    EXPECT_TRUE(QFileInfo::exists(arquivoEsperado()));
    EXPECT_EQ(estacao.system.messages.texts(),
              QStringList({"Deseja abrir o arquivo de Movimento por ECF?\rCaminho do arquivo: " +
                           arquivoEsperado()}));
    EXPECT_EQ(menu.cdsParam().value("CodECF").toInt(), estacao.session.CodECFAtual);
    EXPECT_FALSE(dialogo.pnlECF()->isVisible());
}

TEST_F(TfrmMovimentoPorECFTest, CancellingWritesNothingAndAnEmptyListAsksForThePrinter) {
    abre("btnCancelar");
    EXPECT_FALSE(QFileInfo::exists(arquivoEsperado()));

    dialogo.cbbEcf()->clear();
    abre("btnConfirmar");
    // Exactly one message after both openings, so cancelling raised none.
    EXPECT_EQ(estacao.system.messages.texts(), QStringList({"O ECF deve ser informado!"}));
    EXPECT_FALSE(QFileInfo::exists(arquivoEsperado()));
}
