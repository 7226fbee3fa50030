/*
 * Gives the shared period window its title and object name, and answers its gera step by passing
 * period and file to EspelhoFitaDetalhe, returning that result unchanged.
 */
#include "ecf/ui/TfrmEspelhoFitaDetalhe.h"

namespace mirovex {

TfrmEspelhoFitaDetalhe::TfrmEspelhoFitaDetalhe(AppContext& context, RotinasECF& rotinas, QWidget* parent)
    : JanelaFitaDetalhe(context, rotinas, QStringLiteral("Espelho da fita detalhe"), parent) {
    setObjectName(QStringLiteral("frmEspelhoFitaDetalhe"));
}

bool TfrmEspelhoFitaDetalhe::gera(LeiturasFiscais& leituras, const QDate& inicio, const QDate& fim,
                                  const QString& arquivo) {
    return leituras.EspelhoFitaDetalhe(inicio, fim, arquivo);
}

} // namespace mirovex
