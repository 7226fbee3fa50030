#pragma once

#include "platform/fiscalprinter/VirtualPrinterState.h"

namespace mirovex::virtualprinter {

// Where an item sold is totalled.
struct Tributacao {
    QString totalizador; // rate register ("01"), "FF", "II" or "NN"
    QChar tributo;       // 'T', 'S', 'F', 'I' or 'N'
};

// The totalizer named by an item's tax code: "FF", "II", "NN" (or "F", "F1", ...); a
// register "01", "01T", "T01", "S05", "05S"; a rate "18,00", "18.00", "18,00T", "5,00S".
// Raises when the code names no programmed rate.
Tributacao resolveTributacao(const QList<AliquotaProgramada>& aliquotas, const QString& codigo);

} // namespace mirovex::virtualprinter
