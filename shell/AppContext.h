#pragma once

#include "platform/Services.h"

namespace mirovex {

namespace db {
class Connection;
}
struct Session;
class StoreConfiguration;

// Everything a window of the point of sale is given: the seams, the one database
// connection, the run's session and the store's configuration read at start.
// Owned by the program (or a test) and outliving every window.
struct AppContext {
    Services services;
    db::Connection* connection = nullptr;
    Session* session = nullptr;
    StoreConfiguration* configuration = nullptr;
};

} // namespace mirovex
