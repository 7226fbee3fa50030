#pragma once

#include <QString>
#include <stdexcept>

namespace mirovex {

// An operation that cannot go on raises an Error carrying a Portuguese message
// meant for the operator.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// An operation abandoned by the operator. Its message contains "ABORTED" and it
// is never shown.
class Abort : public Error {
public:
    Abort() : Error(QStringLiteral("Operation ABORTED")) {}
};

inline bool isSilentAbort(const QString& message) { return message.contains(QLatin1String("ABORTED")); }

} // namespace mirovex
