/*
 * Turns a refused Firebird attachment into Portuguese advice on which connection setting to check.
 * The raw status vector is first reduced to two lists, error codes and system error numbers. Those
 * lists are matched against known causes from the most specific to the most general, and the first
 * match picks the lines of the connection file and the sentence. The finished text names the file
 * when the settings came from one.
 */
#include "database/ConnectionFailure.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <firebird/Interface.h>

namespace mirovex::db {

namespace {

bool has(const std::vector<std::intptr_t>& values, std::intptr_t value) {
    return std::find(values.cbegin(), values.cend(), value) != values.cend();
}

// The line of the connection file that holds a setting, and what to say of it.
struct Advice {
    QString lines; // "linha 2", "linhas 3 e 4"
    QString text;
};

Advice adviceFor(const ConnectionSettings& settings, const AttachFailure& failure) {
    const ServerAddress server = ServerAddress::of(settings.host);
    const QString namedServer = QStringLiteral("servidor \"%1\", porta %2").arg(server.host, server.port);
    // The order of these tests matters: a network failure can carry the general isc_network_error
    // beside its closer cause, so lookup and connect errors must be tried before it or their
    // advice would not be reached.
    if (has(failure.codes, isc_net_lookup_err))
        return {QStringLiteral("linha 1"),
                QStringLiteral("o servidor \"%1\" não foi encontrado na rede.").arg(server.host)};
    // refused, or nothing answered in time: the client reports both alike
    if (has(failure.codes, isc_net_connect_err) || has(failure.systemErrors, ECONNREFUSED))
        return {QStringLiteral("linha 1"),
                QStringLiteral("o %1, não aceitou a conexão. Confira o nome do servidor e se o Firebird está "
                               "em execução nele.")
                    .arg(namedServer)};
    if (has(failure.codes, isc_network_error))
        return {QStringLiteral("linha 1"),
                QStringLiteral("não foi possível conectar ao %1.").arg(namedServer)};
    if (has(failure.codes, isc_login) || has(failure.codes, isc_login_error))
        return {QStringLiteral("linhas 3 e 4"),
                QStringLiteral("o usuário \"%1\" ou a senha foram recusados pelo servidor.")
                    .arg(settings.user.isEmpty() ? QStringLiteral("SYSDBA") : settings.user)};
    if (has(failure.codes, isc_io_error) || has(failure.codes, isc_io_open_err) ||
        has(failure.codes, isc_bad_db_format))
        return {QStringLiteral("linha 2"),
                QStringLiteral("o banco de dados \"%1\" não foi encontrado ou não pode ser aberto.")
                    .arg(settings.database)};
    return {QStringLiteral("linhas 1 a 4"),
            QStringLiteral("servidor, banco de dados, usuário e senha da conexão.")};
}

} // namespace

AttachFailure AttachFailure::fromStatusVector(const std::intptr_t* vector) {
    AttachFailure failure;
    // Each entry takes two slots, except a counted string, which takes three; skipping the wrong
    // number would read a text pointer as the next kind. A null vector gives empty lists, which
    // lead to the general advice.
    while (vector && *vector != isc_arg_end) {
        const std::intptr_t kind = *vector++;
        const std::intptr_t value = *vector++;
        if (kind == isc_arg_gds)
            failure.codes.push_back(value);
        else if (kind == isc_arg_unix)
            failure.systemErrors.push_back(value);
        else if (kind == isc_arg_cstring)
            ++vector; // its length came first, the text follows
    }
    return failure;
}

ServerAddress ServerAddress::of(const QString& host) {
    const QString trimmed = host.trimmed();
    const qsizetype slash = trimmed.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {trimmed, QStringLiteral("3050")};
    return {trimmed.left(slash), trimmed.mid(slash + 1)};
}

QString connectionAdvice(const ConnectionSettings& settings, const AttachFailure& failure) {
    Advice advice = adviceFor(settings, failure);
    if (settings.iniPath.isEmpty()) {
        // The advice is written in lower case to follow a colon. Standing alone it needs a
        // capital: "o servidor" becomes "O servidor". Each advice text starts with fixed words, so
        // there is a first character.
        advice.text[0] = advice.text.at(0).toUpper();
        return advice.text;
    }
    return QStringLiteral("Verifique o arquivo %1, %2: %3")
        .arg(QFileInfo(settings.iniPath).fileName(), advice.lines, advice.text);
}

} // namespace mirovex::db
