/*
 * Gives the shared period window its title and object name, and answers its gera step by passing
 * period and file to LeituraAtoCotepe, returning that result unchanged.
 */
#include "ecf/ui/TfrmLeituraAtoCotepe.h"

namespace mirovex {

TfrmLeituraAtoCotepe::TfrmLeituraAtoCotepe(AppContext& context, RotinasECF& rotinas, QWidget* parent)
    : JanelaFitaDetalhe(context, rotinas, QStringLiteral("Leitura Ato Cotepe 1704"), parent) {
    setObjectName(QStringLiteral("frmLeituraAtoCotepe"));
}

bool TfrmLeituraAtoCotepe::gera(LeiturasFiscais& leituras, const QDate& inicio, const QDate& fim,
                                const QString& arquivo) {
    return leituras.LeituraAtoCotepe(inicio, fim, arquivo);
}

} // namespace mirovex
