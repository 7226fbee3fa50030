#include "apps/MirovexPDV/Startup.h"
#include "apps/MirovexPDV/TerminationSignals.h"

#include "coupon/ui/TfrmCupomFiscal.h"
#include "database/StoreConfiguration.h"
#include "documents/ui/TfrmNFManual.h"
#include "documents/ui/TfrmPedVenda.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecfconfig/EstacaoDemo.h"
#include "platform/Error.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "registration/ui/TfrmPesquisaProduto.h"
#include "shell/Session.h"
#include "shell/ui/Application.h"
#include "shell/ui/TfrmApresentacao.h"
#include "shell/ui/TfrmMenu.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void writeIni(const QByteArray& content) {
        QFile ini(QDir(system.environment.programFolder()).filePath("MirovexPDV.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(content);
    }
    // Host empty: the embedded engine opens the file itself.
    static QByteArray iniFor(const QString& databaseFile) {
        return "\n" + databaseFile.toUtf8() + "\nSYSDBA\n\n";
    }

    // Starts the program on the store, its login answering yes and counted in `logins`.
    void startOn(const TestDatabase& store, Startup& startup, int& logins) {
        writeIni(iniFor(store.settings().database));
        startup.setLogin([&logins](AppContext&) { return ++logins > 0; });
        ASSERT_EQ(startup.start(), Startup::Outcome::Started) << system.messages.last().toStdString();
    }

    // This computer made ready to sell on the program's printer.
    void prepareWorkstation(TestDatabase& store) {
        writeIni(iniFor(store.settings().database));
        const QString folder = system.environment.programFolder();
        auto printer = criaImpressoraDoPrograma(system.clock, folder, system.environment.computerName());
        printer->Ativar();
        EstacaoDemo::prepara(store.connection(), *printer, folder, system.environment.computerName());
        printer->Desativar();
    }

    // Starts the program with CAIXA logged in; its main window once the coupon entry is
    // enabled, null when it never is.
    TfrmMenu* startSelling(Startup& startup) {
        startup.setLogin([](AppContext& context) {
            context.session->UsuarioLogado = "CAIXA";
            return true;
        });
        EXPECT_EQ(startup.start(), Startup::Outcome::Started) << system.messages.last().toStdString();
        TfrmMenu* menu = startup.mainWindow();
        const bool selling =
            menu && QTest::qWaitFor([&] { return menu->acao("menCupomFiscal")->isEnabled(); }, 5000);
        EXPECT_TRUE(selling) << system.messages.texts().join(" | ").toStdString();
        return selling ? menu : nullptr;
    }

    FakeSystem system;
    const QString name = "MirovexPDVTest-" + QUuid::createUuid().toString(QUuid::Id128);
};

} // namespace

TEST_F(StartupTest, AConnectionProblemEndsTheStartWithTheErrorBeforeAnyWindow) {
    const QString missingDatabase = QDir(system.environment.programFolder()).filePath("naoexiste.fdb");
    const struct {
        const char* what;
        std::optional<QByteArray> ini;
        QString message;
    } cases[] = {
        {"no file", std::nullopt, "Arquivo de configuração não encontrado: "},
        {"three lines", QByteArray("servidor\n/dados/loja.fdb\nSYSDBA\n"), "deve ter quatro linhas"},
        {"empty file", QByteArray(), "deve ter quatro linhas"},
        {"refused connection", iniFor(missingDatabase),
         "Verifique o arquivo MirovexPDV.ini, linha 2: o banco de dados \"" + missingDatabase + "\""},
    };
    for (const auto& c : cases) {
        QFile::remove(QDir(system.environment.programFolder()).filePath("MirovexPDV.ini"));
        if (c.ini)
            writeIni(*c.ini);
        system.messages.clear();
        const int windowsBefore = QApplication::topLevelWidgets().size();

        Startup startup(system.services(), name);
        EXPECT_EQ(startup.run(), Startup::ExitFailed) << c.what;
        ASSERT_EQ(system.messages.shown().size(), 1) << c.what;
        EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Error) << c.what;
        EXPECT_TRUE(system.messages.last().contains(c.message))
            << c.what << ": " << system.messages.last().toStdString();
        EXPECT_EQ(startup.mainWindow(), nullptr) << c.what;
        EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << c.what;
    }
}

