/*
 * Gives the fiscal file dialogs their common parts: one run that writes, signs and offers a file,
 * and date edits with their reader. The run keeps the wait window open only while the file is
 * being written. CriaEditData and DataDigitada share the dd/MM/yyyy format, so what one fills in
 * the other can read.
 */
#include "fiscalfiles/ui/GeracaoArquivoFiscal.h"

#include "platform/Error.h"
#include "platform/MessageService.h"
#include "shell/AppContext.h"
#include "shell/ui/FileViewer.h"
#include "shell/ui/WaitWindow.h"

#include <QLineEdit>

namespace mirovex::fiscalfiles::ui {

bool GeraArquivoFiscal(
    AppContext& contexto, FileViewer& visualizador, const QString& caminho, const QString& pergunta,
    const QString& titulo,
    const std::function<void(const SaidaLinhas&, const std::function<void(const QString&)>&)>& gera) {
    try {
        MostraAguarde(QStringLiteral("Gerando %1").arg(titulo));
        GravaArquivoAssinado(*contexto.connection, caminho, [&](LinhasArquivo& linhas) {
            gera(linhas.saida(), [](const QString& texto) { AtualizaAguarde(texto); });
        });
        FechaAguarde();
    } catch (const std::exception& erro) {
        // The window has to go before the message is shown, and returning false here skips the
        // viewer.
        FechaAguarde();
        contexto.services.messages->showError(erro);
        return false;
    }
    visualizador.VisualizaArquivo(pergunta, caminho, titulo, false);
    return true;
}

QDate DataDigitada(const QLineEdit& edit) {
    const QString texto = edit.text();
    // An untouched edit holds only the two slashes; without them nothing is left, which means no
    // date rather than a wrong one.
    if (texto.trimmed().remove(QLatin1Char('/')).trimmed().isEmpty())
        return {};
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw Error(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return data;
}

QLineEdit* CriaEditData(QWidget* parent, const char* nome, const QDate& data) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setInputMask(QStringLiteral("99/99/9999"));
    // An invalid date gives an empty text, so the edit starts blank.
    edit->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
    edit->setFixedWidth(90);
    return edit;
}

} // namespace mirovex::fiscalfiles::ui
