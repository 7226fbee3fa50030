/*
 * Checks that a failed database connection is explained by the setting to correct, with its line
 * in the ini when there is one. Two tests provoke real failures, a missing file and a refused
 * port, and read the message of the exception that Connection::open raises. The third feeds
 * hand-made Firebird status vectors to AttachFailure and compares the advice built from them,
 * which covers causes that are hard to provoke, and needs no server.
 */
#include "database/ConnectionFailure.h"
#include "database/Connection.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cerrno>
#include <firebird/Interface.h>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::db;

namespace {

// A port of this computer that nothing listens on.
quint16 closedPort() {
    // With no port given, listen() takes any free one. The number must be read while the server is
    // still listening; its destructor then frees the port, so a connection to it is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort(); // closed again when the server goes
}

QString writeIni(const QTemporaryDir& folder, const QByteArray& lines) {
    const QString path = folder.filePath("MirovexPDV.ini");
    QFile file(path);
    // The file is closed and flushed when the function returns, before the caller reads it through
    // the path.
    file.open(QIODevice::WriteOnly);
    file.write(lines);
    return path;
}

// An empty result means that the connection opened. Only DatabaseError is caught, so any other
// exception fails the test.
QString openingError(const ConnectionSettings& settings) {
    try {
        Connection::open(settings);
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(ConnectionFailure, AFileThatCannotBeOpenedNamesTheIniLineAboveTheServersMessage) {
    QTemporaryDir folder;
    const QString missing = folder.filePath("naoexiste.fdb");
    const QString message =
        openingError(ConnectionSettings::fromIni(writeIni(folder, "\n" + missing.toUtf8() + "\nSYSDBA\n\n")));
    const QStringList parts = message.split("\n\n");
    // Stops here when there is no blank line between advice and server message, because
    // parts.at(1) below would be out of range.
    ASSERT_GE(parts.size(), 2) << message.toStdString();
    EXPECT_EQ(parts.first(),
              QStringLiteral("Verifique o arquivo MirovexPDV.ini, linha 2: o banco de dados \"%1\" "
                             "não foi encontrado ou não pode ser aberto.")
                  .arg(missing));
    EXPECT_TRUE(parts.at(1).contains("naoexiste.fdb")) << "the server's own message follows";
}

TEST(ConnectionFailure, ARefusedNetworkConnectionNamesHostAndPort) {
    QTemporaryDir folder;
    const QString port = QString::number(closedPort());
    const QString message = openingError(ConnectionSettings::fromIni(
        writeIni(folder, "127.0.0.1/" + port.toUtf8() + "\n/dados/loja.fdb\nSYSDBA\nx\n")));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Verifique o arquivo MirovexPDV.ini, linha 1: o servidor "
                                                  "\"127.0.0.1\", porta %1, não aceitou a conexão.")
                                       .arg(port)))
        << message.toStdString();

    // settings made in code have no file to point at, but still name the server
    ConnectionSettings inCode;
    // iniPath stays empty here, and so the advice starts directly with the server instead of
    // naming a file and line.
    inCode.host = "127.0.0.1/" + port;
    inCode.database = "/dados/loja.fdb";
    EXPECT_TRUE(openingError(inCode).startsWith(
        QStringLiteral("O servidor \"127.0.0.1\", porta %1, não aceitou a conexão.").arg(port)));
}

TEST(ConnectionFailure, EachCauseNamesItsSetting) {
    ConnectionSettings settings;
    settings.host = "servidor";
    settings.database = "/dados/loja.fdb";
    settings.user = "CAIXA";
    // The path is only quoted by name in the advice; no such file has to exist.
    settings.iniPath = "/opt/mirovex/MirovexPDV.ini";
    // Each vector is a list of tagged arguments closed by isc_arg_end. Most tags are followed by
    // one value, but isc_arg_cstring is followed by two, a length and a pointer, so a reader must
    // step over both to find the open error behind them. The text pointers are null here.
    const struct {
        std::vector<std::intptr_t> vector;
        QString advice;
    } cases[] = {
        {{isc_arg_gds, isc_network_error, isc_arg_string, 0, isc_arg_gds, isc_net_lookup_err, isc_arg_end},
         "Verifique o arquivo MirovexPDV.ini, linha 1: o servidor \"servidor\" não foi encontrado na rede."},
        {{isc_arg_gds, isc_network_error, isc_arg_string, 0, isc_arg_gds, isc_net_connect_err, isc_arg_unix,
          ETIMEDOUT, isc_arg_end},
         "Verifique o arquivo MirovexPDV.ini, linha 1: o servidor \"servidor\", porta 3050, não aceitou a "
         "conexão. Confira o nome do servidor e se o Firebird está em execução nele."},
        {{isc_arg_gds, isc_network_error, isc_arg_string, 0, isc_arg_gds, isc_net_read_err, isc_arg_end},
         "Verifique o arquivo MirovexPDV.ini, linha 1: não foi possível conectar ao servidor \"servidor\", "
         "porta 3050."},
        {{isc_arg_gds, isc_login, isc_arg_end},
         "Verifique o arquivo MirovexPDV.ini, linhas 3 e 4: o usuário \"CAIXA\" ou a senha foram recusados "
         "pelo servidor."},
        {{isc_arg_gds, isc_io_error, isc_arg_string, 0, isc_arg_cstring, 4, 0, isc_arg_gds, isc_io_open_err,
          isc_arg_unix, ENOENT, isc_arg_end},
         "Verifique o arquivo MirovexPDV.ini, linha 2: o banco de dados \"/dados/loja.fdb\" não foi "
         "encontrado "
         "ou não pode ser aberto."},
        {{isc_arg_gds, isc_random, isc_arg_end},
         "Verifique o arquivo MirovexPDV.ini, linhas 1 a 4: servidor, banco de dados, usuário e senha da "
         "conexão."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(connectionAdvice(settings, AttachFailure::fromStatusVector(c.vector.data())), c.advice);

    // A host may carry its port after a slash, and outer spaces are dropped. Without the slash, as
    // with "servidor" above, the advice shows 3050.
    EXPECT_EQ(ServerAddress::of(" srv/3051 ").port, "3051");
    EXPECT_EQ(ServerAddress::of(" srv/3051 ").host, "srv");
}
