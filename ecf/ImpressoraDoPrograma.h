#pragma once

#include <QString>
#include <memory>

namespace mirovex {

class Clock;
class VirtualFiscalPrinter;

// The program's fiscal printer: the virtual fiscal printer, whose memory and paper
// roll live in the folder "ecf-virtual" of the program folder, or in the folder
// that the environment variable MIROVEX_ECF_PASTA names. The point of sale and
// ecfconfig open the same memory, one at a time, as they would share a serial port.
std::unique_ptr<VirtualFiscalPrinter> criaImpressoraDoPrograma(const Clock& relogio,
                                                               const QString& pastaPrograma);

} // namespace mirovex
