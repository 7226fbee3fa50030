#pragma once

#include "database/Connection.h"

#include <QDateTime>
#include <QString>

namespace mirovex::fiscalfiles {

// The sold items of the counted coupons of a period (:pDataIni to :pDataFin): coupons
// closed (status "P") on a day that their printer closed with a Z reduction, items
// not cancelled. Aliases: I the item, C the coupon, R the day's Z reduction. A
// statement adds its own conditions after it with "And".
inline const QString ItensContados = QStringLiteral(
    " From PDVCupomFiscalItens I"
    " Join PDVCupomFiscal C On C.CodCupom = I.CodCupom"
    " Join PDVReducaoZ R On R.CodECF = C.CodECF And Coalesce(R.DataMovimento, R.Data) = Cast(C.Data As Date)"
    " Where C.Status = 'P' And Coalesce(I.Cancelado, 'N') <> 'S'"
    " And Cast(C.Data As Date) Between :pDataIni And :pDataFin ");

// The coupons (alias C) of one printer's day, as a range of their Data that its index
// finds; the parameters come from parametrosDoDia.
inline const QString DoDiaDoEcf =
    QStringLiteral(" And C.CodECF = :pCodECF And C.Data >= :pDia And C.Data < :pDiaSeguinte ");

inline db::Params parametrosDoDia(const QVariant& codEcf, const QDate& dia) {
    return {{QStringLiteral("pCodECF"), codEcf},
            {QStringLiteral("pDia"), QDateTime(dia, QTime(0, 0))},
            {QStringLiteral("pDiaSeguinte"), QDateTime(dia.addDays(1), QTime(0, 0))}};
}

} // namespace mirovex::fiscalfiles
