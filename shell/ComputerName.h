#pragma once

#include "platform/Environment.h"

namespace mirovex {

// This computer's name, at most 15 characters; empty when it cannot be read.
inline QString NomeComputador(const Environment& environment) {
    return environment.computerName().left(15);
}

} // namespace mirovex
