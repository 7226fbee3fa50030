/*
 * Runs one fiscal coupon from opening to closing or cancelling, keeping the printer, the database
 * rows and the in-memory sale in step. The header, items and payments live in cabecalho_, itens_
 * and pagamentos_, which abre starts, vendeItem and paga fill, and fecha or cancelaUltimoCupom
 * ends through encerra. Around printer commands that change the coupon, an intent is recorded
 * first and concluded once the matching rows are committed or the printer has refused, so an
 * interruption in between leaves the intent behind. Database work goes through transactions that
 * may be retried, and database errors leave as the operator's text.
 */
#include "coupon/VendaCupom.h"

#include "coupon/PagamentoTEF.h"
#include "coupon/RodapeCupom.h"
#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "ecf/RotinasECF.h"
#include "fiscalfiles/StockLedger.h"
#include "platform/Environment.h"
#include "platform/Error.h"
#include "platform/MessageService.h"
#include "platform/PontoDeFalha.h"
#include "platform/fiscalprinter/LimitesImpressora.h"
#include "shell/AppContext.h"
#include "shell/NumberRoutines.h"
#include "shell/Session.h"

#include <optional>

namespace mirovex {

using money::Amount;
using money::Quantity;

namespace {

// Searched for in the upper-cased printer message, so it has to stay in capitals.
const QString semPapel = QStringLiteral("SEM PAPEL");
// The generic buyer name: gravaFechamento does not copy it to the header as a customer's name.
const QString consumidorFinal = QStringLiteral("CONSUMIDOR FINAL");
// Amounts closer than this are the same.
constexpr Amount milesimo = Amount::fromUnits(10);

// A payment means: its code and its form on the printer.
struct FormaPagamento {
    // Its integer value is what gravaPagamento stores as CODFORMAPAG.
    MeioPagamento meio;
    // Looked up by description among the payment forms programmed in the printer, so the text must
    // match what is programmed there.
    const char* formaImpressora;
};

// The printer receives the payments in the order of the closing dialog's boxes: cash,
// on account, cheque, card; their rows go in the order of their codes.
constexpr FormaPagamento ordemNaImpressora[] = {{MeioPagamento::Dinheiro, "DINHEIRO"},
                                                {MeioPagamento::APrazo, "A PRAZO"},
                                                {MeioPagamento::Cheque, "CHEQUE"},
                                                {MeioPagamento::Cartao, "CARTAO"}};

// The tax code sent with an item: a totalizer register ("01") gets its "T", a rate
// ("18,00"), "FF" and "S01" go as they are.
QString aliquotaDoItem(const QString& sitTribut) {
    // The dot becomes a comma before the integer test: "18.00" turns into "18,00", which is no
    // integer and gets no suffix, while "01" leaves as "01T".
    QString codigo = sitTribut;
    codigo.replace(QLatin1Char('.'), QLatin1Char(','));
    if (codigo != QLatin1String("FF") && codigo != QLatin1String("S01") && InteiroValido(codigo))
        codigo += QLatin1Char('T');
    return codigo;
}

// The database's refusal as the operator reads it.
Error erroDeGravacao(const db::DatabaseError& erro) {
    // Used wherever a database error leaves this class, so that callers handle one kind of error
    // with a text fit for the screen.
    return Error(erro.operatorText());
}

// Null and zero both mean that no document is linked; text that is not a number converts to zero
// and counts as none too.
QVariant nuloSeZero(const QVariant& valor) {
    return valor.isNull() || valor.toLongLong() == 0 ? QVariant() : valor;
}

} // namespace

// Shown by fecha when the payment has to go through TEF but no TEF manager is set; the coupon then
// stays open for another means.
const QString VendaCupom::mensagemTEFIndisponivel = QStringLiteral(
    "Pagamento com cartão ou cheque via TEF não está disponível nesta versão! Use outra forma de pagamento.");
// Shown when closing failed and the TEF undo has not already cancelled the printer's coupon.
const QString VendaCupom::mensagemOperacaoNaoConcluida =
    QStringLiteral("Operação não concluída! Cupom deve ser cancelado!");

// The stock switch is read from Config once, here, and handed to estoque_; only the exact text "S"
// turns it on, so an empty or null setting means off.
VendaCupom::VendaCupom(AppContext& contexto, RotinasECF& rotinas, Configuracao configuracao)
    : contexto_(contexto), rotinas_(rotinas), mensagens_(*contexto.services.messages),
      configuracao_(std::move(configuracao)),
      estoque_(contexto,
               contexto.connection->scalar(QStringLiteral("Select HabEstoqueF From Config")).toString() ==
                   QLatin1String("S")),
      diario_(contexto.services.environment->programFolder()) {}

// -- opening --------------------------------------------------------------------------

CabecalhoCupom VendaCupom::novoCabecalho() const {
    // Fills in only the configured default customer; abre sets the code, date, time, status and
    // amounts itself, so callers add just the customer and source document they know.
    CabecalhoCupom cabecalho;
    cabecalho.nomeCli = configuracao(QStringLiteral("NomeCli")).toString();
    cabecalho.codCliente = configuracao(QStringLiteral("CodCliente")).toInt();
    return cabecalho;
}

// Opens in three steps: the header and source document are committed, the printer opens its
// coupon, and the header is written again with the printer's numbers. A refused reservation or a
// database error ends the sale through encerra. If the printer refuses to open, the sale goes on
// without numbers and vendeItem tries the opening again.
VendaCupom::Abertura VendaCupom::abre(CabecalhoCupom cabecalho, const Reserva& reserva) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    // The generator is outside transaction control, so a refused opening leaves a gap in the
    // codes. Taking the code before the retried transaction keeps the same one across its
    // attempts.
    cabecalho.codCupom =
        contexto_.connection
            ->scalar(QStringLiteral("Select Gen_ID(Gen_CupomFiscal, 1) As Maior From RDB$DATABASE"))
            .toInt();
    // Stored with the coupon because cupomDoCOO needs both the printer's code and the COO to find
    // it again.
    cabecalho.codECF = contexto_.session->CodECFAtual;
    // Date and time come from the printer's clock, not the workstation's.
    cabecalho.data = rotinas_.DataECF().startOfDay();
    // a time of day alone, on the day the date-times of the program start from
    cabecalho.hora = QDateTime(QDate(1899, 12, 30), rotinas_.HoraECF());
    // "O" is open, "P" is set by gravaFechamento and "C" by revertCupom, which decides what to
    // give back by this letter.
    cabecalho.status = QStringLiteral("O");
    cabecalho.valItens = cabecalho.desconto = cabecalho.acrescimo = Amount();
    // These stay null until the printer has a coupon open; leDocumentoDaImpressora fills them.
    cabecalho.numCupom = cabecalho.coo = cabecalho.ccf = QVariant();
    cabecalho_ = cabecalho;
    itens_.clear();
    pagamentos_.clear();
    // From here cancelaUltimoCupom acts on this coupon's own code instead of searching by COO.
    emAndamento_ = true;
    // The header goes in before the printer does anything: a kill right after the
    // printer opens the coupon leaves a row for the next start to reconcile.
    if (!reservaDocumento(reserva))
        return Abertura::Recusada;

