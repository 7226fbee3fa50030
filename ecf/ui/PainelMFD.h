#pragma once

#include <QDate>
#include <QFrame>

class QLineEdit;
class QRadioButton;

namespace mirovex {

struct Services;

// The panel of the detail memory's readings in the shared dialog, by date or by COO:
// `pnlEspelhoMFD` ("Arquivo de saída" edtArquivoSaida, "Tipo" with "Data" / "COO") or
// `pnlArquivoMFD` ("Por data" / "Por COO", "Arquivo" edtArquivo), both with "Data
// inicial", "Data final", "COO inicial" and "COO final". The output file cannot be
// changed. Switching the kind empties the dates and the COO and moves the focus to the
// first field of the chosen kind; only that kind's fields take input. A date is
// completed (CompletaData) when it is left; a blank one stays blank.
class PainelMFD : public QFrame {
    Q_OBJECT

public:
    enum class Tipo { Espelho, Arquivo };

    PainelMFD(Tipo tipo, const Services& services, QWidget* parent = nullptr);

    // By date over the period, the COO empty, the output file shown.
    void prepara(const QDate& inicio, const QDate& fim, const QString& arquivo);

    bool porCOO() const;
    // Invalid when left blank.
    QDate dataInicial() const;
    QDate dataFinal() const;
    // 0 when left blank.
    int cooInicial() const;
    int cooFinal() const;
    QString arquivo() const;

    QRadioButton* rbData() const { return rbData_; }
    QRadioButton* rbCOO() const { return rbCOO_; }
    QLineEdit* edtDataInicial() const { return edtDataInicial_; }
    QLineEdit* edtDataFinal() const { return edtDataFinal_; }
    QLineEdit* edtCOOInicial() const { return edtCOOInicial_; }
    QLineEdit* edtCOOFinal() const { return edtCOOFinal_; }

private:
    void trocaTipo();
    void habilitaCampos();

    QRadioButton* rbData_;
    QRadioButton* rbCOO_;
    QLineEdit* edtDataInicial_;
    QLineEdit* edtDataFinal_;
    QLineEdit* edtCOOInicial_;
    QLineEdit* edtCOOFinal_;
    QLineEdit* edtArquivo_;
};

} // namespace mirovex
