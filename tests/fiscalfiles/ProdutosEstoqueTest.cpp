/*
 * Checks the product table and the stock file line by line against products added to the demo
 * store. Most checks collect the lines through escreve() without touching the disk, and the last
 * test saves both files with grava() and verifies their signatures. A stock position is the
 * product's stored stock plus what was sold since the day of the last stock stamp, so the tests
 * set the stamp first and then add products, coupons and invoices around that day. Expected store
 * data is read from the database, not written into the tests.
 */
#include "fiscalfiles/ArquivoProdutosEstoque.h"
#include "fiscalfiles/ArquivosFiscaisFixture.h"
#include "platform/signing/EadSigner.h"
#include "support/OpenSslEad.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// The demo store with products of this test (codes from 9001) and the stock stamp
// of 05/01/2025 08:30 on printer 1.
class ProdutosEstoqueTest : public ArquivosFiscaisTest {
protected:
    // Passed in explicitly so that the result does not depend on the day the tests run; it lies
    // five days after the stamp.
    static inline const QDate Hoje{2025, 1, 10};

    ProdutosEstoqueTest() {
        // An update, so the demo store must already have a row in this table.
        conexao().execute("Update PDVAtualizaEstoque Set Data = :d, CodECF = 1",
                          {{"d", QDateTime(QDate(2025, 1, 5), QTime(8, 30))}});
    }

    // Description and product share one code, and the description goes in first because the
    // product refers to it. An omitted dataAlt is stored as null.
    void produto(int codigo, const QVariant& sitTribut, double preco, double estoque,
                 const QString& propria = "0", const QVariant& dataAlt = {}) {
        insere("DescProd", {{"CodDescPro", codigo}, {"DescDescPro", QString("PRODUTO %1").arg(codigo)}});
        insere("Produtos", {{"CodPro", codigo},
                            {"CodDescPro", codigo},
                            {"CodUn", "UN"},
                            {"SitTribut", sitTribut},
                            {"PreVenda", preco},
                            {"Estoque", estoque},
                            {"ProdPropria", propria},
                            {"IAT", "0"},
                            {"DataAlt", dataAlt}});
    }

    // The signature is not among these lines: the last one is the P9 total.
    QStringList tabela() {
        QStringList linhas;
        fiscalfiles::ArquivoTabelaProdutos(conexao()).escreve([&](const QString& l) { linhas << l; });
        return linhas;
    }

    // An empty list stands for no filter, so the default call lists the store's products and not
    // nothing.
    QStringList estoque(const QList<int>& produtos = {}) {
        QStringList linhas;
        fiscalfiles::ArquivoEstoque(conexao(), Hoje, produtos).escreve([&](const QString& l) {
            linhas << l;
        });
        return linhas;
    }

    // E2's sign and quantity of a product.
    static QString posicao(const QStringList& linhas, int codigo) {
        // The position starts at 86, after type, CNPJ, code, description and unit: 2 + 14 + 14 +
        // 50 + 6. What is left is the sign and nine digits, two of them decimals. A missing
        // product gives a text that makes the failed comparison readable.
        for (const QString& linha : linhas)
            if (linha.startsWith("E2") && linha.mid(16, 14) == QString("%1").arg(codigo, 14, 10, QChar('0')))
                return linha.mid(86);
        return "(ausente)";
    }

    QString cnpj() { return conexao().scalar("Select CNPJ From PDVConfig").toString(); }
};

} // namespace

TEST(CodigoTributarioProdutoTest, RatesBecomeTAndFourDigitsOtherCodesTheirFirstLetter) {
    // A null code arrives as empty text and is treated like FF. Rates may use point or comma and
    // get two digits on either side, so 7.5 becomes 0750; S01 loses its digits.
    const QList<std::pair<QVariant, QString>> casos = {
        {QVariant(), "F0000"}, {"FF", "F0000"}, {"17", "T1700"}, {"7.5", "T0750"},   {"17.50", "T1750"},
        {"18,00", "T1800"},    {"II", "I0000"}, {"NN", "N0000"}, {"07.00", "T0700"}, {"S01", "S0000"},
    };
    for (const auto& [codigo, esperado] : casos)
        EXPECT_EQ(fiscalfiles::CodigoTributarioProduto(codigo.toString()), esperado)
            << codigo.toString().toStdString();
}

TEST_F(ProdutosEstoqueTest, ProductLinesCarryTheTaxCodeOwnProductionAndPriceInCents) {
    produto(9001, QVariant(), 0.0, 0);
    produto(9002, "17", 1234.565, 0, "1");
    const QStringList linhas = tabela();
    // value(0) gives an empty string if the product is missing, so the size check fails instead of
    // the test reading past the list.
    const QString p2 = comCodigo(linhas, "P2").filter("00000000009001").value(0);
    ASSERT_EQ(p2.size(), 2 + 14 + 14 + 50 + 6 + 1 + 1 + 5 + 12);
    EXPECT_EQ(p2.left(30), "P2" + cnpj() + "00000000009001");
    EXPECT_EQ(p2.mid(30, 50).trimmed(), "PRODUTO 9001");
    const QString unidade = conexao().scalar("Select DesUn From Unidades Where CodUn = 'UN'").toString();
    EXPECT_EQ(p2.mid(80), unidade.left(6).leftJustified(6) + "AP" + "F0000" + "000000000000");
    // Own production changes the second letter from P to T, and T1700 is the rate. The price of
    // 1234.565 rounds up to 123457 cents.
    EXPECT_TRUE(comCodigo(linhas, "P2").filter("00000000009002").value(0).endsWith("ATT1700000000123457"));
    // The total counts P2 lines alone, without the opening and closing records. The negative width
    // pads the IE on its right.
    EXPECT_EQ(linhas.last(),
              "P9" + cnpj() +
                  QString("%1").arg(conexao().scalar("Select IE From PDVConfig").toString(), -14) +
                  QString("%1").arg(comCodigo(linhas, "P2").size(), 6, 10, QChar('0')));
}

