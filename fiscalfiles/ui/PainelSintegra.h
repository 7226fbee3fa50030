#pragma once

#include "fiscalfiles/PeriodoFiscal.h"

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace mirovex {
struct AppContext;
class FileViewer;
class TfrmBiblioteca;
} // namespace mirovex

namespace mirovex::fiscalfiles::ui {

// `pnlSintegra`: "Período" … "a", "Arquivo" (the path, changed only through "...").
class PainelSintegra : public QFrame {
    Q_OBJECT
public:
    PainelSintegra(const PeriodoFiscal& periodo, const QString& arquivo, QWidget* parent = nullptr);

    QLineEdit* edtDataIni() const { return edtDataIni_; }
    QLineEdit* edtDataFin() const { return edtDataFin_; }
    QLineEdit* edtArquivo() const { return edtArquivo_; }

private:
    void escolheArquivo();

    QLineEdit* edtDataIni_;
    QLineEdit* edtDataFin_;
    QLineEdit* edtArquivo_;
};

// "Vendas no período" → "Convênio 57/95": the panel in the shared dialog ("Arquivo
// Sintegra"), then the file written, signed and offered for viewing.
void ArquivoSintegraDoMenu(AppContext& contexto, TfrmBiblioteca& dialogo, FileViewer& visualizador,
                           QWidget* dono);

} // namespace mirovex::fiscalfiles::ui
