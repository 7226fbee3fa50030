#pragma once

#include <QStatusBar>

class QLabel;

namespace mirovex {

struct Session;

// The main window's status bar: the operator logged in, this workstation's printer
// number and what the printer is doing.
class BarraDeStatus : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraDeStatus(QWidget* parent = nullptr);

    // The session's operator and printer row, and the printer's state in words (empty
    // when unknown).
    void atualiza(const Session& sessao, const QString& estadoImpressora);

    QLabel* lblOperador;
    QLabel* lblECF;
    QLabel* lblEstadoECF;
};

} // namespace mirovex
