/*
 * Writes two manual invoices to PDVNFManual and PDVNFManualItens, and for the closed one also
 * lowers the product stock and adds the ledger rows. Each invoice is handled in two passes: the
 * first reads price and ICMS rate from Produtos and sums the items, the second inserts them after
 * the header that carries the sum. The products must exist beforehand, both for their prices and
 * for the stock update. All statements run in the caller's transaction.
 */
#include "database/DemoStoreNotasManuais.h"

#include "database/Connection.h"
#include "platform/Money.h"

#include <QDateTime>
#include <array>

namespace mirovex::db {

namespace {

using money::Amount;
using namespace money::literals;

struct NotaItem {
    int product;
    money::Quantity quantity;
};

struct Nota {
    int number;
    int customer;
    // Stored as CodCFOP on the header and again on each item of the invoice.
    int nature; // NatOper.CodNat
    // -1 is closed and moves stock; 0 is open and leaves stock and ledger alone.
    int status;
    QDate day;
    std::array<NotaItem, 2> items; // product 0: no item
};

// const rather than constexpr, because QDate's year, month and day constructor cannot run at
// compile time.
const std::array notas{
    Nota{1, 1, 1, -1, QDate(2025, 1, 20), {NotaItem{17, 2_qtd}, NotaItem{18, 1.5_qtd}}},
    Nota{2, 2, 4, 0, QDate(2025, 1, 31), {NotaItem{19, 3_qtd}, NotaItem{}}},
};

} // namespace

void insertDemoNotasManuais(Transaction& t) {
    for (const Nota& nota : notas) {
        QList<Params> items;
        Amount total;
        for (const NotaItem& item : nota.items) {
            // Empty entries are skipped one by one, so here they could stand anywhere in the
            // array.
            if (item.product == 0)
                continue;
            const Record product = t.select(QStringLiteral("SELECT PreVenda, PerICMS FROM Produtos "
                                                           "WHERE CodPro = :pCodPro"),
                                            {{QStringLiteral("pCodPro"), item.product}})
                                       .first();
            const Amount price = Amount::fromDouble(product.number(QStringLiteral("PreVenda")));
            const Amount itemTotal = money::product(item.quantity, price);
            total += itemTotal;
            // These values serve twice: as the parameters of the item insert, and as the source of
            // product and quantity for the stock movement. Renaming a key means changing both
            // uses.
            items.append({{QStringLiteral("pNumNF"), nota.number},
                          {QStringLiteral("pCodPro"), item.product},
                          {QStringLiteral("pQtd"), item.quantity.toDouble()},
                          {QStringLiteral("pPreVenda"), price.toDouble()},
                          {QStringLiteral("pTotalItem"), itemTotal.toDouble()},
                          {QStringLiteral("pCodCFOP"), nota.nature},
                          {QStringLiteral("pPercICMS"), product.number(QStringLiteral("PerICMS"))}});
        }
        const QDateTime day = nota.day.startOfDay();
        // One total fills both TotalItens and TotalNota, since freight, insurance, other expenses
        // and discount are all 0. Issue and departure share the same day and hour: 10:00 plus 15
        // minutes per number, so invoice 1 has 10:15 and invoice 2 has 10:30.
        t.execute(QStringLiteral("INSERT INTO PDVNFManual (NumNF, Serie, SubSerie, Tipo, CodTipoVenda, "
                                 "CodCondPag, CodFormaPag, "
                                 "CodCFOP, CodCliente, DataEmi, HoraEmi, DataSaida, HoraSaida, BaseICMS, "
                                 "VlrICMS, BaseICMSSub, "
                                 "VlrICMSSub, BaseIPI, VlrIPI, TotalItens, VlrFrete, VlrSeguro, OutrasDesp, "
                                 "Desconto, TotalNota, "
                                 "Status) VALUES (:pNumNF, 'D', '1', 1, 1, 1, 1, :pCodCFOP, :pCodCliente, "
                                 ":pDia, :pHora, :pDia, "
                                 ":pHora, 0, 0, 0, 0, 0, 0, :pTotal, 0, 0, 0, 0, :pTotal, :pStatus)"),
                  {{QStringLiteral("pNumNF"), nota.number},
                   {QStringLiteral("pCodCFOP"), nota.nature},
                   {QStringLiteral("pCodCliente"), nota.customer},
                   {QStringLiteral("pDia"), day},
                   {QStringLiteral("pHora"), day.addSecs(10 * 3600 + nota.number * 900)},
                   {QStringLiteral("pTotal"), total.toDouble()},
                   {QStringLiteral("pStatus"), nota.status}});
        for (const Params& item : items) {
            t.execute(QStringLiteral("INSERT INTO PDVNFManualItens (NumNF, CodPro, Qtd, PreVenda, TotalItem, "
                                     "CodCFOP, CST, PercICMS, VlrICMS, VlrRedBC) VALUES (:pNumNF, :pCodPro, "
                                     ":pQtd, :pPreVenda, :pTotalItem, :pCodCFOP, '060', :pPercICMS, 0, 0)"),
                      item);
            // The item row is already written at this point; only the stock and ledger steps are
            // left out for an open invoice.
            if (nota.status != -1)
                continue;
            // the closed invoice took its items out of the stock, as closing it does
            const Params movement{
                {QStringLiteral("pCodPro"), item.value(QStringLiteral("pCodPro"))},
                {QStringLiteral("pQtd"), -item.value(QStringLiteral("pQtd")).toDouble()},
                {QStringLiteral("pHistorico"), QStringLiteral("NOTA FISCAL MANUAL-NUM %1").arg(nota.number)}};
            // The quantity is already negative, so adding it lowers the stock: invoice 1 adds -2
            // to product 17 and -1.5 to product 18. The ledger row below takes the same value,
            // which keeps stock and ledger in step.
            t.execute(QStringLiteral("UPDATE Produtos SET Estoque = Estoque + :pQtd WHERE CodPro = :pCodPro"),
                      {{QStringLiteral("pCodPro"), movement.value(QStringLiteral("pCodPro"))},
                       {QStringLiteral("pQtd"), movement.value(QStringLiteral("pQtd"))}});
            t.execute(QStringLiteral("INSERT INTO ProdutosMov2 (CodPro, Tipo, QtdMov, Historico) "
                                     "VALUES (:pCodPro, 2, :pQtd, :pHistorico)"),
                      movement);
        }
    }
}

} // namespace mirovex::db
