/*
 * Checks the data that DemoStore puts in a new database: the configuration, people, fixed tables,
 * products, stock ledger and approximate taxes. The fixture tests each get a filled store and
 * compare rows with each other through SQL, so that they test agreement between tables more than
 * exact values. Where a check would hold for an empty table, a count beside it usually shows that
 * rows exist. The last test fills a schema by hand with a larger catalogue and compares its
 * beginning with the standard one.
 */
#include "database/DemoStore.h"
#include "database/Connection.h"
#include "shell/CheckDigits.h"
#include "shell/Scrambling.h"
#include "support/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;
using mirovex::testing::TestDatabase;

namespace {

// A CPF or a CNPJ, told apart by their lengths, with the right check digits.
bool validDocument(const QString& digits) {
    // A text that is not 11 characters long goes to the CNPJ check, so a blank or truncated
    // document is judged there.
    return digits.size() == 11 ? CPFConfere(digits) : CNPJConfere(digits);
}

// GoogleTest makes a new fixture object for each test, so the store is built again each time and
// changes in one test cannot reach another.
class DemoStoreTest : public ::testing::Test {
protected:
    Connection& c() { return db.connection(); }
    // A null or non-numeric result becomes 0 through toInt.
    int count(const QString& sql) { return c().scalar(sql).toInt(); }

    TestDatabase db{TestDatabase::Content::DemoStore};
};

} // namespace

TEST_F(DemoStoreTest, TheStoreIsConfiguredForTheCounter) {
    // Exactly one row is required before going on, because the code below takes the first row of
    // the read.
    ASSERT_EQ(count("SELECT COUNT(*) FROM PDVConfig"), 1);
    // The joins are inner ones, so the row comes back only if the client, payment condition, sale
    // type and city named by the configuration all exist.
    const Record config =
        c().select("Select C.*, CL.NomeCli, CP.DesCondPag, TV.DescTipoVenda, CI.UF From PDVConfig C "
                   "Inner Join Clientes CL On C.CodCliente = CL.CodCli Inner Join CondPag CP On "
                   "C.CodCondPagPadrao = "
                   "CP.CodCondPag Inner Join TipoVenda TV On C.TipoVendaPadrao = TV.CodTipoVenda Inner Join "
                   "Cidades CI "
                   "On C.CodCidade = CI.CodCidade")
            .first();
    EXPECT_EQ(config.text("Empresa"), "MERCADINHO MIROVEX LTDA");
    // the manual coupon takes client 0, whose consumer boxes are open at closing
    EXPECT_EQ(config.integer("CodCliente"), 0);
    EXPECT_EQ(config.text("NomeCli"), "CONSUMIDOR FINAL");
    EXPECT_EQ(config.text("UF"), "SP");
    EXPECT_EQ(config.text("CF"), "N");
    EXPECT_EQ(config.text("TEF"), "N");
    EXPECT_FALSE(config.text("MsgCupom").isEmpty());
    EXPECT_FALSE(config.text("DesCondPag").isEmpty());
    EXPECT_FALSE(config.text("DescTipoVenda").isEmpty());
    EXPECT_TRUE(validDocument(config.text("CNPJ"))) << config.text("CNPJ").toStdString();
    EXPECT_TRUE(validDocument(config.text("CPFContador")));
    EXPECT_TRUE(validDocument(config.text("CNPJContador")));
    EXPECT_FALSE(config.isNull("CodMunContador"));

    // the developer's identification is stored scrambled
    EXPECT_NE(config.text("EmpresaECF"), "MIROVEX SISTEMAS LTDA");
    // Reading through Decifra must give the plain name back, while the comparison above shows that
    // the stored text differs from it.
    EXPECT_EQ(Decifra(config.text("EmpresaECF")), "MIROVEX SISTEMAS LTDA");
    EXPECT_TRUE(validDocument(Decifra(config.text("CNPJEmpECF"))));
    EXPECT_EQ(Decifra(config.text("NomeSistemaECF")), "MIROVEX-PDV");
    EXPECT_EQ(Decifra(config.text("VersaoERPAFECF")), "0113");
    for (const char* column : {"IEEmpECF", "InscMunEmpECF", "VersaoECF"})
        EXPECT_FALSE(Decifra(config.text(column)).isEmpty()) << column;

    EXPECT_EQ(c().scalar("Select HabEstoqueF From Config").toString(), "S");
    // Exactly one stock update record must carry a date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PDVAtualizaEstoque WHERE Data IS NOT NULL"), 1);
}

