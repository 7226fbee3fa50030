/*
 * Tests the login window through its controls: typing in the fields, clicking or using keys, then
 * reading the messages, the focus, the stored password and the session. They follow the paths of a
 * plain login, the first password of a new account, a voluntary change of password and the
 * automatic support login. Two rules run through them: the session changes only when the window is
 * accepted, and a password is stored only after its confirmation. Tests about focus or visibility
 * show the window first; the others work on it unshown.
 */
#include "shell/ui/TfrmLogin.h"

#include "LoginTestFixture.h"
#include "shell/LoginSuporte.h"

#include "platform/ui/QtMessageService.h"

#include <QSignalSpy>
#include <QTimer>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

const QString NovaSenhaMensagem = QStringLiteral("Senha nova! Digite confirmação!");

class LoginWindowTest : public LoginTest {
protected:
    LoginWindowTest() {
        // Keeps the automatic support login out of the tests, whatever the environment they run
        // in.
        login.setSenhaSuporte(std::nullopt);
        // Replaces the ending of the program by a counter, so that the test process goes on.
        login.setEncerraPrograma([this] { ++programEnded; });
    }

    // Focus checks need this: the application has a focus widget only while one of its windows is
    // active.
    void showActive() {
        login.show();
        login.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    }

    void typeLogin(const QString& user, const QString& password) {
        retype(login, "edtUsuario", user);
        retype(login, "edtSenha", password);
    }

    // Both halves matter for a rejection: the result of a dialog is Rejected from the start, so it
    // means something only once a shown window has closed.
    bool closedWith(QDialog::DialogCode code) const { return !login.isVisible() && login.result() == code; }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(login, name); }
    QWidget* focused() { return QApplication::focusWidget(); }

    // Built after the base class, whose context it receives.
    TfrmLogin login{context};
    int programEnded = 0;
};

TEST_F(LoginWindowTest, HasTheControlsCaptionsAndLimitsOfTheLoginWindow) {
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Mirovex PDV - Acesso ao sistema"));
    EXPECT_TRUE(login.isModal());
    EXPECT_EQ(child<QLabel>(login, "lblUsuarioNovaSenha")->text(), QStringLiteral("Usuário"));
    EXPECT_EQ(child<QLabel>(login, "lblSenhaConfirmacao")->text(), QStringLiteral("Senha"));
    EXPECT_EQ(child<QPushButton>(login, "btnConfirmar")->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(child<QPushButton>(login, "btnAlterarSenha")->text(), QStringLiteral("&Alterar senha"));
    EXPECT_EQ(child<QPushButton>(login, "btnCancelar")->text(), QStringLiteral("Ca&ncelar"));
    // The limit of ten for the user matches the width of the Usuario column; the new password
    // fields are there from the start but hidden.
    const struct {
        const char* name;
        int maxLength;
        bool masked;
        bool shownAtFirst;
    } fields[] = {
        {"edtUsuario", 10, false, true},
        {"edtSenha", 10, true, true},
        {"edtNovaSenha", 10, true, false},
        {"edtConfirmacao", 10, true, false},
    };
    login.show();
    for (const auto& f : fields) {
        QLineEdit* field = edit(f.name);
        EXPECT_EQ(field->maxLength(), f.maxLength) << f.name;
        EXPECT_EQ(field->echoMode() == QLineEdit::Password, f.masked) << f.name;
        EXPECT_EQ(field->isVisible(), f.shownAtFirst) << f.name;
        // The keys go to the field itself, even a hidden one. Fourteen letters are typed and the
        // first ten stay, in capitals: ABCDEFGHIJ.
        QTest::keyClicks(field, QStringLiteral("abcdefghijklmn"));
        EXPECT_EQ(field->text(), QStringLiteral("ABCDEFGHIJKLMN").left(f.maxLength)) << f.name;
    }
}

TEST_F(LoginWindowTest, LoginFillsTheSessionFromTheUsersRowAndTypingInLowerCaseCounts) {
    typeLogin(QStringLiteral("caixa"), QStringLiteral("abcd"));
    // The capitals are made while typing, so the lower-case text matches both the stored user and
    // the digest of ABCD.
    EXPECT_EQ(edit("edtUsuario")->text(), QStringLiteral("CAIXA"));
    click(login, "btnConfirmar");
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    EXPECT_TRUE(loggedInAsCaixa());
    EXPECT_TRUE(system.messages.shown().isEmpty()) << system.messages.texts().join(" | ").toStdString();
}

// Ten characters is the limit of the field, so a password of that length must not lose its last
// one.
TEST_F(LoginWindowTest, APasswordOfTenCharactersCanBeTypedToLogIn) {
    addUser(5, "LONGA", "SENHA LONGA", PasswordHash::digest(QStringLiteral("ABCDEFGHIJ"), 1000));
    typeLogin(QStringLiteral("LONGA"), QStringLiteral("ABCDEFGHIJ"));
    click(login, "btnConfirmar");
    EXPECT_TRUE(closedWith(QDialog::Accepted)) << system.messages.texts().join(" | ").toStdString();
}

TEST_F(LoginWindowTest, RefusesAnUnknownUserAndAWrongPasswordFocusingTheFieldToRetype) {
    showActive();
    typeLogin(QStringLiteral("FULANO"), QStringLiteral("ABCD"));
    click(login, "btnConfirmar");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Login recusado! Usuário desconhecido!"));
    EXPECT_EQ(system.messages.shown().last().kind, MessageKind::Warning);
    // The focus goes to the field that was wrong, here the user and below the password.
    EXPECT_EQ(focused(), edit("edtUsuario"));

    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("ABCE"));
    click(login, "btnConfirmar");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Login recusado! Senha inválida!"));
    EXPECT_EQ(system.messages.shown().last().kind, MessageKind::Warning);
    EXPECT_EQ(focused(), edit("edtSenha"));
    // The refused password is left selected, so the next key typed replaces it.
    EXPECT_EQ(edit("edtSenha")->selectedText(), QStringLiteral("ABCE"));

    EXPECT_TRUE(login.isVisible());
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());
    EXPECT_EQ(session.CodUsuarioLogado, 0);
}

