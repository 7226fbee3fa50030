#pragma once

#include "platform/Services.h"

namespace mirovex::ecfconfig {

// The start of ecfconfig: connects with the MirovexPDV.ini of the tool's folder,
// opens the configuration window over the store database and this computer's
// virtual fiscal printer, and runs it. An error during start is shown and ends the
// program. Answers the exit code.
int executaEcfConfig(const Services& services);

} // namespace mirovex::ecfconfig
