/*
 * Signs a file in place with the keys stored in PDVConfig, then validates it against the public
 * key, and gives the MD5 of a file as a field of constant width.
 */
#include "fiscalfiles/AssinaturaEAD.h"

#include "database/Connection.h"
#include "platform/Error.h"
#include "platform/signing/EadSigner.h"

namespace mirovex::fiscalfiles {

void AssinaArquivoEAD(db::Connection& connection, const QString& path) {
    const db::ResultSet keys =
        connection.select(QStringLiteral("Select ChavePublica, ChavePrivada From PDVConfig"));
    if (keys.isEmpty())
        throw Error(QStringLiteral("Chaves da assinatura digital não configuradas."));
    const QString publicKey = keys.first().text(QStringLiteral("ChavePublica"));
    signing::generateEAD(path, publicKey, keys.first().text(QStringLiteral("ChavePrivada")));
    // Checks the signed file itself, so a key pair that doesn't match raises an Error here instead
    // of leaving an unverifiable file unnoticed.
    if (!signing::validateFile(path, publicKey))
        throw Error(QStringLiteral("A assinatura digital do arquivo %1 não pôde ser validada.").arg(path));
}

QString CalculaMD5(const QString& path) {
    const QString md5 = signing::md5FromFile(path);
    return md5.isEmpty() ? QString(32, QLatin1Char(' ')) : md5;
}

} // namespace mirovex::fiscalfiles
