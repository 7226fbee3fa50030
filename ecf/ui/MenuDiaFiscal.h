#pragma once

#include "ecf/EmissaoReducaoZ.h"

#include <QObject>

namespace mirovex {

struct AppContext;
class PrimeiraAtivacao;
class TfrmMenu;
class RotinasECF;
namespace fiscalfiles {
class TfrmMovimentoPorECF;
}

// The main window's fiscal day: the actions "Redução Z", "Horário de verão" and
// "Movimento por ECF", the Z that the coupon entry offers when one is pending, and
// the Z stored at start when the printer took one the database does not know.
class MenuDiaFiscal : public QObject {
    Q_OBJECT

public:
    // The pre-sale conversion is given afterwards (reducaoZ().defineConversor).
    MenuDiaFiscal(AppContext& context, TfrmMenu& menu, RotinasECF& rotinas, PrimeiraAtivacao& ativacao);

    EmissaoReducaoZ& reducaoZ() { return reducaoZ_; }
    fiscalfiles::TfrmMovimentoPorECF& movimentoPorECF() { return *movimento_; }

private:
    // Runs an action, showing its error unless it is the silent abort.
    void executa(const std::function<void()>& acao);

    AppContext& context_;
    EmissaoReducaoZ reducaoZ_;
    fiscalfiles::TfrmMovimentoPorECF* movimento_;
};

} // namespace mirovex
