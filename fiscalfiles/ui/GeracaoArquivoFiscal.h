#pragma once

#include "fiscalfiles/ArquivoAssinado.h"

#include <QDate>
#include <functional>

class QLineEdit;

namespace mirovex {
struct AppContext;
class FileViewer;
} // namespace mirovex

namespace mirovex::fiscalfiles::ui {

// Writes and signs a Menu Fiscal file under the wait window, then offers it for
// viewing with the question; answers whether it was written. An error is shown to
// the operator and leaves no file.
// `gera` writes the lines; the progress texts it sends go to the wait window.
bool GeraArquivoFiscal(
    AppContext& contexto, FileViewer& visualizador, const QString& caminho, const QString& pergunta,
    const QString& titulo,
    const std::function<void(const SaidaLinhas&, const std::function<void(const QString&)>&)>& gera);

// The date typed in a "99/99/9999" edit: an invalid date when it is left blank;
// a typed text that is not a date raises an Error with the conversion message.
QDate DataDigitada(const QLineEdit& edit);
// A "99/99/9999" edit with the date.
QLineEdit* CriaEditData(QWidget* parent, const char* nome, const QDate& data);

} // namespace mirovex::fiscalfiles::ui
