#pragma once

#include <QString>

namespace mirovex {

class FiscalPrinter;

// Sets up the fiscal printer for a brand ("BEMATECH", "SWEDA", "DARUMA"; another
// brand keeps the model), the store's printer type (PDVConfig.TipoECF, "STX" picks
// the Sweda STX protocol) and a speed, with the port searched, and activates it.
// The point of sale and ecfconfig both set their printer up through it. Printer
// errors pass to the caller.
void configuraImpressora(FiscalPrinter& impressora, const QString& marca, const QString& tipo,
                         int velocidade);

} // namespace mirovex