TEST_F(LoginWindowTest, BlankFieldsAreAskedForAndNeverCountAsAttempts) {
    showActive();
    // Spaces alone count as no user.
    typeLogin(QStringLiteral("   "), QStringLiteral("ABCD"));
    click(login, "btnConfirmar");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Informe o usuário!"));
    EXPECT_EQ(focused(), edit("edtUsuario"));
    typeLogin(QStringLiteral("CAIXA"), QString());
    // The button for changing the password asks for the login fields in the same way as the one
    // for confirming.
    click(login, "btnAlterarSenha");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Informe a senha!"));
    EXPECT_EQ(focused(), edit("edtSenha"));
    for (const auto& m : system.messages.shown())
        EXPECT_EQ(m.kind, MessageKind::Warning);

    // The two blank tries above must not count. If they did, the first wrong password here would
    // be the third attempt, and the window would be closed when attempt 2 begins.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_TRUE(login.isVisible()) << attempt;
        typeLogin(QStringLiteral("CAIXA"), QStringLiteral("9999"));
        // The second attempt uses the other button, since both share one count.
        click(login, attempt == 2 ? "btnAlterarSenha" : "btnConfirmar");
    }
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    // The third refusal shows its own message first and then the one about the limit.
    EXPECT_EQ(system.messages.texts(),
              QStringList({"Informe o usuário!", "Informe a senha!", "Login recusado! Senha inválida!",
                           "Login recusado! Senha inválida!", "Login recusado! Senha inválida!",
                           "Número de tentativas excedido!"}));
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());
    // Running out of attempts closes the window but does not end the program.
    EXPECT_EQ(programEnded, 0);
}

// The limit acts on the third refusal, not on the third try: after an unknown user and a wrong
// password, the right password is still accepted.
TEST_F(LoginWindowTest, UnknownUsersCountTowardsTheThreeAttemptsToo) {
    typeLogin(QStringLiteral("FULANO"), QStringLiteral("1"));
    click(login, "btnConfirmar");
    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("1"));
    click(login, "btnConfirmar");
    EXPECT_FALSE(system.messages.contains(QStringLiteral("Número de tentativas excedido!")));
    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("ABCD"));
    click(login, "btnConfirmar");
    EXPECT_TRUE(closedWith(QDialog::Accepted)) << "a right third attempt still logs in";
    EXPECT_TRUE(loggedInAsCaixa());
}

