#pragma once

#include <QString>
#include <stdexcept>

namespace mirovex {

// An operation that cannot go on raises an Error carrying a Portuguese message
// meant for the operator.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    // The whole message, as raised: what the log records.
    const QString& message() const { return message_; }
    // What the operator reads (through OperatorMessage): the message itself, unless the
    // kind of error knows better words (a database refusal's, in place of the server's).
    virtual QString operatorText() const { return message_; }

private:
    QString message_;
};

// An operation abandoned by the operator: never shown. Known by its type alone, so
// that an error whose message happens to say "aborted" is still shown.
class Abort : public Error {
public:
    Abort() : Error(QStringLiteral("Operation ABORTED")) {}
};

inline bool isSilentAbort(const std::exception& error) {
    return dynamic_cast<const Abort*>(&error) != nullptr;
}

} // namespace mirovex
