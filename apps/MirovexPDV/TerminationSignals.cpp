/*
 * Turns blocked termination signals into a Qt signal: the constructor opens a signalfd for their
 * set, and a socket notifier reads it from the event loop and emits received().
 */
#include "apps/MirovexPDV/TerminationSignals.h"

#include "platform/Error.h"
#include "platform/SinaisDeTermino.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace mirovex {

void TerminationSignals::blockInEveryThread() {
    bloqueiaSinaisDeTermino();
}

TerminationSignals::TerminationSignals() {
    // blocked here too, for a program that did not block them at its start
    blockInEveryThread();
    const sigset_t signals = sinaisDeTermino();
    descriptor_ = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (descriptor_ < 0)
        throw Error(QStringLiteral("Não foi possível preparar o encerramento por sinal."));
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        bool any = false;
        // The descriptor doesn't block, so the read fails once nothing is pending; SIGTERM and
        // SIGINT waiting together give one received().
        while (::read(descriptor_, &info, sizeof info) == ssize_t(sizeof info))
            any = true;
        if (any)
            Q_EMIT received();
    });
}

TerminationSignals::~TerminationSignals() {
    // Deleted by hand because QObject would delete this child only after the descriptor it watches
    // was closed.
    delete notifier_;
    ::close(descriptor_);
}

} // namespace mirovex
