#pragma once

#include <QString>
#include <optional>

namespace mirovex {

namespace db {
class Connection;
}

// An operator's row of Usuarios, as the login reads it.
struct UsuarioLogin {
    int CodUsuario = 0;
    QString Usuario;
    // The operator's name; the user name when the row has none.
    QString NomeUsuario;
    // The password digest, or PasswordHash::NovaSenha.
    QString Senha;
};

// The login's reads and writes of Usuarios. Database errors pass to the caller.
class LoginUsuarios {
public:
    explicit LoginUsuarios(db::Connection& connection) : connection_(connection) {}

    // The row whose Usuario is this name, if there is one.
    std::optional<UsuarioLogin> busca(const QString& usuario);
    // Stores the digest of the new password in the row of this name.
    void gravaSenha(const QString& usuario, const QString& novaSenha);

private:
    db::Connection& connection_;
};

} // namespace mirovex
