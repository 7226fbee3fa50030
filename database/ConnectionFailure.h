#pragma once

#include "database/Connection.h"

#include <cstdint>
#include <vector>

namespace mirovex::db {

// What a refused attachment says of its cause: the error codes of its status vector
// and the system error numbers (errno) it carries.
struct AttachFailure {
    std::vector<std::intptr_t> codes;
    std::vector<std::intptr_t> systemErrors;

    // Read from a Firebird status vector (pairs of kind and value, ended by 0).
    static AttachFailure fromStatusVector(const std::intptr_t* vector);
};

// The server a connection goes to: the host as written and its port ("host/3051"
// names one; 3050 otherwise).
struct ServerAddress {
    QString host;
    QString port;
    static ServerAddress of(const QString& host);
};

// What the operator should check, in Portuguese, for a connection that could not be
// made: which setting (the line of the connection file when the settings came from
// one) and, for a network failure, the host and port tried. Shown above the server's
// own message.
QString connectionAdvice(const ConnectionSettings& settings, const AttachFailure& failure);

} // namespace mirovex::db
