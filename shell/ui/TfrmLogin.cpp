#include "shell/ui/TfrmLogin.h"

#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/OperatorMessage.h"
#include "shell/AppContext.h"
#include "shell/LoginSuporte.h"
#include "shell/PasswordHash.h"
#include "shell/Session.h"
#include "shell/UpperCaseValidator.h"
#include "shell/ui/KeyNavigation.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

namespace mirovex {

namespace {

const QColor CorFoco(192, 192, 192); // silver

} // namespace

TfrmLogin::TfrmLogin(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), senhaSuporte_(LoginSuporte::senhaAutomatica()) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Mirovex PDV - Acesso ao sistema"));
    setModal(true);

    lblUsuarioNovaSenha = new QLabel(QStringLiteral("Usuário"), this);
    lblUsuarioNovaSenha->setObjectName(QStringLiteral("lblUsuarioNovaSenha"));
    lblSenhaConfirmacao = new QLabel(QStringLiteral("Senha"), this);
    lblSenhaConfirmacao->setObjectName(QStringLiteral("lblSenhaConfirmacao"));
    edtUsuario = criaCampo(QStringLiteral("edtUsuario"), 10, false);
    // As long as a new password may be, so that every password set here can be typed.
    edtSenha = criaCampo(QStringLiteral("edtSenha"), 10, true);
    edtNovaSenha = criaCampo(QStringLiteral("edtNovaSenha"), 10, true);
    edtConfirmacao = criaCampo(QStringLiteral("edtConfirmacao"), 10, true);
    edtNovaSenha->hide();
    edtConfirmacao->hide();
    corNormal_ = edtUsuario->palette().color(QPalette::Base);

    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnAlterarSenha = new QPushButton(QStringLiteral("&Alterar senha"), this);
    btnAlterarSenha->setObjectName(QStringLiteral("btnAlterarSenha"));
    btnCancelar = new QPushButton(QStringLiteral("Ca&ncelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmLogin::btnConfirmarClick);
    connect(btnAlterarSenha, &QPushButton::clicked, this, &TfrmLogin::btnAlterarSenhaClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The new-password fields take the places of the user and password fields.
    auto* campos = new QGridLayout;
    campos->addWidget(lblUsuarioNovaSenha, 0, 0);
    campos->addWidget(edtUsuario, 0, 1);
    campos->addWidget(edtNovaSenha, 0, 1);
    campos->addWidget(lblSenhaConfirmacao, 1, 0);
    campos->addWidget(edtSenha, 1, 1);
    campos->addWidget(edtConfirmacao, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnAlterarSenha);
    botoes->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, edtNovaSenha);
    setTabOrder(edtNovaSenha, edtConfirmacao);
    setTabOrder(edtConfirmacao, btnConfirmar);
    setTabOrder(btnConfirmar, btnAlterarSenha);
    setTabOrder(btnAlterarSenha, btnCancelar);
}

QLineEdit* TfrmLogin::criaCampo(const QString& name, int maxLength, bool masked) {
    auto* campo = new QLineEdit(this);
    campo->setObjectName(name);
    campo->setMaxLength(maxLength);
    campo->setValidator(new UpperCaseValidator(campo));
    if (masked)
        campo->setEchoMode(QLineEdit::Password);
    campo->installEventFilter(this);
    return campo;
}

void TfrmLogin::encerraProgramaPadrao() {
    std::exit(EXIT_FAILURE);
}

QString TfrmLogin::usuarioDigitado() const {
    return edtUsuario->text().trimmed();
}

// 1. A blank user or password is asked for again and is no attempt.
// 2. Otherwise the attempt counts and the user's row is read; a database failure
//    is shown and ends the program.
// 3. No row: unknown user. 4. Senha "NOVA": the new-password mode, answering false.
// 5. The password's digest must match Senha.
// 6. The third refused attempt closes the window with Cancel.
bool TfrmLogin::VerificaUsuario() {
    MessageService& messages = *context_.services.messages;
    if (usuarioDigitado().isEmpty()) {
        messages.warning(QStringLiteral("Informe o usuário!"));
        edtUsuario->setFocus();
        return false;
    }
    if (edtSenha->text().trimmed().isEmpty()) {
        messages.warning(QStringLiteral("Informe a senha!"));
        edtSenha->setFocus();
        return false;
    }

    ++tentativas_;
    std::optional<UsuarioLogin> encontrado;
    try {
        encontrado = LoginUsuarios(*context_.connection).busca(usuarioDigitado());
    } catch (const std::exception& error) {
        messages.warning(OperatorMessage::of(error));
        encerraPrograma_();
        reject();
        return false;
    }

    if (!encontrado) {
        recusaTentativa(QStringLiteral("Login recusado! Usuário desconhecido!"), edtUsuario);
        return false;
    }
    if (encontrado->Senha == PasswordHash::NovaSenha) {
        usuario_ = encontrado;
        edtNovaSenha->setText(edtSenha->text());
        entraModoNovaSenha(false);
        messages.information(QStringLiteral("Senha nova! Digite confirmação!"));
        return false;
    }
    if (!PasswordHash::matches(edtSenha->text(), encontrado->Senha)) {
        recusaTentativa(QStringLiteral("Login recusado! Senha inválida!"), edtSenha);
        return false;
    }
    usuario_ = encontrado;
    return true;
}

void TfrmLogin::recusaTentativa(const QString& mensagem, QLineEdit* campo) {
    MessageService& messages = *context_.services.messages;
    messages.warning(mensagem);
    campo->setFocus();
    campo->selectAll();
    if (tentativas_ >= MaxTentativas) {
        messages.warning(QStringLiteral("Número de tentativas excedido!"));
        reject();
    }
}

// The user and password fields give way to the new password and its
// confirmation. A forced change ("NOVA") takes the password just typed as the
// new one and only asks for the confirmation.
void TfrmLogin::entraModoNovaSenha(bool voluntaria) {
    modoNovaSenha_ = true;
    edtUsuario->hide();
    edtSenha->hide();
    lblUsuarioNovaSenha->setText(QStringLiteral("Nova senha"));
    lblSenhaConfirmacao->setText(QStringLiteral("Confirmação"));
    edtNovaSenha->show();
    edtConfirmacao->show();
    if (voluntaria) {
        btnAlterarSenha->setEnabled(false);
        edtNovaSenha->setFocus();
    } else {
        edtNovaSenha->setEnabled(false);
        btnAlterarSenha->hide();
        edtConfirmacao->setFocus();
    }
}

void TfrmLogin::btnConfirmarClick() {
    if (modoNovaSenha_)
        confirmaNovaSenha();
    else if (VerificaUsuario())
        concluiLogin();
}

void TfrmLogin::btnAlterarSenhaClick() {
    if (VerificaUsuario())
        entraModoNovaSenha(true);
}

void TfrmLogin::confirmaNovaSenha() {
    MessageService& messages = *context_.services.messages;
    const QString novaSenha = edtNovaSenha->text();
    if (novaSenha != edtConfirmacao->text()) {
        messages.warning(QStringLiteral("Senha nova diferente da confirmação!"));
        edtConfirmacao->setFocus();
        edtConfirmacao->selectAll();
        return;
    }
    if (novaSenha.trimmed().isEmpty()) {
        messages.warning(QStringLiteral("Informe a nova senha!"));
        focaNovaSenhaOuConfirmacao();
        return;
    }
    if (edtNovaSenha->isEnabled() && novaSenha == edtSenha->text()) {
        messages.warning(QStringLiteral("Senha nova igual à senha anterior!"));
        focaNovaSenhaOuConfirmacao();
        return;
    }
    if (novaSenha.size() < PasswordHash::MinimumLength) {
        messages.warning(QStringLiteral("Senha deve ter no mínimo 4 caracteres!"));
        focaNovaSenhaOuConfirmacao();
        return;
    }
    try {
        LoginUsuarios(*context_.connection).gravaSenha(usuarioDigitado(), novaSenha);
    } catch (const Error& error) {
        messages.showError(error);
        return;
    }
    concluiLogin();
}

void TfrmLogin::focaNovaSenhaOuConfirmacao() {
    QLineEdit* campo = edtNovaSenha->isEnabled() ? edtNovaSenha : edtConfirmacao;
    campo->setFocus();
    campo->selectAll();
}

// The session's operator changes only here, when the window closes with OK.
void TfrmLogin::concluiLogin() {
    Session& session = *context_.session;
    session.UsuarioLogado = usuarioDigitado();
    session.CodUsuarioLogado = usuario_->CodUsuario;
    session.NomeUsuarioLogado = usuario_->NomeUsuario;
    accept();
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (senhaSuporte_) {
        edtUsuario->setText(LoginSuporte::Usuario);
        edtSenha->setText(senhaSuporte_->toUpper());
    }
    if (!edtSenha->text().isEmpty())
        btnConfirmar->setFocus();
    else if (!edtUsuario->isEnabled())
        edtSenha->setFocus();
    // confirmed once the window's own event loop runs, so that it can close
    if (senhaSuporte_)
        QTimer::singleShot(0, this, &TfrmLogin::btnConfirmarClick);
}

// The fields' focus colour and keys: Enter or Down arrow to the next field, Up
// arrow to the previous one, Enter in the password field or in the confirmation of a
// new password confirms.
bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    auto* campo = qobject_cast<QLineEdit*>(watched);
    if (!campo)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        QPalette palette = campo->palette();
        palette.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? CorFoco : corNormal_);
        campo->setPalette(palette);
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (campo == edtSenha || campo == edtConfirmacao)) {
            btnConfirmarClick();
            return true;
        }
        if (TeclaNavegacao(this, key))
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace mirovex
