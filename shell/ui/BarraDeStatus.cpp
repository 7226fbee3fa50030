/*
 * Builds three permanent labels and rewrites their texts from the session and the printer's state.
 * Nothing here watches the session, so atualiza() has to be called after a change for the bar to
 * show it.
 */
#include "shell/ui/BarraDeStatus.h"

#include "shell/Session.h"

#include <QLabel>

namespace mirovex {

BarraDeStatus::BarraDeStatus(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("stbStatus"));
    setSizeGripEnabled(false);
    // The bar is the parent of each label and so deletes it.
    const auto painel = [this](const QString& nome) {
        auto* rotulo = new QLabel(this);
        rotulo->setObjectName(nome);
        rotulo->setContentsMargins(6, 0, 6, 0);
        // permanent: a menu or toolbar hint shown in the bar never covers them
        addPermanentWidget(rotulo);
        return rotulo;
    };
    lblOperador = painel(QStringLiteral("lblOperador"));
    lblECF = painel(QStringLiteral("lblECF"));
    lblEstadoECF = painel(QStringLiteral("lblEstadoECF"));
}

void BarraDeStatus::atualiza(const Session& sessao, const QString& estadoImpressora) {
    // The name is added only when it differs from the login: "ANA" with the name "ANA" shows once,
    // with "ANA SILVA" it shows "ANA - ANA SILVA".
    QString operador = sessao.UsuarioLogado.isEmpty() ? QStringLiteral("nenhum") : sessao.UsuarioLogado;
    if (!sessao.NomeUsuarioLogado.isEmpty() && sessao.NomeUsuarioLogado != sessao.UsuarioLogado)
        operador += QStringLiteral(" - ") + sessao.NomeUsuarioLogado;
    lblOperador->setText(QStringLiteral("Operador: ") + operador);
    // Padded to three digits, so 7 shows as 007; zero or less counts as not identified.
    lblECF->setText(QStringLiteral("ECF: ") +
                    (sessao.CodECFAtual > 0
                         ? QStringLiteral("%1").arg(sessao.CodECFAtual, 3, 10, QLatin1Char('0'))
                         : QStringLiteral("não identificada")));
    lblEstadoECF->setText(QStringLiteral("Impressora: ") +
                          (estadoImpressora.isEmpty() ? QStringLiteral("não ativada") : estadoImpressora));
}

} // namespace mirovex
