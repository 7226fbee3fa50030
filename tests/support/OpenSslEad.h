/*
 * Checks the EAD signature at the end of a file by a path independent of the program's own signing
 * code. eadConfereComOpenSsl splits the file into content and signature, writes both beside a PEM
 * key made by publicKeyPem, and has runOpenSsl recover the signed block and compute the MD5. The
 * two results are then read back from the work folder and compared byte by byte.
 */
#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

namespace mirovex::testing {

// The public key as PEM, built from the modulus and 65537 alone.
inline QByteArray publicKeyPem(const QString& modulusHex) {
    BIGNUM* modulus = nullptr;
    // BN_hex2bn allocates the number itself because the pointer it receives is null.
    BN_hex2bn(&modulus, modulusHex.toLatin1().constData());
    BIGNUM* exponent = BN_new();
    BN_set_word(exponent, 65537);
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, modulus);
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, exponent);
    // The builder keeps references to the two numbers until this call, so they must not be freed
    // before it.
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(context);
    EVP_PKEY_fromdata(context, &key, EVP_PKEY_PUBLIC_KEY, params);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before BIO_free.
    QByteArray pem(data, int(length));
    BIO_free(bio);
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(context);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_free(exponent);
    BN_free(modulus);
    return pem;
}

// Returns -1 when the program cannot start, crashes or runs past 30 seconds, so callers need only
// compare with 0.
inline int runOpenSsl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(30000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Checks a signed fiscal file with the openssl command line and the public modulus
// alone: the EAD line's block must hold 0x10, the MD5 of every byte before the EAD
// line, then zeros. `work` is a folder for the intermediate files.
inline ::testing::AssertionResult eadConfereComOpenSsl(const QString& file, const QString& modulusHex,
                                                       const QString& work) {
    const QByteArray bytes = readFile(file);
    // The line is 3 letters plus 256 hex digits, the 128 bytes of a 1024-bit RSA signature. It
    // must be the very end of the file: even a line break after it fails here.
    if (bytes.size() < 259 || !bytes.right(259).startsWith("EAD"))
        return ::testing::AssertionFailure() << "no EAD line at the end";
    const QDir folder(work);
    // A failed write marks the test as failed but returns only from writeFile, so the check still
    // goes on.
    writeFile(folder.filePath("publica.pem"), publicKeyPem(modulusHex));
    writeFile(folder.filePath("conteudo.bin"), bytes.first(bytes.size() - 259));
    writeFile(folder.filePath("assinatura.bin"), QByteArray::fromHex(bytes.right(256)));
    // Without padding handling, openssl hands back the whole 128-byte block for the comparison
    // below; the digest is computed only if this succeeds.
    if (runOpenSsl({"pkeyutl", "-verifyrecover", "-pubin", "-inkey", folder.filePath("publica.pem"),
                    "-pkeyopt", "rsa_padding_mode:none", "-in", folder.filePath("assinatura.bin"), "-out",
                    folder.filePath("bloco.bin")}) != 0 ||
        runOpenSsl({"dgst", "-md5", "-binary", "-out", folder.filePath("md5.bin"),
                    folder.filePath("conteudo.bin")}) != 0)
        return ::testing::AssertionFailure() << "openssl refused the signature";
    const QByteArray block = readFile(folder.filePath("bloco.bin"));
    const QByteArray digest = readFile(folder.filePath("md5.bin"));
    // 1 byte of 0x10, 16 of MD5 and 111 zeros add up to the 128.
    if (block.size() != 128 || block.at(0) != char(0x10) || block.mid(1, 16) != digest ||
        block.mid(17) != QByteArray(111, '\0'))
        return ::testing::AssertionFailure() << "the signed block does not hold the file's MD5";
    return ::testing::AssertionSuccess();
}

} // namespace mirovex::testing
