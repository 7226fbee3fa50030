#pragma once

#include "coupon/OperacoesCaixa.h"

#include <QObject>
#include <functional>

class QFrame;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;

namespace mirovex {

class TfrmBiblioteca;
class TfrmCupomFiscal;

// The cash and printer functions of the idle coupon screen: the "Valor" panel
// (pnlSupRec) of supply (F11) and withdrawal (F12) shown in the shared dialog, and the
// popup "Outras funções" (F9). Made once for the window, a child of it, and given its
// toolbar actions.
class FuncoesCaixaCupom : public QObject {
    Q_OBJECT

public:
    FuncoesCaixaCupom(TfrmCupomFiscal& tela, TfrmBiblioteca& dialogo);

    // The input box of the rate ("Digite o valor", default "0,00"); cancelling it answers
    // the default. Replaced by tests.
    std::function<QString()> pedeAliquota;
    // "Modo administrativo TEF", set when the screen has TEF.
    std::function<void()> modoAdministrativoTEF;

    QFrame* pnlSupRec;
    QLineEdit* edtAux;
    QMenu* menOutrasFuncoes;
    QAction* memModoAdmTef;
    QAction* memProgFormaPag;
    QAction* memProgramaHorarioVerao;
    QAction* memProgramarAliquota;

    void btnSuprimentoClick(QPushButton* botao);
    void btnOutrasFuncoesClick();
    void memProgFormaPagClick();
    void memProgramaHorarioVeraoClick();
    void memProgramarAliquotaClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaPainelValor();
    void montaMenu();
    void edtAuxExit();
    // Runs a menu action as the screen runs its buttons, the focus back on F9 afterwards.
    void executa(const std::function<void()>& acao);

    TfrmCupomFiscal& tela_;
    TfrmBiblioteca& dialogo_;
    OperacoesCaixa operacoes_;
};

} // namespace mirovex
