/*
 * Checks the signing of text files with an RSA key pair, where the signature is a last line made
 * of "EAD" and 256 upper-case hexadecimal digits. A test writes a file in the fixture's temporary
 * folder, calls generateEAD to add or replace that line in place, then reads the bytes back or
 * asks validateFile. generateEAD reports a failure by throwing Error, while validateFile just
 * answers false. One test recovers the signed block with the openssl program, so that the format
 * does not rest on validateFile alone. The tests share the fixed key pair, and generateKeyPair
 * supplies another where a foreign key is needed.
 */
#include "platform/signing/EadSigner.h"
#include "platform/Error.h"
#include "support/OpenSslEad.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mirovex;
using namespace mirovex::signing;
using namespace mirovex::testing;

namespace {

// A fixed pair, so that the signatures of these tests are always the same.
const QString Modulus = QStringLiteral(
    "B06CB3FC9B52D188D3B56C79E2535A959283B04397EBD465EC4396FAE7AD14A49563540E0E9F76D7B43FD4C87557BB5F"
    "2EB1DDA2F83C618D79229AF728DFA5D236233C64051F11137E98C52033744224F85CFF45F6A965C2B03D148EE2D573D0"
    "4A1C09E8B5E04831E2A1D93F3774C0CF06E82D9ACD821E66D95358C628BE9B5D");
// Private half of the pair. Both numbers have 256 digits, and this one starts with 2 where the
// modulus starts with B, so it keeps the rule that the private exponent is below the modulus.
const QString PrivateExponent = QStringLiteral(
    "2ED3BB7639F7E27BD1CD9ECC3F2166B2BA9FCF823169BC078D8D671E93ADA204094EC2F9B431E94659A673A0FD5C5AF4"
    "699D7639926FDC68C39546D2817BD334268ABF7D0D2766472DD5D2B853C018F4DF919C70EE926765B2D51C737C81BD83"
    "64C9172D14CF5C9090E1081D3FC23CEF548DEB4A4643F4E371324D7C663307D5");

class EadSignerTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    // Writes the bytes in the test's folder and hands back the full path, ready for generateEAD.
    // Calls that keep the default name work on the same file.
    QString fileWith(const QByteArray& bytes, const QString& name = QStringLiteral("arquivo.txt")) {
        writeFile(path(name), bytes);
        return path(name);
    }
    // Deleted with its contents when the fixture is destroyed after each test, so no test sees the
    // files of another.
    QTemporaryDir folder;
};

// The file as signed: the bytes before the EAD line and the EAD line itself.
struct Signed {
    QByteArray content;
    QByteArray eadLine;
};

Signed split(const QByteArray& bytes) {
    // 259 is the 3 letters of "EAD" plus 256 digits, with no line break after them: of 272 signed
    // bytes, the first 13 are content. Input shorter than 259 bytes gives empty content and lands
    // whole in eadLine; qMax is needed because first() must not get a negative length.
    return {bytes.first(qMax<qsizetype>(0, bytes.size() - 259)), bytes.right(259)};
}

} // namespace

