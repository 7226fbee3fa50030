/*
 * Checks that a fiscal file is handed over only when completely written and signed, and that the
 * proposed period is the whole previous month. A callback supplies the lines, and the writer adds
 * the signature with the keys stored in PDVConfig. Results are judged by the bytes on disk, the
 * signature and the files left in the folder.
 */
#include "fiscalfiles/ArquivoAssinado.h"
#include "fiscalfiles/PeriodoFiscal.h"
#include "platform/Error.h"
#include "platform/signing/EadSigner.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

// Gives the demo store a real key pair, so that the signature can be verified with the public
// half.
class ArquivoAssinadoTest : public ::testing::Test {
protected:
    ArquivoAssinadoTest() {
        banco.connection().execute("Update PDVConfig Set ChavePublica = :pPublica, ChavePrivada = :pPrivada",
                                   {{"pPublica", chaves.publicKey}, {"pPrivada", chaves.privateKey}});
    }

    QString caminho() const { return QDir(banco.folder()).filePath("SINTEGRA.TXT"); }
    // The wildcard also catches leftovers whose names merely begin like the target's.
    QStringList arquivosDaPasta() const { return QDir(banco.folder()).entryList({"SINTEGRA*"}, QDir::Files); }

    signing::KeyPair chaves = signing::generateKeyPair();
    TestDatabase banco{TestDatabase::Content::DemoStore};
};

TEST_F(ArquivoAssinadoTest, FileAppearsSignedUnderItsName) {
    // An earlier file under the same name must be replaced, not appended to.
    writeFile(caminho(), "an older file\r\n");
    fiscalfiles::GravaArquivoAssinado(banco.connection(), caminho(), [](fiscalfiles::LinhasArquivo& linhas) {
        const auto saida = linhas.saida();
        saida("10 primeira");
        saida("90 última");
    });
    const QByteArray conteudo = readFile(caminho());
    // Lines end in CR LF and the text is in a single-byte encoding: ú is the one byte FA. The
    // signature line starts with EAD right after the last line.
    EXPECT_TRUE(conteudo.startsWith("10 primeira\r\n90 \xfaltima\r\nEAD"));
    EXPECT_TRUE(signing::validateFile(caminho(), chaves.publicKey));
    EXPECT_EQ(arquivosDaPasta(), QStringList({"SINTEGRA.TXT"}));
}

TEST_F(ArquivoAssinadoTest, FailedWritingLeavesNoFile) {
    EXPECT_THROW(fiscalfiles::GravaArquivoAssinado(banco.connection(), caminho(),
                                                   [](fiscalfiles::LinhasArquivo& linhas) {
                                                       const auto saida = linhas.saida();
                                                       saida("10 primeira");
                                                       // Thrown after one line was already accepted, so a
                                                       // partly written file has to disappear.
                                                       throw Error("consulta recusada");
                                                   }),
                 Error);
    EXPECT_TRUE(arquivosDaPasta().isEmpty());

    // Now the callback succeeds and the missing private key is what makes the call fail.
    banco.connection().execute("Update PDVConfig Set ChavePrivada = ''");
    EXPECT_THROW(fiscalfiles::GravaArquivoAssinado(banco.connection(), caminho(),
                                                   [](fiscalfiles::LinhasArquivo& linhas) {
                                                       const auto saida = linhas.saida();
                                                       saida("10");
                                                   }),
                 Error);
    EXPECT_TRUE(arquivosDaPasta().isEmpty()) << "an unsigned file is not handed over";
}

TEST(PeriodoFiscal, ProposesTheWholePreviousMonth) {
    using fiscalfiles::PeriodoFiscal;
    // Covers the turn of the year (January 2027 gives December 2026), February with 29 and 28
    // days, and a 31st whose previous month is shorter.
    const struct {
        QDate hoje, inicio, fim;
    } casos[] = {
        {QDate(2027, 1, 15), QDate(2026, 12, 1), QDate(2026, 12, 31)},
        {QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2023, 3, 1), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        {QDate(2024, 5, 10), QDate(2024, 4, 1), QDate(2024, 4, 30)},
    };
    for (const auto& caso : casos) {
        const PeriodoFiscal periodo = PeriodoFiscal::mesAnterior(caso.hoje);
        EXPECT_EQ(periodo.inicio, caso.inicio) << caso.hoje.toString().toStdString();
        EXPECT_EQ(periodo.fim, caso.fim) << caso.hoje.toString().toStdString();
    }
}

} // namespace
} // namespace mirovex::testing
