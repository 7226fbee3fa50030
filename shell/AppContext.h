#pragma once

#include "platform/Services.h"

namespace mirovex {

namespace db {
class Connection;
}
struct Session;

// Everything a window of the point of sale is given: the seams, the one database
// connection and the run's session. Owned by the program (or a test) and
// outliving every window.
struct AppContext {
    Services services;
    db::Connection* connection = nullptr;
    Session* session = nullptr;
};

} // namespace mirovex
