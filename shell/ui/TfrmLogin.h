#pragma once

#include "database/LoginUsuarios.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace mirovex {

struct AppContext;

// The login window: identifies the operator, forces a new password on accounts
// marked "NOVA" and lets the operator change the password. Closes with OK after
// a login or a password change, having set the session's operator; with Cancel
// otherwise (also after three refused attempts).
class TfrmLogin : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxTentativas = 3;

    explicit TfrmLogin(AppContext& context, QWidget* parent = nullptr);

    // Checks the typed user and password (see the .cpp); true when they match.
    bool VerificaUsuario();

    // What ends the program when the database fails during the check; by
    // default the process ends at once.
    void setEncerraPrograma(std::function<void()> encerraPrograma) {
        encerraPrograma_ = std::move(encerraPrograma);
    }
    // The support account's password filled in (with the user "SUPORTE") and
    // confirmed when the window is shown; none by default unless under a debugger.
    void setSenhaSuporte(std::optional<QString> senha) { senhaSuporte_ = std::move(senha); }

    static void encerraProgramaPadrao();

public Q_SLOTS:
    void btnConfirmarClick();
    void btnAlterarSenhaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* criaCampo(const QString& name, int maxLength, bool masked);
    QString usuarioDigitado() const;
    // A refused attempt: the warning, the focus, and the window closed after the third.
    void recusaTentativa(const QString& mensagem, QLineEdit* campo);
    void entraModoNovaSenha(bool voluntaria);
    void confirmaNovaSenha();
    void focaNovaSenhaOuConfirmacao();
    void concluiLogin();

    AppContext& context_;
    QLabel* lblUsuarioNovaSenha;
    QLabel* lblSenhaConfirmacao;
    QLineEdit* edtUsuario;
    QLineEdit* edtSenha;
    QLineEdit* edtNovaSenha;
    QLineEdit* edtConfirmacao;
    QPushButton* btnConfirmar;
    QPushButton* btnAlterarSenha;
    QPushButton* btnCancelar;

    QColor corNormal_;
    int tentativas_ = 0;
    bool modoNovaSenha_ = false;
    // The row found by the last check that identified the operator.
    std::optional<UsuarioLogin> usuario_;
    std::function<void()> encerraPrograma_ = &TfrmLogin::encerraProgramaPadrao;
    std::optional<QString> senhaSuporte_;
};

} // namespace mirovex
