#pragma once

#include "ecf/ui/JanelaFitaDetalhe.h"

namespace mirovex {

// "Utilitários" → "Espelho da fita detalhe": the mirror of the detail memory over all
// documents of a period, to a file the operator chooses, signed. Created at start and
// kept for the whole run.
class TfrmEspelhoFitaDetalhe : public JanelaFitaDetalhe {
    Q_OBJECT

public:
    TfrmEspelhoFitaDetalhe(AppContext& context, RotinasECF& rotinas, QWidget* parent = nullptr);

protected:
    bool gera(LeiturasFiscais& leituras, const QDate& inicio, const QDate& fim,
              const QString& arquivo) override;
};

} // namespace mirovex
