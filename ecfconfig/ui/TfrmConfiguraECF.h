#pragma once

#include "ecfconfig/ConfiguracaoECF.h"

#include <QDialog>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mirovex {
class FiscalPrinter;
namespace registration {
class TDBZLookUpEdit;
}
} // namespace mirovex

namespace mirovex::ecfconfig {

class ImportacaoRetaguarda;

// "Configuração do ECF": the store's row and this computer's printer row on four
// tabs. Creating it loads the rows; the buttons capture the printer's
// identification, import from the back-office database, show the grand totals and
// confirm (save and write ECF.xml) or cancel. The rules live in ConfiguracaoECF;
// this window only moves values between its fields and the rows.
class TfrmConfiguraECF : public QDialog {
    Q_OBJECT

public:
    struct Dependencias {
        ConfiguracaoECF& regras;
        ImportacaoRetaguarda& importacao;
        FiscalPrinter& impressora;
        ConfiguracaoECF::Configuradora configuraImpressora;
        db::Connection& conexao;
        MessageService& mensagens;
        QString pastaFerramenta; // where "GT" reads ECF.xml
    };

    explicit TfrmConfiguraECF(Dependencias dependencias, QWidget* parent = nullptr);

    // The edit (or list) of a column; null when no field shows it.
    QWidget* campo(const QString& coluna) const { return campos_.value(coluna.toUpper()); }

public Q_SLOTS:
    void btnCapturarClick();
    void btnPathClick();
    void btnConfirmarClick();
    void btnGTClick();
    void btnDadosVembaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* criaAba(const QString& aba);
    QWidget* criaCampo(const Campo& campo);
    registration::TDBZLookUpEdit* criaLookupCidade(const QString& nome, const QString& companheiro);
    void mostraValores();
    void guardaValores();
    void atualizaCidades();
    // Runs a button's action; an error is shown.
    void executa(const std::function<void()>& acao);

    Dependencias d_;
    QTabWidget* abas_;
    QLabel* pnlAguarde_;
    QLineEdit* edtPathExe_;
    QLineEdit* edtUF_;
    registration::TDBZLookUpEdit* dbleCidade_;
    registration::TDBZLookUpEdit* dbleCidadeContador_;
    QMap<QString, QWidget*> campos_; // by upper-case column
    bool mostrado_ = false;
};

} // namespace mirovex::ecfconfig
