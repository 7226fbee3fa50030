#pragma once

#include "database/RecordTable.h"
#include "platform/Money.h"

#include <QDateTime>

namespace mirovex {

struct AppContext;

namespace documents {

// The money of a DAV's header, exact.
struct TotaisPedVenda {
    money::Amount valItens; // Σ price × quantity, in cents, of the items not cancelled
    money::Amount desconto; // Σ discount of those items
    money::Amount frete;
    money::Amount acrescimo;

    money::Amount total() const { return valItens - desconto + frete + acrescimo; }
    // DESCONTO × 100 / VALITENS, 0 without a value of items: a percentage shown, not money.
    money::Fixed<4> percentualDesconto() const;
};

// An item's values: its gross value is price × quantity rounded to cents as a person
// rounds (1,005 → 1,01), its total that less its discount.
struct ValoresItemPedVenda {
    money::Quantity qtd;
    money::Amount preVenda;
    money::Amount desconto;

    money::Amount bruto() const { return money::itemTotal(preVenda, qtd, money::Rounding::Round); }
    money::Amount total() const { return bruto() - desconto; }
};

// The DAV being edited, its rules without a widget: the header's and the items' rows are
// the record tables the window shows (the values of their columns as the database keeps
// them); every value is read from them and written back through the exact types of
// money, and every total is computed in those. Refusals and questions go to the message
// service; a text that is no value raises an Error.
class EdicaoPedVenda {
public:
    EdicaoPedVenda(AppContext& contexto, db::RecordTable& cabecalho, db::RecordTable& itens);

    bool controlaEstoque() const { return controlaEstoque_; }
    // Only an open DAV takes, changes or cancels items.
    bool aberto() const;

    // -- header ------------------------------------------------------------------------
    // The values of a new DAV on the header's current record: the store's date, customer
    // and payment condition, the logged-in seller, status "O" and every value zero.
    void preencheNovo();
    // The header's values as they stand.
    TotaisPedVenda totais() const;
    // VALITENS, DESCONTO, PercDescGeral and TOTALPED from the items (the header is put in edit).
    void recalculaTotais();
    // TOTALPED := VALITENS − DESCONTO + FRETE + ACRESCIMO.
    void atualizaTotal();
    // A header value box left (FRETE, ACRESCIMO, DESCONTO or PercDescGeral), empty or not:
    // a negative or empty discount becomes 0, the percentage follows, and the total too
    // unless the box was left empty or there is no value of items yet.
    void valorCabecalhoDeixado(const QString& campo, bool vazio);

    // -- items -------------------------------------------------------------------------
    // The number and sequence of the next item: rows + 1, the highest ORDEM + 1.
    struct Numeracao {
        int item = 0;
        qlonglong ordem = 0;
    };
    Numeracao proximoItem() const;
    // The item appended, before the product search: no quantity, no discount.
    void comecaItem();
    // The product chosen into the current item: refused with "Produto está sem preço de
    // venda e/ou preço de custo definido" without a price or a cost; otherwise one unit
    // at the product's price, with that number and sequence, not cancelled.
    bool tomaProduto(Numeracao numeracao);
    // A value box of the item left: the quantity positive, a negative discount refused
    // (and 0), PRECOINF := PREVENDA and TOTALITEM computed.
    void itemDeixado();
    // The checks of the item about to be saved, the refusal told: a quantity or price
    // beyond the fiscal printer (the DAV becomes a coupon) and, with stock control, a
    // balance below the quantity unless the operator goes on.
    bool confereItem();
    // The current item marked cancelled (it stays) and the totals without it.
    void cancelaItem();

    // -- typed values ------------------------------------------------------------------
    // The text typed into a box of a money or quantity field of either table, read as
    // the operator writes numbers ("1.234,56", "0,755"): quantities to three decimals
    // and within the printer's limit, money to cents. Nothing changes when the value is
    // the one the field holds.
    void digita(db::RecordTable& tabela, const QString& campo, const QString& texto);

    // -- closing -----------------------------------------------------------------------
    // Closes the DAV once the operator confirms it: refused with "Não é possível fechar
    // orçamento sem itens" or "Informe o Cliente!"; false when not confirmed. Everything
    // is written in one transaction (FechaPedVenda); a failure leaves it open and passes on.
    bool fecha(const QDateTime& agora);

private:
    ValoresItemPedVenda valoresItem() const;

    AppContext& contexto_;
    db::RecordTable& cabecalho_;
    db::RecordTable& itens_;
    bool controlaEstoque_ = false;
};

} // namespace documents
} // namespace mirovex
