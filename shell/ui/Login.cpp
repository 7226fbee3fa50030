/*
 * Both functions rely on the login window; the first skips it while the session has a user name,
 * the second opens it regardless.
 */
#include "shell/ui/Login.h"

#include "shell/AppContext.h"
#include "shell/Session.h"
#include "shell/ui/TfrmLogin.h"

namespace mirovex {

bool EfetuaLogin(AppContext& context, QWidget* parent) {
    if (!context.session->UsuarioLogado.isEmpty())
        return true;
    return AlteraUsuario(context, parent);
}

bool AlteraUsuario(AppContext& context, QWidget* parent) {
    TfrmLogin login(context, parent);
    return login.exec() == QDialog::Accepted;
}

} // namespace mirovex
