#pragma once

#include "platform/Money.h"

#include <QString>

namespace mirovex {

struct AppContext;

namespace db {
class Transaction;
}

// The stock ledger (ProdutosMov2) and the daily stock stamp (PDVAtualizaEstoque)
// that sales, budgets, readings and the fiscal reports share. Ledger rows are
// only inserted; the database fills CodMov, Data, QtdAnt and QtdAtual. Database
// errors pass to the caller.
class StockLedger {
public:
    explicit StockLedger(AppContext& context) : context_(context) {}

    // Inserts a ledger row: kind, product, history (up to 50 characters) and the
    // signed quantity.
    void GravaMovimentoEstoque(int tipo, int codPro, const QString& historico, money::Quantity qtdMov);
    // The same, inside the caller's transaction.
    static void GravaMovimentoEstoque(db::Transaction& transaction, int tipo, int codPro,
                                      const QString& historico, money::Quantity qtdMov);
    // QtdAtual of the product's latest ledger row, kept to four decimals as the ledger's
    // money-precision column holds it (2,5 stays 2,5); 0 without rows.
    money::Fixed<4> SaldoEstoque(int codPro);
    // The balance covers the quantity (compared to four decimals).
    bool EstoqueSuficiente(int codPro, money::Quantity qtd);
    // Moves the stamp to now, with this workstation's printer, on the first call of a day;
    // two workstations doing it together retry. The second form writes in the caller's
    // transaction.
    void AtualizaDataEstoque();
    void AtualizaDataEstoque(db::Transaction& transacao);

private:
    AppContext& context_;
};

} // namespace mirovex
