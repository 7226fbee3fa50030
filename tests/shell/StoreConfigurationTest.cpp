/*
 * Checks what StoreConfiguration reports for the store's configuration row and for the names that
 * its default codes point to. Each test starts from a new StoreTables database, inserts a row or
 * leaves it out, and calls open on that connection before reading fields by column name.
 */
#include "database/StoreConfiguration.h"

#include "StoreTables.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

TEST(StoreConfiguration, JoinsTheDefaultsNamesAndTheServersMoment) {
    StoreTables store;
    store.insertConfig({});
    StoreConfiguration configuration;
    // The five seconds of slack here and in the upper bound keep the range check from failing over
    // coarser stored times or a small difference between clocks.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    configuration.open(store.connection());

    ASSERT_TRUE(configuration.hasRow());
    EXPECT_EQ(configuration.text("Empresa"), "MERCADINHO BOA VISTA LTDA");
    EXPECT_EQ(configuration.integer("CodCliente"), 1);
    EXPECT_EQ(configuration.text("NomeCli"), "CONSUMIDOR FINAL");
    EXPECT_EQ(configuration.text("DesCondPag"), "A VISTA");
    EXPECT_EQ(configuration.text("DescTipoVenda"), "VENDA A CONSUMIDOR");
    EXPECT_EQ(configuration.text("DescCidade"), "BOA VISTA");
    EXPECT_EQ(configuration.text("uf"), "RR");
    EXPECT_EQ(configuration.integer("CodMun"), 1400100);
    // the store's registration, not the default client's
    EXPECT_EQ(configuration.text("CNPJ"), "11222333000181");
    EXPECT_GE(configuration.data(), before);
    EXPECT_LE(configuration.data(), QDateTime::currentDateTime().addSecs(5));
}

TEST(StoreConfiguration, KeepsTheRowWhenItsDefaultsAreMissingOrPointNowhere) {
    StoreTables store;
    StoreTables::Config config;
    config.codCliente = QVariant();
    // No payment condition has code 99, so the code itself is still there to read while its
    // description comes back empty. The two null codes cover the other case, where there is
    // nothing to look up.
    config.codCondPagPadrao = 99;
    config.codCidade = QVariant();
    store.insertConfig(config);
    StoreConfiguration configuration;
    configuration.open(store.connection());

    ASSERT_TRUE(configuration.hasRow());
    EXPECT_TRUE(configuration.isEmpty("CodCliente"));
    EXPECT_TRUE(configuration.isEmpty("NomeCli"));
    EXPECT_FALSE(configuration.isEmpty("CodCondPagPadrao"));
    EXPECT_TRUE(configuration.isEmpty("DesCondPag"));
    EXPECT_TRUE(configuration.isEmpty("UF"));
    EXPECT_EQ(configuration.text("DescTipoVenda"), "VENDA A CONSUMIDOR");
}

TEST(StoreConfiguration, WithoutARowEveryFieldIsEmptyAndAnUnknownColumnIsAnError) {
    StoreTables store;
    StoreConfiguration configuration;
    configuration.open(store.connection());

    EXPECT_FALSE(configuration.hasRow());
    EXPECT_TRUE(configuration.isEmpty("Empresa"));
    EXPECT_TRUE(configuration.value("CodCliente").isNull());
    EXPECT_FALSE(configuration.data().isValid());

    store.insertConfig({});
    // The row went in after the first open, so a second open is needed to load it.
    configuration.open(store.connection());
    EXPECT_TRUE(configuration.hasRow());
    EXPECT_THROW(configuration.value("NaoExiste"), Error);
}
