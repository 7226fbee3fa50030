/*
 * Runs the main window's creation steps against a store database and checks what they load into
 * the session, which errors they show and when the coupon window is made. A test shapes the
 * PDVConfig row, then calls create(), which builds the window over the shared context and runs
 * inicializa(). Results are read back from the session, the configuration and the recorded
 * messages, so the tests that loop reset the session before each new window.
 */
#include "shell/ui/TfrmMenu.h"

#include "StoreTables.h"
#include "database/StoreConfiguration.h"
#include "shell/Session.h"
#include "shell/ui/TfrmApresentacao.h"
#include "support/FakeSystem.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The creation steps of the main window that read the store's configuration.
class MainWindowStart : public ::testing::Test {
protected:
    MainWindowStart() : context{system.services(), &store.connection(), &session, &configuration} {}

    // The hook is set before inicializa(), because that call is what may ask for the coupon
    // window; set later, the counter would miss it.
    std::unique_ptr<TfrmMenu> create() {
        auto menu = std::make_unique<TfrmMenu>(context);
        menu->hooks().createCouponWindow = [this] { ++couponWindows; };
        menu->inicializa();
        return menu;
    }
    // There is no Where clause, so the change reaches every configuration row. Without a row it
    // changes nothing, so insertConfig() must come first.
    void update(const QString& assignments, const db::Params& params = {}) {
        store.connection().execute("Update PDVConfig Set " + assignments, params);
    }

    FakeSystem system;
    StoreTables store;
    Session session;
    StoreConfiguration configuration;
    // Declared after the members it points to, since its initializer already calls
    // store.connection().
    AppContext context;
    int couponWindows = 0;
};

const QString NoClient = QStringLiteral("Cliente padrão não está configurado!");
const QString NoPaymentCondition = QStringLiteral("Condição de pagamento padrão não está configurada!");

} // namespace

TEST_F(MainWindowStart, ReportsAMissingDefaultClientOrPaymentConditionAndGoesOn) {
    store.insertConfig({});
    const struct {
        QVariant codCliente;
        QVariant codCondPag;
        QStringList errors;
    } cases[] = {
        {1, 2, {}},
        {QVariant(), 2, {NoClient}},
        {1, QVariant(), {NoPaymentCondition}},
        {QVariant(), QVariant(), {NoClient, NoPaymentCondition}},
        // a code that points nowhere is configured, however wrongly
        {77, 88, {}},
    };
    for (const auto& c : cases) {
        update("CodCliente = :pCodCliente, CodCondPagPadrao = :pCodCondPag",
               {{"pCodCliente", c.codCliente}, {"pCodCondPag", c.codCondPag}});
        system.messages.clear();
        // Assigning a fresh value keeps the same object, so the pointer held by the context stays
        // valid.
        session = Session();
        auto menu = create();
        EXPECT_EQ(system.messages.texts(), c.errors)
            << c.codCliente.toString().toStdString() << "/" << c.codCondPag.toString().toStdString();
        for (const auto& shown : system.messages.shown())
            EXPECT_EQ(shown.kind, MessageKind::Error);
        EXPECT_EQ(session.NomeEmpresa, "MERCADINHO BOA VISTA LTDA");
        EXPECT_TRUE(configuration.hasRow());
    }
}

TEST_F(MainWindowStart, LoadsTheCouponMessageTefAndCompanyNameIntoTheSession) {
    store.insertConfig({});
    const struct {
        QVariant tef;
        bool usaTEF;
    } cases[] = {{"S", true}, {"N", false}, {QVariant(), false}, {"s", false}};
    // Only the capital S turns TEF on; N, a null and a small s leave it off.
    for (const auto& c : cases) {
        update("TEF = :pTEF, MsgCupom = 'OBRIGADO', Empresa = 'PADARIA SAO JOSE'", {{"pTEF", c.tef}});
        session = Session();
        auto menu = create();
        EXPECT_EQ(session.UsaTEF, c.usaTEF) << c.tef.toString().toStdString();
        EXPECT_EQ(session.MensagemCupom, "OBRIGADO");
        EXPECT_EQ(session.NomeEmpresa, "PADARIA SAO JOSE");
        EXPECT_EQ(menu->apresentacao().findChild<QLabel*>("lblEmpresa")->text(), "PADARIA SAO JOSE");
    }
}

TEST_F(MainWindowStart, WithoutAConfigurationRowBothDefaultsAreReportedAndTheSessionStaysEmpty) {
    auto menu = create();
    EXPECT_FALSE(configuration.hasRow());
    EXPECT_EQ(system.messages.texts(), QStringList({NoClient, NoPaymentCondition}));
    EXPECT_TRUE(session.NomeEmpresa.isEmpty());
    EXPECT_FALSE(session.UsaTEF);
    EXPECT_FALSE(menu->acao("menCupomFiscal")->isEnabled());
}

TEST_F(MainWindowStart, TheTefMarkerBesideTheProgramCreatesTheCouponWindowAtStart) {
    store.insertConfig({});
    create();
    EXPECT_EQ(couponWindows, 0);

    // An empty file is enough: it is opened and closed with nothing written.
    QFile marker(QDir(system.environment.programFolder()).filePath("TEF.TXT"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    create();
    // The first start left the count at 0, so this 1 comes from the second start alone.
    EXPECT_EQ(couponWindows, 1);
}
