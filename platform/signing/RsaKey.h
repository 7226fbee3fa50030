#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace mirovex::signing {

// The two texts of an EAD key pair, as the store's configuration keeps them: the
// 1024-bit modulus (ChavePublica) and the private exponent (ChavePrivada), each as
// 256 upper-case hexadecimal digits. The public exponent is always 65537.
struct KeyPair {
    QString publicKey;
    QString privateKey;
};

// A 1024-bit RSA key built from those texts, for raw operations (no padding) on
// blocks of 128 bytes. Texts that are not hexadecimal, are longer than 256 digits or
// give a modulus of another size raise an Error whose message never quotes the key.
class RsaKey {
public:
    static constexpr int BlockSize = 128;
    static constexpr int HexDigits = 2 * BlockSize;

    static RsaKey fromPublic(const QString& modulusHex);
    static RsaKey fromPrivate(const QString& modulusHex, const QString& privateExponentHex);
    // A new key pair with a 1024-bit modulus and the exponent 65537.
    static KeyPair generate();

    // block^d mod n, 128 bytes; only for a key made with fromPrivate.
    QByteArray privateTransform(const QByteArray& block) const;
    // signature^e mod n, 128 bytes; empty when the signature is not below the modulus.
    QByteArray publicTransform(const QByteArray& signature) const;

private:
    explicit RsaKey(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}
    std::shared_ptr<EVP_PKEY> key_;
};

} // namespace mirovex::signing
