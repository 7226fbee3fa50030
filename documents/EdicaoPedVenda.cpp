/*
 * Holds the editing rules for a sale order kept in two record tables, a header and its items.
 * Typed texts are checked and stored by digita, item values are corrected and totalled in the item
 * record, and recalculaTotais sums the items into the header, from which the order's total is
 * figured. Calculations use fixed-point types, with conversion from and to the tables' doubles at
 * the edges. Most methods leave the record in edit, for the caller to post; closing hands both
 * tables to FechaPedVenda.
 */
#include "documents/EdicaoPedVenda.h"

#include "database/Connection.h"
#include "database/StoreConfiguration.h"
#include "documents/FechamentoPedVenda.h"
#include "documents/PedVenda.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/fiscalprinter/LimitesImpressora.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

#include <algorithm>

namespace mirovex::documents {

using money::Amount;
using money::Quantity;

namespace {

const QString Qtd = QStringLiteral("QTD");
const QString Desconto = QStringLiteral("DESCONTO");
const QString PreVenda = QStringLiteral("PREVENDA");

// The column's value, exact: the float column of the database is read only here.
Amount valor(const db::RecordTable& tabela, const QString& campo) {
    return Amount::fromDouble(tabela.number(campo));
}
// Reads any row by position, so a loop over the items does not move the current record.
Amount valorEm(const db::RecordTable& tabela, int posicao, const QString& campo) {
    return Amount::fromDouble(tabela.valueAt(posicao, campo).toDouble());
}

// Opens an edit only when none is open, so several calls in a row build up one pending change.
// Nothing is posted here.
void poe(db::RecordTable& tabela, const QString& campo, const QVariant& valor) {
    if (!tabela.isEditing())
        tabela.edit();
    tabela.setValue(campo, valor);
}
template <int Casas> void poe(db::RecordTable& tabela, const QString& campo, money::Fixed<Casas> valor) {
    poe(tabela, campo, valor.toDouble());
}

} // namespace

money::Fixed<4> TotaisPedVenda::percentualDesconto() const {
    return money::proportion(money::Amount::whole(100), desconto, valItens, 4);
}

EdicaoPedVenda::EdicaoPedVenda(AppContext& contexto, db::RecordTable& cabecalho, db::RecordTable& itens)
    : contexto_(contexto), cabecalho_(cabecalho), itens_(itens) {
    // Read once, so a later change of the setting is not noticed by this object. Only "S" turns
    // the stock check on; a null or another value leaves it off.
    controlaEstoque_ =
        contexto.connection->scalar(QStringLiteral("Select HabEstoqueF From Config")).toString() ==
        QLatin1String("S");
}

bool EdicaoPedVenda::aberto() const {
    return cabecalho_.text(QStringLiteral("STATUS")) == PedVenda::Aberto;
}

// -- header ----------------------------------------------------------------------------------

void EdicaoPedVenda::preencheNovo() {
    const StoreConfiguration& config = *contexto_.configuration;
    // A record already being edited is filled in place instead of adding a second one.
    if (!cabecalho_.isEditing())
        cabecalho_.append();
    // This is the server's time when the configuration was last read, not the time of this call.
    cabecalho_.setValue(QStringLiteral("DATA"), config.value(QStringLiteral("Data")));
    // The amounts start at zero rather than null.
    for (const char* campo : {"VALITENS", "PercDescGeral", "DESCONTO", "FRETE", "ACRESCIMO", "TOTALPED"})
        poe(cabecalho_, QLatin1String(campo), Amount());
    cabecalho_.setValue(QStringLiteral("STATUS"), PedVenda::Aberto);
    cabecalho_.setValue(QStringLiteral("CODCLIENTE"), config.value(QStringLiteral("CodCliente")));
    cabecalho_.setValue(QStringLiteral("NOMECLI"), config.value(QStringLiteral("NomeCli")));
    cabecalho_.setValue(QStringLiteral("CODCONDPAG"), config.value(QStringLiteral("CodCondPagPadrao")));
    cabecalho_.setValue(QStringLiteral("DESCONDPAG"), config.value(QStringLiteral("DesCondPag")));
    cabecalho_.setValue(QStringLiteral("CODUSUARIO"), contexto_.session->CodUsuarioLogado);
    cabecalho_.setValue(QStringLiteral("USUARIO"), contexto_.session->UsuarioLogado);
}

TotaisPedVenda EdicaoPedVenda::totais() const {
    return {valor(cabecalho_, QStringLiteral("VALITENS")), valor(cabecalho_, Desconto),
            valor(cabecalho_, QStringLiteral("FRETE")), valor(cabecalho_, QStringLiteral("ACRESCIMO"))};
}

void EdicaoPedVenda::recalculaTotais() {
    // Starts from the header's present values so that FRETE and ACRESCIMO survive; only the two
    // sums are built again. Items of 20 with 1 off and 30 with 2 off, plus a cancelled one, give
    // VALITENS 50 and DESCONTO 3. The header's DESCONTO is replaced by this sum, whatever it held
    // before.
    TotaisPedVenda totais = this->totais();
    totais.valItens = Amount();
    totais.desconto = Amount();
    for (int i = 0; i < itens_.recordCount(); ++i) {
        if (PedVenda::itemCancelado(itens_, i))
            continue;
        const ValoresItemPedVenda item{Quantity::fromDouble(itens_.valueAt(i, Qtd).toDouble()),
                                       valorEm(itens_, i, PreVenda), valorEm(itens_, i, Desconto)};
        totais.valItens += item.bruto();
        totais.desconto += item.desconto;
    }
    poe(cabecalho_, QStringLiteral("VALITENS"), totais.valItens);
    poe(cabecalho_, Desconto, totais.desconto);
    poe(cabecalho_, QStringLiteral("PercDescGeral"), totais.percentualDesconto());
    poe(cabecalho_, QStringLiteral("TOTALPED"), totais.total());
}

void EdicaoPedVenda::atualizaTotal() {
    // Uses the parts as they stand in the header, without going through the items.
    poe(cabecalho_, QStringLiteral("TOTALPED"), totais().total());
}

void EdicaoPedVenda::valorCabecalhoDeixado(const QString& campo, bool vazio) {
    if (!cabecalho_.isActive() || cabecalho_.position() < 0)
        return;
    if (campo == Desconto) {
        const bool negativo = valor(cabecalho_, Desconto) < Amount();
        if (negativo)
            contexto_.services.messages->warning(QStringLiteral("Desconto deve ser maior que zero!"));
        // An emptied discount is stored as zero, not null. This call also opens an edit if there
        // was none, so the check below then lets the figures be refreshed.
        if (vazio || negativo)
            poe(cabecalho_, Desconto, Amount());
    }
    // With no edit open nothing was changed, and merely leaving a field must not put the record
    // into edit.
    if (!cabecalho_.isEditing())
        return;
    const TotaisPedVenda valores = totais();
    cabecalho_.setValue(QStringLiteral("PercDescGeral"), valores.percentualDesconto().toDouble());
    // with no items the total waits for them
    if (!vazio && !money::cents(valores.valItens).isZero())
        poe(cabecalho_, QStringLiteral("TOTALPED"), valores.total());
}

// -- items ------------------------------------------------------------------------------------

EdicaoPedVenda::Numeracao EdicaoPedVenda::proximoItem() const {
    // ITEM follows the number of rows, cancelled ones included, while ORDEM follows the highest
    // value in use: three rows with ORDEM 1, 2 and 5 give item 4 and ordem 6. An empty table gives
    // 1 and 1.
    qlonglong ordem = 0;
    for (int i = 0; i < itens_.recordCount(); ++i)
        ordem = std::max(ordem, itens_.valueAt(i, QStringLiteral("ORDEM")).toLongLong());
    return {itens_.recordCount() + 1, ordem + 1};
}

void EdicaoPedVenda::comecaItem() {
    poe(itens_, Qtd, Quantity());
    poe(itens_, Desconto, Amount());
}

bool EdicaoPedVenda::tomaProduto(Numeracao numeracao) {
    const Amount preco = valor(itens_, PreVenda);
    // Both prices must be set; a refusal comes before any field is written, leaving the item as it
    // was.
    if (preco.isZero() || valor(itens_, QStringLiteral("PRECUS")).isZero()) {
        contexto_.services.messages->warning(
            QStringLiteral("Produto está sem preço de venda e/ou preço de custo definido"));
        return false;
    }
    poe(itens_, QStringLiteral("PRECOINF"), preco);
    // The quantity goes in before TOTALITEM, because valoresItem() reads it back from the record.
    poe(itens_, Qtd, Quantity::whole(1));
    poe(itens_, QStringLiteral("TOTALITEM"), valoresItem().total());
    itens_.setValue(QStringLiteral("ITEM"), numeracao.item);
    itens_.setValue(QStringLiteral("ORDEM"), numeracao.ordem);
    itens_.setValue(QStringLiteral("CANCELADO"), QStringLiteral("N"));
    return true;
}

ValoresItemPedVenda EdicaoPedVenda::valoresItem() const {
    return {Quantity::fromDouble(itens_.number(Qtd)), valor(itens_, PreVenda), valor(itens_, Desconto)};
}

// Corrects the pending item before totalling it, so TOTALITEM agrees with the stored fields. A
// negative discount is warned about and becomes zero; a negative quantity just loses its sign, -3
// becoming 3.
void EdicaoPedVenda::itemDeixado() {
    if (!itens_.isEditing())
        return;
    ValoresItemPedVenda item = valoresItem();
    if (item.desconto < Amount()) {
        contexto_.services.messages->warning(QStringLiteral("Desconto não pode ser negativo!"));
        item.desconto = Amount();
    }
    item.qtd = item.qtd.abs();
    poe(itens_, Qtd, item.qtd);
    poe(itens_, Desconto, item.desconto);
    poe(itens_, QStringLiteral("PRECOINF"), item.preVenda);
    poe(itens_, QStringLiteral("TOTALITEM"), item.total());
}

bool EdicaoPedVenda::confereItem() {
    // With no edit open there is no pending item to check.
    if (!itens_.isEditing())
        return true;
    MessageService& mensagens = *contexto_.services.messages;
    const ValoresItemPedVenda item = valoresItem();
    // the DAV becomes a coupon: nothing the printer would refuse
    std::optional<QString> alem = LimitesImpressora::confereItem(item.qtd, item.preVenda);
    // Quantity and price can each be within limits while the item's total is not. It is looked at
    // only when the first check passes, so the operator sees one warning at most.
    if (!alem)
        alem = LimitesImpressora::confereValor(item.total());
    if (alem) {
        mensagens.warning(*alem);
        return false;
    }
    if (!controlaEstoque_)
        return true;
    // The question is asked only when stock is short, and a yes accepts the item all the same.
    return StockLedger(contexto_).EstoqueSuficiente(int(itens_.integer(QStringLiteral("CODPRO"))),
                                                    item.qtd) ||
           mensagens.ask(QStringLiteral("Não há estoque suficiente para o produto ") +
                         itens_.text(QStringLiteral("CODPROFABR")));
}

// The row stays in the table, marked "S". It is posted first, so the sums that follow already
// leave it out; the header is left in edit with the new totals.
void EdicaoPedVenda::cancelaItem() {
    itens_.edit();
    itens_.setValue(QStringLiteral("CANCELADO"), QStringLiteral("S"));
    itens_.post();
    recalculaTotais();
}

// -- typed values ---------------------------------------------------------------------------

void EdicaoPedVenda::digita(db::RecordTable& tabela, const QString& campo, const QString& texto) {
    const auto invalido = [&] {
        return Error(QStringLiteral("'%1' não é um valor válido para o campo %2!")
                         .arg(texto, tabela.field(campo).displayLabel()));
    };
    // Stays null for an empty text, which clears the field.
    QVariant novo;
    if (texto.trimmed().isEmpty()) {
        // an empty box holds nothing
    } else if (&tabela == &itens_ && campo == Qtd) {
        const std::optional<Quantity> qtd = Quantity::parse(texto);
        if (!qtd)
            throw invalido();
        // The message is taken from confereItem without testing that there is one, so both must
        // apply the same quantity limit.
        if (qtd->abs() > LimitesImpressora::quantidade)
            throw Error(*LimitesImpressora::confereItem(qtd->abs(), Amount()));
        novo = qtd->toDouble();
    } else {
        const std::optional<Amount> dinheiro = Amount::parse(texto);
        // The limit is on the size alone: a negative amount within it is accepted here, and a
        // negative discount is set to zero when the field or item is left.
        if (!dinheiro || dinheiro->abs() > LimitesImpressora::total)
            throw invalido();
        novo = money::cents(*dinheiro).toDouble();
    }
    const QVariant atual = tabela.value(campo);
    // Compared at four decimals, so noise in the stored float does not count as a change, and
    // retyping the same value opens no edit. Null and zero do count as different.
    if (atual.isNull() == novo.isNull() &&
        (novo.isNull() || money::toUnits(atual.toDouble(), 4) == money::toUnits(novo.toDouble(), 4)))
        return;
    poe(tabela, campo, novo);
}

// -- closing --------------------------------------------------------------------------------

bool EdicaoPedVenda::fecha(const QDateTime& agora) {
    // The conditions are checked before the operator is asked. False means only that the operator
    // declined; an unmet condition throws.
    if (!itens_.isActive() || itens_.isEmpty())
        throw Error(QStringLiteral("Não é possível fechar orçamento sem itens"));
    if (cabecalho_.isNull(QStringLiteral("CODCLIENTE")))
        throw Error(QStringLiteral("Informe o Cliente!"));
    if (!contexto_.services.messages->ask(QStringLiteral("Deseja realmente fechar o orçamento?")))
        return false;
    FechaPedVenda(*contexto_.connection, cabecalho_, itens_, agora);
    return true;
}

} // namespace mirovex::documents
