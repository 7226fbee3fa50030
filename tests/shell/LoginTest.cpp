/*
 * Tests the two entry points that open the login window and answer whether somebody logged in.
 * Both calls block while the window is open, so each test queues an action beforehand; it runs
 * inside the window's own event loop, types and clicks, and so lets the call return. The result,
 * the session and the number of windows shown are then compared.
 */
#include "shell/ui/Login.h"

#include "LoginTestFixture.h"
#include "shell/ui/TfrmLogin.h"

#include <QTimer>
#include <functional>

using namespace mirovex;
using namespace mirovex::testing;

namespace {

class EfetuaLoginTest : public LoginTest {
protected:
    // Acts on the login window once it is shown modally; counts how often it appeared.
    void whenShown(const std::function<void(TfrmLogin&)>& action) {
        // Has to be queued before the blocking call. It fires once, so a test needs one whenShown
        // for each window it expects.
        QTimer::singleShot(0, [this, action] {
            auto* window = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
            if (!window) {
                ADD_FAILURE() << "no login window";
                return;
            }
            ++shown;
            // The window is created inside the call under test, so this is the first chance to
            // turn off the automatic support login.
            window->setSenhaSuporte(std::nullopt);
            action(*window);
        });
    }

    static std::function<void(TfrmLogin&)> logIn(const QString& user, const QString& password) {
        return [user, password](TfrmLogin& window) {
            retype(window, "edtUsuario", user);
            retype(window, "edtSenha", password);
            click(window, "btnConfirmar");
        };
    }

    static void cancel(TfrmLogin& window) { click(window, "btnCancelar"); }

    int shown = 0;
};

TEST_F(EfetuaLoginTest, AnOperatorAlreadyLoggedInPassesWithoutTheWindow) {
    logInAsCaixa();
    // Should a window appear after all, the guard counts and closes it, so the test fails instead
    // of waiting for ever.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [this] {
        if (auto* window = QApplication::activeModalWidget()) {
            ++shown;
            window->close();
        }
    });
    guard.start(0);
    EXPECT_TRUE(EfetuaLogin(context));
    QApplication::processEvents();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(loggedInAsCaixa());
}

TEST_F(EfetuaLoginTest, ShowsTheWindowAndAnswersWhetherItClosedWithOk) {
    whenShown(cancel);
    EXPECT_FALSE(EfetuaLogin(context));
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());

    whenShown(logIn(QStringLiteral("GERENTE"), QStringLiteral("ABCD")));
    EXPECT_TRUE(EfetuaLogin(context));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(loggedInAsGerente());
}

TEST_F(EfetuaLoginTest, ThreeRefusalsAnswerFalse) {
    whenShown([](TfrmLogin& window) {
        // The window stays open after the first two refusals, so one queued action can make the
        // three attempts; the third closes it.
        for (int attempt = 0; attempt < 3; ++attempt)
            logIn(QStringLiteral("CAIXA"), QStringLiteral("0000"))(window);
    });
    EXPECT_FALSE(EfetuaLogin(context));
    EXPECT_EQ(system.messages.last(), QStringLiteral("Número de tentativas excedido!"));
    EXPECT_TRUE(session.UsuarioLogado.isEmpty());
}

TEST_F(EfetuaLoginTest, ChangingTheOperatorReplacesItOnOkOnly) {
    logInAsCaixa();
    whenShown(cancel);
    EXPECT_FALSE(AlteraUsuario(context));
    // Cancelling must keep the previous operator, so the session may not be cleared when the
    // window opens.
    EXPECT_TRUE(loggedInAsCaixa());

    whenShown(logIn(QStringLiteral("gerente"), QStringLiteral("abcd")));
    EXPECT_TRUE(AlteraUsuario(context));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(loggedInAsGerente());
}

} // namespace