    bool falha = false;
    if (rotinas_.CupomAberto()) {
        // The printer already has a coupon open, so it is adopted instead of opening another;
        // setting the flag makes later calls to abreNaImpressora return at once.
        cupomAbertoECF_ = true;
        // The COO and CCF are this coupon's only once the printer opened it: a refused
        // opening must not store the previous coupon's numbers.
        leDocumentoDaImpressora();
        // Kept in memory for the payment rows; colunas does not write it to the header row.
        cabecalho_.gnf = impressora.NumGNF();
    } else {
        falha = !rotinas_.VerificaImpressora(false);
        abreNaImpressora();
    }
    falha = !rotinas_.VerificaImpressora(false);

    // Second write of the same header: the row exists by now, so gravaCabecalho updates it with
    // the numbers just read.
    try {
        db::runWithRetry(*contexto_.connection,
                         [&](db::Transaction& transacao) { gravaCabecalho(transacao); });
    } catch (const db::DatabaseError& erro) {
        // The sale is dropped in memory, but the intent is not concluded, since the printer's
        // numbers did not reach the database.
        encerra();
        throw erroDeGravacao(erro);
    }
    diario_.conclui();
    return falha ? Abertura::FalhaImpressora : Abertura::Aberto;
}

// The header stored with the document taken, before the printer opens the coupon:
// another workstation taking the same document waits for this transaction and then
// finds it taken. The day's stock date moves in the same transaction, retried with it.
bool VendaCupom::reservaDocumento(const Reserva& reserva) {
    // A private type thrown out of the transaction body: it takes the refusal past the rest of the
    // work and, not being a DatabaseError, it reaches its own handler below.
    struct Recusa {};
    try {
        db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
            // An empty reserva means the coupon has no source document to take. The function runs
            // again on each retry, so it must depend only on what it reads through the
            // transaction.
            if (reserva && !reserva(transacao))
                throw Recusa();
            // Written after the reservation succeeds, so a document already taken leaves no header
            // row behind.
            gravaCabecalho(transacao);
            StockLedger(contexto_).AtualizaDataEstoque(transacao);
        });
    } catch (const Recusa&) {
        // Undoes the in-memory start made by abre; the printer has not been touched yet.
        encerra();
        return false;
    } catch (const db::DatabaseError& erro) {
        encerra();
        throw erroDeGravacao(erro);
    }
    return true;
}

// Lets a caller store its own changes in the same transaction as the header, so both are kept or
// neither is. On a conflict the whole body runs again, so junto may be called more than once and
// should do nothing outside the transaction that cannot be repeated.
void VendaCupom::gravaCabecalhoCom(const std::function<void(db::Transaction& transacao)>& junto) {
    try {
        db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
            gravaCabecalho(transacao);
            if (junto)
                junto(transacao);
        });
    } catch (const db::DatabaseError& erro) {
        throw erroDeGravacao(erro);
    }
}

// Copies the open coupon's numbers to the header; NUMCUPOM and COO take the same value. Call it
// only with a coupon open in the printer, otherwise the numbers belong to an earlier document.
void VendaCupom::leDocumentoDaImpressora() {
    FiscalPrinter& impressora = rotinas_.Impressora();
    const int coo = impressora.NumCupom();
    cabecalho_.numCupom = coo;
    cabecalho_.coo = coo;
    cabecalho_.ccf = impressora.NumCCF();
}

// Does nothing when the coupon is already open, so abre and vendeItem can both call it. A false
// return leaves the header's numbers null and allows another attempt.
bool VendaCupom::abreNaImpressora() {
    if (cupomAbertoECF_)
        return true;
    // The COO from before the command is kept with the intent, so it can be compared with the
    // printer's later number.
    registraIntencao(QStringLiteral("abre"),
                     {{QStringLiteral("cooAntes"), rotinas_.Impressora().NumCupom()}});
    pontoDeFalha("abre-antes");
    // The two documents are joined without a separator, so at most one of them should be filled;
    // both empty opens the coupon with no buyer.
    if (!rotinas_.AbreCupomFiscal(cabecalho_.cpfCli + cabecalho_.cnpjCli)) {
        // A refusal means nothing was opened, so there is nothing left to reconcile.
        diario_.conclui();
        return false;
    }
    pontoDeFalha("abre-depois");
    // Set as soon as the printer accepts, before the numbers are read, so that a failed reading
    // does not lead to a second opening.
    cupomAbertoECF_ = true;
    leDocumentoDaImpressora();
    cabecalho_.gnf = rotinas_.Impressora().NumGNF();
    return true;
}

// The keys are the parameter names of both statements in gravaCabecalho; a new column has to be
// added here and in the UPDATE and the INSERT. The total is worked out at writing time, and an
// empty CPF or CNPJ is stored as null.
QVariantMap VendaCupom::colunas(const CabecalhoCupom& c) {
    return {{QStringLiteral("CODCUPOM"), c.codCupom},
            {QStringLiteral("NUMCUPOM"), c.numCupom},
            {QStringLiteral("CODECF"), c.codECF},
            {QStringLiteral("CODCLIENTE"), c.codCliente},
            {QStringLiteral("CODPED"), c.codPed},
            {QStringLiteral("CODPREVENDA"), c.codPreVenda},
            {QStringLiteral("DATA"), c.data},
            {QStringLiteral("HORA"), c.hora},
            {QStringLiteral("COO"), c.coo},
            {QStringLiteral("CCF"), c.ccf},
            {QStringLiteral("STATUS"), c.status},
            {QStringLiteral("GERPORORC"), c.gerPorOrc},
            {QStringLiteral("CPFCNPJ"), c.cpfCnpj.isEmpty() ? QVariant() : QVariant(c.cpfCnpj)},
            {QStringLiteral("VALITENS"), c.valItens.toDouble()},
            {QStringLiteral("DESCONTO"), c.desconto.toDouble()},
            {QStringLiteral("ACRESCIMO"), c.acrescimo.toDouble()},
            {QStringLiteral("TOTAL"), c.total().toDouble()}};
}

// The item's number goes to both ITEM and ORDEM, and its price to both PRECOINF and PREVENDA.
QVariantMap VendaCupom::colunas(int codCupom, const ItemCupom& item) {
    return {{QStringLiteral("CODCUPOM"), codCupom},
            {QStringLiteral("CODPRO"), item.codPro},
            {QStringLiteral("ITEM"), item.item},
            {QStringLiteral("ORDEM"), item.item},
            {QStringLiteral("QTD"), item.qtd.toDouble()},
            {QStringLiteral("PRECOINF"), item.preVenda.toDouble()},
            {QStringLiteral("PREVENDA"), item.preVenda.toDouble()},
            {QStringLiteral("DESCONTO"), item.desconto.toDouble()},
            {QStringLiteral("TOTALITEM"), item.totalItem.toDouble()},
            {QStringLiteral("PRECUS"), item.precus.toDouble()},
            {QStringLiteral("CANCELADO"), item.cancelado ? QStringLiteral("S") : QStringLiteral("N")},
            {QStringLiteral("CODSITTRIB"), item.codSitTrib},
            {QStringLiteral("PERCICMS"), item.percIcms.toDouble()}};
}

