#pragma once

#include <csignal>

namespace mirovex {

// SIGTERM and SIGINT: the signals that end the programs as "Sair" does.
sigset_t sinaisDeTermino();
// Blocks them in the calling thread and in every thread it starts afterwards (first
// thing in main()): no thread, the database client's included, is ever interrupted by
// one; the program reads them when it is ready to end.
void bloqueiaSinaisDeTermino();
// True once one of them arrived, for a program without an event loop (it stays true).
bool terminoPedido();

} // namespace mirovex