TEST_F(ProdutosEstoqueTest, AnEmptyProductTableGivesP1AndAZeroCount) {
    // The demo store's own products have to go as well.
    conexao().execute("Delete From Produtos");
    const QStringList linhas = tabela();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith("P1" + cnpj()));
    EXPECT_EQ(linhas.at(0).size(), 2 + 14 + 14 + 14 + 50);
    EXPECT_TRUE(linhas.at(1).endsWith("000000"));
}

TEST_F(ProdutosEstoqueTest, PositionsAddWhatWasSoldSinceTheStampsDay) {
    produto(9001, "17", 10, 5);
    produto(9002, "17", 10, -2.5);
    // Differs from the others by a change date of today: the quantity comes out as zero, while the
    // minus of the stored stock stays.
    produto(9003, "17", 10, -1, "0", Hoje);
    produto(9004, "17", 10, 1);
    // counted: a closed coupon on the stamp's day (before its time); not counted: a
    // cancelled item, a coupon of the day before, a cancelled coupon
    cupom(1, 10, QDate(2025, 1, 5), {{9001, 3, 10, "17"}, {9001, 1, 10, "17", 0, "000", true}});
    cupom(2, 11, QDate(2025, 1, 4), {{9001, 10, 10, "17"}});
    cupom(3, 12, QDate(2025, 1, 6), {{9001, 4, 10, "17"}}, "C");
    // Of the two invoices the one with -1 counts and the one with 2 does not: 1 + 2 gives 3.00,
    // not 8.00.
    notaEletronica(501, 1, QDate(2025, 1, 7), -1, {{9004, 2, 10}});
    notaEletronica(502, 1, QDate(2025, 1, 7), 2, {{9004, 5, 10}});

    const QStringList linhas = estoque();
    EXPECT_EQ(posicao(linhas, 9001), "+000000800");
    EXPECT_EQ(posicao(linhas, 9002), "-000000250");
    EXPECT_EQ(posicao(linhas, 9003), "-000000000");
    EXPECT_EQ(posicao(linhas, 9004), "+000000300");
    const QString e1 = linhas.first();
    EXPECT_EQ(e1.size(), 2 + 14 + 14 + 14 + 50 + 20 + 1 + 7 + 20 + 20 + 14);
    EXPECT_EQ(e1.mid(94, 20).trimmed(), SerieECF);
    EXPECT_EQ(e1.mid(115, 7).trimmed(), "ECF-IF");
    // The stamp set in the constructor, as date and time down to the second.
    EXPECT_EQ(e1.right(14), "20250105083000");
    // The total leaves out the first and last line, and includes the demo store's own products.
    EXPECT_EQ(linhas.last().right(6), QString("%1").arg(linhas.size() - 2, 6, 10, QChar('0')));
}

TEST_F(ProdutosEstoqueTest, APartialFileListsOnlyTheChosenProducts) {
    produto(9001, "17", 10, 5);
    produto(9002, "17", 10, 1);
    const QStringList linhas = estoque({9002});
    // One opening record, the chosen product and the total; 9001 exists but must not appear.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(posicao(linhas, 9002), "+000000100");
    EXPECT_TRUE(linhas.last().endsWith("000001"));
}

TEST_F(ProdutosEstoqueTest, BothFilesAreSignedUnderTheirNames) {
    const signing::KeyPair chaves = signing::generateKeyPair();
    // The keys have to be in the configuration before grava(), which signs with them.
    conexao().execute("Update PDVConfig Set ChavePublica = :pub, ChavePrivada = :pri",
                      {{"pub", chaves.publicKey}, {"pri", chaves.privateKey}});
    QTemporaryDir pasta;
    fiscalfiles::ArquivoTabelaProdutos(conexao()).grava(pasta.filePath("TABPRODUTOS.TXT"));
    fiscalfiles::ArquivoEstoque(conexao(), Hoje).grava(pasta.filePath("ESTOQUE.TXT"));
    for (const char* nome : {"TABPRODUTOS.TXT", "ESTOQUE.TXT"}) {
        const QByteArray conteudo = readFile(pasta.filePath(nome));
        EXPECT_TRUE(conteudo.contains("\r\nEAD")) << nome;
        // OpenSSL confirms the signature independently of the program's own code, with a new
        // working folder for each file so that nothing from the previous round is reused.
        QTemporaryDir trabalho;
        EXPECT_TRUE(eadConfereComOpenSsl(pasta.filePath(nome), chaves.publicKey, trabalho.path())) << nome;
    }
}
