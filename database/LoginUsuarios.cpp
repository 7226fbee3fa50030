/*
 * Reads an operator's row for the login and replaces its password digest, both through the
 * caller's connection and by user name, bound as a parameter. busca() hands the stored Senha to
 * the caller and compares no password itself.
 */
#include "database/LoginUsuarios.h"

#include "database/Connection.h"
#include "shell/PasswordHash.h"

namespace mirovex {

std::optional<UsuarioLogin> LoginUsuarios::busca(const QString& usuario) {
    const db::ResultSet rows = connection_.select(
        QStringLiteral(
            "Select CodUsuario, Usuario, NomeUsuario, Senha From Usuarios Where Usuario = :pUsuario"),
        {{QStringLiteral("pUsuario"), usuario}});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Record& row = rows.first();
    UsuarioLogin found;
    found.CodUsuario = int(row.integer(QStringLiteral("CodUsuario")));
    found.Usuario = row.text(QStringLiteral("Usuario"));
    found.NomeUsuario = row.text(QStringLiteral("NomeUsuario")).trimmed();
    // A name of spaces alone is empty after the trim, so it falls back too.
    if (found.NomeUsuario.isEmpty())
        found.NomeUsuario = found.Usuario;
    found.Senha = row.text(QStringLiteral("Senha"));
    return found;
}

void LoginUsuarios::gravaSenha(const QString& usuario, const QString& novaSenha) {
    // The digest is made before binding, so the statement does not carry the plain password.
    connection_.execute(
        QStringLiteral("Update Usuarios Set Senha = :pSenha Where Usuario = :pUsuario"),
        {{QStringLiteral("pSenha"), PasswordHash::digest(novaSenha)}, {QStringLiteral("pUsuario"), usuario}});
}

} // namespace mirovex