// The header row, inserted the first time and updated (by CODCUPOM) afterwards.
void VendaCupom::gravaCabecalho(db::Transaction& transacao) {
    // Every header column is sent on each call, so the row ends up equal to cabecalho_ whatever
    // was stored before.
    const db::Params valores = colunas(cabecalho_);
    const qint64 alteradas = transacao.execute(
        QStringLiteral(
            "UPDATE PDVCUPOMFISCAL SET NUMCUPOM = :NUMCUPOM, CODECF = :CODECF, CODCLIENTE = :CODCLIENTE, "
            "CODPED = :CODPED, CODPREVENDA = :CODPREVENDA, DATA = :DATA, HORA = :HORA, COO = :COO, "
            "CCF = :CCF, STATUS = :STATUS, GERPORORC = :GERPORORC, CPFCNPJ = :CPFCNPJ, "
            "VALITENS = :VALITENS, DESCONTO = :DESCONTO, ACRESCIMO = :ACRESCIMO, TOTAL = :TOTAL "
            "WHERE CODCUPOM = :CODCUPOM"),
        valores);
    // No row updated means the coupon is not stored yet. Deciding by the count, not by a flag,
    // stays right when a rolled-back first attempt is retried.
    if (alteradas == 0)
        transacao.execute(
            QStringLiteral(
                "INSERT INTO PDVCUPOMFISCAL (CODCUPOM, NUMCUPOM, CODECF, CODCLIENTE, CODPED, CODPREVENDA, "
                "DATA, HORA, COO, CCF, STATUS, GERPORORC, CPFCNPJ, VALITENS, DESCONTO, ACRESCIMO, TOTAL) "
                "VALUES (:CODCUPOM, :NUMCUPOM, :CODECF, :CODCLIENTE, :CODPED, :CODPREVENDA, :DATA, :HORA, "
                ":COO, :CCF, :STATUS, :GERPORORC, :CPFCNPJ, :VALITENS, :DESCONTO, :ACRESCIMO, :TOTAL)"),
            valores);
}

// What an item changes in the stored header: its values and, for the item that opened
// the printer's coupon, the coupon's numbers.
void VendaCupom::gravaValores(db::Transaction& transacao) {
    const CabecalhoCupom& c = cabecalho_;
    // Narrower than gravaCabecalho: status, customer, source document and date keep their stored
    // values. It inserts nothing, so the header must already exist.
    transacao.execute(
        QStringLiteral("UPDATE PDVCUPOMFISCAL SET NUMCUPOM = :NUMCUPOM, COO = :COO, CCF = :CCF, "
                       "VALITENS = :VALITENS, DESCONTO = :DESCONTO, ACRESCIMO = :ACRESCIMO, TOTAL = :TOTAL "
                       "WHERE CODCUPOM = :CODCUPOM"),
        {{QStringLiteral("CODCUPOM"), c.codCupom},
         {QStringLiteral("NUMCUPOM"), c.numCupom},
         {QStringLiteral("COO"), c.coo},
         {QStringLiteral("CCF"), c.ccf},
         {QStringLiteral("VALITENS"), c.valItens.toDouble()},
         {QStringLiteral("DESCONTO"), c.desconto.toDouble()},
         {QStringLiteral("ACRESCIMO"), c.acrescimo.toDouble()},
         {QStringLiteral("TOTAL"), c.total().toDouble()}});
}

// -- items ----------------------------------------------------------------------------

bool VendaCupom::comandoImpressora(const QString& prefixo, const std::function<void()>& comando) {
    // Turns a printer refusal into a message and a false result. Other exceptions pass through, so
    // callers must not count on a return value for those.
    try {
        comando();
        return true;
    } catch (const FiscalPrinterError& erro) {
        mensagens_.show(MessageKind::Plain, prefixo + erro.message());
        // The comparison ignores the message's case, and the callback is optional, so it is tested
        // before the call.
        if (erro.message().toUpper().contains(semPapel) && rotinas_.fechaTelaCupomSemPapel)
            rotinas_.fechaTelaCupomSemPapel();
        return false;
    }
}

// Always inserts, so it is called once per transaction; after a rollback the line has to be
// inserted again.
void VendaCupom::gravaLinha(db::Transaction& transacao, const ItemCupom& item) {
    transacao.execute(
        QStringLiteral(
            "INSERT INTO PDVCUPOMFISCALITENS (CODCUPOM, CODPRO, ITEM, ORDEM, QTD, PRECOINF, PREVENDA, "
            "DESCONTO, TOTALITEM, PRECUS, CANCELADO, CODSITTRIB, PERCICMS) "
            "VALUES (:CODCUPOM, :CODPRO, :ITEM, :ORDEM, :QTD, :PRECOINF, :PREVENDA, :DESCONTO, "
            ":TOTALITEM, :PRECUS, :CANCELADO, :CODSITTRIB, :PERCICMS)"),
        colunas(cabecalho_.codCupom, item));
}

// What follows the printer's sale: the ledger row, the stock movement and the grand
// total, with the header's new values.
void VendaCupom::gravaVenda(db::Transaction& transacao, const ItemCupom& item,
                            std::optional<Amount> grandeTotal) {
    // The COO is in place by now because vendeItem opens the printer's coupon before it sells.
    const int coo = cabecalho_.coo.toInt();
    gravaValores(transacao);
    // The movement is signed: selling 2 units records -2, and gravaCancelamentoItem later records
    // +2.
    estoque_.MovimentaItem(transacao, QStringLiteral("EMISSAO"), coo,
                           QStringLiteral("CUPOM FISCAL-COO ") + QString::number(coo), -item.qtd,
                           {item.codPro, item.qtd});
    // Empty when the printer could not give its total after the sale; the rest of the sale is
    // stored all the same.
    if (grandeTotal)
        rotinas_.GravaGrandeTotal(*grandeTotal, transacao);
}

// Builds an unsold item from the product's row, with quantity 1 and no number yet. The left joins
// keep a product that has no description or manufacturer; an unknown code gives an empty result.
std::optional<ItemCupom> VendaCupom::itemDoProduto(int codPro) const {
    const db::ResultSet linhas = contexto_.connection->select(
        QStringLiteral(
            "Select P.CodPro, P.CodProFabr, P.PreVenda, P.PreCus, P.CodUn, P.SitTribut, P.PerICMS, "
            "P.Origem, P.Tributacao, P.CodFiscal, P.IAT, P.Estoque, D.DescDescPro, F.DesFabr "
            "From Produtos P Left Join DescProd D On P.CodDescPro = D.CodDescPro "
            "Left Join Fabricantes F On P.CodFabr = F.CodFabr Where P.CodPro = :pCodPro"),
        {{QStringLiteral("pCodPro"), codPro}});
    if (linhas.isEmpty())
        return std::nullopt;
    const db::Record p = linhas.first();
    ItemCupom item;
    item.codPro = codPro;
    item.codProFabr = p.text(QStringLiteral("CodProFabr"));
    item.descricao = p.text(QStringLiteral("DescDescPro"));
    item.desFabr = p.text(QStringLiteral("DesFabr"));
    item.codUn = p.text(QStringLiteral("CodUn"));
    item.sitTribut = p.text(QStringLiteral("SitTribut"));
    // The tax situation is the origin followed by two digits of taxation: origin "0" and taxation
    // 20 give "020". If either is null the result is too short, such as "20" or "0", and
    // confereProduto refuses it.
    item.codSitTrib = p.isNull(QStringLiteral("Origem")) ? QString() : p.text(QStringLiteral("Origem"));
    if (!p.isNull(QStringLiteral("Tributacao")))
        item.codSitTrib +=
            QStringLiteral("%1").arg(p.integer(QStringLiteral("Tributacao")), 2, 10, QLatin1Char('0'));
    item.ncm = p.text(QStringLiteral("CodFiscal"));
    item.qtd = Quantity::whole(1);
    item.preVenda = Amount::fromDouble(p.number(QStringLiteral("PreVenda")));
    item.precus = Amount::fromDouble(p.number(QStringLiteral("PreCus")));
    // The rounding comes from the printer, even though the query also brings the product's own
    // IAT.
    item.iat = regraDaImpressora();
    item.estoque = money::Fixed<4>::fromDouble(p.number(QStringLiteral("Estoque")));
    item.percIcms = money::Percent::fromDouble(p.number(QStringLiteral("PerICMS")));
    return item;
}

