#include "registration/InfComplGramas.h"
#include "registration/ProductQuery.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::registration;
using mirovex::testing::TestDatabase;

namespace {

// Texts with what makes a search by a piece of text go wrong: spaces around it, accents,
// the LIKE wildcards and escape, a text ending where the piece ends, a long text, none.
const QList<QVariant> informations = {
    QStringLiteral("ACO ZINCADO AZUL"),
    QStringLiteral("AZUL"),
    QStringLiteral(" AZULADO "),
    QStringLiteral("ÁGUA COM GÁS 100%"),
    QStringLiteral("CAIXA_10 UN"),
    QVariant(),
    QStringLiteral(""),
    QStringLiteral("A"),
    QStringLiteral("AB"),
    QStringLiteral("LATA 350ML  "),
    QStringLiteral("AÇÃO"),
    QStringLiteral("X\\Y"),
    QStringLiteral("PRODUTO IMPORTADO, VER ETIQUETA NA EMBALAGEM DE TRANSPORTE ANTES DE ABRIR: FIM"),
};

// Each row a search: the texts of the up to three parts.
const QList<QStringList> searches = {
    {"A"},
    {"Z"},
    {"AB"},
    {"B"},
    {" A"},
    {"A "},
    {"L "},
    {"ZUL"},
    {"UL"},
    {"L"},
    {"AZUL"},
    {"AZUL "},
    {" AZUL"},
    {"ACO ZINCADO AZUL"},
    {"ACO ZINCADO AZULX"},
    {"azul"},
    {"Á"},
    {"GÁS"},
    {"GAS"},
    {"ÇÃO"},
    {"ÃO"},
    {"100%"},
    {"%"},
    {"_"},
    {"_1"},
    {"CAIXA_10"},
    {"AIXAX10"},
    {"X\\Y"},
    {"\\"},
    {"FIM"},
    {"IM"},
    {"M"},
    {"ML  "},
    {"ML   "},
    {"NAOEXISTE"},
    {"ETIQUETA NA EMBALAGEM DE TRANSPORTE"},
    {"ETIQUETA NA EMBALAGEM DE TRANSPORTE ANTES DE ABRIR: FIN"},
    {"AZUL", "ACO"},
    {"AZUL", "NADA"},
    {"A", "ZUL"},
    {"AZUL", "", "LADO"},
    {"ZINCADO", "LATA"},
};

class InfComplGramasTest : public ::testing::Test {
protected:
    void SetUp() override {
        c().executeScript(QStringLiteral("INSERT INTO Fabricantes VALUES (1, 'ACME');\n"
                                         "INSERT INTO DescProd VALUES (10, 'PARAFUSO');\n"));
        for (int i = 0; i < informations.size(); ++i)
            c().execute(
                QStringLiteral("INSERT INTO Produtos (CodPro, CodDescPro, CodFabr, InfCompl)"
                               " VALUES (:CodPro, 10, 1, :InfCompl)"),
                {{QStringLiteral("CodPro"), i + 1}, {QStringLiteral("InfCompl"), informations.at(i)}});
    }

    db::Connection& c() { return db.connection(); }

