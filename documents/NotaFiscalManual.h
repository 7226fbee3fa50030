#pragma once

#include "database/RecordTable.h"
#include "platform/Money.h"
#include "platform/fiscalprinter/FiscalPrinterTypes.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mirovex {

class StoreConfiguration;

namespace documents {

// A manual invoice (nota fiscal manual), written on a pre-printed form when the sale
// cannot go through the fiscal printer: its header row in PDVNFMANUAL and its item
// rows in PDVNFMANUALITENS, over the two record tables the window (or a script) edits.
// Nothing here shows a message: a refusal comes back as the operator's text, a failure
// is raised.
class NotaFiscalManual {
public:
    // STATUS of PDVNFMANUAL.
    static constexpr int Aberta = 0;
    static constexpr int Fechada = -1;
    static constexpr int Impressa = 1;
    static constexpr int Cancelada = 2;
    // CODFORMAPAG is the position in this list plus one.
    static const QStringList FormasPagamento;
    static const QString FormatoValor;

    // The header statement (one invoice by :NUMNF with the names of its payment
    // condition, nature, customer, carrier and sale type, and the customer's UF;
    // invoices linked to a DAV are left out) and its fields.
    static void defineCabecalho(db::RecordTable& cabecalho);
    // The item statement (the items of :NUMNF with the product's codes, description,
    // maker, unit and stock, and the item's nature) and its fields.
    static void defineItens(db::RecordTable& itens);

    // The status word of the window and its colour; empty for a null status.
    struct AparenciaStatus {
        QString texto;
        QColor cor;
    };
    static AparenciaStatus aparenciaStatus(const QVariant& status);

    // Whether a manual invoice may be written now: always while the printer is blocked
    // by the day's Z, never while it is free to sell, and in any other state (a
    // pending Z, a failure) only when no coupon was issued today.
    static bool podeEmitir(db::Connection& connection, Estado estado, const QDate& hoje);
    static const QString MensagemNaoPodeEmitir;

    // Only natures of an interstate operation (CFOP 6xxx or 7xxx) are offered when the
    // invoice's UF is known and differs from the store's.
    static bool somenteCfopInterestadual(const QString& ufNota, const QString& ufLoja);

    // Price × quantity, rounded to cents.
    static money::Amount totalItem(money::Amount preco, money::Quantity qtd);

    NotaFiscalManual(db::Connection& connection, db::RecordTable& cabecalho, db::RecordTable& itens);

    db::RecordTable& cabecalho() { return cabecalho_; }
    db::RecordTable& itens() { return itens_; }

    // A new invoice (the header's current record, put in insert when it is not in
    // edit) prefilled from the store configuration: sale type, series, subseries,
    // payment condition, the configuration's date for issue and exit, the moment for
    // their times, money columns 0, STATUS open, paid in cash.
    void preencheInclusao(const StoreConfiguration& configuracao, const QDateTime& agora);

    // The customer chosen: code, name and UF. A customer without UF is refused: the
    // items are dropped, UF stays empty and the operator's text comes back.
    QString defineCliente(const QVariant& codCli, const QString& nomeCli, const QString& uf);
    // The same, the customer read by its code; an unknown code is refused too.
    QString defineCliente(int codCli);

    // CODFORMAPAG from the position in FormasPagamento.
    void defineFormaPagamento(int posicao);

    // Copies the product's columns into the item in edit, as the product search does
    // (CodPro, CodProFabr, DescDescPro, DesFabr, PreVenda, PercICMS, CodUn, Estoque,
    // CodSitTrib); false when there is no such product.
    bool copiaProduto(int codPro);
    // The product search's columns copied into an item.
    static const QStringList CamposDoProduto;

    // The item in edit once its product is known: refused without a sale price;
    // otherwise one unit at the product's price, CST "060", no ICMS value nor base
    // reduction, the header's nature.
    QString completaItem();
    // TOTALITEM := PREVENDA × QTD of the item in edit (quantity to three decimals,
    // price to two).
    void recalculaItem();
    // Whether the item in edit may be saved: a product without stock (exactly 0) or
    // already in the invoice is refused; a negative stock is accepted.
    QString confereItem() const;

    // TOTALITENS := Σ TOTALITEM, then TOTALNOTA (the header is put in edit).
    void recalculaTotais();
    // TOTALNOTA := TOTALITENS + VLRICMSSUB + OUTRASDESP + VLRFRETE + VLRSEGURO + VLRIPI
    // − DESCONTO of the header's current values; null values count as 0.
    money::Amount totalNota() const;

    // Whether a new invoice may take this number: −1 and 0 are refused, and so is a
    // number already stored (with its series in the text).
    QString confereNumero() const;
    // Whether the header is a row not yet written.
    bool nova() const;

    // Writes the header and its items in one transaction; a new invoice's number is
    // checked first. Raises an Error with the operator's text when refused.
    void grava();
    // Closes the invoice in one transaction: STATUS −1, the header's and the items'
    // changes written (a new invoice is written here, its number checked first), and
    // for each item the product's stock decreased by its quantity with a stock ledger
    // row. When anything fails nothing reaches the database, STATUS is what it was and
    // the error passes to the caller.
    void fecha();
    // The stock ledger's history of this invoice's items.
    QString historicoEstoque() const;

private:
    void postaPendentes();
    void aplica(db::Transaction& transacao);
    void baixaEstoque(db::Transaction& transacao);
    void confereGravacao();

    db::Connection& connection_;
    db::RecordTable& cabecalho_;
    db::RecordTable& itens_;
};

} // namespace documents
} // namespace mirovex
