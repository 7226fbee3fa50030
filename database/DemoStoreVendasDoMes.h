#pragma once

#include <QDate>

namespace mirovex::db {

class Transaction;

// The back office's sales of the demo month, which the Sintegra and SPED Fiscal
// files read: NF-e to customers in São Paulo and Minas Gerais (taxed, exempt and
// substitution goods, one invoice cancelled) and consumer invoices (modelo 2).
struct DemoStoreVendasDoMes {
    // The demo month: January 2025.
    static QDate primeiroDia() { return QDate(2025, 1, 1); }
    static void insere(Transaction& transacao);
};

} // namespace mirovex::db
