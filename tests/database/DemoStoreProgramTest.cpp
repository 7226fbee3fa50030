/*
 * Runs the mirovex-demo program as a separate process and judges it by its exit code, its printed
 * text and the files it leaves behind. Each test works in a temporary folder of its own, which is
 * removed at the end. The exit codes checked are 0 for a store created or already there, 1 for a
 * leftover database and 2 for wrong arguments. Where the program has not been built, the tests are
 * skipped.
 */
#include "database/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex::db;

namespace {

// The programs are built beside the test programs.
QString demoProgram() {
    // MIROVEX_BIN_DIR wins when set; otherwise the folder of the running test program is used.
    const QString folder = qEnvironmentVariableIsSet("MIROVEX_BIN_DIR")
                               ? qEnvironmentVariable("MIROVEX_BIN_DIR")
                               : QCoreApplication::applicationDirPath();
    return QDir(folder).filePath("mirovex-demo");
}

// The -1 stands until a run fills it in, so an unfilled result does not look like success.
struct DemoRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

DemoRun runDemo(const QStringList& arguments) {
    QProcess process;
    process.start(demoProgram(), arguments);
    // Waits up to two minutes, since a run may build a whole database. A program that fails to
    // start also makes this false, and the test goes on to report what it has.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A file that cannot be opened reads as empty.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DemoStoreProgram, PreparesAFolderOnceAndLeavesItAloneAfterwards) {
    if (!QFileInfo::exists(demoProgram()))
        GTEST_SKIP() << "mirovex-demo is not built";
    QTemporaryDir folder;
    const QString ini = folder.filePath("MirovexPDV.ini");

    const DemoRun first = runDemo({"--folder", folder.path(), "--products", "20"});
    // Stops the test here on failure, because the steps below read the ini and open the database
    // this run must have made.
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    EXPECT_TRUE(first.output.contains("Loja de demonstração criada")) << first.output.toStdString();

    // The settings come from the ini the program wrote, so opening the connection with them proves
    // that the file is usable as it stands.
    const ConnectionSettings settings = ConnectionSettings::fromIni(ini);
    EXPECT_TRUE(settings.host.isEmpty());
    EXPECT_EQ(settings.database, QDir(folder.path()).filePath("demo/mirovex.fdb"));
    EXPECT_EQ(settings.user, "SYSDBA");
    EXPECT_EQ(Connection::open(settings)->scalar("SELECT COUNT(*) FROM Produtos").toInt(), 20);

    // Both files are kept byte for byte, so even a rewrite with equivalent content would be
    // noticed after the second run.
    const QByteArray iniBefore = contentsOf(ini);
    const QByteArray databaseBefore = contentsOf(settings.database);
    // Leaves out --products, which shows that the option is not required.
    const DemoRun second = runDemo({"--folder", folder.path()});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.output.contains("nada foi alterado")) << second.output.toStdString();
    EXPECT_EQ(contentsOf(ini), iniBefore);
    EXPECT_EQ(contentsOf(settings.database), databaseBefore);
}

TEST(DemoStoreProgram, RefusesMissingArgumentsAndALeftoverDatabase) {
    if (!QFileInfo::exists(demoProgram()))
        GTEST_SKIP() << "mirovex-demo is not built";
    QTemporaryDir folder;
    // No folder at all, a count that is not a number and a negative count: each must print the
    // usage on the error output.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"--folder", folder.path(), "--products", "muitos"},
          QStringList{"--folder", folder.path(), "--products", "-1"}}) {
        const DemoRun run = runDemo(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains("Uso: mirovex-demo")) << run.errors.toStdString();
    }
    // Wrong arguments must be refused before anything is written to the folder.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("MirovexPDV.ini")));

    // a database without its MirovexPDV.ini is not overwritten
    ASSERT_TRUE(QDir(folder.path()).mkpath("demo"));
    // Five bytes of text stand in place of a database, enough to tell afterwards whether the file
    // was touched.
    QFile leftover(folder.filePath("demo/mirovex.fdb"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("dados");
    leftover.close();
    const DemoRun run = runDemo({"--folder", folder.path()});
    // Code 1, not 2: the arguments are right and it is the state of the folder that stops the run.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("já existe")) << run.errors.toStdString();
    EXPECT_EQ(contentsOf(folder.filePath("demo/mirovex.fdb")), QByteArray("dados"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("MirovexPDV.ini")));
}
