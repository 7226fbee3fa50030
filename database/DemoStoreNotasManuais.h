#pragma once

namespace mirovex::db {

class Transaction;

// The demo store's manual invoices, so that the manual invoice window and the fiscal
// files can be shown at once: invoice 1 closed (its stock already decreased, with the
// ledger rows), invoice 2 open for a customer of another state. Items take the prices
// and tax rates of the demo products.
void insertDemoNotasManuais(Transaction& transaction);

} // namespace mirovex::db
