/*
 * Collects the termination signals by polling instead of through a handler, so they must be
 * blocked first.
 */
#include "platform/SinaisDeTermino.h"

#include <ctime>
#include <pthread.h>

namespace mirovex {

sigset_t sinaisDeTermino() {
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    return sinais;
}

void bloqueiaSinaisDeTermino() {
    const sigset_t sinais = sinaisDeTermino();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
}

bool terminoPedido() {
    static bool pedido = false;
    const sigset_t sinais = sinaisDeTermino();
    const timespec semEspera{0, 0};
    // The zero time-out makes this a poll. sigtimedwait() consumes the signal, so the static flag
    // has to remember it.
    pedido = pedido || sigtimedwait(&sinais, nullptr, &semEspera) > 0;
    return pedido;
}

} // namespace mirovex
