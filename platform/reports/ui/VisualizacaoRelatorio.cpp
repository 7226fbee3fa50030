/*
 * Shows a report in a modal print preview and adds a button that saves it as PDF. The dialog asks
 * for its pages through paintRequested, and one PintorRelatorio answers that signal and also
 * writes the PDF.
 */
#include "platform/reports/ui/VisualizacaoRelatorio.h"

#include "platform/MessageService.h"
#include "platform/reports/PintorRelatorio.h"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace mirovex::reports {

void mostraVisualizacao(const RelatorioTexto& relatorio, MessageService& messages, QWidget* parent) {
    const ConfiguracaoRelatorio& config = relatorio.configuracao();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setCopyCount(config.NumerodeCopias);
    impressora.setDocName(config.TitulodoRelatorio);
    QPrintPreviewDialog visualizacao(&impressora, parent);
    visualizacao.setWindowTitle(config.CaptionSetup);
    const PintorRelatorio pintor(relatorio);
    // The handlers capture locals by reference, which holds because exec() below does not return
    // until the window closes.
    QObject::connect(&visualizacao, &QPrintPreviewDialog::paintRequested, &visualizacao,
                     [&pintor](QPrinter* destino) { pintor.pinta(*destino); });
    // Without a toolbar in the dialog, the preview still works, just without the PDF button.
    if (QToolBar* barra = visualizacao.findChild<QToolBar*>()) {
        QAction* salvar = barra->addAction(QStringLiteral("Salvar PDF"));
        QObject::connect(salvar, &QAction::triggered, &visualizacao, [&] {
            const QString caminho = QFileDialog::getSaveFileName(
                &visualizacao, QStringLiteral("Salvar PDF"),
                config.TitulodoRelatorio + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
            // An empty path means the operator cancelled, so no warning is given. The PDF is
            // painted afresh as A4, whatever printer is selected.
            if (!caminho.isEmpty() && !pintor.salvaPdf(caminho))
                messages.warning(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(caminho));
        });
    }
    visualizacao.exec();
}

} // namespace mirovex::reports
