/*
 * Writes a month of invoices from constant tables: eight electronic ones to PDVNFeVenda and four
 * consumer ones to NFVenda, each with its items. Both kinds take the same path: goods are picked
 * from the table in rotation, item computes each row's amounts, totais sums them into the header's
 * parameters, and the header is inserted before the items. Prices and rates come from the table
 * here, not from Produtos, and no stock is changed. Dates are counted from primeiroDia.
 */
#include "database/DemoStoreVendasDoMes.h"

#include "database/Connection.h"
#include "platform/Money.h"

#include <QVector>
#include <array>

namespace mirovex::db {

namespace {

using money::Amount;
using money::Percent;
using money::Quantity;
using namespace money::literals;

// Demo products by their tax: 1 rice (7 %), 9 biscuits (18 %), 3 cassava flour
// (exempt), 14 and 15 soft drink and water (substitution).
struct Venda {
    int codPro;
    // The starting quantity for electronic invoices, which add up to four units to it; consumer
    // invoices work out their own.
    Quantity qtd;
    Amount preco;
    const char* cst;
    // The rate inside the state. Left empty it is zero, which also leaves the item without an ICMS
    // base.
    Percent aliquota;
    int codNatInterno; // the nature inside the state
    int codNatInterestadual;
};

constexpr std::array vendas{
    Venda{1, 20_qtd, 24.90_rs, "000", 7_pct, 1, 4}, Venda{9, 48_qtd, 2.99_rs, "000", 18_pct, 1, 4},
    Venda{3, 10_qtd, 6.29_rs, "040", {}, 1, 4},     Venda{14, 24_qtd, 9.49_rs, "060", {}, 2, 5},
    Venda{15, 60_qtd, 2.29_rs, "060", {}, 2, 5},
};

struct Nota {
    int numero;
    // Day of the month counted from 1, so primeiroDia is moved on by one day less.
    int dia;
    int codCli; // 6 São Paulo, 7 Minas Gerais
    // A cancelled invoice is written with its full items and totals; only the header's status sets
    // it apart.
    int status; // -1 valid, 2 cancelled
};

constexpr std::array notas{
    Nota{1001, 3, 6, -1},  Nota{1002, 7, 7, -1},  Nota{1003, 10, 6, 2},  Nota{1004, 14, 7, -1},
    Nota{1005, 17, 6, -1}, Nota{1006, 21, 7, -1}, Nota{1007, 24, 6, -1}, Nota{1008, 28, 7, -1},
};

// The ICMS rate between states replaces the internal rate of taxed goods.
Percent aliquotaPara(const Venda& venda, bool interestadual) {
    // Rice at 7 % and biscuits at 18 % both become 12 %, while exempt and substitution goods stay
    // at zero.
    return !venda.aliquota.isZero() && interestadual ? 12_pct : venda.aliquota;
}

// An item of an invoice: the values of its row and what it adds to the invoice.
struct Item {
    Params valores;
    Amount valor, base, icms;
};

// Computes one row for either kind of invoice. The caller decides rate and nature, because only
// electronic invoices can cross the state border.
Item item(int numero, const Venda& venda, Quantity quantidade, Percent aliquota, int codNat) {
    Item item;
    item.valor = money::product(quantidade, venda.preco);
    const Amount imposto = money::percentOf(item.valor, aliquota);
    // At a zero rate the base stays zero although the item has a value, so the header's BaseICMS
    // can be lower than its total.
    if (!aliquota.isZero()) {
        item.base = item.valor;
        item.icms = imposto;
    }
    // Both item inserts bind these names, so a renamed key must change in each statement that uses
    // it.
    item.valores = {{QStringLiteral("pNumNF"), numero},
                    {QStringLiteral("pCodPro"), venda.codPro},
                    {QStringLiteral("pCodNat"), codNat},
                    {QStringLiteral("pCST"), venda.cst},
                    {QStringLiteral("pPerICMS"), aliquota.toDouble()},
                    {QStringLiteral("pQtd"), quantidade.toDouble()},
                    {QStringLiteral("pTotalItem"), item.valor.toDouble()},
                    {QStringLiteral("pBaseICMS"), item.base.toDouble()},
                    {QStringLiteral("pVlrICMS"), imposto.toDouble()}};
    return item;
}

// The header's values: the totals of the items.
Params totais(const QVector<Item>& itens, Params valores) {
    Amount total, base, icms;
    for (const Item& item : itens) {
        total += item.valor;
        base += item.base;
        icms += item.icms;
    }
    valores.insert(QStringLiteral("pTotal"), total.toDouble());
    valores.insert(QStringLiteral("pBase"), base.toDouble());
    valores.insert(QStringLiteral("pICMS"), icms.toDouble());
    return valores;
}

void insereNotaEletronica(Transaction& t, const Nota& nota) {
    // Customer 7 is the one in another state; this choice switches both the rate and the nature of
    // the items.
    const bool interestadual = nota.codCli == 7;
    QVector<Item> itens;
    // each invoice carries three of the five goods, in turn
    for (int i = 0; i < 3; ++i) {
        // Invoice 1001 starts at 1001 % 5 = 1 and takes biscuits, cassava flour and soft drink.
        // Its day 3 adds 3 units to each, so the biscuits come to 51 × 2.99 = 152.49.
        const Venda& venda = vendas[size_t((nota.numero + i) % int(vendas.size()))];
        itens.append(item(nota.numero, venda, venda.qtd + Quantity::whole(nota.dia % 5),
                          aliquotaPara(venda, interestadual),
                          interestadual ? venda.codNatInterestadual : venda.codNatInterno));
    }
    // The number is padded with zeros to 19 digits, so the keys are equally long and differ by
    // invoice: 1001 ends in fifteen zeros and 1001.
    t.execute(
        QStringLiteral(
            "Insert Into PDVNFeVenda (NumNF, CodCli, Serie, ChaveNFe, DataEmi, DataSaida, TotalNota, "
            "Desconto, TotalItens, FretePorConta, VlrFrete, VlrSeguro, OutrasDesp, BaseICMS, VlrICMS, "
            "BaseICMSSub, VlrICMSSub, VlrIPI, Status, Operacao) Values (:pNumNF, :pCodCli, '1', "
            ":pChave, :pData, :pData, :pTotal, 0, :pTotal, 0, 0, 0, 0, :pBase, :pICMS, 0, 0, 0, "
            ":pStatus, 1)"),
        totais(itens,
               {{QStringLiteral("pNumNF"), nota.numero},
                {QStringLiteral("pCodCli"), nota.codCli},
                {QStringLiteral("pChave"),
                 QStringLiteral("3525011234567800019555001%1").arg(nota.numero, 19, 10, QLatin1Char('0'))},
                {QStringLiteral("pData"), DemoStoreVendasDoMes::primeiroDia().addDays(nota.dia - 1)},
                {QStringLiteral("pStatus"), nota.status}}));
    // as_const keeps the range loop from detaching the Qt container, which would copy it if it
    // were shared.
    for (const Item& item : std::as_const(itens))
        t.execute(QStringLiteral(
                      "Insert Into PDVNFeVendaItens (NumNF, CodPro, CodNat, CST, PerICMS, Qtd, TotalItem, "
                      "BaseICMS, BaseSubTrib, VlrSubTrib, VlrIPI, VlrICMS) Values (:pNumNF, :pCodPro, "
                      ":pCodNat, :pCST, :pPerICMS, :pQtd, :pTotalItem, :pBaseICMS, 0, 0, 0, :pVlrICMS)"),
                  item.valores);
}

// Consumer invoices (modelo 2, series D): one a week to a customer at the counter.
void insereNotaModelo2(Transaction& t, int numero, int dia, int codCli) {
    QVector<Item> itens;
    for (int i = 0; i < 2; ++i) {
        // Steps of two among five goods give two different ones. Invoice 501 takes 1 biscuits and
        // 2 soft drink, 2.99 + 18.98 = 21.97, with a base of 2.99 since the drink has no rate.
        const Venda& venda = vendas[size_t((numero + 2 * i) % int(vendas.size()))];
        itens.append(
            item(numero, venda, Quantity::whole(1 + (numero + i) % 3), venda.aliquota, venda.codNatInterno));
    }
    t.execute(
        QStringLiteral("Insert Into NFVenda (NumNF, Serie, SubSerie, DataEmi, CodCli, TotalItens, TotalNota, "
                       "Desconto, BaseICMS, VlrICMS, Status) Values (:pNumNF, 'D', '1', :pData, :pCodCli, "
                       ":pTotal, :pTotal, 0, :pBase, :pICMS, -1)"),
        totais(itens, {{QStringLiteral("pNumNF"), numero},
                       {QStringLiteral("pData"), DemoStoreVendasDoMes::primeiroDia().addDays(dia - 1)},
                       {QStringLiteral("pCodCli"), codCli}}));
    for (const Item& item : std::as_const(itens))
        t.execute(
            QStringLiteral("Insert Into NFVendaItens (NumNF, CodPro, Qtd, TotalItem, VlrICMS, CST, PerICMS, "
                           "CodCfop) Values (:pNumNF, :pCodPro, :pQtd, :pTotalItem, :pVlrICMS, :pCST, "
                           ":pPerICMS, :pCodNat)"),
            item.valores);
}

} // namespace

void DemoStoreVendasDoMes::insere(Transaction& transacao) {
    for (const Nota& nota : notas)
        insereNotaEletronica(transacao, nota);
    // One entry per week: invoices 501 to 504 fall on days 6, 13, 20 and 27. A fifth entry would
    // give day 34, past the end of the month.
    const std::array clientes{1, 2, 5, 1};
    for (int semana = 0; semana < int(clientes.size()); ++semana)
        insereNotaModelo2(transacao, 501 + semana, 6 + 7 * semana, clientes[size_t(semana)]);
}

} // namespace mirovex::db