TEST_F(DemoStoreTest, PeopleHaveValidDocumentsAndTheFixedTablesTheirRows) {
    // Counts documents, not people: a client with both a CPF and a CNPJ would add two.
    int withDocument = 0;
    for (const Record& row : c().select("SELECT CodCli, CPFCli, CNPJCli FROM Clientes")) {
        for (const char* column : {"CPFCli", "CNPJCli"}) {
            const QString digits = row.text(column);
            // A blank column is allowed here, as a client may have only one of the two documents;
            // the count after the loop makes sure the check was not empty.
            if (digits.isEmpty())
                continue;
            ++withDocument;
            EXPECT_TRUE(validDocument(digits)) << row.integer("CodCli") << " " << digits.toStdString();
        }
    }
    EXPECT_GE(withDocument, 8);
    for (const Record& row : c().select("SELECT CNPJTrans FROM Transportadoras"))
        EXPECT_TRUE(validDocument(row.text("CNPJTrans")));
    // customers the documents refuse, for trying those paths
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clientes WHERE CPFCli = '' AND CNPJCli = '' AND CodCli <> 0"), 1);
    // One client without a city, so that the path for an incomplete address can be tried as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clientes WHERE CodCidade IS NULL"), 1);

    const ResultSet users = c().select("SELECT CodUsuario, Usuario, Senha FROM Usuarios ORDER BY CodUsuario");
    // Both positions read below must exist, hence the assertion before at(0) and at(1).
    ASSERT_GE(users.size(), 2);
    EXPECT_EQ(users.at(0).text("Usuario"), "ADMIN");
    EXPECT_EQ(users.at(1).text("Usuario"), "CAIXA");
    for (const Record& user : users)
        EXPECT_EQ(user.text("Senha"), "NOVA");

    QStringList payments;
    for (const Record& row : c().select("SELECT DescFormaPag FROM PDVFormaPagto ORDER BY CodFormaPag"))
        payments << row.text("DescFormaPag");
    // The order matters as well as the names, since the list was read by CodFormaPag.
    EXPECT_EQ(payments, QStringList({"DINHEIRO", "CHEQUE", "CARTAO", "A PRAZO"}));

    // Both ranges of fiscal codes need at least one nature of Tipo 1; the next check covers the
    // 6000s.
    EXPECT_GT(count("SELECT COUNT(*) FROM NatOper WHERE Tipo = 1 AND CodFiscal BETWEEN 5000 AND 5999"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM NatOper WHERE Tipo = 1 AND CodFiscal BETWEEN 6000 AND 6999"), 0);
    // cities of the states whose programmes the coupon prints, with their municipal codes
    for (const char* state : {"SP", "MG", "RJ", "PB"})
        EXPECT_GT(
            c().scalar("SELECT COUNT(*) FROM Cidades WHERE UF = :pUF AND CodMun BETWEEN 1000000 AND 9999999",
                       {{"pUF", state}})
                .toInt(),
            0)
            << state;
}

TEST_F(DemoStoreTest, ProductsAreCompleteAndTheirTaxDataAgree) {
    // 300 is the size of the catalogue when no option is given; the same number must survive the
    // joins below.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Produtos"), 300);
    // every product reaches its description, maker and unit (the searches join them)
    EXPECT_EQ(
        count(
            "SELECT COUNT(*) FROM Produtos P Inner Join DescProd D On P.CodDescPro = D.CodDescPro Inner Join "
            "Fabricantes F On P.CodFabr = F.CodFabr Inner Join Unidades U On P.CodUn = U.CodUn"),
        300);

    // What Tributacao and PerICMS must hold for each SitTribut code. A product with code "18.00"
    // needs situation 0 and rate 18, while one with "FF" needs situation 60 and rate 0.
    struct Taxation {
        int situation;
        double rate;
    };
    const QMap<QString, Taxation> taxation{{"18.00", {0, 18}}, {"7.00", {0, 7}}, {"12.00", {0, 12}},
                                           {"FF", {60, 0}},    {"II", {40, 0}},  {"NN", {41, 0}}};
    QSet<QString> codesSeen;
    for (const Record& p : c().select("SELECT * FROM Produtos")) {
        const QString code = p.text("SitTribut");
        const std::string product = std::to_string(p.integer("CodPro"));
        // An unknown code ends the test here. Going on would compare with the default entry that a
        // const QMap returns for a missing key, situation 0 and rate 0, and give misleading
        // failures.
        ASSERT_TRUE(taxation.contains(code)) << product;
        codesSeen.insert(code);
        EXPECT_EQ(p.integer("Tributacao"), taxation[code].situation) << product;
        EXPECT_DOUBLE_EQ(p.number("PerICMS"), taxation[code].rate) << product;
        EXPECT_TRUE(QSet<qlonglong>({0, 1, 2}).contains(p.integer("Origem"))) << product;
        EXPECT_TRUE(p.text("IAT") == "0" || p.text("IAT") == "1") << product;
        EXPECT_TRUE(p.text("ProdPropria") == "0" || p.text("ProdPropria") == "1") << product;
        // CodFiscal is a number, so a code with a leading zero would lose it and come out with
        // fewer than 8 digits.
        EXPECT_EQ(QString::number(p.integer("CodFiscal")).size(), 8) << product;
        EXPECT_GT(p.number("PreCus"), 0.0) << product;
        // Strictly above cost: a product sold at its cost price would fail.
        EXPECT_GT(p.number("PreVenda"), p.number("PreCus")) << product;
        EXPECT_GE(p.number("Estoque"), 0.0) << product;
    }
    // Each code seen is a key of the map, so equal sizes mean that all six taxations occur among
    // the products.
    EXPECT_EQ(codesSeen.size(), taxation.size());
    EXPECT_GT(count("SELECT COUNT(*) FROM Produtos WHERE IAT = '1'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Produtos WHERE ProdPropria = '0'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Produtos WHERE Origem > 0"), 0);
    // similar products point to products that exist
    EXPECT_GT(count("SELECT COUNT(*) FROM Similares"), 0);
    // Counts the links that lead to no product or back to the product itself; neither may exist.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Similares S WHERE NOT EXISTS (SELECT 1 FROM Produtos P WHERE P.CodPro = "
              "S.CodSim) OR S.CodSim = S.CodPro"),
        0);
}

