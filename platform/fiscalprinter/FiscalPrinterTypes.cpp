/*
 * Turns a printer model into its brand and a tax rate into its register code.
 */
#include "platform/fiscalprinter/FiscalPrinterTypes.h"

#include "platform/Money.h"

namespace mirovex {

QString marcaDoModelo(ModeloECF modelo) {
    switch (modelo) {
    case ecfBematech:
        return QStringLiteral("BEMATECH");
    case ecfDaruma:
        return QStringLiteral("DARUMA");
    case ecfSweda:
    case ecfSwedaSTX:
        break;
    }
    return QStringLiteral("SWEDA");
}

QString AliquotaECF::Codigo() const {
    // Padded to four digits: register "01", kind 'T' and 500 hundredths give "01T0500".
    return Indice + Tipo + QString::number(Aliquota.units()).rightJustified(4, u'0');
}

} // namespace mirovex
