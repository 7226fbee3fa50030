/*
 * Turns the totalizer codes kept with a Z reduction into the form the fiscal files use, and tells
 * which ones count towards the gross sale. entraNaVendaBruta compares the finished codigo, so the
 * object should come from daReducao first. numero stays empty for untaxed codes, and tributado
 * relies on that.
 */
#include "fiscalfiles/TotalizadorParcial.h"

#include <QRegularExpression>
#include <QStringList>

namespace mirovex::fiscalfiles {

TotalizadorParcial TotalizadorParcial::daReducao(const QString& codigoGuardado) {
    const QString codigo = codigoGuardado.trimmed();
    static const QRegularExpression doLeiaute(QStringLiteral("^(\\d{2})T(\\d{4})$"));
    static const QRegularExpression guardado(QStringLiteral("^(\\d{2})T(\\d{2})$"));
    TotalizadorParcial t;
    if (const QRegularExpressionMatch m = doLeiaute.match(codigo); m.hasMatch()) {
        t.codigo = codigo;
        t.numero = m.captured(1);
        t.aliquotaCentesimos = m.captured(2).toInt();
    } else if (const QRegularExpressionMatch g = guardado.match(codigo); g.hasMatch()) {
        // "00T18" gives position 0 + 1 = "01", rate 18 * 100 = 1800 and the code "01T1800"; a rate
        // of 7 is padded to "0700".
        t.numero = QStringLiteral("%1").arg(g.captured(1).toInt() + 1, 2, 10, QLatin1Char('0'));
        t.aliquotaCentesimos = g.captured(2).toInt() * 100;
        t.codigo = t.numero + QStringLiteral("T%1").arg(t.aliquotaCentesimos, 4, 10, QLatin1Char('0'));
    } else if (codigo == QLatin1String("FF") || codigo == QLatin1String("II") ||
               codigo == QLatin1String("NN")) {
        t.codigo = codigo.left(1) + QLatin1Char('1');
    } else {
        t.codigo = codigo;
    }
    return t;
}

bool TotalizadorParcial::entraNaVendaBruta() const {
    // A code outside this list counts as sale, even an unknown one; the comparison is
    // case-sensitive, as "Can-O" shows.
    static const QStringList fora{QStringLiteral("AT"), QStringLiteral("AS"), QStringLiteral("OPNF"),
                                  QStringLiteral("DO"), QStringLiteral("AO"), QStringLiteral("Can-O"),
                                  QStringLiteral("IOF")};
    return !fora.contains(codigo);
}

} // namespace mirovex::fiscalfiles