TEST_F(DemoStoreTest, StockAndLedgerBalanceAgreeForEveryProduct) {
    // The balance of a product is the QtdAtual of its ledger row with the highest CodMov. The same
    // parameter name appears twice and is given once.
    const QString balance = "Select QtdAtual From ProdutosMov2 Where CodPro = :pCodProduto And CodMov = "
                            "(Select Max(CodMov) From ProdutosMov2 Where CodPro = :pCodProduto)";
    int withoutStock = 0;
    int fractional = 0;
    for (const Record& p : c().select("SELECT CodPro, Estoque FROM Produtos")) {
        const double stock = p.number("Estoque");
        const QVariant ledger = c().scalar(balance, {{"pCodProduto", p.integer("CodPro")}});
        EXPECT_DOUBLE_EQ(ledger.toDouble(), stock) << p.integer("CodPro"); // no ledger row counts as 0
        // The comparison adds 1 when true and 0 when false.
        withoutStock += stock == 0.0;
        // A stock of 2.5 rounds to 3 and is counted as fractional; a stock of 2 rounds to itself
        // and is not.
        fractional += stock != qRound(stock);
    }
    // The demo must offer both kinds of product, out of stock and sold by fractions, or the paths
    // for them could not be tried.
    EXPECT_GT(withoutStock, 0);
    EXPECT_GT(fractional, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Produtos WHERE Reserva <> 0"), 0);
}

TEST_F(DemoStoreTest, ApproximateTaxesAreFoundByFourSixOrEightDigits) {
    QSet<int> lengths;
    for (const Record& row : c().select("SELECT NCM FROM ImpostoPorNCM"))
        lengths.insert(int(row.text("NCM").size()));
    // Comparing whole sets refuses a code of another length and also requires each of the three
    // lengths to be present.
    EXPECT_EQ(lengths, QSet<int>({4, 6, 8}));

    // the coupon tries the first 4, 6 and 8 digits of the product's NCM in turn
    auto rateFor = [&](int ncm) {
        // The shortest prefix is tried first and the first match ends the search. For 12345678 the
        // texts are "1234", then "123456", then "12345678", so a row for "1234" hides the longer
        // ones.
        for (int length : {4, 6, 8}) {
            const ResultSet rows = c().select("Select Aliquota from ImpostoPorNCM where NCM = :NCM",
                                              {{"NCM", QString::number(ncm).left(length)}});
            if (!rows.isEmpty())
                return std::pair{length, rows.first().number("Aliquota")};
        }
        // Length 0 tells the caller that none of the three prefixes was found.
        return std::pair{0, 0.0};
    };
    QSet<int> matchedBy;
    // DISTINCT is enough, because products with the same CodFiscal get the same answer.
    for (const Record& row : c().select("SELECT DISTINCT CodFiscal FROM Produtos"))
        matchedBy.insert(rateFor(int(row.integer("CodFiscal"))).first);
    EXPECT_EQ(matchedBy, QSet<int>({0, 4, 6, 8})); // some products have no approximate tax at all
}

TEST(DemoStore, ALargerCatalogueStartsWithTheSameProducts) {
    // The standard store is filled by TestDatabase, the large one starts with tables only and is
    // filled by populate with its own options.
    TestDatabase standard(TestDatabase::Content::DemoStore);
    TestDatabase large(TestDatabase::Content::Schema);
    DemoStore::Options options;
    options.products = 1000;
    DemoStore::populate(large.connection(), options);
    EXPECT_EQ(large.connection().scalar("SELECT COUNT(*) FROM Produtos").toInt(), 1000);

    // Price, stock and taxation are compared too, so the values of a product must not depend on
    // how many products are asked for. The cut at 300 is the size of the standard catalogue.
    const QString firstProducts =
        "SELECT P.CodPro, P.CodProFabr, D.DescDescPro, P.CodFabr, P.PreVenda, P.Estoque, P.SitTribut FROM "
        "Produtos P "
        "INNER JOIN DescProd D ON P.CodDescPro = D.CodDescPro WHERE P.CodPro <= 300 ORDER BY P.CodPro";
    const ResultSet expected = standard.connection().select(firstProducts);
    const ResultSet actual = large.connection().select(firstProducts);
    // The loop reads both results by the same position, so equal sizes must be settled first.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual.at(i).values(), expected.at(i).values()) << i;
}
