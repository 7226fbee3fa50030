#pragma once

#include "database/RecordTable.h"
#include "database/ui/RecordTableModel.h"
#include "shell/AppContext.h"

#include <QDialog>
#include <QPoint>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace mirovex {
class ColunasDaGrade;
}

namespace mirovex::registration {

class TDBZLookUpEdit;

// The product search: the operator finds a product by internal code, manufacturer code,
// description, manufacturer or complementary information, sees its stock, price and tax
// data, and picks it (Enter or a double click in the grid). Shown through
// AbrePesquisaProduto.
class TfrmPesquisaProduto : public QDialog {
    Q_OBJECT
public:
    // Opens the main window's fiscal menu at a screen position; the program sets it once.
    static inline std::function<void(const QPoint&)> AbreMenuFiscal;

    explicit TfrmPesquisaProduto(AppContext& context, QWidget* parent = nullptr);
    ~TfrmPesquisaProduto() override;

    // Runs the search with the parameters (F4, "&Pesquisar - F4").
    void Pesquisa();
    // Empties the parameters and the result ("&Limpar").
    void Limpa();

    db::RecordTable cdsParametros;
    db::RecordTable cdsConsulta;

    QLineEdit* edtCodPro;
    TDBZLookUpEdit* dbleCodProFabr;
    QLineEdit* edtCodDescPro;
    TDBZLookUpEdit* dbleDescDescPro;
    QLineEdit* edtCodFabr;
    TDBZLookUpEdit* dbleDesFabr;
    std::array<QLineEdit*, 5> edtInfCompl; // edtInfCompl1 .. edtInfCompl5
    QPlainTextEdit* memInfCompl;
    QTableView* dbgProdutos;
    QPushButton* btnPesquisar;
    QPushButton* btnLimpar;
    QPushButton* btnCancelar;
    QLabel* lblMenuFiscal;
    // The result grid's column widths.
    ColunasDaGrade* colunas_ = nullptr;

Q_SIGNALS:
    // Rows of a search reached the grid: the first screen, then more as they are read.
    void linhasMostradas(int linhas);

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Binding {
        QLineEdit* edit;
        QString field;
    };
    // A lookup that finds a row by the text typed and returns its code to a companion.
    struct LookupSetup {
        QString table;
        QString codeField;
        QString textField;
        QString companion;
        QString caption;
        int width;
        int height;
        QStringList titles;
        QString notFound;
    };

    void defineParameters();
    void defineResult();
    void buildControls();
    void ajustaLargura();
    void buildLookups();
    void setUpLookup(TDBZLookUpEdit* lookup, const LookupSetup& setup);
    void bind(QLineEdit* edit, const QString& field);
    void writeParameter(const QString& field, const QString& text);
    void showParameters();
    void refillParameters();
    void resetSorting();
    void closeResult();
    // The rows the grid shows at once (some more while it is not laid out yet).
    int linhasPorTela() const;
    bool previewKey(QKeyEvent* key);
    bool gridKey(QKeyEvent* key);
    void pickProduct();
    void guarded(const std::function<void()>& action);

    AppContext& context_;
    db::RecordTableModel model_;
    QList<Binding> bindings_;
    bool showingParameters_ = false;
};

// Shows the product search modally. When a product is picked and a target is given,
// each named column of the product is copied into the target's current record (put
// in edit when it is not), converted to the target field's type; a column the result
// or the target lacks, or a value that does not convert, is skipped. True when a
// product was copied into a target; a null target only looks products up.
bool AbrePesquisaProduto(AppContext& context, db::RecordTable* target, const QStringList& fields,
                         QWidget* parent = nullptr);
// Shows the product search modally: the internal code of the product picked, nothing
// when none was.
std::optional<int> PesquisaCodigoProduto(AppContext& context, QWidget* parent = nullptr);

} // namespace mirovex::registration