// Checks the product's registration before quantity or price are entered. It stops at the first
// problem, so the operator gets one message at a time.
bool VendaCupom::confereProduto(const ItemCupom& item) const {
    if (item.estoque.isZero() && configuracao(QStringLiteral("CF")).toString() == QLatin1String("S")) {
        mensagens_.error(QStringLiteral("Produto sem estoque!"));
        return false;
    }
    if (item.preVenda.isZero()) {
        mensagens_.warning(QStringLiteral("Produto está sem preço de venda e/ou preço de custo definido!"));
        return false;
    }
    // Two characters or fewer mean that the origin or the taxation was missing when itemDoProduto
    // built the code.
    if (item.codSitTrib.size() <= 2) {
        mensagens_.warning(QStringLiteral("Produto com erro na CST!"));
        return false;
    }
    // Without this field aliquotaDoItem would have no tax code to send to the printer.
    if (item.sitTribut.trimmed().isEmpty()) {
        mensagens_.warning(QStringLiteral("Produto com erro no campo Totalizador Redução Z!"));
        return false;
    }
    return true;
}

// Asked of the printer on each call, so that item totals worked out here round the way the
// printer's do.
money::Rounding VendaCupom::regraDaImpressora() const {
    return rotinas_.Impressora().Arredondamento();
}

// Checks an item as typed and tells which check failed. It works on a copy and changes nothing in
// the sale; vendeItem does not call it, so it has to run first. The order matters: quantity and
// price are known to be positive before totals and limits are worked out from them.
VendaCupom::Conferencia VendaCupom::confereItem(const ItemCupom& conferido) {
    ItemCupom item = conferido;
    item.iat = regraDaImpressora();
    if (item.qtd <= Quantity()) {
        mensagens_.warning(QStringLiteral("Informe a quantidade!"));
        return Conferencia::Quantidade;
    }
    if (item.preVenda <= Amount()) {
        mensagens_.warning(QStringLiteral("Preço do produto inválido!"));
        return Conferencia::Preco;
    }
    if (const std::optional<QString> alem = LimitesImpressora::confereItem(item.qtd, item.preVenda)) {
        mensagens_.warning(*alem);
        // The limit check covers both values with one message, so the quantity is compared again
        // to tell which of them is at fault.
        return item.qtd > LimitesImpressora::quantidade ? Conferencia::Quantidade : Conferencia::Preco;
    }
    // The quantity is widened to four decimals to match the stock's scale. This refusal applies
    // only while stock control is off; with control on, the ledger is consulted further down and
    // the operator decides.
    if (item.estoque < item.qtd.widened<4>() && !controlaEstoque()) {
        mensagens_.warning(QStringLiteral("Produto não possui estoque suficiente!"));
        return Conferencia::Estoque;
    }
    // The discount is compared in cents with the item's value before discount, rounded by the
    // printer's rule.
    if (money::cents(item.desconto) > money::itemTotal(item.preVenda, item.qtd, item.iat)) {
        mensagens_.error(QStringLiteral("Desconto maior que o valor do ítem!"));
        return Conferencia::Desconto;
    }
    // Catches an item whose total comes to practically nothing even though quantity and price are
    // positive.
    if (totalDoItem(item) < milesimo) {
        mensagens_.warning(QStringLiteral("Valor total inválido!"));
        return Conferencia::Total;
    }
    // Tests the total the coupon would reach with this item, before it is added.
    if (const std::optional<QString> alem =
            LimitesImpressora::confereValor(cabecalho_.total() + totalDoItem(item))) {
        mensagens_.warning(*alem);
        return Conferencia::Total;
    }
    // The question comes last, so the operator is asked only about an item that passed everything
    // else. Saying no gives Desistencia, and saying yes accepts the item despite the shortage.
    if (controlaEstoque()) {
        if (!StockLedger(contexto_).EstoqueSuficiente(item.codPro, item.qtd) &&
            !mensagens_.ask(QStringLiteral("Não há estoque suficiente para o produto! Confirma inclusão?") +
                            item.codProFabr))
            return Conferencia::Desistencia;
    }
    return Conferencia::Aceito;
}

// Sells one item in a fixed order: line inserted but not committed, printer's sale, memory, then
// header, stock and commit. It returns false when the printer refuses and throws when the database
// does. An exception after the printer's sale still leaves the item in itens_, as it is on the
// paper.
bool VendaCupom::vendeItem(ItemCupom item) {
    if (!abreNaImpressora())
        return false;
    // Cancelled items stay in itens_, so numbers are not reused: after three sales with item 2
    // cancelled, the next one is number 4.
    item.item = int(itens_.size()) + 1;
    item.cancelado = false;
    // the printer's own rule, whatever the product's row says
    item.iat = regraDaImpressora();
    // Worked out after the rounding rule is set, since the rule affects the result.
    item.totalItem = totalDoItem(item);

    // The line goes in before the printer sells, so that a row the database refuses
    // never reaches the printer; the printer's refusal rolls it back.
    db::Connection& conexao = *contexto_.connection;
    // Held in an optional so that it can be ended early, before a retry opens another transaction.
    std::optional<db::Transaction> transacao(conexao.transaction());
    try {
        gravaLinha(*transacao, item);
    } catch (const db::DatabaseError& erro) {
        throw erroDeGravacao(erro);
    }
    FiscalPrinter& impressora = rotinas_.Impressora();
    // Recorded after the line is accepted and right before the command, so a database refusal
    // above leaves no intent.
    registraIntencao(QStringLiteral("item"), intencaoDoItem(item));
    pontoDeFalha("item-antes");
    // The product code is padded with zeros to 13 digits (123 goes as "0000000000123") and the
    // description is cut to 29 characters. Price and discount are rounded to cents.
    if (!comandoImpressora(QStringLiteral("Erro ao registrar item! Erro: \r"), [&] {
            impressora.VendeItem(QStringLiteral("%1").arg(item.codPro, 13, 10, QLatin1Char('0')),
                                 item.descricao.left(29), aliquotaDoItem(item.sitTribut), item.qtd,
                                 money::cents(item.preVenda), money::cents(item.desconto), item.codUn,
                                 QStringLiteral("$"), QStringLiteral("D"), -1);
        })) {
        // Nothing was sold, so the intent is closed; leaving the function destroys the uncommitted
        // transaction and the line goes with it.
        diario_.conclui();
        return false;
    }

    // The printer sold it: from here on the sale counts it, whatever fails afterwards.
    pontoDeFalha("item-depois");
    // Added before any further database work, because gravaVenda stores the header values that
    // include this item.
    itens_.push_back(item);
    cabecalho_.valItens += item.totalItem;
    std::optional<Amount> grandeTotal;
    try {
        grandeTotal = impressora.GrandeTotal();
    } catch (const FiscalPrinterError&) {
        // written again when the coupon closes
    }
    try {
        try {
            // Uses the transaction that already holds the line, so line, header values, stock
            // movement and grand total are committed together.
            gravaVenda(*transacao, item, grandeTotal);
            transacao->commit();
        } catch (const db::DatabaseError& erro) {
            // Only a conflict with another transaction is worth repeating; other errors go to the
            // outer handler.
            if (!db::isConcurrencyConflict(erro))
                throw;
            // Ends the failed transaction and drops its line, so the retry can insert the line
            // again without duplicating it or waiting on its own locks. The printer's command is
            // not repeated.
            transacao.reset();
            db::runWithRetry(conexao, [&](db::Transaction& novamente) {
                gravaLinha(novamente, item);
                gravaVenda(novamente, item, grandeTotal);
            });
        }
    } catch (const db::DatabaseError& erro) {
        // The intent stays recorded here, because the printer sold an item whose rows were not
        // stored.
        throw erroDeGravacao(erro);
    }
    diario_.conclui();
    return true;
}