TEST_F(LoginWindowTest, NewAccountSetsThePasswordTypedTwiceAndLogsIn) {
    showActive();
    typeLogin(QStringLiteral("novo"), QStringLiteral("xyz9"));
    // The account holds the marker instead of a digest, so what was typed as the password is taken
    // as the new one and a confirmation is asked for.
    click(login, "btnConfirmar");
    EXPECT_EQ(system.messages.last(), NovaSenhaMensagem);
    EXPECT_EQ(system.messages.shown().last().kind, MessageKind::Information);
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(edit("edtUsuario")->isVisible());
    EXPECT_FALSE(edit("edtSenha")->isVisible());
    EXPECT_TRUE(edit("edtNovaSenha")->isVisible());
    // The new password is carried over, in capitals, to a disabled field; the operator can only
    // repeat it.
    EXPECT_FALSE(edit("edtNovaSenha")->isEnabled());
    EXPECT_EQ(edit("edtNovaSenha")->text(), QStringLiteral("XYZ9"));
    EXPECT_FALSE(child<QPushButton>(login, "btnAlterarSenha")->isVisible());
    EXPECT_EQ(focused(), edit("edtConfirmacao"));
    // Nothing is written until the confirmation matches.
    EXPECT_EQ(storedSenha(QStringLiteral("NOVO")), QStringLiteral("NOVA"));

    // A confirmation that differs in the last character leaves both the window open and the marker
    // in place.
    retype(login, "edtConfirmacao", QStringLiteral("xyz8"));
    click(login, "btnConfirmar");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Senha nova diferente da confirmação!"));
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(storedSenha(QStringLiteral("NOVO")), QStringLiteral("NOVA"));

    retype(login, "edtConfirmacao", QStringLiteral("xyz9"));
    click(login, "btnConfirmar");
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    // The row has a null name, so the session shows the user name in its place.
    EXPECT_TRUE(loggedInAs(QStringLiteral("NOVO"), 2, QStringLiteral("NOVO")))
        << "no name: the user name stands in";
    const QString stored = storedSenha(QStringLiteral("NOVO"));
    // What is stored must be neither the old marker nor the password itself, but something that
    // the digest check accepts.
    EXPECT_NE(stored, QStringLiteral("NOVA"));
    EXPECT_NE(stored, QStringLiteral("XYZ9"));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("XYZ9"), stored));
}

TEST_F(LoginWindowTest, NewAccountWithAShortPasswordIsSentBackToTheConfirmation) {
    showActive();
    typeLogin(QStringLiteral("NOVO"), QStringLiteral("XYZ"));
    click(login, "btnConfirmar");
    // The confirmation matches, so the refusal can come only from the length: three characters
    // where four are the minimum.
    retype(login, "edtConfirmacao", QStringLiteral("XYZ"));
    click(login, "btnConfirmar");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Senha deve ter no mínimo 4 caracteres!"));
    EXPECT_EQ(focused(), edit("edtConfirmacao")) << "the new password field is disabled";
    EXPECT_TRUE(login.isVisible());
    // The account still counts as new, so its password can be set at another login.
    EXPECT_EQ(storedSenha(QStringLiteral("NOVO")), QStringLiteral("NOVA"));
}

// The right current password switches the same window over to the new password fields: the labels
// change, the login fields are hidden, and no message is shown.
TEST_F(LoginWindowTest, VoluntaryChangeAsksForTheNewPasswordInPlaceOfTheLogin) {
    showActive();
    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("ABCD"));
    click(login, "btnAlterarSenha");
    EXPECT_TRUE(system.messages.shown().isEmpty());
    EXPECT_EQ(child<QLabel>(login, "lblUsuarioNovaSenha")->text(), QStringLiteral("Nova senha"));
    EXPECT_EQ(child<QLabel>(login, "lblSenhaConfirmacao")->text(), QStringLiteral("Confirmação"));
    EXPECT_FALSE(edit("edtUsuario")->isVisible());
    EXPECT_FALSE(edit("edtSenha")->isVisible());
    EXPECT_TRUE(edit("edtNovaSenha")->isVisible());
    // Editable here, unlike for a new account, because the operator has not typed the new password
    // yet.
    EXPECT_TRUE(edit("edtNovaSenha")->isEnabled());
    EXPECT_TRUE(edit("edtConfirmacao")->isVisible());
    // Stays visible but disabled, while for a new account it is hidden.
    EXPECT_FALSE(child<QPushButton>(login, "btnAlterarSenha")->isEnabled());
    EXPECT_EQ(focused(), edit("edtNovaSenha"));
    EXPECT_TRUE(session.UsuarioLogado.isEmpty()) << "nobody is logged in before the change is confirmed";
}

