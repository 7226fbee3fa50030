#pragma once

#include <QObject>

class QSocketNotifier;

namespace mirovex {

// SIGTERM and SIGINT handed to the event loop as received(). The signals are blocked
// in every thread from the start of the program (blockInEveryThread, before any
// thread exists): none of them, the database client library's included, is ever
// interrupted by one, and none of that library's own handlers runs. The object reads
// them from a descriptor; one received before it exists waits for it. One object at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Called first thing in main(): the threads started later inherit the blocked signals.
    static void blockInEveryThread();

    TerminationSignals();
    ~TerminationSignals() override;

Q_SIGNALS:
    void received();

private:
    int descriptor_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace mirovex
