#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace mirovex {

class MessageService;
class ParametrosLeitura;

// The panel a reading borrows the shared dialog with, for its period in the parameter
// record: `pnlData` ("Data inicial" edtDataIni, "Data final" edtDataFin, "Arquivo"
// edtArquivo) or `pnlReducao` ("Redução inicial" edtReducaoIni, "Redução final"
// edtReducaoFin, "Arquivo" edtCaminho). The file is shown only for the readings
// written to a file.
class PainelPeriodo : public QFrame {
    Q_OBJECT

public:
    enum class Tipo { Data, Reducao };

    PainelPeriodo(Tipo tipo, ParametrosLeitura& parametros, MessageService& mensagens,
                  QWidget* parent = nullptr);

    // Shows the stored period, and the file when one is given.
    void prepara(const QString& arquivo);
    // The file typed in the panel; empty for a printed reading.
    QString arquivo() const;

    QLineEdit* edtInicial() const { return edtInicial_; }
    QLineEdit* edtFinal() const { return edtFinal_; }
    QLineEdit* edtArquivo() const { return edtArquivo_; }

private:
    ParametrosLeitura& parametros_;
    QString campoInicial_;
    QString campoFinal_;
    QLineEdit* edtInicial_;
    QLineEdit* edtFinal_;
    QLabel* lblArquivo_;
    QLineEdit* edtArquivo_;
};

} // namespace mirovex