TEST_F(StartupTest, ASecondCopyWarnsAndEndsWithoutReadingTheIniOrTheDatabase) {
    SingleInstance running(name);
    ASSERT_TRUE(running.acquire());
    QSignalSpy raised(&running, &SingleInstance::raiseRequested);
    const int windowsBefore = QApplication::topLevelWidgets().size();

    // No MirovexPDV.ini: reading it would be an error.
    Startup second(system.services(), name);
    EXPECT_EQ(second.run(), 0);
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Warning);
    EXPECT_EQ(system.messages.shown().first().title, "Mirovex PDV");
    EXPECT_EQ(system.messages.last(), "Mirovex PDV já está aberto!");
    EXPECT_EQ(second.context().connection, nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(raised.wait(2000));
}

TEST_F(StartupTest, StartsConnectedWithTheBarAndThePresentationShownAndRaisesItForASecondCopy) {
    TestDatabase store(TestDatabase::Content::DemoStore);
    Startup startup(system.services(), name);
    int logins = 0;
    startOn(store, startup, logins);
    // the demo store's default client is the consumer, code 0: configured; this
    // computer has no printer row in it, so the first activation says so and asks for the login
    EXPECT_TRUE(QTest::qWaitFor([&] { return logins > 0; }, 2000));
    EXPECT_EQ(system.messages.texts(), QStringList({"Nenhuma impressora fiscal configurada!"}));
    system.messages.clear();
    TfrmMenu* menu = startup.mainWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->windowTitle(), "Mirovex PDV - Aplicativo emissor de cupom fiscal");
    EXPECT_TRUE(menu->apresentacao().isVisible());
    EXPECT_EQ(menu->apresentacao().findChild<QLabel*>("lblEmpresa")->text(), "MERCADINHO MIROVEX LTDA");
    ASSERT_NE(startup.context().connection, nullptr);
    EXPECT_TRUE(startup.context().connection->isConnected());
    EXPECT_EQ(startup.context().configuration->integer("CodCliente"), 0);
    EXPECT_EQ(startup.context().session->MensagemCupom, "OBRIGADO PELA PREFERENCIA");
    EXPECT_FALSE(menu->acao("menCupomFiscal")->isEnabled());

    menu->setWindowState(Qt::WindowMinimized);
    Startup second(system.services(), name);
    EXPECT_EQ(second.start(), Startup::Outcome::AlreadyRunning);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isMinimized(); }, 2000));
    EXPECT_EQ(system.messages.texts(), QStringList({"Mirovex PDV já está aberto!"}));

    // the budget window: one instance, kept when it is closed
    menu->acao("menTelaOrcamentos")->trigger();
    documents::TfrmPedVenda* orcamentos = documents::TfrmPedVenda::instancia();
    ASSERT_NE(orcamentos, nullptr);
    EXPECT_TRUE(orcamentos->isVisible());
    orcamentos->close();
    menu->acao("menTelaOrcamentos")->trigger();
    EXPECT_EQ(documents::TfrmPedVenda::instancia(), orcamentos);
    EXPECT_TRUE(orcamentos->isVisible());
    orcamentos->close();

    // the manual invoice: the printer never opened and no coupon today, so it opens
    system.messages.clear();
    menu->acao("menNFManual")->trigger();
    documents::TfrmNFManual* notas = documents::TfrmNFManual::instancia();
    ASSERT_NE(notas, nullptr);
    EXPECT_TRUE(notas->isVisible());
    notas->close();
    EXPECT_TRUE(system.messages.texts().isEmpty()) << system.messages.last().toStdString();

    menu->close();
    EXPECT_FALSE(menu->apresentacao().isVisible());
}

TEST_F(StartupTest, ARightClickInTheProductSearchOpenedWithF12OpensTheFiscalMenuAtTheMouse) {
    TestDatabase store(TestDatabase::Content::DemoStore);
    Startup startup(system.services(), name);
    int logins = 0;
    startOn(store, startup, logins);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins > 0; }, 2000));
    TfrmMenu* menu = startup.mainWindow();

    // in the search: a right click on the grid, then on a parameter box
    QList<QPoint> menuShownAt;
    QPointer<registration::TfrmPesquisaProduto> search;
    QTimer::singleShot(0, [&] {
        search = qobject_cast<registration::TfrmPesquisaProduto*>(QApplication::activeModalWidget());
        ASSERT_NE(search, nullptr);
        for (QWidget* target : {search->dbgProdutos->viewport(), static_cast<QWidget*>(search->edtCodPro)}) {
            const QPoint local(5, 5);
            QContextMenuEvent click(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
            QApplication::sendEvent(target, &click);
            menuShownAt.append(menu->menFiscal()->isVisible() ? menu->menFiscal()->pos() : QPoint(-1, -1));
            menu->menFiscal()->close();
        }
        search->reject();
    });
    QTimer::singleShot(10000, [&] {
        if (search)
            search->reject();
    });
    // what F12 of the main window runs (its key itself is checked with the main window alone)
    menu->hooks().openProductSearch();

    ASSERT_EQ(menuShownAt.size(), 2);
    // the menu opens where the mouse was (moved only to stay on the screen)
    EXPECT_NE(menuShownAt.at(0), QPoint(-1, -1));
    EXPECT_NE(menuShownAt.at(1), QPoint(-1, -1));
    EXPECT_NE(menuShownAt.at(0), menuShownAt.at(1));
    EXPECT_NE(menuShownAt.at(0), TfrmMenu::PosicaoMenuFiscal);
    menu->close();
}

