#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mirovex {
struct AppContext;
class FileViewer;
} // namespace mirovex

namespace mirovex::fiscalfiles::ui {

// "Sped fiscal": the period (the previous month proposed) and "&Confirmar", which
// writes the EFD ICMS/IPI file in the program's folder, signs it, offers it for
// viewing and closes the window. Enter and Down arrow move to the next control, Up
// arrow to the previous one, Esc closes; a right click asks for the fiscal menu.
class TfrmSpedFiscal : public QDialog {
    Q_OBJECT
public:
    TfrmSpedFiscal(AppContext& contexto, FileViewer& visualizador, QWidget* parent = nullptr);

    QLineEdit* edtDataIni() const { return edtDataIni_; }
    QLineEdit* edtDataFin() const { return edtDataFin_; }
    QPushButton* btnConfirmar() const { return btnConfirmar_; }

Q_SIGNALS:
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void confirma();

    AppContext& contexto_;
    FileViewer& visualizador_;
    QLineEdit* edtDataIni_;
    QLineEdit* edtDataFin_;
    QPushButton* btnConfirmar_;
};

} // namespace mirovex::fiscalfiles::ui
