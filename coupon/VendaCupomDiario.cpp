// The sale's journal of intent: what each step records before its printer command and
// how a start finishes or undoes the step a kill interrupted.
#include "coupon/VendaCupom.h"

#include "database/Connection.h"
#include "database/RetriedTransaction.h"
#include "ecf/EmissaoReducaoZ.h"
#include "ecf/RotinasECF.h"
#include "platform/Error.h"
#include "shell/AppContext.h"
#include "shell/Session.h"

#include <QJsonArray>

namespace mirovex {

using money::Amount;
using money::Quantity;

namespace {

// Values are kept as their exact text ("12,3400"); a journal written as numbers is read too.
template <int Casas> QJsonValue exato(money::Fixed<Casas> valor) {
    // Writes all Casas decimals, so the text carries the whole fixed value and nothing passes
    // through a binary floating-point number on its way to the journal.
    return valor.format(Casas);
}

template <int Casas> money::Fixed<Casas> valorDe(const QJsonValue& valor) {
    if (valor.isString())
        return money::Fixed<Casas>::parse(valor.toString()).value_or(money::Fixed<Casas>());
    return money::Fixed<Casas>::fromDouble(valor.toDouble());
}

template <int Casas> money::Fixed<Casas> valorDe(const QJsonObject& dados, const char* chave) {
    return valorDe<Casas>(dados.value(QLatin1String(chave)));
}

Amount quantia(const QJsonObject& dados, const char* chave) {
    return valorDe<Amount::decimals>(dados, chave);
}

// A key that is missing or does not hold a number reads as 0, so 0 also stands for "not recorded"
// in the checks below.
int inteiro(const QJsonObject& dados, const char* chave) {
    return dados.value(QLatin1String(chave)).toInt();
}

// The reverse of intencaoDoItem: the key names and the number of decimals must match there and
// here, since a renamed key would read as zero or empty text without any error. The item keeps its
// default for whatever is not listed here.
ItemCupom itemDaIntencao(const QJsonObject& dados) {
    ItemCupom item;
    item.item = inteiro(dados, "numero");
    item.codPro = inteiro(dados, "codPro");
    item.qtd = valorDe<Quantity::decimals>(dados, "qtd");
    item.preVenda = quantia(dados, "preVenda");
    item.desconto = quantia(dados, "desconto");
    item.precus = quantia(dados, "precus");
    item.totalItem = quantia(dados, "totalItem");
    item.codSitTrib = dados.value(QLatin1String("codSitTrib")).toString();
    item.percIcms = valorDe<money::Percent::decimals>(dados, "percIcms");
    return item;
}

} // namespace

// Takes the data by value to complete it before it is written. A codCupom or coo the caller
// already put in wins over the header's.
void VendaCupom::registraIntencao(const QString& passo, QJsonObject dados) {
    if (!dados.contains(QLatin1String("codCupom")))
        dados.insert(QStringLiteral("codCupom"), cabecalho_.codCupom);
    // A coupon without a COO yet leaves the key out, and the reader then sees 0.
    if (!dados.contains(QLatin1String("coo")) && !cabecalho_.coo.isNull())
        dados.insert(QStringLiteral("coo"), cabecalho_.coo.toInt());
    diario_.registra(passo, dados);
}

// Has to run before the item is sold, because the grand total it reads is the "before" side of the
// comparison in reconciliaItem. "bruto" is made of price, quantity and the item's IAT alone, with
// the discount left out: 2 units at 5,00 with 1,00 of discount record 10,00.
QJsonObject VendaCupom::intencaoDoItem(const ItemCupom& item) {
    QJsonObject intencao{
        {QStringLiteral("numero"), item.item},
        {QStringLiteral("codPro"), item.codPro},
        {QStringLiteral("qtd"), exato(item.qtd)},
        {QStringLiteral("preVenda"), exato(item.preVenda)},
        {QStringLiteral("desconto"), exato(item.desconto)},
        {QStringLiteral("precus"), exato(item.precus)},
        {QStringLiteral("totalItem"), exato(item.totalItem)},
        {QStringLiteral("codSitTrib"), item.codSitTrib},
        {QStringLiteral("percIcms"), exato(item.percIcms)},
        {QStringLiteral("bruto"), exato(money::itemTotal(item.preVenda, item.qtd, item.iat))}};
    // what the printer's grand total becomes once it sells the item; a printer that does
    // not tell it leaves the item unable to explain a difference
    try {
        intencao.insert(QStringLiteral("grandeTotalAntes"), exato(rotinas_.Impressora().GrandeTotal()));
    } catch (const FiscalPrinterError&) {
    }
    return intencao;
}

QJsonObject VendaCupom::intencaoDoFechamento(const ConsumidorCupom& consumidor) const {
    QJsonObject pagamentos;
    // JSON keys are text, so each means of payment is stored under its enum number. Renumbering
    // MeioPagamento would make a journal still pending credit the payments to other means.
    for (const auto& [meio, valor] : pagamentos_)
        pagamentos.insert(QString::number(int(meio)), exato(valor));
    return {{QStringLiteral("nome"), consumidor.nome},
            {QStringLiteral("cpf"), consumidor.cpf},
            {QStringLiteral("cnpj"), consumidor.cnpj},
            {QStringLiteral("endereco"), consumidor.endereco},
            {QStringLiteral("desconto"), exato(cabecalho_.desconto)},
            {QStringLiteral("acrescimo"), exato(cabecalho_.acrescimo)},
            {QStringLiteral("pagamentos"), pagamentos}};
}

// Replaces the coupon in memory with the stored one. When the header row does not exist it answers
// false before touching anything in memory.
bool VendaCupom::retoma(int codCupom) {
    db::Connection& conexao = *contexto_.connection;
    const db::Params codigo{{QStringLiteral("pCodCupom"), codCupom}};
    const db::ResultSet cabecalhos =
        conexao.select(QStringLiteral("Select * From PDVCupomFiscal Where CodCupom = :pCodCupom"), codigo);
    if (cabecalhos.isEmpty())
        return false;
    const db::Record c = cabecalhos.first();
    CabecalhoCupom cabecalho;
    cabecalho.codCupom = codCupom;
    cabecalho.codECF = int(c.integer(QStringLiteral("CODECF")));
    cabecalho.codCliente = int(c.integer(QStringLiteral("CODCLIENTE")));
    cabecalho.codPed = c.value(QStringLiteral("CODPED"));
    cabecalho.codPreVenda = c.value(QStringLiteral("CODPREVENDA"));
    cabecalho.gerPorOrc = c.text(QStringLiteral("GERPORORC"));
    cabecalho.data = c.value(QStringLiteral("DATA")).toDateTime();
    cabecalho.hora = c.value(QStringLiteral("HORA")).toDateTime();
    cabecalho.numCupom = c.value(QStringLiteral("NUMCUPOM"));
    cabecalho.coo = c.value(QStringLiteral("COO"));
    cabecalho.ccf = c.value(QStringLiteral("CCF"));
    cabecalho.status = c.text(QStringLiteral("STATUS"));
    // The columns arrive as floating point and become fixed decimals here, so later sums and
    // comparisons are made on fixed values.
    cabecalho.valItens = Amount::fromDouble(c.number(QStringLiteral("VALITENS")));
    cabecalho.desconto = Amount::fromDouble(c.number(QStringLiteral("DESCONTO")));
    cabecalho.acrescimo = Amount::fromDouble(c.number(QStringLiteral("ACRESCIMO")));
    cabecalho.cpfCnpj = c.text(QStringLiteral("CPFCNPJ"));
    cabecalho_ = cabecalho;
    itens_.clear();
    // Payments are not read from the database here: reconciliaFechamento fills them from the
    // journal, and must do so after this call or they would be wiped.
    pagamentos_.clear();
    // Cancelled rows are loaded too, with their flag set, so the list holds every stored row of
    // the coupon.
    for (const db::Record& linha :
         conexao.select(QStringLiteral("Select CodPro, Item, Qtd, PreVenda, Desconto, TotalItem, PreCus, "
                                       "Cancelado, CodSitTrib, PercIcms From PDVCupomFiscalItens "
                                       "Where CodCupom = :pCodCupom Order By Item"),
                        codigo)) {
        ItemCupom item;
        item.item = int(linha.integer(QStringLiteral("ITEM")));
        item.codPro = int(linha.integer(QStringLiteral("CODPRO")));
        item.qtd = Quantity::fromDouble(linha.number(QStringLiteral("QTD")));
        item.preVenda = Amount::fromDouble(linha.number(QStringLiteral("PREVENDA")));
        item.desconto = Amount::fromDouble(linha.number(QStringLiteral("DESCONTO")));
        item.totalItem = Amount::fromDouble(linha.number(QStringLiteral("TOTALITEM")));
        item.precus = Amount::fromDouble(linha.number(QStringLiteral("PRECUS")));
        item.cancelado = linha.text(QStringLiteral("CANCELADO")) == QLatin1String("S");
        item.codSitTrib = linha.text(QStringLiteral("CODSITTRIB"));
        item.percIcms = money::Percent::fromDouble(linha.number(QStringLiteral("PERCICMS")));
        itens_.push_back(item);
    }
    // The coupon counts as in progress from here on; reconciliaDiario calls encerra once the step
    // is dealt with.
    emAndamento_ = true;
    return true;
}

// Without a pending intent it returns before talking to the printer. A handler that finds nothing
// to do simply returns, and the step still counts as reconciled.
void VendaCupom::reconciliaDiario() {
    const std::optional<DiarioECF::Intencao> intencao = diario_.pendente();
    if (!intencao)
        return;
    rotinas_.VerificaImpressora(true);
    const QJsonObject& dados = intencao->dados;
    try {
        if (intencao->passo == QLatin1String("abre"))
            reconciliaAbertura(dados);
        else if (intencao->passo == QLatin1String("item"))
            reconciliaItem(dados);
        else if (intencao->passo == QLatin1String("fecha"))
            reconciliaFechamento(dados);
        else if (intencao->passo == QLatin1String("cancela"))
            reconciliaCancelamento(dados);
        else if (intencao->passo == QLatin1String("reducao-z"))
            EmissaoReducaoZ(contexto_, rotinas_, nullptr).reconcilia(dados);
        // an item cancelled on a coupon still open: the coupon's cancellation gives
        // back whatever its rows still hold
    } catch (const db::DatabaseError& erro) {
        // Drops what retoma may have loaded, so a half-finished coupon is not left in progress.
        // The throw leaves before conclui, so the intent is not marked as finished.
        encerra();
        throw Error(QStringLiteral("Não foi possível concluir a última operação da impressora fiscal: %1")
                        .arg(erro.operatorText()));
    }
    encerra();
    diario_.anota(QStringLiteral("Passo \"%1\" do cupom %2 conciliado com a impressora (COO %3).")
                      .arg(intencao->passo)
                      .arg(inteiro(dados, "codCupom"))
                      .arg(rotinas_.Impressora().NumCupom()));
    // Must stay last: a kill before this line leaves the intent pending and the handler runs
    // again. The handlers for opening, item and closing bear that through their own conditions
    // (COO still null, item not yet stored, status still "O").
    diario_.conclui();
}

// The COO Is Null condition makes this a no-op for a header already numbered, so it can be called
// without checking first. The CCF is whatever the printer reports now, so the caller must first
// have established that the printer's current coupon is this one.
void VendaCupom::numeraCabecalho(int codCupom, int coo) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
        transacao.execute(
            QStringLiteral("Update PDVCupomFiscal Set COO = :pCOO, NumCupom = :pCOO, CCF = :pCCF "
                           "Where CodCupom = :pCodCupom And COO Is Null"),
            {{QStringLiteral("pCOO"), coo},
             {QStringLiteral("pCCF"), impressora.NumCCF()},
             {QStringLiteral("pCodCupom"), codCupom}});
    });
}

