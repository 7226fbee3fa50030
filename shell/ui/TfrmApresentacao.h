#pragma once

#include <QWidget>

class QLabel;

namespace mirovex {

// The presentation window: a full-screen picture behind every other window, under
// the main window's bar, with the company name in its bottom panel.
class TfrmApresentacao : public QWidget {
    Q_OBJECT
public:
    explicit TfrmApresentacao(QWidget* parent = nullptr);

    void setNomeEmpresa(const QString& nome);
    QString nomeEmpresa() const;
    // Fills the screen below the given top (the main bar's bottom) and goes behind
    // the other windows.
    void mostraAbaixoDe(int top);

Q_SIGNALS:
    // F12: the product search, for consultation.
    void pesquisaProdutoSolicitada();

private:
    QLabel* lblEmpresa_ = nullptr;
};

} // namespace mirovex
