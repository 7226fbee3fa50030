/*
 * Runs the built mirovex-fiscal program as a separate process against a demo store and judges it
 * by its exit code, its error text and the file it writes. SetUp fills a temporary folder through
 * mirovex-demo, and the tests then ask for a Movimento por ECF from that folder. The good run is
 * checked down to its signature, using the public key read from the store's own database; the bad
 * runs must leave no file behind.
 */
#include "database/Connection.h"
#include "support/OpenSslEad.h"
#include "support/ProgramasConstruidos.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// A store prepared by mirovex-demo: MirovexPDV.ini, the database, the keys and this
// computer's printer.
class MirovexFiscalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so no test sees a
        // half-prepared folder.
        if (!QFileInfo::exists(programa("mirovex-demo")) || !QFileInfo::exists(programa("mirovex-fiscal")))
            GTEST_SKIP() << "mirovex-demo and mirovex-fiscal are not built";
        const Execucao demo = executa("mirovex-demo", {"--folder", pasta.path(), "--products", "20"});
        ASSERT_EQ(demo.saida, 0) << demo.erros.toStdString();
    }

    // The end date is fixed at 2026-12-31, so a test varies only the start date. The parameter
    // saida is the path of the file to write, while saida in the returned Execucao is the exit
    // code.
    Execucao movimento(const QString& codECF, const QString& de, const QString& saida) {
        return executa("mirovex-fiscal", {"movimento", "--pasta", pasta.path(), "--ecf", codECF, "--de", de,
                                          "--ate", "2026-12-31", "--saida", saida});
    }

    QTemporaryDir pasta;
};

} // namespace

TEST_F(MirovexFiscalTest, MovimentoWritesASignedFileWithTheStoresKeys) {
    const QString saida = QDir(pasta.path()).filePath("movimento.txt");
    const Execucao execucao = movimento("1", "2026-12-01", saida);
    ASSERT_EQ(execucao.saida, 0) << execucao.erros.toStdString();

    const QStringList linhas = QString::fromLatin1(readFile(saida)).split("\r\n");
    // Two pieces mean the file holds exactly one CRLF; a line end after the last line would give a
    // third, empty piece.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).size(), 310);
    // The first sixteen digits are the requested period: 20261201 from --de, then 20261231 from
    // --ate.
    EXPECT_EQ(linhas.at(0).right(20), "20261201202612310113");
    const QString publica =
        db::Connection::open(db::ConnectionSettings::fromIni(QDir(pasta.path()).filePath("MirovexPDV.ini")))
            ->scalar("Select ChavePublica From PDVConfig")
            .toString();
    QTemporaryDir trabalho;
    EXPECT_TRUE(eadConfereComOpenSsl(saida, publica, trabalho.path()));
}

TEST_F(MirovexFiscalTest, ErrorsAreMessagesWithANonZeroExitAndNoFile) {
    const QString saida = QDir(pasta.path()).filePath("movimento.txt");
    // Arguments that cannot be read exit with 2; a well-formed ECF number that the store does not
    // have exits with 1.
    const struct {
        QString codECF;
        QString de;
        int saida;
        QString mensagem;
    } casos[] = {
        {"1", "2026-13-01", 2, "--de deve ser uma data AAAA-MM-DD"},
        {"um", "2026-12-01", 2, "--ecf deve ser um número"},
        {"99", "2026-12-01", 1, "ECF 99 não está configurado!"},
    };
    for (const auto& caso : casos) {
        const Execucao execucao = movimento(caso.codECF, caso.de, saida);
        EXPECT_EQ(execucao.saida, caso.saida);
        EXPECT_TRUE(execucao.erros.contains(caso.mensagem)) << execucao.erros.toStdString();
        // The cases share one output path, so a file left by one of them would also fail those
        // after it.
        EXPECT_FALSE(QFileInfo::exists(saida));
    }
    EXPECT_EQ(executa("mirovex-fiscal", {"desconhecido"}).saida, 2);
}
