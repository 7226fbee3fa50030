/*
 * Runs the mirovex-fiscal program as a separate process on a fresh demo store and judges it by its
 * exit code, its two output streams and the file it leaves. Code 0 is success, 2 means wrong
 * options, and 1 means that the work failed or a checked signature did not match. SetUp stores a
 * new key pair in the database, and the tests validate signed files with the public half of that
 * same pair. The runs of a test share one output name, so a file is removed before the next run
 * that must prove it wrote its own.
 */
#include "database/Connection.h"
#include "database/DemoStore.h"
#include "database/Schema.h"
#include "platform/signing/EadSigner.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mirovex::testing {
namespace {

// The demo store in a folder of its own with its MirovexPDV.ini, closed, so that
// the program can open it.
class MirovexFiscalToolTest : public ::testing::Test {
protected:
    // The assertion on the program's existence is fatal, and a fatal failure in SetUp keeps the
    // test body from running.
    void SetUp() override {
        const QString binarios =
            qEnvironmentVariable("MIROVEX_BIN_DIR", QCoreApplication::applicationDirPath());
        programa = binarios + "/mirovex-fiscal";
        ASSERT_TRUE(QFile::exists(programa)) << "build mirovex-fiscal first: " << programa.toStdString();
        db::ConnectionSettings banco;
        banco.database = pasta.filePath("loja.fdb");
        banco.user = "SYSDBA";
        banco.forcedWrites = false;
        {
            // The keys have to be stored inside this block, since the connection ends with it.
            auto conexao = db::Connection::create(banco, db::schemaScript());
            db::DemoStore::populate(*conexao);
            conexao->execute("Update PDVConfig Set ChavePublica = :pPublica, ChavePrivada = :pPrivada",
                             {{"pPublica", chaves.publicKey}, {"pPrivada", chaves.privateKey}});
        }
        // The lines carry no keys, so their order is what gives them meaning: a blank one, the
        // database path, then the user. The path must be the one the store was created under.
        writeFile(pasta.filePath("MirovexPDV.ini"), "\n" + banco.database.toUtf8() + "\nSYSDBA\n\n");
    }

    // Gives the exit code, or -1 if the program did not start, crashed or ran longer than two
    // minutes. In the -1 case both text members keep what the previous run left in them.
    int executa(const QStringList& argumentos) {
        QProcess processo;
        processo.start(programa, argumentos);
        if (!processo.waitForFinished(120000) || processo.exitStatus() != QProcess::NormalExit)
            return -1;
        erros = QString::fromUtf8(processo.readAllStandardError());
        saidaPadrao = QString::fromUtf8(processo.readAllStandardOutput());
        return processo.exitCode();
    }

    // Dates are passed on as plain text without a check, which lets a test send an impossible one
    // to the program.
    QStringList opcoes(const QString& subcomando, const QString& de, const QString& ate) const {
        return {subcomando, "--pasta", pasta.path(), "--de", de, "--ate", ate, "--saida", saida()};
    }
    QString saida() const { return pasta.filePath("arquivo.txt"); }

