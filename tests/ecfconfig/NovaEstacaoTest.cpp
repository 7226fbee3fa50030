// A new workstation of the demo store set up by the configuration tool alone, with
// its own folder, computer name and printer: the point of sale starts on it to the
// login and sells a coupon.
#include "apps/MirovexPDV/Startup.h"
#include "coupon/ui/TfrmCupomFiscal.h"
#include "coupon/ui/TfrmPagamentoCupom.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecfconfig/EstacaoDemo.h"
#include "registration/ModalDriver.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/Session.h"
#include "shell/ui/TfrmMenu.h"
#include "support/TestFiles.h"
#include "tests/ecfconfig/EstacaoConfigFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;
using ecfconfig::ConfiguracaoECF;

namespace {

// Demo store product 1: "ARROZ AGULHINHA TIPO 1 5KG", 24,90.
constexpr int arroz = 1;

TEST(NovaEstacao, SetUpByTheToolAloneStartsToTheLoginAndSellsACoupon) {
    TestDatabase banco(TestDatabase::Content::DemoStore);
    // The first computer has its own folder and clock and shares only the database with the second
    // one.
    FakeSystem primeira;
    {
        // The inner block ends this printer's life before the second computer is set up.
        VirtualFiscalPrinter impressora(primeira.clock, primeira.environment.folder.filePath("m.json"));
        impressora.defineNumSerieInicial(numSerieDoComputador("CAIXA01"));
        impressora.Ativar();
        // With CAIXA01 already registered, the new station is expected to get the next number, 2.
        EstacaoDemo::prepara(banco.connection(), impressora, primeira.environment.programFolder(), "CAIXA01");
    }

    FakeSystem caixa;
    caixa.environment.name = "CAIXA02";
    const QDir pasta(caixa.environment.programFolder());
    // The entries have no keys and go by position: the database path on the second line, the user
    // on the third. It must be written before fromIni reads it below.
    writeFile(pasta.filePath("MirovexPDV.ini"), "\n" + banco.settings().database.toUtf8() + "\nSYSDBA\n\n");
    {
        // What the technician does in ecfconfig on that computer.
        auto conexao =
            db::Connection::open(db::ConnectionSettings::fromIni(pasta.filePath("MirovexPDV.ini")));
        // Built by the program's own factory on the program folder, so its files land where the
        // test later looks for the paper tape.
        auto impressora = criaImpressoraDoPrograma(caixa.clock, pasta.path(), "CAIXA02");
        ConfiguracaoECF regras(*conexao, caixa.messages, "CAIXA02");
        regras.carrega();
        for (const auto& [coluna, valor] :
             {std::pair{"MarcaECF", "BEMATECH"}, std::pair{"TipoECF", "ECF-IF"},
              std::pair{"CodNacional", "000000"}, std::pair{"NumLaudo", "MVX01"},
              std::pair{"CodMD5", "00000000000000000000000000000000"}})
            regras.ecf().define(coluna, valor);
        // The callback applies brand, type and speed to the printer when the capture asks for it.
        // The values defined above must be in place first.
        ASSERT_TRUE(
            regras.capturaDadosECF(*impressora, [&](const QString& marca, const QString& tipo, int vel) {
                configuraImpressora(*impressora, marca, tipo, vel);
            }));
        regras.pathExe = pasta.path();
        ASSERT_EQ(regras.confirma(), ConfiguracaoECF::Confirmacao::Gravada)
            << caixa.messages.last().toStdString();
        EXPECT_EQ(regras.codECF(), 2);
        // Released before the point of sale starts on the same program folder.
        impressora->Desativar();
    }
    // Drops the tool's messages, so the check after the start sees only those of the point of
    // sale.
    caixa.messages.clear();

    // The fresh UUID keeps the name from clashing with that of another test run.
    Startup pdv(caixa.services(), "MirovexPDVTest-" + QUuid::createUuid().toString(QUuid::Id128));
    int logins = 0;
    // Replaces the login window: it fills the session as a successful login would and counts the
    // call. The result is true from the first call on, as 1 > 0.
    pdv.setLogin([&](AppContext& contexto) {
        contexto.session->UsuarioLogado = "CAIXA";
        contexto.session->CodUsuarioLogado = 2;
        contexto.session->NomeUsuarioLogado = "CAIXA";
        return ++logins > 0;
    });
    ASSERT_EQ(pdv.start(), Startup::Outcome::Started) << caixa.messages.last().toStdString();
    // The login may come only when the event loop turns, so the test waits up to 5000 ms for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins > 0; }, 5000));
    // Notices are allowed during the start; a warning, error or question would fail here.
    for (const auto& mostrada : caixa.messages.shown())
        EXPECT_EQ(mostrada.kind, MessageKind::Information) << mostrada.text.toStdString();
    EXPECT_EQ(pdv.context().session->CodECFAtual, 2);
    QAction* cupomFiscal = pdv.mainWindow()->acao("menCupomFiscal");
    ASSERT_TRUE(cupomFiscal->isEnabled());

    caixa.messages.clear();
    bool vendeu = false;
    // Must exist before the menu action is triggered, since it drives the window which that action
    // opens. A failed ASSERT inside leaves only the lambda, so vendeu stays false and the check
    // outside reports it.
    ModalDriver telaCupom([&](QWidget* janela) {
        auto* tela = qobject_cast<TfrmCupomFiscal*>(janela);
        ASSERT_NE(tela, nullptr);
        // Queued before the click, because the question comes up while the click is being handled.
        caixa.messages.answer(true); // "Deseja abrir um novo cupom?"
        tela->btnNovoCupom->click();
        ModalDriver pesquisa([](QWidget* janela) {
            auto* pesquisa = qobject_cast<registration::TfrmPesquisaProduto*>(janela);
            ASSERT_NE(pesquisa, nullptr);
            pesquisa->edtCodPro->setFocus();
            pesquisa->edtCodPro->setText(QString::number(arroz));
            // The focus is looked up anew for each Return, as the first one may move it to another
            // widget.
            for (int vez = 0; vez < 2; ++vez)
                pressKey(pesquisa->focusWidget() ? pesquisa->focusWidget() : pesquisa, Qt::Key_Return);
        });
        tela->btnIncluirItem->click();
        ASSERT_TRUE(pesquisa.ran());
        tela->btnSalvarItem->click();

        caixa.messages.answer(true); // "Deseja fechar o cupom?"
        ModalDriver pagamento([](QWidget* janela) {
            auto* dialogo = qobject_cast<TfrmPagamentoCupom*>(janela);
            ASSERT_NE(dialogo, nullptr);
            QLineEdit* dinheiro = dialogo->caixa(RegrasPagamento::Dinheiro);
            dinheiro->setFocus();
            // Selects what the field already shows, so that the typed 30 replaces it. For a coupon
            // of 24,90 this covers the total and leaves 5,10 of change.
            dinheiro->selectAll();
            QTest::keyClicks(dinheiro, "30");
            // Calls the field's exit handler directly instead of relying on a focus change.
            dialogo->edtDinheiroExit(RegrasPagamento::Dinheiro);
            dialogo->findChild<QPushButton*>("btnFechar")->click();
        });
        tela->btnFecharCupom->click();
        vendeu = pagamento.ran();
        tela->close();
    });
    cupomFiscal->trigger();
    ASSERT_TRUE(telaCupom.ran());
    EXPECT_TRUE(vendeu);

    // The descending order puts the coupon just sold first.
    const db::Record cupom =
        banco.connection()
            .select("Select CodECF, Status, COO From PDVCupomFiscal Order By CodCupom Desc")
            .first();
    EXPECT_EQ(cupom.integer("CodECF"), 2);
    EXPECT_EQ(cupom.text("Status"), "P");
    // The tape of the printer in the new station's folder proves that the sale went through it.
    const QString bobina = QString::fromUtf8(readFile(pasta.filePath("ecf-virtual/bobina.txt")));
    EXPECT_TRUE(bobina.contains("MERCADINHO MIROVEX LTDA"));
    EXPECT_TRUE(bobina.contains("ARROZ AGULHINHA TIPO 1 5KG"));
    pdv.mainWindow()->close();
}

} // namespace