// The opening: a coupon the printer opened gets its numbers (the start then cancels it);
// a header whose coupon never reached the printer goes, its document free again.
void VendaCupom::reconciliaAbertura(const QJsonObject& dados) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    const int codCupom = inteiro(dados, "codCupom");
    const int coo = impressora.NumCupom();
    // Both conditions are needed. With cooAntes 120, a printer at 121 with a coupon open did the
    // opening; one still at 120, or at 121 with nothing open, did not leave this coupon open and
    // the header is removed below.
    if (coo > inteiro(dados, "cooAntes") && rotinas_.CupomAberto()) {
        numeraCabecalho(codCupom, coo);
        return;
    }
    // Freeing the document and removing the header share one transaction, so a failure cannot
    // leave the document free while the header remains, or the reverse.
    db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
        const db::Params codigo{{QStringLiteral("pCodCupom"), codCupom}};
        for (const QString& tabela : {QStringLiteral("PDVPedVenda"), QStringLiteral("PDVPreVenda")})
            transacao.execute(
                QStringLiteral("Update %1 Set CodCupom = Null Where CodCupom = :pCodCupom And COO Is Null")
                    .arg(tabela),
                codigo);
        // A header that has a COO or any item row is kept, even when the printer shows no sign of
        // the opening.
        transacao.execute(
            QStringLiteral("Delete From PDVCupomFiscal Where CodCupom = :pCodCupom And COO Is Null "
                           "And Not Exists (Select 1 From PDVCupomFiscalItens I Where "
                           "I.CodCupom = :pCodCupom)"),
            codigo);
    });
}