// Each case: the new password and its confirmation typed after a voluntary change
// by CAIXA (password ABCD); the message, or none when the change goes through.
TEST_F(LoginWindowTest, VoluntaryChangeRulesForTheNewPassword) {
    // Four spaces would be long enough, yet they count as no password. "abcd" is refused as the
    // old password because typing turns it into ABCD. The last case fills the field to its limit
    // of ten.
    const struct {
        const char* nova;
        const char* confirmacao;
        const char* message;
    } cases[] = {
        {"WXYZ", "WXYV", "Senha nova diferente da confirmação!"},
        {"", "", "Informe a nova senha!"},
        {"    ", "    ", "Informe a nova senha!"},
        {"abcd", "ABCD", "Senha nova igual à senha anterior!"},
        {"XYZ", "XYZ", "Senha deve ter no mínimo 4 caracteres!"},
        {"wxyz", "WXYZ", nullptr},
        {"ABCDEFGHIJ", "ABCDEFGHIJ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nova);
        // A new store for each case, since a change that goes through replaces the password of
        // CAIXA, which the next case needs as ABCD.
        LoginStore store;
        Session fresh;
        // The copy still points at the connection of this store; only the session is swapped, so
        // the operator logged in shows up in fresh.
        AppContext ctx{store.context};
        ctx.session = &fresh;
        TfrmLogin window(ctx);
        window.setSenhaSuporte(std::nullopt);
        retype(window, "edtUsuario", QStringLiteral("CAIXA"));
        retype(window, "edtSenha", QStringLiteral("ABCD"));
        click(window, "btnAlterarSenha");
        retype(window, "edtNovaSenha", QString::fromLatin1(c.nova));
        retype(window, "edtConfirmacao", QString::fromLatin1(c.confirmacao));
        click(window, "btnConfirmar");
        const QString stored = store.storedSenha(QStringLiteral("CAIXA"));
        if (c.message) {
            // Exactly one message: the first rule broken ends the checks.
            EXPECT_EQ(store.system.messages.texts(), QStringList{QString::fromUtf8(c.message)});
            // This window is never shown, so Rejected here means that it was not accepted.
            EXPECT_EQ(window.result(), QDialog::Rejected);
            EXPECT_TRUE(PasswordHash::matches(QStringLiteral("ABCD"), stored));
            EXPECT_TRUE(fresh.UsuarioLogado.isEmpty());
        } else {
            EXPECT_TRUE(store.system.messages.shown().isEmpty())
                << store.system.messages.last().toStdString();
            EXPECT_EQ(window.result(), QDialog::Accepted);
            // The digest is made from the text in the field, which is in capitals, so wxyz has to
            // be compared as WXYZ.
            EXPECT_TRUE(PasswordHash::matches(QString::fromLatin1(c.nova).toUpper(), stored));
            EXPECT_FALSE(PasswordHash::matches(QStringLiteral("ABCD"), stored));
            EXPECT_EQ(fresh.UsuarioLogado, QStringLiteral("CAIXA"));
            EXPECT_EQ(fresh.CodUsuarioLogado, 1);
        }
    }
}

// Asking for a change with a wrong current password is refused like a login, and the window stays
// in its first state with the button still usable.
TEST_F(LoginWindowTest, ChangingThePasswordNeedsTheCurrentOneAndCountsTheAttempt) {
    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("WXYZ"));
    click(login, "btnAlterarSenha");
    EXPECT_EQ(system.messages.last(), QStringLiteral("Login recusado! Senha inválida!"));
    // The window is not shown, so isVisible would be false in any case; isVisibleTo tells whether
    // the field would appear along with the window.
    EXPECT_FALSE(edit("edtNovaSenha")->isVisibleTo(&login));
    EXPECT_TRUE(child<QPushButton>(login, "btnAlterarSenha")->isEnabled());
}

