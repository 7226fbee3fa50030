#pragma once

class QWidget;

namespace mirovex {

struct AppContext;

// True at once when an operator is logged in; otherwise shows the login window
// modally and answers true when it closed with OK (the session then holds the
// operator).
bool EfetuaLogin(AppContext& context, QWidget* parent = nullptr);

// "Alterar usuário": shows the login window modally; on OK the operator who
// logged in replaces the current one, on Cancel the current one stays.
bool AlteraUsuario(AppContext& context, QWidget* parent = nullptr);

} // namespace mirovex
