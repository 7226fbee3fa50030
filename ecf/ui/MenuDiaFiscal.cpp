/*
 * Connects the fiscal day's menu items and start-up hooks to one EmissaoReducaoZ. The constructor
 * fills in its callbacks (wait window, movement file) before it enables the actions that can use
 * them. Menu items run through executa(), while the two PrimeiraAtivacao hooks call reducaoZ_
 * directly, so their exceptions go to whoever invoked the hook.
 */
#include "ecf/ui/MenuDiaFiscal.h"

#include "fiscalfiles/ui/TfrmMovimentoPorECF.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ui/PrimeiraAtivacao.h"
#include "shell/ui/TfrmMenu.h"
#include "shell/ui/WaitWindow.h"

#include <QAction>

namespace mirovex {

MenuDiaFiscal::MenuDiaFiscal(AppContext& context, TfrmMenu& menu, RotinasECF& rotinas,
                             PrimeiraAtivacao& ativacao)
    : QObject(&menu), context_(context), reducaoZ_(context, rotinas),
      movimento_(new fiscalfiles::TfrmMovimentoPorECF(context, menu)) {
    reducaoZ_.mostraAguarde = [](const QString& mensagem) { MostraAguarde(mensagem); };
    reducaoZ_.fechaAguarde = [] { FechaAguarde(); };
    reducaoZ_.geraMovimentoPorECF = [this, &menu](int codECF, const QDate& dia, const QString& caminho) {
        // The same day is both start and end, so the period is that single day.
        fiscalfiles::GeraMovimentoPorECF(context_, menu, codECF, dia, dia, caminho);
    };
    ativacao.emiteReducaoZ = [this] { reducaoZ_.EmiteReducaoZ(); };
    ativacao.recuperaReducaoZ = [this] { reducaoZ_.RecuperaUltimaReducaoZ(); };

    const auto liga = [&](const char* nome, const std::function<void()>& acao) {
        QAction* action = menu.acao(QLatin1String(nome));
        action->setEnabled(true);
        // acao is captured by copy: the reference belongs to a temporary gone once liga returns.
        connect(action, &QAction::triggered, this, [this, acao] { executa(acao); });
    };
    liga("menReducaoZ", [this] { reducaoZ_.MenuReducaoZ(); });
    liga("menHorarioVerao", [this] { reducaoZ_.MenuHorarioVerao(); });
    liga("menMovimentoECF", [this] { movimento_->menMovimentoPorECFClick(); });
}

// Stops exceptions here because Qt does not support them leaving a slot.
void MenuDiaFiscal::executa(const std::function<void()>& acao) {
    try {
        acao();
    } catch (const std::exception& erro) {
        context_.services.messages->showError(erro);
    }
}

} // namespace mirovex
