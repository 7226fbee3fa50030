/*
 * Turns an item's tax code into the register and type letter its sale is totalled under.
 * resolveTributacao normalizes the text and tries three patterns in order: untaxed letters,
 * register numbers, then rates. Registers and rates are looked up in the caller's list by
 * porRegistro and porValor, where the first match wins. A code that fits no pattern or finds no
 * entry ends in naoProgramada, which throws.
 */
#include "platform/fiscalprinter/VirtualPrinterTaxCode.h"

#include "platform/Money.h"

#include <QRegularExpression>

namespace mirovex::virtualprinter {

namespace {

[[noreturn]] void naoProgramada(const QString& codigo) {
    throw FiscalPrinterError(QStringLiteral("Alíquota não programada: %1").arg(codigo));
}

Tributacao porRegistro(const QList<AliquotaProgramada>& aliquotas, int registro, QChar tipo,
                       const QString& codigo) {
    // Indexes are compared as text, so 5 must become "05" to match. A null tipo accepts either
    // type.
    const QString indice = QString::number(registro).rightJustified(2, u'0');
    for (const AliquotaProgramada& aliquota : aliquotas)
        if (aliquota.indice == indice && (tipo.isNull() || aliquota.tipo == tipo))
            return {aliquota.indice, aliquota.tipo};
    naoProgramada(codigo);
}

Tributacao porValor(const QList<AliquotaProgramada>& aliquotas, money::Percent percentual, QChar tipo,
                    const QString& codigo) {
    const int centesimos = int(percentual.units());
    // A rate without a letter is sought among the T entries only; an S rate needs its letter, as
    // in "5,00S".
    const QChar procurado = tipo.isNull() ? QChar(u'T') : tipo;
    for (const AliquotaProgramada& aliquota : aliquotas)
        if (aliquota.centesimos == centesimos && aliquota.tipo == procurado)
            return {aliquota.indice, aliquota.tipo};
    naoProgramada(codigo);
}

} // namespace

Tributacao resolveTributacao(const QList<AliquotaProgramada>& aliquotas, const QString& codigo) {
    const QString texto = codigo.trimmed().toUpper();
    // "F", "FF", "F1" and "FF1" all give "FF", without consulting the programmed rates.
    static const QRegularExpression semTributo(QStringLiteral("^([FIN])\\1?1?$"));
    if (const auto encontrado = semTributo.match(texto); encontrado.hasMatch()) {
        const QChar letra = encontrado.captured(1).at(0);
        return {QString(2, letra), letra};
    }
    static const QRegularExpression registro(QStringLiteral("^([TS]?)(\\d{1,2})([TS]?)$"));
    if (const auto encontrado = registro.match(texto); encontrado.hasMatch()) {
        const QString tipo = encontrado.captured(1) + encontrado.captured(3);
        // The letter may stand before or after the number, not both: "T01T" is refused.
        if (tipo.size() > 1)
            naoProgramada(codigo);
        return porRegistro(aliquotas, encontrado.captured(2).toInt(), tipo.isEmpty() ? QChar() : tipo.at(0),
                           codigo);
    }
    // The separator is what tells a rate from a register: "18" was already taken above as register
    // 18, while "18,0" gets here.
    static const QRegularExpression valor(QStringLiteral("^([TS]?)(\\d{1,2}[,.]\\d{1,2})%?([TS]?)$"));
    if (const auto encontrado = valor.match(texto); encontrado.hasMatch()) {
        const QString tipo = encontrado.captured(1) + encontrado.captured(3);
        if (tipo.size() > 1)
            naoProgramada(codigo);
        const money::Percent percentual = *money::Percent::parse(encontrado.captured(2));
        return porValor(aliquotas, percentual, tipo.isEmpty() ? QChar() : tipo.at(0), codigo);
    }
    naoProgramada(codigo);
}

} // namespace mirovex::virtualprinter