TEST_F(LoginWindowTest, CancellingAChangeOfOperatorLeavesTheCurrentOperatorWhole) {
    logInAsCaixa();
    typeLogin(QStringLiteral("GERENTE"), QStringLiteral("ABCD"));
    // The password of GERENTE is right, so the check succeeds and the window moves on to the new
    // password, but the session must not take this user over yet.
    click(login, "btnAlterarSenha");
    click(login, "btnCancelar");
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_TRUE(loggedInAsCaixa());
}

TEST_F(LoginWindowTest, ADatabaseFailureIsShownAndEndsTheProgram) {
    // Without the table the query of the login fails, which stands for any refusal by the
    // database.
    database.connection().execute(QStringLiteral("Drop Table Usuarios"));
    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("ABCD"));
    click(login, "btnConfirmar");
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Warning);
    // in the operator's words: the server's text (naming the table) is for the log
    EXPECT_EQ(system.messages.last(), db::MensagemBancoRecusou);
    // A database failure ends the program, while refused logins leave this count at 0.
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());
}

TEST_F(LoginWindowTest, TheUserNameIsAValueNeverPartOfTheStatement) {
    // The longest of these names has nine characters, so the limit of ten lets them through whole.
    // Were a quote to become part of the statement, the outcome would be a login or a database
    // failure instead of an unknown user.
    for (const char* name : {"' OR ''='", "CAIXA'--", "X' OR 1=1"}) {
        typeLogin(QString::fromLatin1(name), QStringLiteral("ABCD"));
        click(login, "btnConfirmar");
    }
    const QString unknown = QStringLiteral("Login recusado! Usuário desconhecido!");
    // Each name is an ordinary refusal, so the third one also brings the message about the limit.
    EXPECT_EQ(system.messages.texts(),
              QStringList({unknown, unknown, unknown, "Número de tentativas excedido!"}));
    EXPECT_EQ(programEnded, 0);
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());
}

TEST_F(LoginWindowTest, KeysMoveBetweenFieldsConfirmAndCancel) {
    showActive();
    QLineEdit* usuario = edit("edtUsuario");
    QLineEdit* senha = edit("edtSenha");
    usuario->setFocus();
    QTest::keyClicks(usuario, QStringLiteral("caixa"));
    // Return moves on from the user field but confirms in the password field, as the Enter below
    // shows.
    QTest::keyClick(usuario, Qt::Key_Return);
    EXPECT_EQ(focused(), senha);
    QTest::keyClick(senha, Qt::Key_Up);
    EXPECT_EQ(focused(), usuario);
    // The arrows move between the fields without confirming anything.
    QTest::keyClick(usuario, Qt::Key_Down);
    EXPECT_EQ(focused(), senha);
    QTest::keyClicks(senha, QStringLiteral("abcd"));
    QTest::keyClick(senha, Qt::Key_Enter);
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    EXPECT_EQ(session.UsuarioLogado, QStringLiteral("CAIXA"));
}

TEST_F(LoginWindowTest, EnterInTheConfirmationOfANewPasswordConfirms) {
    showActive();
    typeLogin(QStringLiteral("novo"), QStringLiteral("xyz9"));
    // Confirms the login, which for a new account brings up the confirmation field.
    QTest::keyClick(edit("edtSenha"), Qt::Key_Return);
    ASSERT_EQ(focused(), edit("edtConfirmacao"));
    QTest::keyClicks(edit("edtConfirmacao"), QStringLiteral("xyz9"));
    // In this mode the confirmation is the last field, so Return there confirms instead of moving
    // on.
    QTest::keyClick(edit("edtConfirmacao"), Qt::Key_Return);
    EXPECT_TRUE(closedWith(QDialog::Accepted));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("XYZ9"), storedSenha(QStringLiteral("NOVO"))));
}

// With the real message boxes: once the box is answered with Enter, the keyboard is
// back in the login window, on the field the warning named.
TEST_F(LoginWindowTest, AfterARealMessageBoxTheFocusIsOnTheFieldItNamed) {
    QtMessageService real;
    // The swap comes after the window was built, so it takes effect only if the window looks the
    // service up through context when it needs it.
    context.services.messages = &real;
    showActive();
    // Must be called before the action that opens the box: the box blocks in its own event loop,
    // and the queued key press runs inside it.
    const auto answerWithEnter = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
    };
    retype(login, "edtUsuario", QStringLiteral("caixa"));
    answerWithEnter();
    click(login, "btnConfirmar"); // "Informe a senha!"
    // The window becomes active again some time after the box closes, so the check waits up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == edit("edtSenha"); }, 2000));
    EXPECT_EQ(QApplication::activeWindow(), &login);

    retype(login, "edtSenha", QStringLiteral("errada"));
    answerWithEnter();
    QTest::keyClick(edit("edtSenha"), Qt::Key_Return); // "Login recusado! Senha inválida!"
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == edit("edtSenha"); }, 2000));
    // The whole refused text is selected, so the four letters typed next replace it and leave
    // ABCD, not ERRADAABCD.
    EXPECT_EQ(edit("edtSenha")->selectedText(), QStringLiteral("ERRADA"));
    // typing goes on in the field, with no click needed
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abcd"));
    EXPECT_EQ(edit("edtSenha")->text(), QStringLiteral("ABCD"));
}

