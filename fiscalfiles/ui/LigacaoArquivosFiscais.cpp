/*
 * Makes two entries of the fiscal menu usable and ties each to its dialog. One shared lambda looks
 * up the action, enables it and wraps the handler in a catch that shows errors to the operator.
 * The handlers keep references to menu and contexto, so contexto must outlive the menu, and a
 * second call would connect each handler twice.
 */
#include "fiscalfiles/ui/LigacaoArquivosFiscais.h"

#include "fiscalfiles/ui/PainelSintegra.h"
#include "fiscalfiles/ui/TfrmSpedFiscal.h"
#include "platform/MessageService.h"
#include "shell/ui/TfrmMenu.h"

#include <QAction>

namespace mirovex::fiscalfiles::ui {

void LigaArquivosDoPeriodo(TfrmMenu& menu, AppContext& contexto) {
    const auto liga = [&menu, &contexto](const char* item, std::function<void()> acao) {
        QAction* action = menu.acao(QString::fromLatin1(item));
        action->setEnabled(true);
        QObject::connect(action, &QAction::triggered, &menu, [&contexto, acao = std::move(acao)] {
            // Exceptions must not leave a slot, as Qt does not support throwing through its signal
            // and event code.
            try {
                acao();
            } catch (const std::exception& erro) {
                contexto.services.messages->showError(erro);
            }
        });
    };
    liga("menConvenio5795", [&menu, &contexto] {
        ArquivoSintegraDoMenu(contexto, menu.biblioteca(), menu.visualizador(), &menu);
    });
    liga("menAtoCotepe0908", [&menu, &contexto] {
        // The window lives on the stack for the length of exec(), and its connection ends with it.
        TfrmSpedFiscal janela(contexto, menu.visualizador(), &menu);
        QObject::connect(&janela, &TfrmSpedFiscal::contextMenuRequested, &menu,
                         [&menu](const QPoint& ponto) { menu.abreMenuFiscal(ponto); });
        janela.exec();
    });
}

} // namespace mirovex::fiscalfiles::ui
