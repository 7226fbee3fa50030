#pragma once

#include <QString>

namespace mirovex {

// The digest of an operator's password as kept in Usuarios.Senha: one text that
// names the function, its iteration count, a random salt of the operator's own
// and the derived key, "pbkdf2-sha256$210000$<salt base64>$<key base64>".
// Every place that writes or compares a password goes through here.
class PasswordHash {
public:
    // What a new account holds in Senha until its password is set at the next login.
    static inline const QString NovaSenha = QStringLiteral("NOVA");
    static constexpr int DefaultIterations = 210000;
    // The shortest password an operator may choose.
    static constexpr int MinimumLength = 4;

    // A fresh digest of the password with a new random salt. A lower iteration
    // count is only for test data; the count is kept in the text, so the check
    // reads it from there.
    static QString digest(const QString& password, int iterations = DefaultIterations);
    // True when the stored text is a well-formed digest of this password. The
    // new-account mark and anything malformed never match.
    static bool matches(const QString& password, const QString& stored);
};

} // namespace mirovex
