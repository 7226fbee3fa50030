/*
 * Writes a manual invoice step by step from script values, over two record tables, header and
 * items, that the invoice rules also work on. Opening fills and posts the header, each item is
 * checked before it is posted and then updates the totals, and closing hands the invoice to the
 * rules. A flag keeps the order: items and closing need an opened invoice, and a second one cannot
 * start before the first is closed.
 */
#include "NotaDoRoteiro.h"

#include "EstacaoDeVenda.h"
#include "ecf/RotinasECF.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/fiscalprinter/FiscalPrinter.h"

namespace mirovex {

using documents::NotaFiscalManual;

// The rules object is given references to the two tables, so these must be declared before it in
// the class. Their fields are defined here, before abre first opens them.
NotaDoRoteiro::NotaDoRoteiro(EstacaoDeVenda& estacao)
    : estacao_(estacao), cabecalho_(estacao.conexao()), itens_(estacao.conexao()),
      nota_(estacao.conexao(), cabecalho_, itens_) {
    NotaFiscalManual::defineCabecalho(cabecalho_);
    NotaFiscalManual::defineItens(itens_);
}

// Goes through the station's messages, so the refusal carries the script's line and marks the
// command as refused. The constant false lets callers return it directly.
bool NotaDoRoteiro::recusa(const QString& mensagem) {
    estacao_.mensagens().warning(mensagem);
    return false;
}

// Takes exactly a number, a series and a customer, a count the script checks beforehand. The
// invoice counts as in progress only after the last step, so a refusal anywhere in between still
// lets a new "nota" be tried.
bool NotaDoRoteiro::abre(const QStringList& valores) {
    if (emAndamento_)
        return recusa(
            QStringLiteral("Existe uma nota fiscal manual em andamento! Use \"nota-fecha\" antes."));
    AppContext& contexto = estacao_.contexto();
    if (!NotaFiscalManual::podeEmitir(estacao_.conexao(), estacao_.rotinas().Impressora().Estado(),
                                      contexto.services.clock->today()))
        return recusa(NotaFiscalManual::MensagemNaoPodeEmitir);
    bool numero = false;
    const qlonglong numNF = valores.at(0).toLongLong(&numero);
    if (!numero)
        return recusa(QStringLiteral("Número da nota fiscal inválido: %1").arg(valores.at(0)));
    bool codigo = false;
    const int codCli = valores.at(2).toInt(&codigo);
    if (!codigo)
        return recusa(QStringLiteral("Código de cliente inválido: %1").arg(valores.at(2)));
    // Both tables are reopened so that the new invoice does not start on what a closed or refused
    // one left in them.
    for (db::RecordTable* tabela : {&cabecalho_, &itens_}) {
        tabela->close();
        tabela->open();
    }
    const QDateTime agora = contexto.services.clock->now();
    // The defaults go in first and the script's values over them; in the other order the defaults
    // could replace the number, series or dates given.
    nota_.preencheInclusao(*contexto.configuration, agora);
    // the script's day is the program's clock (set by "dia" in training)
    cabecalho_.setValues({{QStringLiteral("NUMNF"), numNF},
                          {QStringLiteral("SERIE"), valores.at(1).toUpper()},
                          {QStringLiteral("DATAEMI"), agora.date().startOfDay()},
                          {QStringLiteral("DATASAIDA"), agora.date().startOfDay()}});
    // Needs the number and series just set. An empty text means accepted, and the customer is
    // filled in only if the number passed.
    QString refusal = nota_.confereNumero();
    if (refusal.isEmpty())
        refusal = nota_.defineCliente(codCli);
    if (!refusal.isEmpty())
        return recusa(refusal);
    // the store's usual nature: the first of its state, or of another state for a customer there
    const bool interestadual = NotaFiscalManual::somenteCfopInterestadual(
        cabecalho_.text(QStringLiteral("UF")), contexto.configuration->text(QStringLiteral("UF")));
    // The code is matched as text: "5%" within the store's state, "6%" for another. With 5102 and
    // 5405 registered, the ordering picks 5102.
    const db::ResultSet natureza = estacao_.conexao().select(
        QStringLiteral("Select First 1 CodNat, CodFiscal, DesNat From NatOper Where Tipo = 1 And "
                       "(Cast(CodFiscal As VarChar(10)) Like :pInicio) Order By CodFiscal"),
        {{QStringLiteral("pInicio"), interestadual ? QStringLiteral("6%") : QStringLiteral("5%")}});
    if (natureza.isEmpty())
        return recusa(QStringLiteral("CFOP não encontrado!"));
    cabecalho_.setValues({{QStringLiteral("CODCFOP"), natureza.first().value(QStringLiteral("CodNat"))},
                          {QStringLiteral("CODFISCAL"), natureza.first().value(QStringLiteral("CodFiscal"))},
                          {QStringLiteral("DESNAT"), natureza.first().value(QStringLiteral("DesNat"))}});
    cabecalho_.post();
    emAndamento_ = true;
    return true;
}

bool NotaDoRoteiro::item(const QStringList& valores) {
    if (!emAndamento_)
        return recusa(QStringLiteral("Nenhuma nota fiscal manual em andamento! Use \"nota\" antes."));
    bool numero = false;
    const int codPro = valores.at(0).toInt(&numero);
    if (!numero)
        return recusa(QStringLiteral("Código de produto inválido: %1").arg(valores.at(0)));
    // Quantity and price are checked before a row is appended, so a bad value leaves nothing to
    // undo.
    const std::optional<money::Quantity> qtd = money::Quantity::parse(valores.at(1));
    if (!qtd || *qtd <= money::Quantity())
        return recusa(QStringLiteral("Quantidade inválida: %1").arg(valores.at(1)));
    // Left empty when the script gives no price, and then the price already on the row stays.
    std::optional<money::Amount> preco;
    if (valores.size() > 2) {
        preco = money::Amount::parse(valores.at(2));
        if (!preco || *preco <= money::Amount())
            return recusa(QStringLiteral("Preço inválido: %1").arg(valores.at(2)));
    }
    // From here until the post the row is pending, so every refusal must cancel it first. The
    // number ties it to the header.
    itens_.append();
    itens_.setValue(QStringLiteral("NUMNF"), cabecalho_.value(QStringLiteral("NUMNF")));
    if (!nota_.copiaProduto(codPro)) {
        itens_.cancel();
        return recusa(QStringLiteral("Produto %1 não cadastrado!").arg(codPro));
    }
    QString refusal = nota_.completaItem();
    if (refusal.isEmpty()) {
        // Written after the product's data, so the script's quantity and price prevail. The
        // recalculation follows, and the check comes last because it has to judge the final
        // figures.
        itens_.setValue(QStringLiteral("QTD"), qtd->toDouble());
        if (preco)
            itens_.setValue(QStringLiteral("PREVENDA"), preco->toDouble());
        nota_.recalculaItem();
        refusal = nota_.confereItem();
    }
    if (!refusal.isEmpty()) {
        itens_.cancel();
        return recusa(refusal);
    }
    itens_.post();
    // Runs after the item is posted, so that the new line counts in the totals, which the header
    // then stores.
    nota_.recalculaTotais();
    cabecalho_.post();
    return true;
}

bool NotaDoRoteiro::fecha() {
    if (!emAndamento_)
        return recusa(QStringLiteral("Nenhuma nota fiscal manual em andamento! Use \"nota\" antes."));
    if (!estacao_.mensagens().ask(QStringLiteral("Deseja realmente fechar a nota?")))
        return false;
    nota_.fecha();
    // Cleared only after the closing returns: if it throws, the invoice is still in progress and
    // can be closed again.
    emAndamento_ = false;
    console::out()
        << QStringLiteral("NOTA %1 SERIE %2 TOTAL %3")
               .arg(cabecalho_.text(QStringLiteral("NUMNF")), cabecalho_.text(QStringLiteral("SERIE")),
                    money::Amount::fromDouble(cabecalho_.number(QStringLiteral("TOTALNOTA"))).format())
        << Qt::endl;
    return true;
}

} // namespace mirovex