TEST_F(EadSignerTest, SignatureRecoversWithTheOpenSslCommandLineFromTheModulusAlone) {
    struct Case {
        QByteArray original;
        QByteArray signedContent;
    };
    // A last line without a break gets CR LF, so that the EAD line starts on a line of its own. A
    // file ending in a lone LF keeps it as it is. An empty file gets no break at all, and its EAD
    // line is the whole result.
    const Case cases[] = {
        {"E01ABC123\r\nE02XYZ\r\n", "E01ABC123\r\nE02XYZ\r\n"},
        {"P2linha com LF\n", "P2linha com LF\n"},
        {"ultima linha sem quebra", "ultima linha sem quebra\r\n"},
        {"", ""},
    };
    writeFile(path("publica.pem"), publicKeyPem(Modulus));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.original.toStdString());
        const QString file = fileWith(c.original);
        generateEAD(file, Modulus, PrivateExponent);

        const Signed result = split(readFile(file));
        ASSERT_EQ(result.content, c.signedContent);
        ASSERT_TRUE(result.eadLine.startsWith("EAD"));
        const QByteArray digits = result.eadLine.mid(3);
        // toUpper leaves 0 to 9 alone, so equality means that there is no lower-case letter among
        // the digits.
        ASSERT_EQ(digits, digits.toUpper());
        writeFile(path("conteudo.bin"), result.content);
        writeFile(path("assinatura.bin"), QByteArray::fromHex(digits));
        // 256 digits make 128 bytes, the size of a 1024-bit number. fromHex skips characters that
        // are not hexadecimal instead of failing, hence the check of the size.
        ASSERT_EQ(QByteArray::fromHex(digits).size(), 128);

        // With the padding mode none, openssl returns the raw block of 128 bytes and does not look
        // for a standard padding, which this block does not have.
        ASSERT_EQ(
            runOpenSsl({"pkeyutl", "-verifyrecover", "-pubin", "-inkey", path("publica.pem"), "-pkeyopt",
                        "rsa_padding_mode:none", "-in", path("assinatura.bin"), "-out", path("bloco.bin")}),
            0);
        // The digest is taken over the content as it stands in the signed file, including a line
        // break that signing added, and not over the original bytes.
        ASSERT_EQ(runOpenSsl({"dgst", "-md5", "-binary", "-out", path("md5.bin"), path("conteudo.bin")}), 0);
        const QByteArray block = readFile(path("bloco.bin"));
        const QByteArray digest = readFile(path("md5.bin"));
        ASSERT_EQ(block.size(), 128);
        ASSERT_EQ(digest.size(), 16);
        // The block is one byte 0x10, the 16 bytes of the MD5 and 111 zero bytes: 1 + 16 + 111 =
        // 128. Read as a number it starts with 10 hexadecimal, which is below a modulus whose
        // first digit is 8 or more, as RSA without padding requires.
        EXPECT_EQ(block.at(0), char(0x10));
        EXPECT_EQ(block.mid(1, 16), digest);
        EXPECT_EQ(block.mid(17), QByteArray(111, '\0'));
        EXPECT_TRUE(validateFile(file, Modulus));
    }
}

TEST_F(EadSignerTest, AnyChangedByteFailsValidation) {
    const QString file = fileWith("E01ABC\r\nE02\r\n");
    generateEAD(file, Modulus, PrivateExponent);
    const QByteArray good = readFile(file);
    ASSERT_TRUE(validateFile(file, Modulus));

    for (qsizetype i = 0; i < good.size(); ++i) {
        // The 13 bytes of content and the 259 of the EAD line give 272 positions, each tried with
        // three flips. 0x01 turns a 0 into a 1; 0x20 turns an A into an a, the same number in
        // another spelling; 0x80 takes the byte out of ASCII.
        for (char flip : {char(0x01), char(0x20), char(0x80)}) {
            QByteArray changed = good;
            changed[i] = char(changed[i] ^ flip);
            writeFile(file, changed);
            EXPECT_FALSE(validateFile(file, Modulus)) << "byte " << i << " flip " << int(uchar(flip));
        }
    }
    // Changes of length, which the flips cannot make: one digit short, a line break after the EAD
    // line, a byte in front of the file, and a whole line inserted just before the EAD line.
    const QByteArray otherShapes[] = {
        good.chopped(1),
        good + "\r\n",
        QByteArray("x") + good,
        QByteArray(good).insert(good.size() - 259, "E03\r\n"),
    };
    for (const QByteArray& changed : otherShapes) {
        writeFile(file, changed);
        EXPECT_FALSE(validateFile(file, Modulus)) << changed.left(20).toStdString();
    }
}

