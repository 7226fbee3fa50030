/*
 * Builds the fields of the Sintegra records from numbers, texts, dates and tax codes. Each field
 * is both padded and cut to its width, since a longer one would break the record's fixed length.
 */
#include "fiscalfiles/CamposSintegra.h"

#include "platform/Money.h"

namespace mirovex::fiscalfiles::sintegra {

QString numerico(qlonglong valor, int largura) {
    // A negative number is written as zeros, as the field has no place for a sign.
    return QString::number(qMax<qlonglong>(valor, 0))
        .rightJustified(largura, QLatin1Char('0'))
        .right(largura);
}

QString digitos(const QString& texto, int largura) {
    QString numeros;
    for (const QChar c : texto)
        if (c.isDigit())
            numeros += c;
    return numeros.rightJustified(largura, QLatin1Char('0')).right(largura);
}

QString alfa(const QString& texto, int largura) {
    return texto.trimmed().leftJustified(largura, QLatin1Char(' '), true);
}

QString alfaDireita(const QString& texto, int largura) {
    return texto.trimmed().rightJustified(largura, QLatin1Char(' '), true);
}

QString quantidade(money::Quantity quantidade, int largura) {
    return numerico(quantidade.units(), largura);
}

QString data(const QDate& dia) {
    return dia.isValid() ? dia.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char('0'));
}

QString situacaoTributaria(const QString& totalizador, money::Percent aliquota) {
    if (aliquota > money::Percent())
        return numerico(aliquota.units(), 4);
    const QString codigo = totalizador.trimmed().toUpper();
    if (codigo.startsWith(QLatin1Char('I')))
        return alfa(QStringLiteral("I"), 4);
    if (codigo.startsWith(QLatin1Char('N')))
        return alfa(QStringLiteral("N"), 4);
    return alfa(QStringLiteral("F"), 4);
}

} // namespace mirovex::fiscalfiles::sintegra
