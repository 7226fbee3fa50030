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
// A new memory gets the serial number of the computer (numSerieDoComputador), so
// every till of a store has a printer of its own.
std::unique_ptr<VirtualFiscalPrinter>
criaImpressoraDoPrograma(const Clock& relogio, const QString& pastaPrograma, const QString& nomeComputador);

// The virtual printer's serial number on a computer: "MV" and 18 hexadecimal digits
// drawn from the computer's name (any case), or chosen at random when the name is
// unknown. The printer keeps it in its memory from its first use.
QString numSerieDoComputador(const QString& nomeComputador);

} // namespace mirovex