TEST_F(EadSignerTest, SigningAgainReplacesTheEadLine) {
    const QByteArray content = "N1123\r\nN9456\r\n";
    const QString file = fileWith(content);
    generateEAD(file, Modulus, PrivateExponent);
    const QByteArray once = readFile(file);
    // The block has no random part, so the same content and key give the same signature and the
    // file must come out identical. Were the old EAD line signed as content, the file would grow
    // instead.
    generateEAD(file, Modulus, PrivateExponent);
    EXPECT_EQ(readFile(file), once);

    // An EAD line followed by a line break (an editor's touch) is replaced as well.
    writeFile(file, once + "\r\n");
    generateEAD(file, Modulus, PrivateExponent);
    EXPECT_EQ(readFile(file), once);

    // A new key pair replaces the old signature; only the new public key accepts it.
    const KeyPair other = generateKeyPair();
    generateEAD(file, other.publicKey, other.privateKey);
    const QByteArray bytes = readFile(file);
    // The size shows that the old line is gone and not merely followed by a new one.
    EXPECT_EQ(bytes.size(), content.size() + 259);
    // one EAD line (the hexadecimal digits themselves may well contain "EAD")
    EXPECT_EQ(bytes.count("\nEAD"), 1);
    EXPECT_TRUE(bytes.startsWith(content + "EAD"));
    EXPECT_TRUE(validateFile(file, other.publicKey));
    EXPECT_FALSE(validateFile(file, Modulus));
}

TEST_F(EadSignerTest, SignatureWithLeadingZeroBytesKeepsAll256Digits) {
    // About one signature in 256 starts with a zero byte; the fixed key makes the search repeatable.
    const QString file = path("zeros.txt");
    // Rewrites the file as R0, R1, R2 and so on until a signature begins with two zero digits. If
    // leading zeros were dropped, no line would start with EAD00 and the check of found after the
    // loop would fail.
    bool found = false;
    for (int i = 0; i < 5000 && !found; ++i) {
        writeFile(file, QStringLiteral("R%1\r\n").arg(i).toLatin1());
        generateEAD(file, Modulus, PrivateExponent);
        const Signed result = split(readFile(file));
        found = result.eadLine.startsWith("EAD00");
        if (found) {
            EXPECT_EQ(result.eadLine.size(), 259);
            EXPECT_EQ(result.content, QStringLiteral("R%1\r\n").arg(i).toLatin1());
            EXPECT_TRUE(validateFile(file, Modulus));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(EadSignerTest, MalformedOrMismatchedKeysLeaveTheFileUntouched) {
    // A private exponent below the modulus that is not this key's: one low digit changed.
    QString otherPrivate = PrivateExponent;
    // Position 200 counts from the front, so the leading digits stay and the value is still below
    // the modulus. The refusal must then come from comparing the two keys, not from the range
    // check.
    otherPrivate[200] = otherPrivate[200] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    const QString badPublic = QStringLiteral("Chave pública da assinatura digital inválida.");
    const QString badPrivate = QStringLiteral("Chave privada da assinatura digital inválida.");
    struct Case {
        const char* what;
        QString publicKey;
        QString privateKey;
        QString message;
    };
    // Each row has one defect and is otherwise well formed. The rows with a G, a minus sign, a
    // leading zero or an even last digit replace a character and so keep the length of 256, which
    // means that a check of the length alone would let them pass.
    const Case cases[] = {
        {"empty public", "", PrivateExponent, badPublic},
        {"public not hex", QString(Modulus).replace(10, 1, "G"), PrivateExponent, badPublic},
        {"public signed", "-" + Modulus.mid(1), PrivateExponent, badPublic},
        {"public too long", "0" + Modulus, PrivateExponent, badPublic},
        {"modulus below 1024 bits", "0" + Modulus.mid(1), PrivateExponent, badPublic},
        {"even modulus", Modulus.chopped(1) + "C", PrivateExponent, badPublic},
        {"empty private", Modulus, "", badPrivate},
        {"private not hex", Modulus, "XYZ", badPrivate},
        {"private not below modulus", Modulus, Modulus, badPrivate},
        {"private one", Modulus, "1", badPrivate},
        {"private of another pair", Modulus, otherPrivate,
         "A chave privada da assinatura digital não corresponde à chave pública."},
    };
    const QByteArray content = "conteudo\r\n";
    const QString file = fileWith(content);
    for (const Case& c : cases) {
        try {
            generateEAD(file, c.publicKey, c.privateKey);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), c.message) << c.what;
        }
        // A refused key must not leave a partial signature behind, so the bytes are compared after
        // each row.
        EXPECT_EQ(readFile(file), content) << c.what;
    }

    // Surrounding blanks and lower-case digits are still the same key.
    generateEAD(file, " " + Modulus.toLower() + "\n", PrivateExponent.toLower());
    EXPECT_TRUE(validateFile(file, Modulus));
}

TEST_F(EadSignerTest, MissingFileIsAnErrorAndIsNotCreated) {
    const QString missing = path("nao-existe.txt");
    try {
        generateEAD(missing, Modulus, PrivateExponent);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  "Não foi possível abrir o arquivo " + missing + " para a assinatura digital.");
    }
    // Signing must not open the path in a way that creates it, or an empty file would be left
    // here.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(validateFile(missing, Modulus));
}

