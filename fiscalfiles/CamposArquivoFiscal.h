#pragma once

#include "platform/Money.h"

#include <QString>
#include <QVariant>

namespace mirovex::fiscalfiles::campo {

// The field kinds of the fixed-width fiscal files. Each routine gives exactly its
// width unless a value is wider than an amount field (then it is written whole).

// The text cut to its first `largura` characters, or filled on the right with blanks.
QString alfanumerico(const QString& texto, int largura);
// The number's digits filled on the left with zeros; a longer value is cut to its first digits.
QString numerico(qint64 numero, int largura);
// The digits of a stored document number (CNPJ, CPF), separators dropped, as above.
QString numerico(const QString& texto, int largura);
// The amount in cents (halves away from zero), filled on the left with zeros.
QString valor(money::Amount quantia, int largura);
// A quantity with two implied decimals (halves away from zero), seven characters.
QString quantidade(money::Quantity qtd);
// A DATE or TIMESTAMP value as yyyymmdd; eight blanks when there is none.
QString data(const QVariant& dia);
// A TIME or TIMESTAMP value as hhmmss; six blanks when there is none.
QString hora(const QVariant& momento);
// The totalizer code of a product's tax situation: "17.00" gives "T001700", "F1" gives "F1" and blanks.
QString totalizador(const QString& sitTribut);

} // namespace mirovex::fiscalfiles::campo
