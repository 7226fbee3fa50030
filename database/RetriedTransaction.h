#pragma once

#include "database/Connection.h"

#include <functional>

namespace mirovex::db {

// True for the refusals that come from another workstation writing the same rows at
// the same moment: a lock it holds (update conflict, deadlock, lock time-out) or a
// key taken as highest-plus-one by both. Running the writes again settles them.
bool isConcurrencyConflict(const DatabaseError& error);

// Runs the writes in a transaction and commits it; when another workstation got in
// the way, rolls back and runs them again from the start (a bounded number of times).
// Any other error passes to the caller with the transaction rolled back.
void runWithRetry(Connection& connection, const std::function<void(Transaction&)>& writes);

} // namespace mirovex::db
