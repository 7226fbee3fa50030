#pragma once

#include "ecf/LeiturasFiscais.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace mirovex {

struct AppContext;
class RotinasECF;

// What the two "fita detalhe" windows share: "Período" edtDataIni "a" edtDataFin
// ("99/99/9999", completed with CompletaData when left), "&Confirmar" and
// "Ca&ncelar". Enter and Down arrow go to the next control, Up arrow to the previous
// one, Esc closes. "&Confirmar" asks for both dates, then for the file, and writes
// it under the notice "Gerando espelho fita detalhe! Aguarde...".
class JanelaFitaDetalhe : public QDialog {
    Q_OBJECT

public:
    // The file to write, from a save dialog opened on `sugerido`; empty when the
    // operator gave up. Replaceable for tests.
    std::function<QString(const QString& sugerido)> escolheArquivo;

    QLineEdit* edtDataIni() const { return edtDataIni_; }
    QLineEdit* edtDataFin() const { return edtDataFin_; }
    QPushButton* btnConfirmar() const { return btnConfirmar_; }

    void btnConfirmarClick();

protected:
    JanelaFitaDetalhe(AppContext& context, RotinasECF& rotinas, const QString& caption, QWidget* parent);

    // Writes the window's file for the period; true when it was written.
    virtual bool gera(LeiturasFiscais& leituras, const QDate& inicio, const QDate& fim,
                      const QString& arquivo) = 0;
    // Centred on the screen: its owner is the thin bar at the top.
    void showEvent(QShowEvent* evento) override;

private:
    bool teclaNavegacao(QKeyEvent* tecla);

    AppContext& context_;
    LeiturasFiscais leituras_;
    QLineEdit* edtDataIni_;
    QLineEdit* edtDataFin_;
    QPushButton* btnConfirmar_;
};

} // namespace mirovex
