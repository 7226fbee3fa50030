#pragma once

namespace mirovex {

// The crash tests stop a program at a chosen step of a fiscal operation: with
// MIROVEX_MATA_EM set to "passo" (or "passo:N", the Nth time it is reached) the
// process kills itself with SIGKILL there, as a power cut would. Without the
// variable nothing happens.
void pontoDeFalha(const char* passo);

} // namespace mirovex
