/*
 * Checks that a failed database connection points the operator to the line of MirovexPDV.ini to
 * correct. One test calls the configuration program's entry function with fake services, the other
 * runs the command line tool as a process and reads its exit code and error output.
 */
#include "ecfconfig/ui/ProgramaEcfConfig.h"
#include "support/FakeSystem.h"
#include "support/ProgramasConstruidos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

// A failed ASSERT leaves this helper but not the calling test, which would go on without the file.
void writeIni(const QString& folder, const QByteArray& lines) {
    QFile file(QDir(folder).filePath("MirovexPDV.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
}

// A port of this computer that nothing listens on.
QString closedPort() {
    // listen() without a port number picks a free one; the server closes on return, which leaves
    // that port refusing connections.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QString::number(server.serverPort());
}

} // namespace

TEST(ConnectionErrors, EcfconfigSaysWhichLineOfTheIniToCheck) {
    FakeSystem system;
    const QString missing = QDir(system.environment.programFolder()).filePath("naoexiste.fdb");
    writeIni(system.environment.programFolder(), "\n" + missing.toUtf8() + "\nSYSDBA\n\n");
    EXPECT_EQ(ecfconfig::executaEcfConfig(system.services()), 1);
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Error);
    EXPECT_TRUE(system.messages.last().startsWith(
        "Verifique o arquivo MirovexPDV.ini, linha 2: o banco de dados \"" + missing + "\""))
        << system.messages.last().toStdString();
}

TEST(ConnectionErrors, TheCommandLineToolNamesHostAndPortOfARefusedConnection) {
    if (!QFileInfo::exists(programa("mirovex-fiscal")))
        GTEST_SKIP() << "mirovex-fiscal is not built";
    QTemporaryDir folder;
    const QString port = closedPort();
    writeIni(folder.path(), "localhost/" + port.toUtf8() + "\n/dados/loja.fdb\nSYSDBA\nsenha\n");
    const Execucao run =
        executa("mirovex-fiscal", {"movimento", "--pasta", folder.path(), "--ecf", "1", "--de", "2026-12-01",
                                   "--ate", "2026-12-31", "--saida", folder.filePath("movimento.txt")});
    EXPECT_EQ(run.saida, 1);
    EXPECT_TRUE(run.erros.startsWith(
        "Erro: Verifique o arquivo MirovexPDV.ini, linha 1: o servidor \"localhost\", porta " + port +
        ", não aceitou a conexão."))
        << run.erros.toStdString();
}
