/*
 * Turns the two key texts into OpenSSL keys and runs raw RSA on 128-byte blocks with them. A text
 * is parsed by numberFromHex, range-checked, and handed as a number to buildKey, whose result the
 * RsaKey object holds. Both transforms go through rawTransform and differ only in the OpenSSL
 * calls they pass and in how they report failure. Generation runs the other way, from an OpenSSL
 * key back to texts.
 */
#include "platform/signing/RsaKey.h"

#include "platform/Error.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace mirovex::signing {

namespace {

// The key texts do not carry this value, so buildKey supplies it. RsaKey::generate sets no
// exponent and relies on OpenSSL's default, which is the same number.
constexpr unsigned long PublicExponent = 65537;

// BN_clear_free wipes the number before releasing it, which matters because private exponents are
// held in this type too.
struct BignumFree {
    void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumFree>;

struct ContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_PKEY_CTX, ContextFree>;

struct ParamBuildFree {
    void operator()(OSSL_PARAM_BLD* build) const { OSSL_PARAM_BLD_free(build); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};

// QByteArray::fromHex silently skips characters that are not hexadecimal, so without this test a
// mistyped key would be read as another number.
bool isHexDigits(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

// The number in the key text; errorMessage when the text is not 1 to 256 hex digits.
Bignum numberFromHex(const QString& hex, const QString& errorMessage) {
    const QString digits = hex.trimmed();
    if (digits.isEmpty() || digits.size() > RsaKey::HexDigits || !isHexDigits(digits))
        throw Error(errorMessage);
    // Zeros on the left leave the value unchanged and make the result always 128 bytes, most
    // significant first: "ABC" becomes 253 zeros and then ABC.
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1().rightJustified(RsaKey::HexDigits, '0'));
    Bignum number(
        BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), nullptr));
    if (!number)
        throw Error(errorMessage);
    return number;
}

QString invalidPublicKey() {
    return QStringLiteral("Chave pública da assinatura digital inválida.");
}

QString invalidPrivateKey() {
    return QStringLiteral("Chave privada da assinatura digital inválida.");
}

// A null privateExponent makes a public key. The builder refers to the numbers without copying
// them until OSSL_PARAM_BLD_to_param, so they must all outlive that call.
std::shared_ptr<EVP_PKEY> buildKey(const BIGNUM* modulus, const BIGNUM* privateExponent) {
    Bignum exponent(BN_new());
    std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> build(OSSL_PARAM_BLD_new());
    if (!exponent || !build || !BN_set_word(exponent.get(), PublicExponent) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, modulus) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()) ||
        (privateExponent && !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_D, privateExponent)))
        throw Error(QStringLiteral("Falha ao preparar a chave da assinatura digital."));
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(build.get()));
    Context context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
        EVP_PKEY_fromdata(context.get(), &key, privateExponent ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) <= 0) {
        // OpenSSL queues errors per thread; left there, they could be taken for the failure of a
        // later, unrelated call.
        ERR_clear_error();
        throw Error(privateExponent ? invalidPrivateKey() : invalidPublicKey());
    }
    // Copies of an RsaKey share this one key, which is freed with the last of them.
    return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
}

Bignum checkedModulus(const QString& modulusHex) {
    Bignum modulus = numberFromHex(modulusHex, invalidPublicKey());
    // Exactly 1024 bits means that the top bit is set, so a text starting with 7 (1023 bits) is
    // refused. An RSA modulus is a product of odd primes, hence the test for odd.
    if (BN_num_bits(modulus.get()) != RsaKey::BlockSize * 8 || !BN_is_odd(modulus.get()))
        throw Error(invalidPublicKey());
    return modulus;
}

QString keyGenerationFailed() {
    return QStringLiteral("Falha ao gerar as chaves da assinatura digital.");
}

// Pads with zero bytes on the left, so a number with leading zeros still gives 256 digits.
QString hexOf(const BIGNUM* number) {
    QByteArray bytes(RsaKey::BlockSize, '\0');
    if (BN_bn2binpad(number, reinterpret_cast<unsigned char*>(bytes.data()), RsaKey::BlockSize) !=
        RsaKey::BlockSize)
        throw Error(keyGenerationFailed());
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// One raw RSA operation without padding on a 128-byte input; empty when OpenSSL
// refuses it (an input not below the modulus, for one).
QByteArray rawTransform(EVP_PKEY* key, int (*init)(EVP_PKEY_CTX*),
                        int (*operation)(EVP_PKEY_CTX*, unsigned char*, size_t*, const unsigned char*,
                                         size_t),
                        const QByteArray& input) {
    Context context(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    QByteArray result(RsaKey::BlockSize, '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes written.
    size_t length = size_t(result.size());
    // The order matters: the padding can be set only on a context that init has prepared for its
    // operation.
    if (input.size() != RsaKey::BlockSize || !context || init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_NO_PADDING) <= 0 ||
        operation(context.get(), reinterpret_cast<unsigned char*>(result.data()), &length,
                  reinterpret_cast<const unsigned char*>(input.constData()), size_t(input.size())) <= 0 ||
        length != size_t(RsaKey::BlockSize)) {
        ERR_clear_error();
        return {};
    }
    return result;
}

} // namespace

RsaKey RsaKey::fromPublic(const QString& modulusHex) {
    return RsaKey(buildKey(checkedModulus(modulusHex).get(), nullptr));
}

RsaKey RsaKey::fromPrivate(const QString& modulusHex, const QString& privateExponentHex) {
    const Bignum modulus = checkedModulus(modulusHex);
    const Bignum exponent = numberFromHex(privateExponentHex, invalidPrivateKey());
    // Accepts 2 up to the modulus minus 1. An exponent of 1 would return the block itself as its
    // signature.
    if (BN_cmp(exponent.get(), modulus.get()) >= 0 || BN_is_zero(exponent.get()) || BN_is_one(exponent.get()))
        throw Error(invalidPrivateKey());
    return RsaKey(buildKey(modulus.get(), exponent.get()));
}

KeyPair RsaKey::generate() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(BlockSize * 8)), EVP_PKEY_free);
    BIGNUM* modulus = nullptr;
    BIGNUM* exponent = nullptr;
    if (!key || !EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &modulus))
        throw Error(keyGenerationFailed());
    // OpenSSL allocates the number and leaves it to the caller; owning it before the next request
    // frees it if that one fails.
    const Bignum ownedModulus(modulus);
    if (!EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_D, &exponent))
        throw Error(keyGenerationFailed());
    const Bignum ownedExponent(exponent);
    return KeyPair{hexOf(modulus), hexOf(exponent)};
}

// A signer cannot go on without a result, so the empty answer becomes an Error here.
QByteArray RsaKey::privateTransform(const QByteArray& block) const {
    const QByteArray result = rawTransform(key_.get(), EVP_PKEY_sign_init, EVP_PKEY_sign, block);
    if (result.isEmpty())
        throw Error(QStringLiteral("Falha ao calcular a assinatura digital."));
    return result;
}

// Without padding, verify-recover is the plain public exponentiation. A refused signature is an
// ordinary outcome of checking a file, so it stays an empty result.
QByteArray RsaKey::publicTransform(const QByteArray& signature) const {
    return rawTransform(key_.get(), EVP_PKEY_verify_recover_init, EVP_PKEY_verify_recover, signature);
}

} // namespace mirovex::signing