TEST_F(EadSignerTest, ValidationNeedsAnExactEadLineAtTheEnd) {
    const QString file = fileWith("A1\r\nA2\r\n");
    generateEAD(file, Modulus, PrivateExponent);
    const QByteArray good = readFile(file);
    const Signed parts = split(good);
    struct Case {
        const char* what;
        QByteArray bytes;
        QString publicKey;
    };
    // Validation is stricter than signing: a line break after the EAD line is replaced by
    // generateEAD but refused here. Lower-case digits give the same number and still fail for
    // their form. chopped(2) removes the CR LF before the EAD line, so that it follows A2
    // directly. A malformed key must answer false, where generateEAD would throw.
    const Case cases[] = {
        {"not signed", parts.content, Modulus},
        {"lower-case digits", parts.content + "EAD" + parts.eadLine.mid(3).toLower(), Modulus},
        {"line break after it", good + "\n", Modulus},
        {"not at the start of a line", parts.content.chopped(2) + parts.eadLine, Modulus},
        {"digits missing", good.chopped(2), Modulus},
        {"malformed public key", good, "1234"},
        {"public key of another pair", good, generateKeyPair().publicKey},
    };
    for (const Case& c : cases) {
        writeFile(file, c.bytes);
        EXPECT_FALSE(validateFile(file, c.publicKey)) << c.what;
    }
}

TEST(EadSigner, Md5FromFileGivesUpperCaseDigitsOrNothing) {
    QTemporaryDir folder;
    const QString file = folder.filePath("f.txt");
    // The long row is compared with Qt's digest of the same bytes taken in one call, which would
    // show a piece lost or repeated while reading a larger file. An empty file has a digest of its
    // own, which tells it apart from a file that could not be read.
    const QList<std::pair<QByteArray, QString>> cases = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        {QByteArray(200000, 'x'),
         QString::fromLatin1(
             QCryptographicHash::hash(QByteArray(200000, 'x'), QCryptographicHash::Md5).toHex().toUpper())},
    };
    for (const auto& [bytes, md5] : cases) {
        writeFile(file, bytes);
        EXPECT_EQ(md5FromFile(file), md5);
    }
    EXPECT_EQ(md5FromFile(folder.filePath("nao-existe.txt")), QString());
    // A folder exists but cannot be read as a file, so it gives the same empty text as a missing
    // path.
    EXPECT_EQ(md5FromFile(folder.path()), QString());
}

TEST(EadSigner, GeneratedPairsAreFreshAndSign) {
    const KeyPair first = generateKeyPair();
    const KeyPair second = generateKeyPair();
    for (const KeyPair& pair : {first, second}) {
        EXPECT_EQ(pair.publicKey.size(), 256);
        EXPECT_EQ(pair.privateKey.size(), 256);
        EXPECT_EQ(pair.publicKey, pair.publicKey.toUpper());
        EXPECT_EQ(pair.privateKey, pair.privateKey.toUpper());
        // A first digit of 8 or more has its top bit set, so 256 digits of 4 bits are a full 1024
        // bits. The letters A to F come after the digits in character order and pass too.
        EXPECT_GE(pair.publicKey.at(0), QChar('8')) << "the modulus has 1024 bits";
    }
    EXPECT_NE(first.publicKey, second.publicKey);
    EXPECT_NE(first.privateKey, second.privateKey);

    QTemporaryDir folder;
    const QString file = folder.filePath("f.txt");
    writeFile(file, "linha\r\n");
    generateEAD(file, first.publicKey, first.privateKey);
    EXPECT_TRUE(validateFile(file, first.publicKey));
    // The second key is well formed, so a false here means that the signature does not belong to
    // it.
    EXPECT_FALSE(validateFile(file, second.publicKey));
}
