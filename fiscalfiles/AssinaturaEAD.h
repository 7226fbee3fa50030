#pragma once

#include <QString>

namespace mirovex::db {
class Connection;
}

namespace mirovex::fiscalfiles {

// Signs a fiscal file with the store's EAD key pair (PDVConfig.ChavePublica and
// ChavePrivada) and checks the result. Every file handed to the tax authority goes
// through here after it is written. Raises an Error when the keys are missing or
// malformed, when the file cannot be signed, or when the signed file does not
// validate with the public key.
void AssinaArquivoEAD(db::Connection& connection, const QString& path);

// The file's MD5 as 32 upper-case hexadecimal digits; 32 blanks when the file
// cannot be read, so a record that carries it keeps its width.
QString CalculaMD5(const QString& path);

} // namespace mirovex::fiscalfiles
