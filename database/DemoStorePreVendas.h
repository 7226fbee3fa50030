#pragma once

namespace mirovex::db {

class Transaction;

// The demo store's open pre-sales, ready to become coupons at the cashier: one of a
// person, one of a company with a cancelled item, and one of the default consumer.
// They are dated the last day of the demo month, so the days of that month closed
// in training leave them open. Items take the prices and tax data of the demo products.
void insertDemoPreVendas(Transaction& transaction);

} // namespace mirovex::db
