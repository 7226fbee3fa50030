#pragma once

#include "platform/signing/RsaKey.h"

#include <QString>

// The EAD signature of the fiscal text files. The last line of a signed file is
// "EAD" followed by 256 upper-case hexadecimal digits, with no line break after it.
// The digits are the 128-byte block [0x10, the 16 bytes of the MD5 of every byte
// before the EAD line, 111 zero bytes] raised to the private exponent modulo the
// 1024-bit modulus (raw RSA, no padding); anyone holding the modulus recovers the
// block with the exponent 65537.
namespace mirovex::signing {

// Signs the file and appends the EAD line. An EAD line that already ends the file
// (even followed by one line break) is replaced, so signing twice leaves one line.
// When the last line of the file has no line break, CR LF (the line end of the
// fiscal files) is added before the EAD line and is covered by the digest.
// Raises an Error, leaving the file untouched, when it cannot be read, a key is
// malformed or the private key does not belong to the public one; raises an Error
// when the EAD line cannot be written.
void generateEAD(const QString& path, const QString& publicKeyHex, const QString& privateKeyHex);

// True when the file ends with an EAD line (upper-case digits, nothing after it)
// that the public key turns into the block of the bytes before it. False for an
// unreadable file, a malformed public key or any change to the signed bytes.
bool validateFile(const QString& path, const QString& publicKeyHex);

// The MD5 of every byte of the file as 32 upper-case hexadecimal digits; an empty
// text when the file cannot be read.
QString md5FromFile(const QString& path);

// A new key pair (1024-bit modulus, exponent 65537) in the form the calls above take.
KeyPair generateKeyPair();

// True when the pair signs a test block that its public key then verifies: both keys
// are well formed and the private one belongs to the public one.
bool keyPairSigns(const KeyPair& pair);

} // namespace mirovex::signing