    QList<qlonglong> found(const ProductQuery& query) {
        QList<qlonglong> codes;
        for (const db::Record& record : c().select(query.sql, query.params))
            codes.append(record.integer(QStringLiteral("CODPRO")));
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    // Every search finds through the pieces what reading every product finds, and reads
    // through them: in a small catalogue no piece is held by many products.
    void expectEveryTextFoundAsByReadingEveryProduct(const char* moment) {
        for (const QStringList& parts : searches) {
            ProductCriteria criteria;
            criteria.infComplParts = parts;
            const InfComplFilter filter = infComplFilter(c(), parts);
            EXPECT_FALSE(filter.isEmpty()) << moment << ": " << parts.join('|').toStdString();
            EXPECT_EQ(found(productSearchQuery(criteria, filter)), found(productSearchQuery(criteria)))
                << moment << ": " << parts.join('|').toStdString();
        }
    }

    TestDatabase db{TestDatabase::Content::Schema};
};

} // namespace

TEST_F(InfComplGramasTest, FindsWhatReadingEveryProductFindsAsTextsAreInsertedChangedAndDeleted) {
    expectEveryTextFoundAsByReadingEveryProduct("inserted");

    // changes to other columns, to a text that differs only by its trailing spaces, from
    // and to no text, and of the code
    c().executeScript(QStringLiteral(R"(
UPDATE Produtos SET Estoque = 5 WHERE CodPro = 1;
UPDATE Produtos SET InfCompl = 'AZUL ' WHERE CodPro = 2;
UPDATE Produtos SET InfCompl = 'LATA 350ML' WHERE CodPro = 10;
UPDATE Produtos SET InfCompl = 'NADA AZUL' WHERE CodPro = 6;
UPDATE Produtos SET InfCompl = NULL WHERE CodPro = 3;
UPDATE Produtos SET InfCompl = 'GAS' WHERE CodPro = 4;
UPDATE Produtos SET CodPro = 40 WHERE CodPro = 5;
)"));
    expectEveryTextFoundAsByReadingEveryProduct("changed");

    c().execute(QStringLiteral("DELETE FROM Produtos WHERE CodPro IN (1, 40)"));
    expectEveryTextFoundAsByReadingEveryProduct("deleted");
    EXPECT_EQ(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM ProdutosInfComplGramas WHERE CodPro IN (1, 5, 40)"))
            .toInt(),
        0);
}

TEST_F(InfComplGramasTest, APieceNoProductHoldsFindsNothingAndACodeIsReadByItself) {
    ProductCriteria criteria;
    criteria.infComplParts = {QStringLiteral("AZUL"), QStringLiteral("QQQ")};
    EXPECT_EQ(infComplFilter(c(), criteria.infComplParts).gram, "QQQ");
    EXPECT_TRUE(found(productSearchQuery(c(), criteria)).isEmpty());

    // with a code the products similar to it come along: nothing to narrow
    criteria.codPro = 2;
    criteria.infComplParts = {QStringLiteral("AZUL")};
    EXPECT_FALSE(productSearchQuery(c(), criteria).sql.contains(QStringLiteral("GRAMAS")));
    EXPECT_EQ(found(productSearchQuery(c(), criteria)), QList<qlonglong>{2});
}

TEST_F(InfComplGramasTest, BesideAnIndexedCriterionOnlyAPieceHeldByFewProductsIsReadFirst) {
    db::Transaction t = c().transaction();
    for (int code = 100; code < 500; ++code)
        t.execute(QStringLiteral("INSERT INTO Produtos (CodPro, CodDescPro, CodFabr, InfCompl)"
                                 " VALUES (:CodPro, 10, 1, 'MERCEARIA')"),
                  {{QStringLiteral("CodPro"), code}});
    t.commit();
    const struct {
        const char* text;
        bool byPiece;
    } cases[] = {{"MERCEARIA", false}, {"AZUL", true}, {"NAOEXISTE", true}};
    for (const auto& c : cases) {
        ProductCriteria criteria;
        criteria.codFabr = 1;
        criteria.infComplParts = {QString::fromUtf8(c.text)};
        const ProductQuery query = productSearchQuery(this->c(), criteria);
        EXPECT_EQ(query.sql.contains(QStringLiteral("GRAMAS")), c.byPiece) << c.text;
        EXPECT_EQ(found(query), found(productSearchQuery(criteria))) << c.text;
        // alone, even a piece most products hold is read first
        criteria.codFabr = QVariant();
        EXPECT_TRUE(productSearchQuery(this->c(), criteria).sql.contains(QStringLiteral("GRAMAS"))) << c.text;
    }
}

TEST(InfComplGramas, AreThePiecesOfThreeCharactersOrAShortTextItself) {
    EXPECT_EQ(infComplGrams(QStringLiteral("A ")), QStringList{"A "});
    EXPECT_EQ(infComplGrams(QStringLiteral("AÇÃO")), QStringList({"AÇÃ", "ÇÃO"}));
    EXPECT_EQ(infComplGrams(QStringLiteral("AAAA")), QStringList{"AAA"});
    // characters beyond the basic plane count as one, as the database counts them
    EXPECT_EQ(infComplGrams(QString::fromUtf8("A\xF0\x9F\x98\x80"
                                              "BC")),
              QStringList({QString::fromUtf8("A\xF0\x9F\x98\x80"
                                             "B"),
                           QString::fromUtf8("\xF0\x9F\x98\x80"
                                             "BC")}));
}
