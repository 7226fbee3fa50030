/*
 * Writes three pre-sales to PDVPreVenda and PDVPreVendaItens, letting the database copy prices and
 * tax data from Produtos. Each header goes in with zero amounts, its items follow, and two updates
 * then fill the totals from the stored rows, so this order must be kept. Produtos has to be filled
 * first.
 */
#include "database/DemoStorePreVendas.h"

#include "database/Connection.h"

#include <QDateTime>
#include <array>

namespace mirovex::db {

namespace {

struct PreVendaItem {
    int product; // 0: no item
    int quantity;
    bool cancelled;
};

struct PreVenda {
    int code;
    int customer;
    int hour;
    // A pre-sale that lists fewer than four items leaves the rest zeroed, so their product is 0
    // and they are skipped.
    std::array<PreVendaItem, 4> items;
};

constexpr std::array preVendas{
    PreVenda{1, 1, 10, {PreVendaItem{1, 2, false}, PreVendaItem{14, 3, false}, PreVendaItem{9, 4, false}}},
    PreVenda{2,
             6,
             11,
             {PreVendaItem{10, 5, false}, PreVendaItem{12, 2, false}, PreVendaItem{16, 6, true},
              PreVendaItem{11, 3, false}}},
    PreVenda{3, 0, 12, {PreVendaItem{5, 1, false}, PreVendaItem{15, 2, false}}},
};

} // namespace

void insertDemoPreVendas(Transaction& t) {
    for (const PreVenda& preVenda : preVendas) {
        t.execute(
            QStringLiteral("INSERT INTO PDVPreVenda (CodPreVenda, CodCliente, Data, CodCondPag, ValItens, "
                           "Desconto, Acrescimo, Frete, TotalPreVenda, Status) VALUES (:pCodPreVenda, "
                           ":pCodCliente, :pData, 1, 0, 0, 0, 0, 0, 'F')"),
            {{QStringLiteral("pCodPreVenda"), preVenda.code},
             {QStringLiteral("pCodCliente"), preVenda.customer},
             {QStringLiteral("pData"), QDateTime(QDate(2025, 1, 31), QTime(preVenda.hour, 0))}});
        // Counts stored items, cancelled ones included: in pre-sale 2 the cancelled product 16 is
        // item 3 and product 11 is item 4. The number serves as both Item and Ordem.
        int number = 0;
        for (const PreVendaItem& item : preVenda.items) {
            // An unknown product would raise no error further on: the INSERT ... SELECT would find
            // no row in Produtos and insert nothing.
            if (item.product == 0)
                continue;
            ++number;
            // whole quantities: price × quantity is the printer's total whatever the rounding
            t.execute(
                QStringLiteral(
                    "INSERT INTO PDVPreVendaItens (CodPreVenda, Item, CodPro, Ordem, Qtd, "
                    "PrecoInf, PreVenda, Desconto, TotalItem, PreCus, Cancelado, CodSitTrib, "
                    "PercICMS) SELECT CAST(:pCodPreVenda AS INTEGER), CAST(:pItem AS INTEGER), CodPro, "
                    "CAST(:pItem AS INTEGER), CAST(:pQtd AS DOUBLE PRECISION), PreVenda, "
                    "PreVenda, 0, ROUND(PreVenda * CAST(:pQtd AS DOUBLE PRECISION), 2), PreCus, "
                    "CAST(:pCancelado AS CHAR(1)), "
                    "Origem || LPAD(Tributacao, 2, '0'), PerICMS FROM Produtos WHERE CodPro = "
                    ":pCodPro"),
                {{QStringLiteral("pCodPreVenda"), preVenda.code},
                 {QStringLiteral("pItem"), number},
                 {QStringLiteral("pQtd"), item.quantity},
                 {QStringLiteral("pCancelado"), item.cancelled ? QStringLiteral("S") : QStringLiteral("N")},
                 {QStringLiteral("pCodPro"), item.product}});
        }
        // Cancelled items keep their TotalItem but stay out of the sum. COALESCE turns the null
        // sum of a pre-sale without valid items into 0.
        t.execute(
            QStringLiteral(
                "UPDATE PDVPreVenda SET ValItens = (SELECT COALESCE(SUM(TotalItem), 0) FROM PDVPreVendaItens "
                "WHERE CodPreVenda = :pCodPreVenda AND Cancelado = 'N') WHERE CodPreVenda = "
                ":pCodPreVenda"),
            {{QStringLiteral("pCodPreVenda"), preVenda.code}});
        // A separate statement, so that it reads the ValItens just stored; in standard SQL,
        // assignments within one UPDATE see the row's old values, here 0.
        t.execute(QStringLiteral(
                      "UPDATE PDVPreVenda SET TotalPreVenda = ValItens WHERE CodPreVenda = :pCodPreVenda"),
                  {{QStringLiteral("pCodPreVenda"), preVenda.code}});
    }
}

} // namespace mirovex::db
