/*
 * Sets up what the login tests share: an in-memory style of store with a user table, a session and
 * an application context tying them to the fake system, plus helpers to work the window's controls
 * by name. LoginStore does not depend on the test class, so a test can create more of them when it
 * needs a fresh table. Helpers read the stored password and compare the session with known
 * operators.
 */
#pragma once

#include "database/Connection.h"
#include "shell/AppContext.h"
#include "shell/PasswordHash.h"
#include "shell/Session.h"
#include "support/FakeSystem.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace mirovex::testing {

// A store with these operators (passwords of few iterations, to keep tests quick):
//   1 CAIXA    "MARIA DA SILVA"  password ABCD
//   2 NOVO     no name           "NOVA"
//   3 GERENTE  "JOAO GERENTE"    password ABCD (same password as CAIXA)
//   4 SUPORTE  "SUPORTE TECNICO" password SUP123
struct LoginStore {
    // The context holds pointers to the connection and the session of this same object, so it is
    // of use only while the store exists.
    LoginStore() : context{system.services(), &database.connection(), &session} {
        database.connection().executeScript(
            QStringLiteral("CREATE TABLE Usuarios (CodUsuario SMALLINT NOT NULL PRIMARY KEY, Usuario "
                           "VARCHAR(10) NOT NULL UNIQUE,"
                           " NomeUsuario VARCHAR(40), Senha VARCHAR(200));"));
        addUser(1, "CAIXA", "MARIA DA SILVA", PasswordHash::digest(QStringLiteral("ABCD"), 1000));
        // The marker is stored as it is, not as a digest; it flags an account whose password is
        // still to be set.
        addUser(2, "NOVO", QString(), PasswordHash::NovaSenha);
        addUser(3, "GERENTE", "JOAO GERENTE", PasswordHash::digest(QStringLiteral("ABCD"), 1000));
        addUser(4, "SUPORTE", "SUPORTE TECNICO", PasswordHash::digest(QStringLiteral("SUP123"), 1000));
    }

    void addUser(int code, const QString& user, const QString& name, const QString& senha) {
        database.connection().execute(
            QStringLiteral(
                "Insert Into Usuarios (CodUsuario, Usuario, NomeUsuario, Senha) Values (:c, :u, :n, :s)"),
            {{"c", code}, {"u", user}, {"n", name.isEmpty() ? QVariant() : QVariant(name)}, {"s", senha}});
    }

    QString storedSenha(const QString& user) {
        return database.connection()
            .scalar(QStringLiteral("Select Senha From Usuarios Where Usuario = :u"), {{"u", user}})
            .toString();
    }

    bool loggedInAs(const QString& user, int code, const QString& name) const {
        return session.UsuarioLogado == user && session.CodUsuarioLogado == code &&
               session.NomeUsuarioLogado == name;
    }
    bool loggedInAsCaixa() const {
        return loggedInAs(QStringLiteral("CAIXA"), 1, QStringLiteral("MARIA DA SILVA"));
    }
    bool loggedInAsGerente() const {
        return loggedInAs(QStringLiteral("GERENTE"), 3, QStringLiteral("JOAO GERENTE"));
    }
    // Fills the session directly, without window or password check, for tests that start with an
    // operator in place.
    void logInAsCaixa() {
        session.UsuarioLogado = QStringLiteral("CAIXA");
        session.CodUsuarioLogado = 1;
        session.NomeUsuarioLogado = QStringLiteral("MARIA DA SILVA");
    }

    // The members are built in this order and context comes last, since it takes its values from
    // the other three.
    FakeSystem system;
    TestDatabase database{TestDatabase::Content::Empty};
    Session session;
    AppContext context;
};

class LoginTest : public ::testing::Test, public LoginStore {};

// A child that is missing or of another type is reported as a failure and returned as null; the
// helpers below use the result at once, so the names must exist.
template <typename T> T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Replaces what a field holds by typing the text key by key.
inline void retype(QWidget& window, const char* field, const QString& text) {
    QLineEdit* edit = child<QLineEdit>(window, field);
    // clear works without key events; the text then goes in key by key, so the field's
    // upper-casing and length limit apply.
    edit->clear();
    QTest::keyClicks(edit, text);
}

inline void click(QWidget& window, const char* button) {
    // Acts at once and does nothing on a disabled button. The click does not move the focus, so a
    // focus check afterwards sees what the window itself did.
    child<QPushButton>(window, button)->click();
}

} // namespace mirovex::testing
