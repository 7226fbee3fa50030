/*
 * Drives the configuration window as a technician would, on a second computer of the demo store.
 * The fixture prepares the store row, loads the rules from it and hands both to the window
 * together with a virtual printer. Tests then reach the fields by column name and the buttons by
 * object name, and judge the outcome by the window, the messages and the database. Capturing must
 * come before confirming, and confirming writes only once a program path is given.
 */
#include "ecfconfig/ui/TfrmConfiguraECF.h"
#include "ecfconfig/ImportacaoRetaguarda.h"
#include "fiscalfiles/CifraMD5.h"
#include "registration/ui/TDBZLookUpEdit.h"
#include "tests/ecfconfig/EstacaoConfigFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;
using ecfconfig::TfrmConfiguraECF;

namespace {

// The window on a second computer of the demo store.
class TfrmConfiguraECFTest : public ::testing::Test {
protected:
    TfrmConfiguraECFTest() {
        // Drops what loading the rules may have shown, so that later checks see only the window's
        // messages.
        estacao.system.messages.clear();
        janela = std::make_unique<TfrmConfiguraECF>(TfrmConfiguraECF::Dependencias{
            *estacao.regras, importacao, *estacao.impressora, estacao.configuradora(), banco.connection(),
            estacao.system.messages, estacao.pasta().path()});
        janela->show();
        QApplication::setActiveWindow(janela.get());
        // The focus test depends on an active window, without which focus changes are not
        // delivered reliably.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    // Gives null when the column's field is not a line edit; drop-down columns go through lista
    // instead.
    QLineEdit* edit(const QString& coluna) { return qobject_cast<QLineEdit*>(janela->campo(coluna)); }
    QComboBox* lista(const QString& coluna) { return qobject_cast<QComboBox*>(janela->campo(coluna)); }
    void clica(const char* botao) { janela->findChild<QPushButton*>(botao)->click(); }
    int linhasECF() { return banco.connection().scalar("Select Count(*) From PDVConfigECF").toInt(); }

    TestDatabase banco{TestDatabase::Content::DemoStore};
    // The store's signing keys, which the back-office import brings.
    qint64 chaves =
        banco.connection().execute("Update PDVConfig Set ChavePublica = 'PUB', ChavePrivada = 'PRIV', "
                                   "Email = 'contato@mercadinho.com.br', Site = 'www.Mercadinho.com.br'");
    // Declared after chaves because its constructor loads the rows: the update above must already
    // be in the database.
    EstacaoEmConfiguracao estacao{banco.connection()};
    // Empty settings and a login that always gives up; the window needs the object, but no test
    // here imports.
    ecfconfig::ImportacaoRetaguarda importacao{
        {}, estacao.system.messages, [](const QString&) { return std::nullopt; }};
    // Declared last, so it is destroyed before the objects handed to it.
    std::unique_ptr<TfrmConfiguraECF> janela;
};

TEST_F(TfrmConfiguraECFTest, ShowsTheRowsPlainOnFourTabsWithTheCitiesLookedUp) {
    EXPECT_EQ(janela->windowTitle(), "Configuração do ECF");
    auto* abas = janela->findChild<QTabWidget*>("pgcConfiguracao");
    ASSERT_EQ(abas->count(), 4);
    EXPECT_EQ(abas->tabText(0), "Desenvolvedora");
    EXPECT_EQ(abas->tabText(3), "Contador");
    EXPECT_EQ(abas->currentIndex(), 0);
    EXPECT_EQ(edit("EmpresaECF")->text(), "MIROVEX SISTEMAS LTDA");
    EXPECT_EQ(edit("VelocidadeECF")->text(), "9600");
    EXPECT_EQ(janela->findChild<QLineEdit*>("dbleCidade")->text(), "SAO PAULO");
    EXPECT_EQ(janela->findChild<QLineEdit*>("edtUF")->text(), "SP");
    EXPECT_EQ(janela->findChild<QLineEdit*>("dbleCidadeContador")->text(), "SAO PAULO");

    edit("Empresa")->clear();
    // Typed key by key to pass through the field's input handling, which turns it into capitals.
    QTest::keyClicks(edit("Empresa"), "loja nova");
    EXPECT_EQ(edit("Empresa")->text(), "LOJA NOVA");
    EXPECT_TRUE(estacao.system.messages.shown().isEmpty()) << estacao.system.messages.last().toStdString();
}

TEST_F(TfrmConfiguraECFTest, CapturesThenConfirmsOnlyWithAPath) {
    lista("MarcaECF")->setCurrentText("BEMATECH");
    lista("TipoECF")->setCurrentText("ECF-IF");
    edit("NumLaudo")->setText("MVX01");
    edit("CodNacional")->setText("000000");
    edit("CodMD5")->setText("0123456789abcdef0123456789abcdef");
    clica("btnCapturar");
    EXPECT_EQ(edit("Serie")->text(), numSerieDoComputador("CAIXA02")); // plain, as the printer tells it
    // A new virtual printer has sold nothing, so its grand total is zero.
    EXPECT_EQ(edit("GrandeTotal")->text(), "0,00");
    EXPECT_TRUE(estacao.system.messages.last().startsWith("Dados do ECF capturados: série " +
                                                          numSerieDoComputador("CAIXA02")));
    EXPECT_EQ(edit("ModeloECF")->text(), "MIROVEX VIRTUAL");
    EXPECT_EQ(edit("VersaoSB")->text(), "01.00.00");
    EXPECT_EQ(lista("DescontoISS")->currentText(), "N");

    clica("btnConfirmar");
    EXPECT_EQ(estacao.system.messages.last(), "Informe o path do exe!");
    EXPECT_TRUE(janela->isVisible());
    // The refused confirmation has written no printer row.
    EXPECT_EQ(linhasECF(), 0);

    // The trailing slash must be accepted; ECF.xml is expected directly in the folder.
    janela->findChild<QLineEdit*>("edtPathExe")->setText(estacao.pasta().path() + "/");
    clica("btnConfirmar");
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(linhasECF(), 1);
    EXPECT_TRUE(QFile::exists(estacao.pasta().filePath("ECF.xml")));
    EXPECT_FALSE(estacao.impressora->Ativo()); // closing deactivates the printer
    // The column holds the digest ciphered, so the expected value is ciphered from the same
    // lower-case text.
    EXPECT_EQ(banco.connection().scalar("Select CodMD5 From PDVConfigECF").toString(),
              fiscalfiles::CifraMD5("0123456789abcdef0123456789abcdef")); // the digest kept its case
    // so did the e-mail and the site, as they were shown
    const db::Record loja = banco.connection().select("Select Email, Site From PDVConfig").first();
    EXPECT_EQ(loja.text("Email"), "contato@mercadinho.com.br");
    EXPECT_EQ(loja.text("Site"), "www.Mercadinho.com.br");
}

TEST_F(TfrmConfiguraECFTest, AWrongAccountantCpfIsShownWhenLeavingTheField) {
    QLineEdit* cpf = edit("CPFContador");
    // The check digits for 123456789 are 0 and 9 (sums 210 and 255, remainders 1 and 2 by 11), so
    // the final 00 fails on the second.
    cpf->setText("12345678900");
    cpf->setFocus();
    // Moving to another field fires the check; setting the text alone is not what is tested.
    edit("CRCContador")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(estacao.system.messages.last(), "CPF não confere!");
}

} // namespace