    // Generated while the fixture is constructed, so the pair is ready when SetUp stores it.
    signing::KeyPair chaves = signing::generateKeyPair();
    QTemporaryDir pasta;
    QString programa;
    QString erros;
    QString saidaPadrao;
};

TEST_F(MirovexFiscalToolTest, WritesBothFilesSignedWithTheStoresKeys) {
    for (const char* subcomando : {"sintegra", "sped"}) {
        ASSERT_EQ(executa(opcoes(subcomando, "2025-01-01", "2025-01-31")), 0) << erros.toStdString();
        EXPECT_TRUE(signing::validateFile(saida(), chaves.publicKey)) << subcomando;
        // Otherwise the sped round could validate the file left by sintegra.
        QFile::remove(saida());
    }
}

TEST_F(MirovexFiscalToolTest, WrongOptionsOrAFailureLeaveNoFile) {
    EXPECT_EQ(executa(opcoes("sped", "2025-01-31", "2025-01-01")), 2);
    // Just the beginning is compared, so further text may follow the message.
    EXPECT_TRUE(erros.startsWith("A data final é anterior à data inicial.\n")) << erros.toStdString();
    // 30 February does not exist, so this fails as a wrong option although the text has the right
    // shape.
    EXPECT_EQ(executa(opcoes("sintegra", "2025-02-30", "2025-03-01")), 2);
    // Here the period and the output name are missing.
    EXPECT_EQ(executa({"sped", "--pasta", pasta.path()}), 2);

    // keys that do not sign: nothing under the name
    {
        db::ConnectionSettings banco;
        banco.database = pasta.filePath("loja.fdb");
        banco.user = "SYSDBA";
        db::Connection::open(banco)->execute("Update PDVConfig Set ChavePrivada = ''");
    }
    // The options are valid this time, so the failure comes from the work itself and gives 1
    // instead of 2.
    EXPECT_EQ(executa(opcoes("sintegra", "2025-01-01", "2025-01-31")), 1);
    EXPECT_TRUE(erros.startsWith("Erro: ")) << erros.toStdString();
    // The pattern also catches a partial file whose name merely begins like the output, not just
    // arquivo.txt.
    EXPECT_EQ(QDir(pasta.path()).entryList({"arquivo*"}, QDir::Files), QStringList());
}

TEST_F(MirovexFiscalToolTest, HelpListsEverySubcommand) {
    for (const QStringList& pedido : {QStringList{"--help"}, QStringList{"ajuda"}}) {
        ASSERT_EQ(executa(pedido), 0) << erros.toStdString();
        for (const char* subcomando :
             {"sintegra --pasta", "sped --pasta", "movimento --pasta", "confere ARQUIVO"})
            EXPECT_TRUE(saidaPadrao.contains(QString("mirovex-fiscal ") + subcomando))
                << saidaPadrao.toStdString();
    }
    // Help takes precedence over the required options: no folder is given and the code is still 0.
    ASSERT_EQ(executa({"sped", "--help"}), 0);
    EXPECT_TRUE(saidaPadrao.startsWith("Uso:\n  mirovex-fiscal sped --pasta")) << saidaPadrao.toStdString();
    // The printer's subcommand refuses a reversed period in the same way as sped does above.
    EXPECT_EQ(executa({"movimento", "--pasta", pasta.path(), "--ecf", "1", "--de", "2026-12-03", "--ate",
                       "2026-12-01", "--saida", saida()}),
              2);
    EXPECT_TRUE(erros.startsWith("A data final é anterior à data inicial.\n")) << erros.toStdString();
    EXPECT_FALSE(QFile::exists(saida()));
}

TEST_F(MirovexFiscalToolTest, ConfereAcceptsTheWrittenFileAndRejectsAChangedCopy) {
    ASSERT_EQ(executa(opcoes("sped", "2025-01-01", "2025-01-31")), 0) << erros.toStdString();
    EXPECT_EQ(executa({"confere", saida(), "--pasta", pasta.path()}), 0) << saidaPadrao.toStdString();
    QByteArray bytes = readFile(saida());
    // Picks a digit that differs from the present one, so the byte surely changes while the file's
    // length stays the same.
    bytes[10] = bytes[10] == '1' ? '2' : '1';
    writeFile(saida(), bytes);
    EXPECT_EQ(executa({"confere", saida(), "--pasta", pasta.path()}), 1);
    // The verdict goes to standard output; it is the result of the check and not an error message.
    EXPECT_TRUE(saidaPadrao.contains("Assinatura digital (EAD) não confere")) << saidaPadrao.toStdString();
}

TEST_F(MirovexFiscalToolTest, WritesTheMenuFiscalFilesOfTheGoodsAndDocuments) {
    const QString sinal = "--saida";
    // The stock file is requested twice, once without a product list and once for products 1 and
    // 2.
    for (const QStringList& argumentos :
         {QStringList{"tabprodutos", "--pasta", pasta.path(), sinal, saida()},
          QStringList{"estoque", "--pasta", pasta.path(), sinal, saida()},
          QStringList{"estoque", "--pasta", pasta.path(), "--produtos", "1,2", sinal, saida()},
          opcoes("davs", "2025-01-01", "2025-01-31")}) {
        ASSERT_EQ(executa(argumentos), 0) << erros.toStdString();
        EXPECT_TRUE(signing::validateFile(saida(), chaves.publicKey)) << argumentos.first().toStdString();
        QFile::remove(saida());
    }
    // Kept out of the loop because this file carries no signature to validate.
    ASSERT_EQ(executa(opcoes("anexo4", "2025-01-01", "2025-01-31")), 0) << erros.toStdString();
    const QByteArray anexo = readFile(saida());
    EXPECT_TRUE(anexo.startsWith("U1"));
    EXPECT_FALSE(anexo.contains("\r\nEAD"));
    QFile::remove(saida());

    // the demo store sold nothing on coupons: no payments, no file
    EXPECT_EQ(executa(opcoes("meios-pagamento", "2025-01-01", "2025-01-31")), 1);
    // The whole stream is compared here, so nothing may follow the message.
    EXPECT_EQ(erros, "Erro: Nenhuma movimentação no período informado!\n");
    EXPECT_FALSE(QFile::exists(saida()));
    // A product list that is not numeric counts as a wrong option, hence 2 and not 1.
    EXPECT_EQ(executa({"estoque", "--pasta", pasta.path(), "--produtos", "x", sinal, saida()}), 2);
    EXPECT_EQ(executa(opcoes("anexo4", "2025-01-31", "2025-01-01")), 2);
}

} // namespace
} // namespace mirovex::testing
