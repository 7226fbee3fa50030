#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace mirovex {

// SIGTERM and SIGINT handed to the event loop as received(). The handlers are
// installed when the object is created, replacing those of the database client
// library (which would keep the program up), and the previous ones come back
// when it is destroyed. One object at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;

Q_SIGNALS:
    void received();

private:
    static void handle(int signal);

    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

} // namespace mirovex
