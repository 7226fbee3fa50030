#pragma once

#include "ecf/ui/JanelaFitaDetalhe.h"

namespace mirovex {

// "Utilitários" → "Leitura da fita detalhe": the detail memory of a period in the
// 17/04 layout, to a file the operator chooses, signed.
class TfrmLeituraAtoCotepe : public JanelaFitaDetalhe {
    Q_OBJECT

public:
    TfrmLeituraAtoCotepe(AppContext& context, RotinasECF& rotinas, QWidget* parent = nullptr);

protected:
    bool gera(LeiturasFiscais& leituras, const QDate& inicio, const QDate& fim,
              const QString& arquivo) override;
};

} // namespace mirovex
