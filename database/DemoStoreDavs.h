#pragma once

namespace mirovex::db {

class Transaction;

// The demo store's budgets (DAV), so that the budget window and the coupon made from a
// DAV can be shown at once: DAV 1 open, DAVs 2 and 3 closed and waiting for their
// coupon, DAV 4 cancelled. Items take the prices and tax data of the demo products.
void insertDemoDavs(Transaction& transaction);

} // namespace mirovex::db
