/*
 * Makes and checks salted password digests with OpenSSL's PBKDF2 over HMAC-SHA-256. digest draws a
 * salt, derives a key and joins scheme, count, salt and key with "$"; matches splits that text,
 * derives again with the stored count and salt, and compares the keys. Both share deriveKey, so a
 * change to its function or key length makes existing digests stop matching.
 */
#include "shell/PasswordHash.h"

#include "platform/Error.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace mirovex {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltLength = 16;
constexpr int KeyLength = 32;
// A stored count above this is taken as a damaged row rather than worked through.
constexpr int MaxIterations = 10'000'000;

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray key(KeyLength, Qt::Uninitialized);
    // OpenSSL returns 1 on success; anything else throws, so the uninitialised key never leaves
    // this function.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), KeyLength,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw Error(QStringLiteral("Erro ao calcular o resumo da senha!"));
    return key;
}

} // namespace

QString PasswordHash::digest(const QString& password, int iterations) {
    if (iterations < 1 || iterations > MaxIterations)
        throw Error(QStringLiteral("Número de iterações inválido para o resumo da senha!"));
    QByteArray salt(SaltLength, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltLength) != 1)
        throw Error(QStringLiteral("Erro ao gerar o sal da senha!"));
    // Base64 has no "$", so the joined text always splits back into four parts.
    return QStringList{Scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(deriveKey(password, salt, iterations).toBase64())}
        .join(QLatin1Char('$'));
}

bool PasswordHash::matches(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != Scheme)
        return false;
    bool isNumber = false;
    const int iterations = parts.at(1).toInt(&isNumber);
    if (!isNumber || iterations < 1 || iterations > MaxIterations)
        return false;
    const auto salt =
        QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expected =
        QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A key of another length is refused here because the comparison below reads exactly KeyLength
    // bytes from both.
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() != KeyLength)
        return false;
    const QByteArray key = deriveKey(password, salt.decoded, iterations);
    // Takes the same time wherever the keys differ, unlike memcmp.
    return CRYPTO_memcmp(key.constData(), expected.decoded.constData(), KeyLength) == 0;
}

} // namespace mirovex