// Finds cancelled items too, and returns null for an unknown number. The pointer leads into
// itens_, so it must not be kept past encerra, which empties the list.
const ItemCupom* VendaCupom::item(int numero) const {
    for (const ItemCupom& item : itens_) {
        if (item.item == numero)
            return &item;
    }
    return nullptr;
}

// False for an empty coupon as well as for one whose items are all cancelled.
bool VendaCupom::possuiItemValido() const {
    for (const ItemCupom& item : itens_) {
        if (!item.cancelado)
            return true;
    }
    return false;
}

// The line is marked, not deleted; revertCupom later reads only lines with Cancelado = 'N', so
// what is given back here is not given back again.
void VendaCupom::gravaCancelamentoItem(db::Transaction& transacao, const ItemCupom& item) {
    const int coo = cabecalho_.coo.toInt();
    transacao.execute(
        QStringLiteral(
            "Update PDVCupomFiscalItens set Cancelado = 'S' Where CodCupom = :pCodCupom and Item = :pItem"),
        {{QStringLiteral("pCodCupom"), cabecalho_.codCupom}, {QStringLiteral("pItem"), item.item}});
    gravaValores(transacao);
    // The quantity is positive here, the reverse of the movement made by gravaVenda.
    estoque_.MovimentaItem(transacao, QStringLiteral("CANC."), coo,
                           QStringLiteral("CANC.ITEM CUPOM-COO ") + QString::number(coo), item.qtd,
                           {item.codPro, item.qtd});
}

// The question names the item, on a line of its own, so the operator sees which one goes.
QString VendaCupom::perguntaExcluiItem(const ItemCupom& item) {
    return QStringLiteral("Deseja excluir esse item do cupom fiscal?\nItem %1 - %2")
        .arg(item.item)
        .arg(item.descricao);
}

// The operator's way to cancel an item: it explains a refusal and asks for confirmation. An
// unknown number is refused without a message.
bool VendaCupom::cancelaItem(int numero) {
    auto vendido =
        std::find_if(itens_.begin(), itens_.end(), [numero](const ItemCupom& i) { return i.item == numero; });
    if (vendido == itens_.end())
        return false;
    if (vendido->cancelado) {
        mensagens_.warning(QStringLiteral("Item já cancelado!"));
        return false;
    }
    if (itens_.size() == 1) {
        mensagens_.warning(QStringLiteral("Cupom fiscal só possui um item! Cancele o cupom!"));
        return false;
    }
    // The default answer is no, so an accidental Enter does not cancel the item.
    if (!mensagens_.askDefaultNo(perguntaExcluiItem(*vendido)))
        return false;
    return registraCancelamentoItem(*vendido);
}

// The same cancellation without questions or messages, for an item already decided on elsewhere; a
// missing or cancelled item just gives false. The one-item rule of cancelaItem is not applied
// here.
bool VendaCupom::cancelaItemDoDocumento(int numero) {
    auto vendido =
        std::find_if(itens_.begin(), itens_.end(), [numero](const ItemCupom& i) { return i.item == numero; });
    return vendido != itens_.end() && !vendido->cancelado && registraCancelamentoItem(*vendido);
}

// The printer goes first, and only after it accepts are memory and rows changed. The parameter is
// the element inside itens_, not a copy, so marking it changes the sale.
bool VendaCupom::registraCancelamentoItem(ItemCupom& vendido) {
    registraIntencao(QStringLiteral("cancela-item"), {{QStringLiteral("numero"), vendido.item}});
    pontoDeFalha("cancela-item-antes");
    if (!rotinas_.CancelaItemCupom(vendido.item)) {
        diario_.conclui();
        return false;
    }
    pontoDeFalha("cancela-item-depois");
    vendido.cancelado = true;
    // Has to come before the rows are written, because gravaCancelamentoItem stores the header's
    // new values.
    recalculaTotal();
    try {
        db::runWithRetry(*contexto_.connection,
                         [&](db::Transaction& transacao) { gravaCancelamentoItem(transacao, vendido); });
    } catch (const db::DatabaseError& erro) {
        // Memory already shows the item as cancelled, matching the printer, and the intent remains
        // for the rows that were not stored.
        throw erroDeGravacao(erro);
    }
    diario_.conclui();
    return true;
}

// Adds up the remaining items from zero: totals of 10,00, 5,00 and 3,00 with the second cancelled
// give 13,00. Discount and surcharge are not touched.
void VendaCupom::recalculaTotal() {
    Amount soma;
    for (const ItemCupom& item : itens_) {
        if (!item.cancelado)
            soma += item.totalItem;
    }
    cabecalho_.valItens = soma;
}

// -- the coupon's adjustment ------------------------------------------------------------

bool VendaCupom::defineDesconto(Amount valor) {
    // The first and last arguments are the header's own fields, passed by reference: the one being
    // set and the one it displaces.
    return ajusta(cabecalho_.desconto, valor, cabecalho_.acrescimo);
}

bool VendaCupom::defineAcrescimo(Amount valor) {
    return ajusta(cabecalho_.acrescimo, valor, cabecalho_.desconto);
}

