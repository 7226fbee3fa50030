#include "ecf/ui/MenuLeituras.h"
#include "registration/ModalDriver.h"
#include "shell/ui/MainWindow.h"
#include "support/EstacaoDeTeste.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

class MenuLeiturasTest : public ::testing::Test {
protected:
    void SetUp() override { estacao.system.clock.set(QDateTime(QDate(2026, 12, 15), QTime(10, 0))); }

    EstacaoDeTeste estacao;
    TfrmMenu menu{estacao.context};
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
    for (const QString& item : itens)
        EXPECT_TRUE(menu.acao(item)->isEnabled()) << item.toStdString();
    for (const char* direto : {"menLX", "menEspelhoMFD", "menArqMFD"})
        EXPECT_TRUE(menu.menFiscal()->actions().contains(menu.acao(direto))) << direto;
}

TEST_F(MenuLeiturasTest, APeriodItemOpensOnTheCurrentMonthAndPrintsTheReading) {
    QString periodo;
    ModalDriver driver([&](QWidget* janela) {
        periodo = janela->findChild<QLineEdit*>("edtDataIni")->text() + "-" +
                  janela->findChild<QLineEdit*>("edtDataFin")->text();
        for (QPushButton* botao : janela->findChildren<QPushButton*>())
            if (botao->text() == "&Confirmar")
                botao->click();
    });
    menu.acao("menLMFSData")->trigger();
    ASSERT_TRUE(driver.ran());
    EXPECT_EQ(periodo, "01/12/2026-31/12/2026");
    EXPECT_TRUE(estacao.bobina().contains("MEMÓRIA FISCAL") || estacao.bobina().contains("MEMORIA FISCAL"))
        << estacao.bobina().right(400).toStdString();
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty()) << estacao.system.messages.last().toStdString();
}
