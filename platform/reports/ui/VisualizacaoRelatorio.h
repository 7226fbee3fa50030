#pragma once

#include "platform/reports/RelatorioTexto.h"

class QWidget;

namespace mirovex {
class MessageService;
}

namespace mirovex::reports {

// The report's preview in Qt's print-preview window, titled with the set-up caption:
// from it the operator prints on any printer the system knows (copies as configured)
// or saves the report as a PDF file ("Salvar PDF"). Modal; returns when it closes.
void mostraVisualizacao(const RelatorioTexto& relatorio, MessageService& messages, QWidget* parent = nullptr);

} // namespace mirovex::reports
