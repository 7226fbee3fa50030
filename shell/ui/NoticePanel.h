#pragma once

class QString;
class QWidget;

namespace mirovex {

// The notice panel: 500 x 100 pixels centred on the given window, red 18-pt text.
// One at a time: showing another frees the first. The panel's object name is
// "pnlAviso".
void MostraAviso(QWidget* janela, const QString& mensagem);
// Frees the notice panel; safe to call when none is shown.
void FechaAviso();

} // namespace mirovex
