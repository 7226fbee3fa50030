#pragma once

#include <QString>
#include <exception>

namespace mirovex {

// The one way a failure becomes what the operator reads, whatever raised it: our own
// errors give their operator's text (a database refusal its Portuguese words, never
// the server's), the silent abort gives nothing, and anything else (a library's or the
// standard library's exception, whose own words may hold anything) a general text.
// What the exception itself says is for the log only.
class OperatorMessage {
public:
    // Empty for the silent abort: there is nothing to tell.
    static QString of(const std::exception& error);

    // What an unknown failure is told as: an exception not of ours, or one that is not
    // a std::exception at all.
    static inline const QString unexpected = QStringLiteral("Erro inesperado! A operação não foi concluída.");
};

} // namespace mirovex