TEST_F(LoginWindowTest, EscapeCancels) {
    showActive();
    QTest::keyClicks(edit("edtUsuario"), QStringLiteral("CAIXA"));
    QTest::keyClick(edit("edtUsuario"), Qt::Key_Escape);
    // Escape acts as the cancel button does, even with a field already filled in.
    EXPECT_TRUE(closedWith(QDialog::Rejected));
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());
}

TEST_F(LoginWindowTest, TheFocusedFieldIsPaintedSilverUntilLeft) {
    showActive();
    const QColor silver(192, 192, 192);
    QLineEdit* usuario = edit("edtUsuario");
    QLineEdit* senha = edit("edtSenha");
    // Read while the password field should be without focus; the check after it stops the test if
    // the field is already silver.
    const QColor normal = senha->palette().color(QPalette::Base);
    ASSERT_NE(normal, silver);
    usuario->setFocus();
    EXPECT_EQ(usuario->palette().color(QPalette::Base), silver);
    senha->setFocus();
    EXPECT_EQ(senha->palette().color(QPalette::Base), silver);
    // Leaving a field has to bring back its former colour, not just paint the next one.
    EXPECT_EQ(usuario->palette().color(QPalette::Base), normal);
}

TEST_F(LoginWindowTest, AFilledPasswordTakesTheFocusToConfirm) {
    // The fields are filled before the window is shown, because the choice of the first focus is
    // made on showing it.
    typeLogin(QStringLiteral("CAIXA"), QStringLiteral("ABCD"));
    showActive();
    EXPECT_EQ(focused(), child<QPushButton>(login, "btnConfirmar"));
}

TEST_F(LoginWindowTest, UnderADebuggerTheSupportAccountLogsInByItself) {
    // Set before show, since showing the window is what sets off the automatic login. The
    // lower-case text also has to match the digest of SUP123.
    login.setSenhaSuporte(QStringLiteral("sup123"));
    login.show();
    // No key or click is sent; the test only lets events run until the window closes by itself.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !login.isVisible(); }));
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_TRUE(loggedInAs(QStringLiteral("SUPORTE"), 4, QStringLiteral("SUPORTE TECNICO")));
}

TEST_F(LoginWindowTest, WithoutTheSupportSettingNothingIsFilledIn) {
    // Clears a value that may have been set in the environment of the person running the tests.
    qunsetenv(LoginSuporte::SenhaSetting);
    EXPECT_FALSE(LoginSuporte::senhaAutomatica().has_value());
    // A separate window without the override made in the fixture, so it behaves as it does in the
    // program.
    TfrmLogin plain(context);
    plain.show();
    // Gives an automatic login time to start; if one did, the window would be filled in or closed.
    QTest::qWait(20);
    EXPECT_TRUE(plain.isVisible());
    EXPECT_TRUE(plain.findChild<QLineEdit*>(QStringLiteral("edtUsuario"))->text().isEmpty());
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST(LoginSuporte, TheSettingAloneDoesNotFillInOutsideADebugger) {
    // Under a debugger the condition tested here does not hold, so the test is skipped instead of
    // failing.
    if (LoginSuporte::sobDepurador())
        GTEST_SKIP() << "running under a debugger";
    qputenv(LoginSuporte::SenhaSetting, "SUP123");
    EXPECT_FALSE(LoginSuporte::senhaAutomatica().has_value());
    // The variable belongs to the whole process, so it is removed before other tests run. The
    // check above does not stop the test on failure, so this line is still reached.
    qunsetenv(LoginSuporte::SenhaSetting);
}

} // namespace
