/*
 * Writes a fixed set of DAVs to PDVPedVenda and PDVPedVendaItens, with prices, costs and tax data
 * read from Produtos, which must already hold the products named in the table. For each DAV,
 * insertDemoDavs calls itemRow to look up a product and build that item's parameters, and adds up
 * the header amounts from the gross value handed back. The header is inserted once its items are
 * computed, and the item rows follow it. The whole run works inside the caller's transaction.
 */
#include "database/DemoStoreDavs.h"

#include "database/Connection.h"
#include "platform/Money.h"

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <array>

namespace mirovex::db {

namespace {

using money::Amount;
using money::Quantity;
using namespace money::literals;

struct DavItem {
    int product;
    Quantity quantity;
    // An amount for the whole line, not per unit: itemRow takes it once from price × quantity.
    Amount discount;
    // A cancelled item still gets its own row with its price and total, but adds nothing to the
    // header.
    bool cancelled;
};

struct Dav {
    int code;
    int customer;
    // O is open, P closed and C cancelled. Only O leaves the hour null, and only P turns the last
    // item's order negative.
    const char* status;
    const char* remark;
    Amount freight;
    // Filled entries must come first: the insert loop counts the products and then reads that many
    // entries from the start, so a gap would drop the last item.
    std::array<DavItem, 3> items; // product 0: no item
};

constexpr int seller = 3; // VENDEDOR

constexpr std::array davs{
    Dav{1, 1, "O", "", {}, {DavItem{1, 2_qtd, {}, false}, DavItem{5, 1_qtd, 0.50_rs, false}, DavItem{}}},
    Dav{2,
        6,
        "P",
        "ENTREGAR PELA MANHA",
        15_rs,
        {DavItem{3, 10_qtd, 2_rs, false}, DavItem{14, 6_qtd, {}, false}, DavItem{8, 1_qtd, {}, true}}},
    Dav{3, 2, "P", "", {}, {DavItem{2, 1_qtd, {}, false}, DavItem{7, 3_qtd, {}, false}, DavItem{}}},
    Dav{4, 7, "C", "DESISTIU DA COMPRA", {}, {DavItem{4, 5_qtd, {}, false}, DavItem{}, DavItem{}}},
};

// One item row ready to insert, with the product's price and tax data; `gross` gets
// price × quantity.
Params itemRow(Transaction& t, const Dav& dav, const DavItem& item, int number, bool last, Amount& gross) {
    // Origem and Tributacao padded to two digits form one code: origin 0 with taxation 0 gives
    // 000, not 00.
    const Record product =
        t.select(QStringLiteral("SELECT PreVenda, PreCus, Origem || LPAD(Tributacao, 2, '0') AS CodSitTrib, "
                                "PerICMS, SitTribut FROM Produtos WHERE CodPro = :pCodPro"),
                 {{QStringLiteral("pCodPro"), item.product}})
            .first();
    const Amount price = Amount::fromDouble(product.number(QStringLiteral("PreVenda")));
    gross = money::product(item.quantity, price);
    // a closed DAV carries the closing mark on its last item's order
    const int order = QLatin1String(dav.status) == QLatin1String("P") && last ? -number : number;
    // TotalItem is net of the discount, while the header's ValItens is gross with the discount
    // beside it. In DAV 2 the last item is number 3, so its order is -3 even though it is
    // cancelled.
    return {{QStringLiteral("pCodPed"), dav.code},
            {QStringLiteral("pItem"), number},
            {QStringLiteral("pCodPro"), item.product},
            {QStringLiteral("pOrdem"), order},
            {QStringLiteral("pQtd"), item.quantity.toDouble()},
            {QStringLiteral("pPreVenda"), price.toDouble()},
            {QStringLiteral("pDesconto"), item.discount.toDouble()},
            {QStringLiteral("pTotalItem"), (gross - item.discount).toDouble()},
            {QStringLiteral("pPreCus"), product.number(QStringLiteral("PreCus"))},
            {QStringLiteral("pCancelado"), item.cancelled ? QStringLiteral("S") : QStringLiteral("N")},
            {QStringLiteral("pCodSitTrib"), product.text(QStringLiteral("CodSitTrib"))},
            {QStringLiteral("pPercICMS"), product.number(QStringLiteral("PerICMS"))},
            {QStringLiteral("pTotParcRedZ"), product.text(QStringLiteral("SitTribut"))}};
}

} // namespace

void insertDemoDavs(Transaction& t) {
    const QDateTime day(QDate(2025, 1, 2), QTime(0, 0));
    for (const Dav& dav : davs) {
        const int count = int(std::count_if(dav.items.begin(), dav.items.end(),
                                            [](const DavItem& item) { return item.product != 0; }));
        // The rows wait here because the header, inserted before them, needs the sums of all the
        // items.
        QList<Params> rows;
        Amount itemsValue;
        Amount discount;
        for (int i = 0; i < count; ++i) {
            const DavItem& item = dav.items.at(size_t(i));
            Amount gross;
            rows.append(itemRow(t, dav, item, i + 1, i + 1 == count, gross));
            // DAV 2 sums products 3 and 14 only; its total is that gross value less the discount
            // of 2 plus the freight of 15.
            if (!item.cancelled) {
                itemsValue += gross;
                discount += item.discount;
            }
        }
        // An open DAV has no hour. The others get 09:00 plus ten minutes per code, so DAV 2 has
        // 09:20 and DAV 4 has 09:40.
        const bool open = QLatin1String(dav.status) == QLatin1String("O");
        t.execute(
            QStringLiteral(
                "INSERT INTO PDVPedVenda (CodPed, CodCliente, CodUsuario, Data, Hora, CodCondPag, "
                "ValItens, Desconto, Acrescimo, Frete, TotalPed, Observacao, Status) VALUES (:pCodPed, "
                ":pCodCliente, :pCodUsuario, :pData, :pHora, 1, :pValItens, :pDesconto, 0, :pFrete, "
                ":pTotalPed, :pObservacao, :pStatus)"),
            {{QStringLiteral("pCodPed"), dav.code},
             {QStringLiteral("pCodCliente"), dav.customer},
             {QStringLiteral("pCodUsuario"), seller},
             {QStringLiteral("pData"), day},
             {QStringLiteral("pHora"), open ? QVariant() : QVariant(day.addSecs(9 * 3600 + dav.code * 600))},
             {QStringLiteral("pValItens"), itemsValue.toDouble()},
             {QStringLiteral("pDesconto"), discount.toDouble()},
             {QStringLiteral("pFrete"), dav.freight.toDouble()},
             {QStringLiteral("pTotalPed"), (itemsValue - discount + dav.freight).toDouble()},
             {QStringLiteral("pObservacao"), QString::fromLatin1(dav.remark)},
             {QStringLiteral("pStatus"), QString::fromLatin1(dav.status)}});
        for (const Params& row : rows)
            t.execute(
                QStringLiteral("INSERT INTO PDVPedVendaItens (CodPed, Item, CodPro, Ordem, Qtd, PrecoInf, "
                               "PreVenda, Desconto, TotalItem, PreCus, Cancelado, CodSitTrib, PercICMS, "
                               "TotParcRedZ) VALUES (:pCodPed, :pItem, :pCodPro, :pOrdem, :pQtd, :pPreVenda, "
                               ":pPreVenda, :pDesconto, :pTotalItem, :pPreCus, :pCancelado, :pCodSitTrib, "
                               ":pPercICMS, :pTotParcRedZ)"),
                row);
    }
}

} // namespace mirovex::db
