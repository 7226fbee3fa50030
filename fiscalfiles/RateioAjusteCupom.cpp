/*
 * Spreads a coupon's adjustment in two passes with the same routine, first over the totalizers and
 * then over the items inside each one. Working in whole cents, it gives what the divisions cut off
 * to the largest base, so the shares add up to the adjustment. Item positions are kept through the
 * grouping, which lets the results return in input order.
 */
#include "fiscalfiles/RateioAjusteCupom.h"

#include <QMap>

namespace mirovex::fiscalfiles {

namespace {

// The adjustment shared over the bases in proportion, the largest base (the first of
// equals) taking the remainder.
QVector<qint64> reparte(qint64 ajuste, const QVector<qint64>& bases) {
    QVector<qint64> partes(bases.size(), 0);
    qint64 total = 0;
    for (const qint64 base : bases)
        total += base;
    // Avoids dividing by zero; with bases that add up to zero the shares stay zero.
    if (ajuste == 0 || total == 0 || bases.isEmpty())
        return partes;
    qsizetype maior = 0;
    qint64 distribuido = 0;
    for (qsizetype i = 0; i < bases.size(); ++i) {
        // Multiplying first keeps the precision. An adjustment of -100 over 333, 333 and 334 gives
        // -33 three times, and the missing -1 goes to the 334, which ends with -34.
        partes[i] = ajuste * bases[i] / total;
        distribuido += partes[i];
        if (bases[i] > bases[maior])
            maior = i;
    }
    partes[maior] += ajuste - distribuido;
    return partes;
}

} // namespace

QVector<qint64> ValoresLiquidos(const QVector<ItemRateado>& itens, qint64 ajuste) {
    // the items of each totalizer, the totalizers in the printer's order
    QMap<QString, QVector<qsizetype>> porTotalizador;
    for (qsizetype i = 0; i < itens.size(); ++i)
        porTotalizador[itens[i].totalizador].append(i);
    QVector<qint64> basesTotalizador;
    for (const QVector<qsizetype>& indices : std::as_const(porTotalizador)) {
        qint64 base = 0;
        for (const qsizetype i : indices)
            base += itens[i].centavos;
        basesTotalizador.append(base);
    }
    const QVector<qint64> partesTotalizador = reparte(ajuste, basesTotalizador);

    QVector<qint64> liquidos(itens.size(), 0);
    qsizetype t = 0;
    // The map is walked in the same key order as above, which is what makes t point to this
    // totalizer's share.
    for (const QVector<qsizetype>& indices : std::as_const(porTotalizador)) {
        QVector<qint64> bases;
        for (const qsizetype i : indices)
            bases.append(itens[i].centavos);
        const QVector<qint64> partes = reparte(partesTotalizador[t++], bases);
        for (qsizetype k = 0; k < indices.size(); ++k)
            liquidos[indices[k]] = itens[indices[k]].centavos + partes[k];
    }
    return liquidos;
}

} // namespace mirovex::fiscalfiles