// An item: the printer sold it when its coupon's last item reached the item's number;
// then its row, stock and grand total are stored as the sale would have.
void VendaCupom::reconciliaItem(const QJsonObject& dados) {
    FiscalPrinter& impressora = rotinas_.Impressora();
    const int codCupom = inteiro(dados, "codCupom");
    const int coo = inteiro(dados, "coo");
    // If no coupon is open, or another one is, the printer's item counter says nothing about this
    // item and nothing is stored.
    if (!rotinas_.CupomAberto() || impressora.NumCupom() != coo)
        return;
    // Comes before retoma so that the header loaded into memory already carries its COO and CCF.
    numeraCabecalho(codCupom, coo);
    const ItemCupom item = itemDaIntencao(dados);
    // The order matters: retoma loads the rows that this->item then searches. For an intent with
    // number 4, a last printer item of 3 means it was not sold; a last item of 4 with row 4
    // already stored means there is nothing left to write. The this-> is required because the
    // local variable hides the method.
    if (impressora.NumUltimoItem() < item.item || !retoma(codCupom) || this->item(item.item))
        return;
    // the grand total is recorded only when the item explains it
    const Amount grandeTotal = impressora.GrandeTotal();
    // With 1.000,00 before and a gross of 10,00, a printer at 1.010,00 is explained by the item;
    // at 1.025,00 something else moved it too, and gravaVenda receives no grand total.
    const bool explicado = dados.contains(QLatin1String("grandeTotalAntes")) &&
                           grandeTotal == quantia(dados, "grandeTotalAntes") + quantia(dados, "bruto");
    if (explicado)
        diario_.anota(QStringLiteral("Grande total %1 recomposto pelo item %2 do COO %3.")
                          .arg(grandeTotal.format())
                          .arg(item.item)
                          .arg(coo));
    // The list and the sum change outside the transaction body, because a retried body would
    // otherwise add the item's total twice.
    itens_.push_back(item);
    cabecalho_.valItens += item.totalItem;
    db::runWithRetry(*contexto_.connection, [&](db::Transaction& transacao) {
        gravaLinha(transacao, item);
        gravaVenda(transacao, item, explicado ? std::optional<Amount>(grandeTotal) : std::nullopt);
    });
}

