#include "database/DemoStoreDavs.h"

#include "database/Connection.h"

#include <QDateTime>
#include <QList>
#include <algorithm>
#include <array>

namespace mirovex::db {

namespace {

struct DavItem {
    int product;
    double quantity;
    double discount;
    bool cancelled;
};

struct Dav {
    int code;
    int customer;
    const char* status;
    const char* remark;
    double freight;
    std::array<DavItem, 3> items; // product 0: no item
};

constexpr int seller = 3; // VENDEDOR

constexpr std::array davs{
    Dav{1, 1, "O", "", 0.0, {DavItem{1, 2, 0, false}, DavItem{5, 1, 0.5, false}, DavItem{}}},
    Dav{2,
        6,
        "P",
        "ENTREGAR PELA MANHA",
        15.0,
        {DavItem{3, 10, 2.0, false}, DavItem{14, 6, 0, false}, DavItem{8, 1, 0, true}}},
    Dav{3, 2, "P", "", 0.0, {DavItem{2, 1, 0, false}, DavItem{7, 3, 0, false}, DavItem{}}},
    Dav{4, 7, "C", "DESISTIU DA COMPRA", 0.0, {DavItem{4, 5, 0, false}, DavItem{}, DavItem{}}},
};

// One item row ready to insert, with the product's price and tax data.
Params itemRow(Transaction& t, const Dav& dav, const DavItem& item, int number, bool last) {
    const Record product =
        t.select(QStringLiteral("SELECT PreVenda, PreCus, Origem || LPAD(Tributacao, 2, '0') AS CodSitTrib, "
                                "PerICMS, SitTribut FROM Produtos WHERE CodPro = :pCodPro"),
                 {{QStringLiteral("pCodPro"), item.product}})
            .first();
    const double price = product.number(QStringLiteral("PreVenda"));
    // a closed DAV carries the closing mark on its last item's order
    const int order = QLatin1String(dav.status) == QLatin1String("P") && last ? -number : number;
    return {{QStringLiteral("pCodPed"), dav.code},
            {QStringLiteral("pItem"), number},
            {QStringLiteral("pCodPro"), item.product},
            {QStringLiteral("pOrdem"), order},
            {QStringLiteral("pQtd"), item.quantity},
            {QStringLiteral("pPreVenda"), price},
            {QStringLiteral("pDesconto"), item.discount},
            {QStringLiteral("pTotalItem"), price * item.quantity - item.discount},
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
        QList<Params> rows;
        double itemsValue = 0;
        double discount = 0;
        for (int i = 0; i < count; ++i) {
            const DavItem& item = dav.items.at(size_t(i));
            rows.append(itemRow(t, dav, item, i + 1, i + 1 == count));
            if (!item.cancelled) {
                itemsValue += rows.last().value(QStringLiteral("pPreVenda")).toDouble() * item.quantity;
                discount += item.discount;
            }
        }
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
             {QStringLiteral("pValItens"), itemsValue},
             {QStringLiteral("pDesconto"), discount},
             {QStringLiteral("pFrete"), dav.freight},
             {QStringLiteral("pTotalPed"), itemsValue - discount + dav.freight},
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
