#pragma once

#include <QApplication>
#include <exception>

namespace mirovex {

class MessageService;

// Shows an error that no window handled (unless it is the silent abort) after
// imposing the regional formats again, and records it on the standard error
// output, which stands in for the crash-report layer.
void reportApplicationError(MessageService& messages, const std::exception& error);

// The point of sale's application object: the regional formats imposed before any
// window exists and on every activation, and every error that escapes an event
// handler reported instead of ending the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Where the errors are shown; until set they are only recorded.
    void setMessages(MessageService* messages) { messages_ = messages; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    MessageService* messages_ = nullptr;
};

} // namespace mirovex