// Shared by discount and surcharge, which exclude each other. Both are held as positive amounts;
// the sign is put back only when the closing is sent to the printer.
bool VendaCupom::ajusta(Amount& valor, Amount novo, Amount& outro) {
    if (const std::optional<QString> alem =
            LimitesImpressora::confereValor(cabecalho_.valItens + novo.abs())) {
        mensagens_.error(*alem);
        return false;
    }
    // The sign typed is dropped: -5,00 is stored as 5,00.
    valor = novo.abs();
    // A new surcharge of 5,00 clears a discount of 2,00, while setting zero leaves the other value
    // alone.
    if (valor > Amount() && outro > Amount())
        outro = Amount();
    // Checked only with a discount in force, since a surcharge cannot bring the total down.
    if (cabecalho_.desconto > Amount() && cabecalho_.total() < milesimo) {
        mensagens_.error(QStringLiteral("Valor total inválido!"));
        return false;
    }
    return true;
}

Amount VendaCupom::subtotal() {
    // The printer's figure, not the sum kept in cabecalho_; registraFechamentoNaImpressora brings
    // the two together at closing.
    return rotinas_.Impressora().Subtotal();
}

// -- closing ---------------------------------------------------------------------------

void VendaCupom::paga(MeioPagamento meio, Amount valor) {
    // Adds to what the means already has: cash of 20,00 and then 30,00 is one payment of 50,00.
    pagamentos_[meio] += valor;
}

Amount VendaCupom::totalPago() const {
    Amount soma;
    for (const auto& [meio, valor] : pagamentos_)
        soma += valor;
    return soma;
}

bool VendaCupom::cfBaixaEstoque() const {
    // A store whose sale already moves the stock item by item takes nothing more.
    return configuracao(QStringLiteral("CF")).toString() == QLatin1String("S") && !controlaEstoque();
}

// Closes the coupon: TEF approval if needed, subtotal and payments on the printer, footer and
// closing, then the rows. Interrompido returns early and keeps items and payments for another try;
// Concluido and Falhou both end the sale in memory. Errors thrown after the TEF approval are shown
// here and give Falhou.
VendaCupom::Desfecho VendaCupom::fecha(const ConsumidorCupom& consumidor,
                                       const std::optional<QString>& rodapeProprio) {
    // Decided once at the start, so the later steps all follow the same route.
    const std::optional<MeioPagamento> meioTEF = meioViaTEF();
    if (meioTEF && !tef_) {
        mensagens_.warning(mensagemTEFIndisponivel);
        return Desfecho::Interrompido;
    }
    rotinas_.VerificaImpressora(true);
    // A refusal leaves the coupon as it was, open for another payment.
    if (meioTEF && !tef_->autoriza(*meioTEF, pagamentos_[*meioTEF], cabecalho_.coo.toInt()))
        return Desfecho::Interrompido;
    // Starts as failed, so an exception anywhere below keeps that result without setting it.
    Desfecho desfecho = Desfecho::Falhou;
    try {
        registraIntencao(QStringLiteral("fecha"), intencaoDoFechamento(consumidor));
        if (!registraFechamentoNaImpressora()) {
            diario_.conclui();
            // Without TEF there is nothing to undo, so the coupon stays in progress; encerra is
            // skipped on purpose.
            if (!meioTEF)
                return Desfecho::Interrompido;
            throw Abort(); // the approved transaction is undone below, and the coupon with it
        }
        // A footer passed by the caller replaces the standard one entirely, and montaRodape is
        // then not run.
        const QString rodape = rodapeProprio ? *rodapeProprio : montaRodape(consumidor);
        rotinas_.VerificaImpressora(true);
        pontoDeFalha("fecha-antes");
        // Only a coupon the printer closed is stored as paid, its document marked and its
        // stock taken; a closing it refused stores nothing (the coupon is to be cancelled).
        // A printer that stops answering here leaves the intent to the next start. With
        // TEF the manager's closing prints the coupon, the voucher and confirms.
        const bool fechou = meioTEF ? tef_->finaliza() : rotinas_.FechaCupomFiscal(rodape);
        // The printer's state decides as well as the command's answer: if it reports failure but
        // no coupon is open any more, the coupon did close and its rows must be stored.
        if (fechou || !rotinas_.CupomAberto()) {
            pontoDeFalha("fecha-depois");
            concluiFechamento(consumidor);
            // a coupon closed without its card voucher is to be cancelled
            desfecho = fechou || !meioTEF ? Desfecho::Concluido : Desfecho::Falhou;
        } else {
            // The printer refused and the coupon is still open, so there are no rows to store and
            // the intent ends.
            diario_.conclui();
        }
    } catch (const std::exception& erro) {
        mensagens_.showError(erro);
    }
    // Comes before encerra and runs on every TEF closing that gets this far; the short-circuit
    // keeps desfazTEF from being called without a manager.
    const bool cancelado = meioTEF && desfazTEF();
    encerra();
    if (desfecho == Desfecho::Falhou && !cancelado)
        mensagens_.warning(mensagemOperacaoNaoConcluida);
    return desfecho;
}

// Picks the one payment that goes through TEF. Empty when the session does not use TEF, or when
// card and cheque are both absent or zero.
std::optional<MeioPagamento> VendaCupom::meioViaTEF() const {
    if (!contexto_.session->UsaTEF)
        return std::nullopt;
    // With card and cheque both paid only the card goes through TEF.
    for (MeioPagamento meio : {MeioPagamento::Cartao, MeioPagamento::Cheque}) {
        const auto valor = pagamentos_.find(meio);
        if (valor != pagamentos_.end() && !valor->second.isZero())
            return meio;
    }
    return std::nullopt;
}

// Returns true only when the printer's coupon was cancelled along with the transaction. It needs
// tef_ set, which fecha has checked by then.
bool VendaCupom::desfazTEF() {
    const int coo = cabecalho_.coo.toInt();
    const int codCupom = cabecalho_.codCupom;
    tef_->cancela();
    if (!tef_->cancelouCupom())
        return false;
    // The printer's coupon went with the transaction: so do its rows.
    try {
        // A database error is shown but does not change the result: the printer's coupon is
        // cancelled either way, and fecha must not ask for it to be cancelled again.
        revertCupom(codCupom, coo);
    } catch (const db::DatabaseError& erro) {
        mensagens_.error(erroDeGravacao(erro).message());
    }
    return true;
}

// The closed coupon's rows in one transaction with the printer's grand total; the
// closing's intent is done once they are committed.
void VendaCupom::concluiFechamento(const ConsumidorCupom& consumidor) {
    // gravaFechamento changes the status and buyer in cabecalho_. Each attempt starts again from
    // this copy, and a final failure restores it, so memory never says paid when the rows do not.
    const CabecalhoCupom antes = cabecalho_;
    try {
        db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
            cabecalho_ = antes;
            gravaFechamento(transacao, consumidor);
            rotinas_.GravaGrandeTotal(rotinas_.Impressora().GrandeTotal(), transacao);
        });
    } catch (const db::DatabaseError& erro) {
        cabecalho_ = antes;
        throw erroDeGravacao(erro);
    }
    diario_.conclui();
}

