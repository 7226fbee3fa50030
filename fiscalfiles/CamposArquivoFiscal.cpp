/*
 * Formats texts, numbers, amounts, dates and times as fixed-width fields by padding them with
 * zeros or blanks. The numeric routines share the zeros helper, while amounts are padded
 * separately so that a sign can lead and no digit is cut.
 */
#include "fiscalfiles/CamposArquivoFiscal.h"

#include "platform/Money.h"
#include "shell/NumberRoutines.h"
#include "shell/TextRoutines.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace mirovex::fiscalfiles::campo {

namespace {

QString soDigitos(const QString& texto) {
    QString digitos;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos.append(c);
    return digitos;
}

QString zeros(const QString& digitos, int largura) {
    return Completa(CompletaEsquerda, largura, digitos, QStringLiteral("0"));
}

} // namespace

QString alfanumerico(const QString& texto, int largura) {
    return Completa(CompletaDireita, largura, texto, QStringLiteral(" "));
}

QString numerico(qint64 numero, int largura) {
    return zeros(QString::number(numero), largura);
}

QString numerico(const QString& texto, int largura) {
    return zeros(soDigitos(texto), largura);
}

// The minus sign takes one place of the width, ahead of the zeros: -12,34 in 7 characters gives
// "-001234".
QString valor(money::Amount quantia, int largura) {
    const qint64 centavos = money::cents(quantia).units() / 100;
    const QString digitos = QString::number(qAbs(centavos));
    if (centavos < 0)
        return QStringLiteral("-") + digitos.rightJustified(largura - 1, u'0');
    return digitos.rightJustified(largura, u'0');
}

// Widened to four decimals so that it can pass as an amount: 1,5 gives "0000150".
QString quantidade(money::Quantity qtd) {
    return valor(qtd.widened<4>(), 7);
}

QString data(const QVariant& dia) {
    // A timestamp is reduced to its date explicitly; other values go through QVariant's own
    // conversion, and a null one ends up as an invalid date.
    const QDate d = dia.typeId() == QMetaType::QDateTime ? dia.toDateTime().date() : dia.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

QString hora(const QVariant& momento) {
    const QTime t = momento.typeId() == QMetaType::QDateTime ? momento.toDateTime().time() : momento.toTime();
    return t.isValid() ? t.toString(QStringLiteral("HHmmss")) : QString(6, u' ');
}

QString totalizador(const QString& sitTribut) {
    QString codigo = sitTribut;
    const qsizetype ponto = codigo.indexOf(u'.');
    if (ponto >= 0)
        codigo.remove(ponto, 1);
    // Tested after the point is removed, so "17.00" becomes "1700" and counts as a rate.
    if (SoNumeros(codigo))
        return QStringLiteral("T") + zeros(codigo, 6);
    return alfanumerico(codigo, 7);
}

} // namespace mirovex::fiscalfiles::campo
