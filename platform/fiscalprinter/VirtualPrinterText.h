#pragma once

#include "platform/fiscalprinter/VirtualPrinterState.h"

// Text as the virtual printer prints it on its 48-column paper roll.
namespace mirovex::virtualprinter::texto {

constexpr int colunas = 48;

// A full line of the character.
QString traco(QChar caractere = u'-');
QString centro(const QString& texto);
// The text on the left, the value flush right; the value is never cut.
QString ladoALado(const QString& esquerda, const QString& direita);
// Lines separated by CR LF, LF or "|", each wrapped at the column width; a
// break at the end ends the last line and adds no empty one.
QStringList quebra(const QString& texto);

QString valor(Centavos centavos);           // "1234,50"
QString quantidade(qint64 milesimos);       // "2,000"
QString percentual(int centesimos);         // "18,00"
QString numero(qint64 numero, int digitos); // zero-filled
QString dataHora(const QDateTime& momento); // "dd/mm/yyyy hh:mm:ss"
QString data(const QDate& dia);             // "dd/mm/yyyy"

// The text without accents, anything else outside ASCII as "?": what the
// printer's files carry.
QString ascii(const QString& texto);

} // namespace mirovex::virtualprinter::texto
