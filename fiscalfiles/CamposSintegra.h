#pragma once

#include "platform/Money.h"

#include <QDate>
#include <QString>

// The field rules of the Convênio 57/95 records: numbers right-aligned and
// zero-filled (cut to their last digits when too long: invoice 1234567 is 234567,
// never the 123456 of another invoice), texts left-aligned and
// blank-filled, amounts as whole cents (half away from zero), quantities as thousandths, dates yyyymmdd.
namespace mirovex::fiscalfiles::sintegra {

QString numerico(qlonglong valor, int largura);
// The digits of a text (documents, phone numbers, NCM) as a numeric field.
QString digitos(const QString& texto, int largura);
QString alfa(const QString& texto, int largura);
// Blanks on the left: the CNPJ of the 50 and 54 records.
QString alfaDireita(const QString& texto, int largura);
// An amount or a rate in hundredths ("18,00" % is 1800).
template <int D> QString valor(money::Fixed<D> quantia, int largura) {
    return numerico(quantia.rounded(2).units() / (money::Fixed<D>::scale / 100), largura);
}
QString quantidade(money::Quantity quantidade, int largura);
QString data(const QDate& dia);
// The tax situation field (4): the ICMS rate as four digits ("1800") for a taxed
// item, "F" (substitution), "I" (exempt) or "N" (not subject) otherwise, from the
// item's totalizer code.
QString situacaoTributaria(const QString& totalizador, money::Percent aliquota);

} // namespace mirovex::fiscalfiles::sintegra
