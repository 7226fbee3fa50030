/*
 * Keeps the rules of a hand-entered invoice over two record tables, a header and its items, both
 * held by reference. defineCabecalho and defineItens give the tables their statements and columns;
 * the object then fills a new header, sets the customer, copies products into items and recomputes
 * totals, working on the tables in memory. grava checks the number and writes both tables; fecha
 * does the same with the status set to closed and the stock lowered in the same transaction.
 * Checks return a message for the operator, empty when all is well, while grava and fecha raise an
 * Error.
 */
#include "documents/NotaFiscalManual.h"

#include "coupon/EstoqueCupom.h"
#include "database/RetriedTransaction.h"
#include "database/StoreConfiguration.h"
#include "platform/Error.h"

namespace mirovex::documents {

using db::FieldDef;
using money::Amount;
using money::Quantity;

namespace {

// The left joins keep an invoice whose lookups are missing, so its names come back null instead of
// the row vanishing. CODPED IS NULL leaves out invoices tied to an order.
const QString sqlCabecalho = QStringLiteral(
    "SELECT N.*, CP.DESCONDPAG, NT.CODFISCAL, NT.DESNAT, CL.NOMECLI, T.NOMETRANS, TV.DESCTIPOVENDA, C.UF "
    "FROM PDVNFMANUAL N LEFT JOIN CONDPAG CP ON N.CODCONDPAG = CP.CODCONDPAG "
    "LEFT JOIN NATOPER NT ON N.CODCFOP = NT.CODNAT "
    "LEFT JOIN CLIENTES CL ON N.CODCLIENTE = CL.CODCLI LEFT JOIN CIDADES C ON CL.CODCIDADE = C.CODCIDADE "
    "LEFT JOIN TRANSPORTADORAS T ON N.CODTRANSP = T.CODTRANS "
    "LEFT JOIN TIPOVENDA TV ON N.CODTIPOVENDA = TV.CODTIPOVENDA "
    "WHERE N.NUMNF = :NUMNF AND N.CODPED IS NULL");

// Inner joins here mean an item is listed when its product, description, maker and CFOP rows all
// exist. NUMNF alone links items to the header, without the series.
const QString sqlItens = QStringLiteral(
    "SELECT NI.*, P.CODPROFABR, D.DESCDESCPRO, F.DESFABR, P.ORIGEM || P.TRIBUTACAO CODSITTRIB, P.CODUN, "
    "P.ESTOQUE, NT.CODFISCAL, NT.DESNAT FROM PDVNFMANUALITENS NI "
    "INNER JOIN PRODUTOS P ON NI.CODPRO = P.CODPRO INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO "
    "INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR INNER JOIN NATOPER NT ON NI.CODCFOP = NT.CODNAT "
    "WHERE NI.NUMNF = :NUMNF");

const QString sqlCliente = QStringLiteral("Select C.CodCli, C.NomeCli, NomeFantCli, CI.UF From Clientes C "
                                          "Left Join Cidades CI on C.CodCidade = CI.CodCidade "
                                          "Where C.CodCli = :pCodCli");

const QString sqlProduto =
    QStringLiteral("Select P.CodPro, P.CodProFabr, D.DescDescPro, F.DesFabr, P.PreVenda, P.PerICMS PercICMS, "
                   "P.CodUn, P.Estoque, P.Origem || P.Tributacao CodSitTrib From Produtos P "
                   "Inner Join DescProd D On P.CodDescPro = D.CodDescPro "
                   "Inner Join Fabricantes F On P.CodFabr = F.CodFabr Where P.CodPro = :pCodPro");

// The same twelve value fields that defineCabecalho marks as required; preencheInclusao sets them
// to 0 so that a new invoice starts with a value in each of them.
const char* const valoresCabecalho[] = {"BASEICMS",  "VLRICMS",    "BASEICMSSUB", "VLRICMSSUB",
                                        "BASEIPI",   "VLRIPI",     "TOTALITENS",  "VLRFRETE",
                                        "VLRSEGURO", "OUTRASDESP", "DESCONTO",    "TOTALNOTA"};

FieldDef valor(const QString& nome, const QString& rotulo) {
    return FieldDef::of(nome, QMetaType::Double).withLabel(rotulo).withFormat(NotaFiscalManual::FormatoValor);
}

FieldDef obrigatorio(const QString& nome, const QString& rotulo, QMetaType::Type tipo = QMetaType::LongLong) {
    return FieldDef::of(nome, tipo).withLabel(rotulo).asRequired();
}

Amount valorDe(const db::RecordTable& tabela, const char* campo) {
    return Amount::fromDouble(tabela.number(QLatin1String(campo)));
}

// Leaves the row in edit: the caller sets further fields with setValue and posts when it is done.
void poe(db::RecordTable& tabela, const QString& campo, const QVariant& valor) {
    if (!tabela.isEditing())
        tabela.edit();
    tabela.setValue(campo, valor);
}

} // namespace

const QStringList NotaFiscalManual::FormasPagamento{QStringLiteral("Dinheiro"), QStringLiteral("Cheque"),
                                                    QStringLiteral("Cartao"), QStringLiteral("A Prazo")};
const QString NotaFiscalManual::FormatoValor = QStringLiteral("#0.00");
// Each name serves both as a column of sqlProduto, some of them through an alias, and as a field
// of the items table, so a new one has to exist in both.
const QStringList NotaFiscalManual::CamposDoProduto{
    QStringLiteral("CodPro"),  QStringLiteral("CodProFabr"), QStringLiteral("DescDescPro"),
    QStringLiteral("DesFabr"), QStringLiteral("PreVenda"),   QStringLiteral("PercICMS"),
    QStringLiteral("CodUn"),   QStringLiteral("Estoque"),    QStringLiteral("CodSitTrib")};

void NotaFiscalManual::defineCabecalho(db::RecordTable& cabecalho) {
    // NUMNF starts as null, which equals no value in SQL, so the statement finds no row until a
    // number is bound.
    cabecalho.setStatement(sqlCabecalho, {{QStringLiteral("NUMNF"), QVariant()}});
    cabecalho.defineField(obrigatorio(QStringLiteral("NUMNF"), QStringLiteral("Nº nota")));
    cabecalho.defineField(obrigatorio(QStringLiteral("SERIE"), QStringLiteral("Série"), QMetaType::QString));
    cabecalho.defineField(
        obrigatorio(QStringLiteral("SUBSERIE"), QStringLiteral("Subsérie"), QMetaType::QString));
    cabecalho.defineField(obrigatorio(QStringLiteral("CODTIPOVENDA"), QStringLiteral("Tipo de venda")));
    cabecalho.defineField(obrigatorio(QStringLiteral("CODCONDPAG"), QStringLiteral("Cond. pagto.")));
    cabecalho.defineField(obrigatorio(QStringLiteral("CODFORMAPAG"), QStringLiteral("Forma Pag.")));
    cabecalho.defineField(obrigatorio(QStringLiteral("CODCFOP"), QStringLiteral("CFOP")));
    cabecalho.defineField(obrigatorio(QStringLiteral("CODCLIENTE"), QStringLiteral("Cliente")));
    struct Momento {
        const char* nome;
        const char* rotulo;
        bool data;
        bool obrigatorio;
    };
    // All four are full timestamps; the format and mask decide whether the date or the time is
    // shown. Emission is required, departure may stay empty.
    const Momento momentos[] = {{"DATAEMI", "Emissão", true, true},
                                {"HORAEMI", "Hora de emissão", false, true},
                                {"DATASAIDA", "Saida", true, false},
                                {"HORASAIDA", "Hora de saida", false, false}};
    for (const Momento& momento : momentos) {
        FieldDef campo =
            FieldDef::of(QLatin1String(momento.nome), QMetaType::QDateTime)
                .withLabel(QString::fromUtf8(momento.rotulo))
                .withFormat(momento.data ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("HH:mm:ss"))
                .withEditMask(momento.data ? QStringLiteral("99/99/9999") : QStringLiteral("99:99:99"));
        campo.required = momento.obrigatorio;
        cabecalho.defineField(campo);
    }
    const std::pair<const char*, const char*> valores[] = {
        {"TOTALITENS", "Valor Itens"},   {"BASEICMS", "Base ICMS"},
        {"VLRICMS", "Valor ICMS"},       {"BASEICMSSUB", "Base sub.tribut."},
        {"VLRICMSSUB", "Vlr.sub.trib."}, {"VLRFRETE", "Valor frete"},
        {"VLRSEGURO", "Vlr. seguro"},    {"OUTRASDESP", "Outras desp."},
        {"BASEIPI", "Base IPI"},         {"VLRIPI", "Valor IPI"},
        {"DESCONTO", "Desconto"},        {"TOTALNOTA", "Total nota"}};
    for (const auto& [nome, rotulo] : valores)
        cabecalho.defineField(valor(QLatin1String(nome), QString::fromUtf8(rotulo)).asRequired());
    cabecalho.defineField(obrigatorio(QStringLiteral("STATUS"), QStringLiteral("Status")));
    cabecalho.defineField(
        FieldDef::of(QStringLiteral("OBSFISCAL")).withLabel(QStringLiteral("Inf.complementar")));
    // This text comes from the CONDPAG join and is required too, so whoever sets CODCONDPAG must
    // also set DESCONDPAG, as preencheInclusao does.
    cabecalho.defineField(
        obrigatorio(QStringLiteral("DESCONDPAG"), QStringLiteral("Cond. pagto."), QMetaType::QString));
}

void NotaFiscalManual::defineItens(db::RecordTable& itens) {
    itens.setStatement(sqlItens, {{QStringLiteral("NUMNF"), QVariant()}});
    itens.defineField(FieldDef::of(QStringLiteral("NUMNF"), QMetaType::LongLong).hidden());
    itens.defineField(FieldDef::of(QStringLiteral("CODPROFABR")).withLabel(QStringLiteral("Cód.fabricante")));
    itens.defineField(FieldDef::of(QStringLiteral("DESCDESCPRO")).withLabel(QStringLiteral("Descrição")));
    itens.defineField(FieldDef::of(QStringLiteral("DESFABR")).withLabel(QStringLiteral("Marca")));
    itens.defineField(valor(QStringLiteral("PERCICMS"), QStringLiteral("ICMS")));
    itens.defineField(valor(QStringLiteral("PREVENDA"), QStringLiteral("Preço")));
    itens.defineField(FieldDef::of(QStringLiteral("QTD"), QMetaType::Double)
                          .withLabel(QStringLiteral("Qtde."))
                          .withFormat(QStringLiteral("#0.000")));
    itens.defineField(valor(QStringLiteral("TOTALITEM"), QStringLiteral("Total")));
    itens.defineField(valor(QStringLiteral("VLRICMS"), QStringLiteral("Vlr.ICMS")));
    itens.defineField(valor(QStringLiteral("VLRREDBC"), QStringLiteral("Vlr.Red. Base")));
    itens.defineField(FieldDef::of(QStringLiteral("ESTOQUE"), QMetaType::Double)
                          .withLabel(QStringLiteral("Estoque"))
                          .withFormat(QStringLiteral("#0.000")));
}

NotaFiscalManual::AparenciaStatus NotaFiscalManual::aparenciaStatus(const QVariant& status) {
    // toInt turns a null into 0, which would then be looked up as if it were a status.
    if (status.isNull())
        return {};
    switch (status.toInt()) {
    case Aberta:
        return {QStringLiteral("ABERTA"), Qt::blue};
    case Fechada:
        return {QStringLiteral("FECHADA"), Qt::red};
    case Impressa:
        return {QStringLiteral("IMPRESSA"), Qt::red};
    case Cancelada:
        return {QStringLiteral("CANCELADA"), Qt::yellow};
    default:
        return {};
    }
}

const QString NotaFiscalManual::MensagemNaoPodeEmitir =
    QStringLiteral("Não é possível abrir nota fiscal manual! Cupom ja emitido ou ECF Bloqueada.");

// Allowed while the state is estBloqueada and refused while it is estLivre; in the other states it
// depends on whether a coupon has been dated today. One row is enough to refuse, hence First 1.
bool NotaFiscalManual::podeEmitir(db::Connection& connection, Estado estado, const QDate& hoje) {
    if (estado == estBloqueada)
        return true;
    if (estado == estLivre)
        return false;
    // Coupon dates are timestamps: today runs from midnight to the next.
    return connection
        .select(
            QStringLiteral("Select First 1 Data From CupomFiscal Where Data >= :pData and Data < :pAmanha"),
            {{QStringLiteral("pData"), hoje}, {QStringLiteral("pAmanha"), hoje.addDays(1)}})
        .isEmpty();
}

// A blank UF on the invoice answers false. SP against SP with trailing blanks is false as well,
// because both sides are trimmed; RJ against SP is true.
bool NotaFiscalManual::somenteCfopInterestadual(const QString& ufNota, const QString& ufLoja) {
    return !ufNota.trimmed().isEmpty() && ufNota.trimmed() != ufLoja.trimmed();
}

// Always rounds, without consulting the product's IAT: 2,5 × 1,99 = 4,975 becomes 4,98.
Amount NotaFiscalManual::totalItem(Amount preco, Quantity qtd) {
    return money::itemTotal(preco, qtd, money::Rounding::Round);
}

NotaFiscalManual::NotaFiscalManual(db::Connection& connection, db::RecordTable& cabecalho,
                                   db::RecordTable& itens)
    : connection_(connection), cabecalho_(cabecalho), itens_(itens) {}

// -- header --------------------------------------------------------------------------------

void NotaFiscalManual::preencheInclusao(const StoreConfiguration& configuracao, const QDateTime& agora) {
    if (!cabecalho_.isEditing())
        cabecalho_.append();
    // The dates come from the store's configured date at midnight, while the times take the clock
    // value passed in, so the two can fall on different days.
    const QDateTime dia = configuracao.data().date().startOfDay();
    QVariantMap valores{
        {QStringLiteral("CODTIPOVENDA"), configuracao.value(QStringLiteral("TipoVendaPadrao"))},
        {QStringLiteral("DESCTIPOVENDA"), configuracao.value(QStringLiteral("DescTipoVenda"))},
        {QStringLiteral("SERIE"), configuracao.value(QStringLiteral("NFSeriePadrao"))},
        {QStringLiteral("SUBSERIE"), configuracao.value(QStringLiteral("NFSubSeriePadrao"))},
        {QStringLiteral("CODCONDPAG"), configuracao.value(QStringLiteral("CodCondPagPadrao"))},
        {QStringLiteral("DESCONDPAG"), configuracao.value(QStringLiteral("DesCondPag"))},
        {QStringLiteral("TIPO"), 1},
        {QStringLiteral("DATAEMI"), dia},
        {QStringLiteral("DATASAIDA"), dia},
        {QStringLiteral("HORAEMI"), agora},
        {QStringLiteral("HORASAIDA"), agora},
        {QStringLiteral("STATUS"), Aberta},
        {QStringLiteral("CODFORMAPAG"), 1}};
    for (const char* campo : valoresCabecalho)
        valores.insert(QLatin1String(campo), 0);
    cabecalho_.setValues(valores);
}

// Puts the header in edit and sets the customer. Without a UF the customer and name stay set, UF
// becomes null, the items are thrown away and the returned message says why; otherwise the result
// is an empty string.
QString NotaFiscalManual::defineCliente(const QVariant& codCli, const QString& nomeCli, const QString& uf) {
    poe(cabecalho_, QStringLiteral("CODCLIENTE"), codCli);
    cabecalho_.setValue(QStringLiteral("NOMECLI"), nomeCli);
    if (uf.trimmed().isEmpty()) {
        cabecalho_.setValue(QStringLiteral("UF"), QVariant());
        if (itens_.isActive()) {
            if (itens_.isEditing())
                itens_.cancel();
            itens_.emptyTable();
        }
        return QStringLiteral("Cliente não possui UF definida! Verifique cadastro!");
    }
    cabecalho_.setValue(QStringLiteral("UF"), uf.trimmed());
    return {};
}

QString NotaFiscalManual::defineCliente(int codCli) {
    const db::ResultSet cliente = connection_.select(sqlCliente, {{QStringLiteral("pCodCli"), codCli}});
    if (cliente.isEmpty())
        return QStringLiteral("Cliente não encontrado!");
    const db::Record& linha = cliente.first();
    return defineCliente(codCli, linha.text(QStringLiteral("NomeCli")), linha.text(QStringLiteral("UF")));
}

// posicao is an index into FormasPagamento and the stored code is one higher: 0 (Dinheiro) is kept
// as 1, 3 (A Prazo) as 4.
void NotaFiscalManual::defineFormaPagamento(int posicao) {
    poe(cabecalho_, QStringLiteral("CODFORMAPAG"), posicao + 1);
}

// Adds the substituted ICMS, other expenses, freight, insurance and IPI to the items and takes off
// the discount; VLRICMS and the BASE fields stay out. Items 100,00, freight 10,00 and discount
// 5,00 give 105,00 when the rest is zero.
Amount NotaFiscalManual::totalNota() const {
    return valorDe(cabecalho_, "TOTALITENS") + valorDe(cabecalho_, "VLRICMSSUB") +
           valorDe(cabecalho_, "OUTRASDESP") + valorDe(cabecalho_, "VLRFRETE") +
           valorDe(cabecalho_, "VLRSEGURO") + valorDe(cabecalho_, "VLRIPI") - valorDe(cabecalho_, "DESCONTO");
}

void NotaFiscalManual::recalculaTotais() {
    Amount soma;
    for (int i = 0; i < itens_.recordCount(); ++i)
        soma += Amount::fromDouble(itens_.valueAt(i, QStringLiteral("TOTALITEM")).toDouble());
    poe(cabecalho_, QStringLiteral("TOTALITENS"), soma.toDouble());
    // Comes after TOTALITENS, because totalNota reads that field back from the header. The header
    // stays in edit.
    cabecalho_.setValue(QStringLiteral("TOTALNOTA"), totalNota().toDouble());
}

// -- items ---------------------------------------------------------------------------------

bool NotaFiscalManual::copiaProduto(int codPro) {
    // An unknown product returns false with the item untouched. Otherwise poe puts the item in
    // edit on the first field and leaves it there, ready for completaItem.
    const db::ResultSet produto = connection_.select(sqlProduto, {{QStringLiteral("pCodPro"), codPro}});
    if (produto.isEmpty())
        return false;
    for (const QString& campo : CamposDoProduto)
        poe(itens_, campo, produto.first().value(campo));
    return true;
}

QString NotaFiscalManual::completaItem() {
    // The price is one of the fields copiaProduto brings in, so that call has to come first. A
    // zero price is refused before any other field is set.
    if (Amount::fromDouble(itens_.number(QStringLiteral("PREVENDA"))).isZero())
        return QStringLiteral("Produto está sem preço de venda e/ou preço de custo definido!");
    // One unit, so TOTALITEM equals the price. CFOP and its texts are copied from the header as it
    // stands at this moment, so the header needs its CFOP first.
    itens_.setValues({{QStringLiteral("QTD"), 1},
                      {QStringLiteral("TOTALITEM"), itens_.value(QStringLiteral("PREVENDA"))},
                      {QStringLiteral("CST"), QStringLiteral("060")},
                      {QStringLiteral("VLRICMS"), 0},
                      {QStringLiteral("VLRREDBC"), 0},
                      {QStringLiteral("CODCFOP"), cabecalho_.value(QStringLiteral("CODCFOP"))},
                      {QStringLiteral("CODFISCAL"), cabecalho_.value(QStringLiteral("CODFISCAL"))},
                      {QStringLiteral("DESNAT"), cabecalho_.value(QStringLiteral("DESNAT"))}});
    return {};
}

// Rewrites quantity and price in their rounded form and computes the total from those, so the
// three stored values agree: a price of 10,004 becomes 10,00, and 3 units total 30,00, not 30,01.
// Outside an edit it does nothing.
void NotaFiscalManual::recalculaItem() {
    if (!itens_.isEditing())
        return;
    const Quantity qtd = Quantity::fromDouble(itens_.number(QStringLiteral("QTD")));
    const Amount preco = Amount::fromDouble(itens_.number(QStringLiteral("PREVENDA"))).rounded(2);
    itens_.setValues({{QStringLiteral("QTD"), qtd.toDouble()},
                      {QStringLiteral("PREVENDA"), preco.toDouble()},
                      {QStringLiteral("TOTALITEM"), totalItem(preco, qtd).toDouble()}});
}

QString NotaFiscalManual::confereItem() const {
    const QVariant estoque = itens_.value(QStringLiteral("ESTOQUE"));
    if (!estoque.isNull() && Quantity::fromDouble(estoque.toDouble()).isZero())
        return QStringLiteral("Produto sem estoque!");
    const QVariant codPro = itens_.value(QStringLiteral("CODPRO"));
    for (int i = 0; i < itens_.recordCount(); ++i) {
        if (i != itens_.position() && itens_.valueAt(i, QStringLiteral("CODPRO")) == codPro)
            return QStringLiteral("Produto já informado nesta nota!");
    }
    return {};
}

// -- number, saving and closing ------------------------------------------------------------

bool NotaFiscalManual::nova() const {
    // New covers two stages: the row still being inserted, and the row posted in memory but not
    // yet written. Both tests are needed because postaPendentes moves it from the first to the
    // second.
    return cabecalho_.state() == db::RecordTable::State::Insert ||
           cabecalho_.updateStatus() == db::RecordTable::UpdateStatus::Inserted;
}

QString NotaFiscalManual::confereNumero() const {
    const QVariant numero = cabecalho_.value(QStringLiteral("NUMNF"));
    if (numero.isNull() || numero.toLongLong() <= 0)
        return QStringLiteral("Número da nota fiscal inválido! Informe um número maior que zero.");
    // The search goes by number alone, so a number used under another series is refused too; the
    // message names the series found.
    const db::ResultSet existente =
        connection_.select(QStringLiteral("Select Serie From PDVNFManual Where NumNF = :pNumNF"),
                           {{QStringLiteral("pNumNF"), numero}});
    if (existente.isEmpty())
        return {};
    return QStringLiteral("Nota fiscal nº %1 série %2 já cadastrada! Informe outro número.")
        .arg(numero.toLongLong())
        .arg(existente.first().text(QStringLiteral("Serie")).trimmed());
}

void NotaFiscalManual::postaPendentes() {
    if (itens_.isEditing())
        itens_.post();
    if (cabecalho_.isEditing())
        cabecalho_.post();
}

// A new invoice's number is checked, and its items carry the number it ended with.
void NotaFiscalManual::confereGravacao() {
    // An invoice already stored skips the check, since confereNumero would find its own row and
    // refuse it.
    if (!nova())
        return;
    const QString recusa = confereNumero();
    if (!recusa.isEmpty())
        throw Error(recusa);
    const QVariant numero = cabecalho_.value(QStringLiteral("NUMNF"));
    // The items table may not be open, hence isActive in the condition. Rows that already carry
    // the number are passed over so that they gain no needless change to write.
    for (int i = 0; itens_.isActive() && i < itens_.recordCount(); ++i) {
        if (itens_.valueAt(i, QStringLiteral("NUMNF")) == numero)
            continue;
        itens_.moveTo(i);
        itens_.edit();
        itens_.setValue(QStringLiteral("NUMNF"), numero);
        itens_.post();
    }
}

void NotaFiscalManual::aplica(db::Transaction& transacao) {
    // The header goes first, so that a new invoice's row is there when its items are written.
    cabecalho_.applyUpdates(transacao);
    if (itens_.isActive())
        itens_.applyUpdates(transacao);
}

void NotaFiscalManual::grava() {
    postaPendentes();
    confereGravacao();
    // The function can run again after a failed attempt, so the change logs stay unmerged until it
    // has returned; merging them earlier would leave a repeat with nothing to send.
    db::runWithRetry(connection_, [this](db::Transaction& transacao) { aplica(transacao); });
    cabecalho_.mergeChangeLog();
    if (itens_.isActive())
        itens_.mergeChangeLog();
}

QString NotaFiscalManual::historicoEstoque() const {
    return QStringLiteral("NOTA FISCAL MANUAL-NUM ") + cabecalho_.text(QStringLiteral("NUMNF"));
}

void NotaFiscalManual::baixaEstoque(db::Transaction& transacao) {
    std::vector<int> produtos;
    for (int i = 0; i < itens_.recordCount(); ++i)
        produtos.push_back(int(itens_.valueAt(i, QStringLiteral("CODPRO")).toLongLong()));
    // The products are locked together before the first one is moved, so the whole invoice's stock
    // is held up front rather than item by item.
    EstoqueCupom::travaProdutos(transacao, produtos);
    for (int i = 0; i < itens_.recordCount(); ++i) {
        const int codPro = produtos.at(size_t(i));
        const Quantity qtd = Quantity::fromDouble(itens_.valueAt(i, QStringLiteral("QTD")).toDouble());
        EstoqueCupom::moveEstoque(transacao, codPro, -qtd);
        EstoqueCupom::gravaLedger(transacao, codPro, historicoEstoque(), -qtd);
    }
}

void NotaFiscalManual::fecha() {
    postaPendentes();
    if (!itens_.isActive() || itens_.isEmpty())
        throw Error(QStringLiteral("Informe os itens da nota fiscal!"));
    confereGravacao();
    const QVariant status = cabecalho_.value(QStringLiteral("STATUS"));
    try {
        // Set in memory ahead of aplica so that the closed status is written with the rest of the
        // header.
        poe(cabecalho_, QStringLiteral("STATUS"), Fechada);
        cabecalho_.post();
        db::runWithRetry(connection_, [this](db::Transaction& transacao) {
            // Invoice and stock share one transaction, so a failure in baixaEstoque keeps the
            // invoice rows from being committed, and a retry goes through both again.
            aplica(transacao);
            baixaEstoque(transacao);
        });
    } catch (...) {
        if (cabecalho_.isEditing())
            cabecalho_.cancel();
        // The old status is put back so that the invoice can be corrected and closed again; item
        // numbers set by confereGravacao stay.
        poe(cabecalho_, QStringLiteral("STATUS"), status);
        cabecalho_.post();
        throw;
    }
    cabecalho_.mergeChangeLog();
    itens_.mergeChangeLog();
}

} // namespace mirovex::documents
