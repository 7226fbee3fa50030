#include "platform/signing/EadSigner.h"

#include "platform/Error.h"

#include <QCryptographicHash>
#include <QFile>

namespace mirovex::signing {

namespace {

const QByteArray EadPrefix = QByteArrayLiteral("EAD");
constexpr qint64 EadLineLength = 3 + RsaKey::HexDigits;
constexpr qint64 ChunkSize = 1 << 16;

bool isUpperHex(QByteArrayView text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// How a file splits into the signed bytes and the EAD line that ends it.
struct SignedLayout {
    qint64 contentLength = 0;    // the bytes the digest covers (the whole file when there is no EAD line)
    bool contentEndsLine = true; // the content is empty or ends with a line break
    QByteArray signatureHex;     // the 256 digits of the EAD line; empty when there is none
};

// Finds the EAD line that ends the file. With trailingBreakAllowed, an EAD line
// followed by one line break counts too (a file signed elsewhere or touched by an editor).
SignedLayout layoutOf(QFile& file, bool trailingBreakAllowed) {
    const qint64 size = file.size();
    const qint64 tailStart = qMax<qint64>(0, size - (EadLineLength + 3)); // "\n" before it, "\r\n" after it
    if (!file.seek(tailStart))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file.fileName()));
    const QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart)
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file.fileName()));

    QList<qint64> lineEnds{tail.size()};
    if (trailingBreakAllowed && tail.endsWith("\r\n"))
        lineEnds.append(tail.size() - 2);
    else if (trailingBreakAllowed && tail.endsWith('\n'))
        lineEnds.append(tail.size() - 1);

    SignedLayout layout;
    layout.contentLength = size;
    for (qint64 lineEnd : lineEnds) {
        const qint64 start = lineEnd - EadLineLength;
        if (start < 0 || tail.mid(start, 3) != EadPrefix)
            continue;
        const bool startsLine = start > 0 ? tail.at(start - 1) == '\n' : tailStart == 0;
        const QByteArrayView digits = QByteArrayView(tail).sliced(start + 3, RsaKey::HexDigits);
        if (startsLine && isUpperHex(digits)) {
            layout.contentLength = tailStart + start;
            layout.signatureHex = digits.toByteArray();
            break;
        }
    }
    layout.contentEndsLine =
        layout.contentLength == 0 || tail.at(layout.contentLength - 1 - tailStart) == '\n';
    return layout;
}

// The MD5 of the first length bytes of the file, followed by extra.
QByteArray digestOf(QFile& file, qint64 length, const QByteArray& extra = {}) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.seek(0))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file.fileName()));
    for (qint64 left = length; left > 0;) {
        const QByteArray chunk = file.read(qMin(left, ChunkSize));
        if (chunk.isEmpty())
            throw Error(QStringLiteral("Não foi possível ler o arquivo %1.").arg(file.fileName()));
        hash.addData(chunk);
        left -= chunk.size();
    }
    hash.addData(extra);
    return hash.result();
}

// The block the signature encrypts: the digest's length, the digest, zeros.
QByteArray blockFor(const QByteArray& digest) {
    QByteArray block(RsaKey::BlockSize, '\0');
    block[0] = char(digest.size());
    block.replace(1, digest.size(), digest);
    return block;
}

} // namespace

void generateEAD(const QString& path, const QString& publicKeyHex, const QString& privateKeyHex) {
    const RsaKey key = RsaKey::fromPrivate(publicKeyHex, privateKeyHex);

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        throw Error(
            QStringLiteral("Não foi possível abrir o arquivo %1 para a assinatura digital.").arg(path));
    const SignedLayout layout = layoutOf(file, true);
    const QByteArray lineBreak = layout.contentEndsLine ? QByteArray() : QByteArrayLiteral("\r\n");
    const QByteArray block = blockFor(digestOf(file, layout.contentLength, lineBreak));
    const QByteArray signature = key.privateTransform(block);
    if (key.publicTransform(signature) != block)
        throw Error(QStringLiteral("A chave privada da assinatura digital não corresponde à chave pública."));

    const QByteArray ending = lineBreak + EadPrefix + signature.toHex().toUpper();
    if (!file.resize(layout.contentLength) || !file.seek(layout.contentLength) ||
        file.write(ending) != ending.size() || !file.flush())
        throw Error(QStringLiteral("Não foi possível gravar a assinatura digital no arquivo %1.").arg(path));
}

bool validateFile(const QString& path, const QString& publicKeyHex) {
    try {
        const RsaKey publicKey = RsaKey::fromPublic(publicKeyHex);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const SignedLayout layout = layoutOf(file, false);
        if (layout.signatureHex.isEmpty())
            return false;
        const QByteArray recovered = publicKey.publicTransform(QByteArray::fromHex(layout.signatureHex));
        return recovered == blockFor(digestOf(file, layout.contentLength));
    } catch (const Error&) {
        return false;
    }
}

QString md5FromFile(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

KeyPair generateKeyPair() {
    return RsaKey::generate();
}

bool keyPairSigns(const KeyPair& pair) {
    try {
        const QByteArray block =
            blockFor(QCryptographicHash::hash(QByteArrayLiteral("Mirovex PDV"), QCryptographicHash::Md5));
        const QByteArray signature =
            RsaKey::fromPrivate(pair.publicKey, pair.privateKey).privateTransform(block);
        return RsaKey::fromPublic(pair.publicKey).publicTransform(signature) == block;
    } catch (const Error&) {
        return false;
    }
}

} // namespace mirovex::signing
