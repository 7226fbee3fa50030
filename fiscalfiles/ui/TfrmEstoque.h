#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;

namespace mirovex {

struct AppContext;

// "Saldo estoque": one product's stock ledger, oldest row first, and its current
// balance. Esc closes it.
class TfrmEstoque : public QDialog {
    Q_OBJECT

public:
    TfrmEstoque(AppContext& context, int codPro, QWidget* parent = nullptr);

private:
    void carregaMovimento(AppContext& context, int codPro);

    QTableWidget* dbgMov;
    QLabel* lblEstoqueAtual;
};

} // namespace mirovex