// Sends the adjustment and the payments, and returns false at the first refusal, with the message
// already shown. The coupon itself is closed later, by fecha.
bool VendaCupom::registraFechamentoNaImpressora() {
    // One signed value for the printer: a discount of 2,00 goes as -2,00, a surcharge of 1,00 as
    // 1,00, and neither as zero.
    const Amount ajuste = cabecalho_.acrescimo.isZero() ? -cabecalho_.desconto : cabecalho_.acrescimo;
    FiscalPrinter& impressora = rotinas_.Impressora();

    rotinas_.VerificaImpressora(true);
    if (!comandoImpressora(QStringLiteral("Erro ao subtotalizar! Erro: \r"),
                           [&] { impressora.SubtotalizaCupom(ajuste); }))
        return false;
    pontoDeFalha("subtotal-depois");
    // the coupon's total is the printer's
    cabecalho_.valItens += impressora.Subtotal() - cabecalho_.total();

    for (const FormaPagamento& forma : ordemNaImpressora) {
        const auto valor = pagamentos_.find(forma.meio);
        // Means not used, or with an amount of practically nothing, are not sent to the printer.
        if (valor == pagamentos_.end() || valor->second <= milesimo)
            continue;
        const bool registrado =
            comandoImpressora(QStringLiteral("Erro ao registrar pagamento! Erro: \r"), [&] {
                const QString descricao = QLatin1String(forma.formaImpressora);
                // The printer takes payments by index, so the description is looked up first. A
                // form that is not programmed is raised as a printer error, so comandoImpressora
                // shows it like any other refusal.
                const std::optional<FormaPagamentoECF> programada = impressora.AchaFPGDescricao(descricao);
                if (!programada)
                    throw FiscalPrinterError(
                        QStringLiteral("Forma de pagamento \"%1\" não programada no ECF!").arg(descricao));
                impressora.EfetuaPagamento(programada->Indice, valor->second);
            });
        if (!registrado)
            return false;
        pontoDeFalha("pagamento-depois");
    }
    return true;
}

// Gathers the parts of the footer. The buyer's data and the program's message are also kept in
// members, while referenciaDocumento must have been set before this runs.
QString VendaCupom::montaRodape(const ConsumidorCupom& consumidor) {
    dadosConsumidor = DadosConsumidor(consumidor.nome, consumidor.cpf, consumidor.cnpj, consumidor.endereco);

    rotinas_.VerificaImpressora(true);
    mensagemPrograma = MensagemPrograma(
        configuracao(QStringLiteral("UF")).toString(), configuracao(QStringLiteral("CNPJ")).toString(),
        configuracao(QStringLiteral("IE")).toString(), configuracao(QStringLiteral("DATA")).toDateTime(),
        cabecalho_.total(), cabecalho_.coo.toInt(), consumidor.cpf);
    rotinas_.VerificaImpressora(true);

    // The approximate taxes are those of the goods sold: a cancelled item is not.
    QList<ItemTributavel> vendidos;
    for (const ItemCupom& item : itens_) {
        if (!item.cancelado)
            vendidos.append({item.ncm, item.totalItem});
    }
    // Uses valItens after the closing adjusted it to the printer's subtotal, so it has to run
    // after registraFechamentoNaImpressora.
    const QString tributos = TextoTributosIBPT(*contexto_.connection, vendidos, cabecalho_.valItens);
    return TextoRodape(contexto_.session->MD5Relacao, referenciaDocumento, mensagemPrograma, dadosConsumidor,
                       tributos);
}

// Writes everything that makes the coupon paid, within the caller's transaction: header, payments,
// source document and, where configured, stock. It changes cabecalho_ too, which is why
// concluiFechamento keeps a copy.
void VendaCupom::gravaFechamento(db::Transaction& transacao, const ConsumidorCupom& consumidor) {
    cabecalho_.status = QStringLiteral("P");
    // Code zero means no registered customer, so what was typed for the buyer is used; a
    // registered customer's data is left alone.
    if (cabecalho_.codCliente == 0) {
        if (consumidor.nome != consumidorFinal)
            cabecalho_.nomeCliente = consumidor.nome;
        // the document printed on the coupon is kept with it, whatever the name
        cabecalho_.cpfCnpj = consumidor.cpf + consumidor.cnpj;
    }
    gravaCabecalho(transacao);
    for (const auto& [meio, valor] : pagamentos_) {
        if (!valor.isZero())
            gravaPagamento(transacao, meio, valor);
    }
    marcaDocumentoOrigem(transacao);
    // The stock is taken here only when the sale did not already move it item by item; otherwise
    // it would be taken twice.
    if (!cfBaixaEstoque())
        return;
    for (const ItemCupom& item : itens_) {
        if (!item.cancelado)
            EstoqueCupom::moveEstoque(transacao, item.codPro, -item.qtd);
    }
}

// One row for each means with a value, repeating the coupon's numbers and the printer's serial
// number so that the payment can be traced to its document.
void VendaCupom::gravaPagamento(db::Transaction& transacao, MeioPagamento meio, Amount valor) {
    transacao.execute(
        QStringLiteral("INSERT INTO PDVCUPOMFISCALFP (CODFORMAPAG, CODCUPOM, VALOR, CHAVE, SERIE, COO, "
                       "GNF, CCF) VALUES (:CODFORMAPAG, :CODCUPOM, :VALOR, :CHAVE, :SERIE, :COO, :GNF, "
                       ":CCF)"),
        {{QStringLiteral("CODFORMAPAG"), int(meio)},
         {QStringLiteral("CODCUPOM"), cabecalho_.codCupom},
         {QStringLiteral("VALOR"), valor.toDouble()},
         {QStringLiteral("CHAVE"), QVariant()},
         {QStringLiteral("SERIE"), rotinas_.SerieLida()},
         {QStringLiteral("COO"), cabecalho_.coo},
         {QStringLiteral("GNF"), cabecalho_.gnf},
         {QStringLiteral("CCF"), cabecalho_.ccf}});
}

void VendaCupom::marcaDocumentoOrigem(db::Transaction& transacao) {
    db::Params valores{{QStringLiteral("pCOO"), cabecalho_.coo},
                       {QStringLiteral("pCCF"), cabecalho_.ccf},
                       {QStringLiteral("pCodCupom"), cabecalho_.codCupom}};
    // At most one document is marked, and the order comes before the pre-sale when both are
    // filled. With neither, nothing is written.
    if (!nuloSeZero(cabecalho_.codPed).isNull()) {
        valores.insert(QStringLiteral("pCodPed"), cabecalho_.codPed);
        transacao.execute(
            QStringLiteral("Update PDVPedVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom "
                           "Where CodPed = :pCodPed"),
            valores);
    } else if (!nuloSeZero(cabecalho_.codPreVenda).isNull()) {
        valores.insert(QStringLiteral("pCodPreVenda"), cabecalho_.codPreVenda);
        transacao.execute(
            QStringLiteral("Update PDVPreVenda Set COO = :pCOO, CCF = :pCCF, CodCupom = :pCodCupom "
                           "Where CodPreVenda = :pCodPreVenda"),
            valores);
    }
}

// -- cancelling --------------------------------------------------------------------------