TEST_F(StartupTest, ATerminationSignalEndsWithoutQuestionsLeavingTheCouponInProgress) {
    TestDatabase store(TestDatabase::Content::DemoStore);
    prepareWorkstation(store);
    const QString folder = system.environment.programFolder();
    Startup startup(system.services(), name);
    TfrmMenu* menu = startSelling(startup);
    ASSERT_NE(menu, nullptr);

    // Inside the coupon window: a coupon opened, then the signal. Should the signal be
    // missed, the window is closed later so that the test ends.
    qsizetype shownBeforeSignal = -1;
    QPointer<TfrmCupomFiscal> window;
    QTimer::singleShot(0, [&] {
        window = TfrmCupomFiscal::instancia();
        ASSERT_NE(window, nullptr);
        system.messages.answer(true);
        window->btnNovoCupom->click();
        shownBeforeSignal = system.messages.shown().size();
        std::raise(SIGTERM);
    });
    QTimer::singleShot(20000, [] {
        if (TfrmCupomFiscal* window = TfrmCupomFiscal::instancia())
            window->done(QDialog::Rejected);
    });
    menu->acao("menCupomFiscal")->trigger();

    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000));
    EXPECT_FALSE(menu->apresentacao().isVisible());
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(system.messages.shown().size(), shownBeforeSignal) << system.messages.last().toStdString();
    EXPECT_EQ(system.messages.pendingAnswers(), 0);
    // the coupon stays open, in the database and on the printer
    EXPECT_EQ(store.connection().scalar("Select Count(*) From PDVCupomFiscal Where Status = 'O'").toInt(), 1);
    auto printer = criaImpressoraDoPrograma(system.clock, folder, system.environment.computerName());
    printer->Ativar();
    EXPECT_EQ(printer->Estado(), estVenda);
    printer->Desativar();
}

TEST_F(StartupTest, TheManualInvoiceStaysClosedWhileThePrinterIsFreeToSell) {
    TestDatabase store(TestDatabase::Content::DemoStore);
    prepareWorkstation(store);
    Startup startup(system.services(), name);
    TfrmMenu* menu = startSelling(startup);
    ASSERT_NE(menu, nullptr);
    system.messages.clear();
    menu->acao("menNFManual")->trigger();
    EXPECT_EQ(system.messages.texts(),
              QStringList({"Não é possível abrir nota fiscal manual! Cupom ja emitido ou ECF Bloqueada."}));
    EXPECT_EQ(documents::TfrmNFManual::instancia(), nullptr);
    menu->close();
}

TEST(ApplicationErrors, AreShownExceptTheSilentAbort) {
    ScriptedMessageService messages;
    reportApplicationError(messages, Error("Cupom não encontrado!"));
    reportApplicationError(messages, Abort());
    reportApplicationError(messages, std::runtime_error("falha de memória"));
    // the abort is known by its type, not by words of the message
    reportApplicationError(messages, Error("Operação ABORTED pela impressora!"));
    reportApplicationError(messages, std::runtime_error("transfer aborted"));
    // a library's own words go to the log; the operator reads the general text
    const QString geral = QStringLiteral("Erro inesperado! A operação não foi concluída.");
    EXPECT_EQ(messages.texts(),
              QStringList({"Cupom não encontrado!", geral, "Operação ABORTED pela impressora!", geral}));
}

// A signal that comes while the program connects ends it there, without a main window
// and as a normal end.
TEST_F(StartupTest, ATerminationSignalBeforeTheMainWindowEndsTheStartThere) {
    TestDatabase store(TestDatabase::Content::DemoStore);
    writeIni(iniFor(store.settings().database));
    Startup startup(system.services(), name);
    int logins = 0;
    startup.setLogin([&logins](AppContext&) { return ++logins > 0; });
    TerminationSignals::blockInEveryThread(); // as main() does: the signal waits, pending
    std::raise(SIGTERM);
    EXPECT_EQ(startup.start(), Startup::Outcome::EndedBySignal);
    EXPECT_FALSE(startup.mainWindow() && startup.mainWindow()->isVisible());
    EXPECT_EQ(logins, 0);
}
