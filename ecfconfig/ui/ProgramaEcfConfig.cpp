/*
 * Assembles the configuration tool and runs its window. The program folder supplies the settings
 * for both databases: the store's is opened at once, while the back office's are only handed to
 * the importer together with the login prompt. The window works on references to these objects and
 * returns control when it closes.
 */
#include "ecfconfig/ui/ProgramaEcfConfig.h"

#include "database/Connection.h"
#include "ecf/ConfiguracaoImpressora.h"
#include "ecf/ImpressoraDoPrograma.h"
#include "ecfconfig/ConfiguracaoECF.h"
#include "ecfconfig/ImportacaoRetaguarda.h"
#include "ecfconfig/ui/TfrmConfiguraECF.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/VirtualFiscalPrinter.h"
#include "shell/ComputerName.h"

#include <QDir>
#include <QInputDialog>

namespace mirovex::ecfconfig {

namespace {

// The back-office login the operator types when the configured one is refused.
std::optional<ImportacaoRetaguarda::Login> pedeLogin(const QString& usuarioSugerido) {
    // Tells a cancelled dialog from an empty answer: cancelling either dialog gives up the login,
    // while an empty text that is confirmed is passed on as typed.
    bool ok = false;
    const QString titulo = QStringLiteral("Banco de dados Vemba PDV");
    const QString usuario = QInputDialog::getText(nullptr, titulo, QStringLiteral("Usuário:"),
                                                  QLineEdit::Normal, usuarioSugerido, &ok);
    if (!ok)
        return std::nullopt;
    const QString senha =
        QInputDialog::getText(nullptr, titulo, QStringLiteral("Senha:"), QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return ImportacaoRetaguarda::Login{usuario, senha};
}

} // namespace

// Returns 0 once the window has closed and 1 when an exception stopped the tool, after showing it.
// The pointers in services must be set, as they are used without a check.
int executaEcfConfig(const Services& services) {
    MessageService& mensagens = *services.messages;
    try {
        const QString pasta = services.environment->programFolder();
        // Declared before the rules, the importer and the window, so it is destroyed after them;
        // they use it by reference. The same holds for the printer.
        auto conexao = db::Connection::open(
            db::ConnectionSettings::fromIni(QDir(pasta).filePath(QStringLiteral("MirovexPDV.ini"))));
        auto impressora =
            criaImpressoraDoPrograma(*services.clock, pasta, NomeComputador(*services.environment));
        ConfiguracaoECF regras(*conexao, mensagens, NomeComputador(*services.environment));
        ImportacaoRetaguarda importacao(ConfiguracaoRetaguarda::le(pasta), mensagens, &pedeLogin);
        TfrmConfiguraECF janela({regras, importacao, *impressora,
                                 [&](const QString& marca, const QString& tipo, int velocidade) {
                                     configuraImpressora(*impressora, marca, tipo, velocidade);
                                 },
                                 *conexao, mensagens, pasta});
        // Blocks until the window closes; how it was closed does not affect the exit code.
        janela.exec();
        return 0;
    } catch (const std::exception& erro) {
        mensagens.showError(erro);
        return 1;
    }
}

} // namespace mirovex::ecfconfig