// The closing: a coupon the printer closed is stored as paid with the payments it took.
void VendaCupom::reconciliaFechamento(const QJsonObject& dados) {
    const int codCupom = inteiro(dados, "codCupom");
    // The printer is asked first, so retoma replaces the coupon in memory only when the closed
    // coupon is this one. A status other than "O" means the row has already left the open state
    // and must not be stored as paid again.
    if (rotinas_.CupomAberto() || rotinas_.Impressora().NumCupom() != inteiro(dados, "coo") ||
        !retoma(codCupom) || cabecalho_.status != QLatin1String("O"))
        return;
    // The adjustments recorded at the closing replace those retoma read from the row.
    cabecalho_.desconto = quantia(dados, "desconto");
    cabecalho_.acrescimo = quantia(dados, "acrescimo");
    const QJsonObject pagamentos = dados.value(QLatin1String("pagamentos")).toObject();
    for (auto pagamento = pagamentos.begin(); pagamento != pagamentos.end(); ++pagamento)
        pagamentos_[MeioPagamento(pagamento.key().toInt())] = valorDe<Amount::decimals>(pagamento.value());
    // The fields are filled by position (name, CPF, CNPJ, address), so reordering the text members
    // of ConsumidorCupom would swap them without a compile error.
    const ConsumidorCupom consumidor{
        dados.value(QLatin1String("nome")).toString(), dados.value(QLatin1String("cpf")).toString(),
        dados.value(QLatin1String("cnpj")).toString(), dados.value(QLatin1String("endereco")).toString()};
    concluiFechamento(consumidor);
}

// A cancellation: once the printer cancelled (its COO moved on or the coupon is no
// longer open) the coupon's rows are reverted.
void VendaCupom::reconciliaCancelamento(const QJsonObject& dados) {
    // With COO 57 recorded, a printer now at 58 has cancelled. Still at 57, it has cancelled only
    // if the coupon was recorded as open and no longer is; for a coupon that was already closed,
    // only the COO can tell.
    const bool cancelou = rotinas_.Impressora().NumCupom() != inteiro(dados, "coo") ||
                          (dados.value(QLatin1String("aberto")).toBool() && !rotinas_.CupomAberto());
    // Code 0 means the intent named no stored coupon, so there are no rows to revert.
    if (cancelou && inteiro(dados, "codCupom") != 0)
        revertCupom(inteiro(dados, "codCupom"), inteiro(dados, "coo"));
}

} // namespace mirovex
