/*
 * Runs the mirovex-ead program as a separate process and checks its exit code, its output and what
 * it does to files. The fixture finds the program and owns a temporary folder; run starts the
 * program and gathers the outcome in a ToolRun. Exit code 0 means success, 1 an operation that
 * failed, and 2 wrong arguments, answered with the usage text on standard error.
 */
#include "support/TestFiles.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    // Stays -1 when the program did not start, crashed or ran out of time, so it can match none of
    // the expected codes 0, 1 and 2.
    int exitCode = -1;
    QString out;
    QString err;
};

class MirovexEadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The programs are built beside the test programs when ctest does not say where.
        const QString folder =
            qEnvironmentVariable("MIROVEX_BIN_DIR", QCoreApplication::applicationDirPath());
        program = folder + "/mirovex-ead";
        // A fatal failure in SetUp keeps the test body from running, so a missing program is
        // reported by this hint and not by a row of odd exit codes.
        ASSERT_TRUE(QFile::exists(program)) << "build mirovex-ead first: " << program.toStdString();
    }

    ToolRun run(const QStringList& arguments) const {
        QProcess process;
        process.start(program, arguments);
        ToolRun result;
        // Waits up to 30 seconds. The output is collected even after a failure, so that the test
        // can show what the program wrote.
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    QString write(const QString& name, const QByteArray& bytes) const {
        mirovex::testing::writeFile(folder.filePath(name), bytes);
        return folder.filePath(name);
    }

    QString program;
    QTemporaryDir folder;
};

} // namespace

TEST_F(MirovexEadTest, KeygenSignAndVerify) {
    const ToolRun keygen = run({"keygen"});
    ASSERT_EQ(keygen.exitCode, 0) << keygen.err.toStdString();
    const QStringList lines = keygen.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    ASSERT_TRUE(lines.at(0).startsWith("ChavePublica="));
    ASSERT_TRUE(lines.at(1).startsWith("ChavePrivada="));
    // Both prefixes are 13 characters long, 12 for the name and one for the equals sign.
    const QString publicKey = lines.at(0).mid(13);
    const QString privateKey = lines.at(1).mid(13);
    EXPECT_EQ(publicKey.size(), 256);
    EXPECT_EQ(privateKey.size(), 256);
    // The output of keygen is saved unchanged, with both lines, so sign has to find the private
    // key among them when it gets this file.
    const QString keys = write("chaves.txt", keygen.out.toLatin1());

    const QString file = write("arquivo.txt", "E01TESTE\r\nE02\r\n");
    const ToolRun signedByArgument = run({"sign", file, "--public", publicKey, "--private", privateKey});
    EXPECT_EQ(signedByArgument.exitCode, 0) << signedByArgument.err.toStdString();
    const ToolRun signedByFile = run({"sign", file, "--private-file", keys, "--public", publicKey});
    EXPECT_EQ(signedByFile.exitCode, 0) << signedByFile.err.toStdString();
    const QByteArray bytes = mirovex::testing::readFile(file);
    // The content is 10 + 5 = 15 bytes with its line breaks. After two signings there is still one
    // EAD line of 259 bytes, as the second replaced the first.
    EXPECT_EQ(bytes.size(), 15 + 259);
    EXPECT_EQ(bytes.count("\nEAD"), 1); // the hexadecimal digits may contain "EAD" too
    for (const ToolRun& r : {signedByArgument, signedByFile})
        EXPECT_FALSE((r.out + r.err).contains(privateKey)) << "the key stays out of the output";

    EXPECT_EQ(run({"verify", file, "--public", publicKey}).exitCode, 0);

    // One letter of the content changes, while the length and the EAD line stay as they were.
    write("arquivo.txt", QByteArray(bytes).replace("E01TESTE", "E01TESTF"));
    const ToolRun tampered = run({"verify", file, "--public", publicKey});
    EXPECT_EQ(tampered.exitCode, 1);
    EXPECT_EQ(tampered.err.trimmed(), "Assinatura digital inválida ou ausente no arquivo " + file + ".");
}

TEST_F(MirovexEadTest, FailuresAndMisuseHaveTheirExitCodes) {
    const QString file = write("arquivo.txt", "linha\r\n");
    // 256 digits, odd and with the top bit set: well formed as a public key, so the rows that use
    // it fail for the reason they name and not because of the key.
    const QString modulus = "C" + QString(255, '1');
    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
        QString message;
    };
    // A bad key or a missing key file gives 1 and not 2, because the command line itself is
    // complete.
    const Case cases[] = {
        {"no command", {}, 2, "Uso:"},
        {"unknown command", {"assina", file}, 2, "Uso:"},
        {"keygen with a file", {"keygen", file}, 2, "Uso:"},
        {"sign without the private key", {"sign", file, "--public", modulus}, 2, "Uso:"},
        {"sign with both private keys",
         {"sign", file, "--public", modulus, "--private", "1", "--private-file", file},
         2,
         "Uso:"},
        {"verify without the key", {"verify", file}, 2, "Uso:"},
        {"option without value", {"verify", file, "--public"}, 2, "Uso:"},
        {"two files", {"verify", file, file, "--public", modulus}, 2, "Uso:"},
        {"bad public key",
         {"sign", file, "--public", "XYZ", "--private", "ABC"},
         1,
         "Chave pública da assinatura digital inválida."},
        {"missing key file",
         {"sign", file, "--public", modulus, "--private-file", folder.filePath("nada")},
         1,
         "Não foi possível ler o arquivo da chave privada " + folder.filePath("nada") + "."},
        {"unsigned file", {"verify", file, "--public", modulus}, 1, "Assinatura digital inválida"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        // Only the beginning is compared, since the usage text and the message of verify go on
        // after these words.
        EXPECT_TRUE(r.err.startsWith(c.message)) << c.what << ": " << r.err.toStdString();
    }
    // None of the refused calls, signing included, may have changed the file.
    EXPECT_EQ(mirovex::testing::readFile(file), "linha\r\n");
}
