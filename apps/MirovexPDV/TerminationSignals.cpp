#include "apps/MirovexPDV/TerminationSignals.h"

#include "platform/Error.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

namespace mirovex {

namespace {

// The handler may only write to a descriptor; the notifier reads it in the event loop.
int descriptors[2] = {-1, -1};

} // namespace

void TerminationSignals::handle(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(descriptors[1], &byte, 1);
}

TerminationSignals::TerminationSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, descriptors) != 0)
        throw Error(QStringLiteral("Não foi possível preparar o encerramento por sinal."));
    notifier_ = new QSocketNotifier(descriptors[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(descriptors[0], &byte, 1);
        Q_EMIT received();
    });
    struct sigaction action {};
    action.sa_handler = &TerminationSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
}

TerminationSignals::~TerminationSignals() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    delete notifier_;
    ::close(descriptors[0]);
    ::close(descriptors[1]);
    descriptors[0] = descriptors[1] = -1;
}

} // namespace mirovex