bool VendaCupom::cancelaUltimoCupom() {
    rotinas_.VerificaImpressora(true);
    FiscalPrinter& impressora = rotinas_.Impressora();
    // Read before cancelling, because the cancellation can move the printer on to another number;
    // the same value serves the search, the intent and the reversal.
    const int coo = impressora.NumCupom();
    // The coupon in progress, or else the one the printer's COO names: never another.
    const QVariant codCupom = emAndamento_ ? QVariant(cabecalho_.codCupom) : cupomDoCOO(coo);
    registraIntencao(QStringLiteral("cancela"), {{QStringLiteral("codCupom"), codCupom.toInt()},
                                                 {QStringLiteral("coo"), coo},
                                                 {QStringLiteral("aberto"), rotinas_.CupomAberto()}});
    pontoDeFalha("cancela-antes");
    if (!rotinas_.CancelaCupomAberto()) {
        diario_.conclui();
        return false;
    }
    pontoDeFalha("cancela-depois");
    // The coupon's code was copied above, so the sale can be cleared before the rows are reverted.
    encerra();
    try {
        // Null means the database has no row for the printer's coupon: it is cancelled on the
        // printer alone.
        if (!codCupom.isNull())
            revertCupom(codCupom.toInt(), coo);
    } catch (const db::DatabaseError& erro) {
        throw erroDeGravacao(erro);
    }
    diario_.conclui();
    return true;
}

// COO numbers belong to one printer, so the search is limited to the current one; if a number
// appears twice, the newest coupon is taken. Gives null when there is none.
QVariant VendaCupom::cupomDoCOO(int coo) const {
    const db::ResultSet cupom = contexto_.connection->select(
        QStringLiteral("Select First 1 CodCupom From PDVCupomFiscal Where CodECF = :pCodECF And COO = :pCOO "
                       "Order By CodCupom Desc"),
        {{QStringLiteral("pCodECF"), contexto_.session->CodECFAtual}, {QStringLiteral("pCOO"), coo}});
    return cupom.isEmpty() ? QVariant() : cupom.first().value(QStringLiteral("CodCupom"));
}

// The rows of the coupon, in one transaction: the coupon cancelled, the
// DAV it came from cancelled and unlinked, the back-office order unlinked, what its
// items took from the stock and the ledger given back, the DAV's items back in the
// reserve. A coupon already cancelled gives nothing back twice.
void VendaCupom::revertCupom(int codigo, int coo) {
    db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
        const db::ResultSet ultimo = transacao.select(
            QStringLiteral("Select CodCupom, Status From PDVCupomFiscal Where CodCupom = :pCodCupom"),
            {{QStringLiteral("pCodCupom"), codigo}});
        // An unknown code changes nothing and is not treated as an error.
        if (ultimo.isEmpty())
            return;
        const QVariant codCupom = ultimo.first().value(QStringLiteral("CodCupom"));
        // Read before the update below sets it to "C": the rest of the reversal depends on whether
        // the coupon was open, paid or already cancelled.
        const QString status = ultimo.first().text(QStringLiteral("Status"));
        transacao.execute(
            QStringLiteral(
                "Update PDVCupomFiscal Set Status = 'C', CodPed = Null Where CodCupom = :pCodCupom"),
            {{QStringLiteral("pCodCupom"), codCupom}});
        if (status == QLatin1String("O")) {
            // never closed: the document it took is free for another coupon
            for (const QString& tabela : {QStringLiteral("PDVPedVenda"), QStringLiteral("PDVPreVenda")})
                transacao.execute(QStringLiteral("Update %1 Set CodCupom = Null Where CodCupom = :pCodCupom "
                                                 "And COO Is Null")
                                      .arg(tabela),
                                  {{QStringLiteral("pCodCupom"), codCupom}});
        }
        // Runs after the release above, which has already unlinked a document that never got a
        // COO. What is still linked here is an order marked by a coupon, and it is cancelled.
        transacao.execute(
            QStringLiteral(
                "Update PDVPedVenda Set CodCupom = Null, Status = 'C' Where CodCupom = :pCodCupom"),
            {{QStringLiteral("pCodCupom"), codCupom}});
        // Found by COO because the link through CodCupom has just been cleared.
        const QVariant codPed =
            transacao.scalar(QStringLiteral("Select CodPed From PdvPedVenda Where COO = :pCOO"),
                             {{QStringLiteral("pCOO"), coo}});
        if (!codPed.isNull())
            transacao.execute(
                QStringLiteral("Update Pedidos Set CodPedEcf = Null Where CodPedEcf = :pCodPed"),
                {{QStringLiteral("pCodPed"), codPed}});

        // This guard is what makes a second call harmless to the stock: a coupon already cancelled
        // skips the whole block.
        if (status != QLatin1String("C")) {
            const db::ResultSet vendidos = transacao.select(
                QStringLiteral("Select CodPro, Qtd From PDVCupomFiscalItens Where CodCupom = :pCodCupom "
                               "And Cancelado = 'N' Order By Item"),
                {{QStringLiteral("pCodCupom"), codCupom}});
            std::vector<ItemEstoque> itens;
            for (const db::Record& linha : vendidos)
                itens.push_back({int(linha.integer(QStringLiteral("CodPro"))),
                                 Quantity::fromDouble(linha.number(QStringLiteral("Qtd")))});
            const QString historico = QStringLiteral("CANC.CUPOM-COO ") + QString::number(coo);
            // The direct stock reduction is made only at closing, so it is returned only for a
            // paid coupon and under the same setting; an open coupon has taken nothing that way.
            const bool fechadoComBaixa = status == QLatin1String("P") && cfBaixaEstoque();
            for (const ItemEstoque& item : itens) {
                // The ledger entry is made for every item not cancelled, whatever the status: a
                // sale of 2 units gets +2 back.
                EstoqueCupom::gravaLedger(transacao, item.codPro, historico, item.qtd);
                if (fechadoComBaixa)
                    EstoqueCupom::moveEstoque(transacao, item.codPro, item.qtd);
            }
            estoque_.MovimentaEstoqueItens(transacao, QStringLiteral("CANC."), coo, false, itens);
        }

        // The reserve is moved only under stock control, so without it the work ends here.
        if (!estoque_.controlaEstoque())
            return;
        const db::ResultSet linhas = transacao.select(
            QStringLiteral(
                "Select PI.CodPro, PI.Qtd, PI.Cancelado, P.COO, C.GerPorOrc From PdvPedVendaItens PI "
                "Inner Join PdvPedVenda P On PI.CodPed = P.CodPed "
                "Left Join PDVCupomFiscal C On P.CodCupom = C.CodCupom Where P.COO = :pCOO"),
            {{QStringLiteral("pCOO"), coo}});
        // Empty when no order carries this COO.
        std::vector<ItemEstoque> reserva;
        for (const db::Record& linha : linhas)
            reserva.push_back({int(linha.integer(QStringLiteral("CodPro"))),
                               Quantity::fromDouble(linha.number(QStringLiteral("Qtd")))});
        estoque_.MovimentaEstoqueItens(transacao, QStringLiteral("CANC."), coo, true, reserva);
    });
}

// Ends the sale in memory only; neither the printer nor the database is touched. cabecalho_ keeps
// its last values until abre replaces it, so emAndamento_ is what tells whether they still belong
// to a running sale.
void VendaCupom::encerra() {
    emAndamento_ = false;
    cupomAbertoECF_ = false;
    itens_.clear();
    pagamentos_.clear();
}

} // namespace mirovex
