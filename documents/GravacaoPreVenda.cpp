/*
 * Turns typed lines such as 12:1,5 into a pre-sale stored in PDVPreVenda and PDVPreVendaItens.
 * ItemPreVenda::deTexto parses one line; GravacaoPreVenda::grava takes the parsed items, checks
 * the customer, and has linhaDoProduto price each product from its row. Nothing is written until
 * all lines and the running total have passed, and then ChaveSequencial hands a number to the
 * callback that inserts header and items in one transaction. Refusals are raised as Error with a
 * message for the operator.
 */
#include "documents/GravacaoPreVenda.h"

#include "platform/Error.h"
#include "platform/fiscalprinter/LimitesImpressora.h"
#include "registration/ChaveSequencial.h"

namespace mirovex::documents {

using money::Amount;
using money::Quantity;

namespace {

// A product's line of the pre-sale, with the values it is written with.
struct LinhaPreVenda {
    int codPro = 0;
    Quantity qtd;
    Amount preVenda, preCus, totalItem;
    QString codSitTrib;
    money::Percent percIcms;
};

// The product as the coupon reads it for a pre-sale (description and maker joined).
LinhaPreVenda linhaDoProduto(db::Connection& conexao, const ItemPreVenda& item) {
    // The inner joins select no columns from D or F but act as a filter: a product whose
    // description or maker row is missing comes back empty and is reported as not registered.
    const db::ResultSet produtos = conexao.select(
        QStringLiteral("Select P.PreVenda, P.PreCus, P.SitTribut, P.Origem, P.Tributacao, P.PerICMS, P.IAT "
                       "From Produtos P Join DescProd D On D.CodDescPro = P.CodDescPro "
                       "Join Fabricantes F On F.CodFabr = P.CodFabr Where P.CodPro = :pCodPro"),
        {{QStringLiteral("pCodPro"), item.codPro}});
    if (produtos.isEmpty())
        throw Error(QStringLiteral("Produto %1 não cadastrado!").arg(item.codPro));
    const db::Record p = produtos.first();
    LinhaPreVenda linha;
    linha.codPro = item.codPro;
    linha.qtd = item.qtd;
    linha.preVenda = Amount::fromDouble(p.number(QStringLiteral("PreVenda")));
    if (linha.preVenda <= Amount())
        throw Error(QStringLiteral("Produto %1 está sem preço de venda!").arg(item.codPro));
    if (p.text(QStringLiteral("SitTribut")).trimmed().isEmpty())
        throw Error(QStringLiteral("Produto %1 com cadastro incompleto!").arg(item.codPro));
    linha.preCus = Amount::fromDouble(p.number(QStringLiteral("PreCus")));
    const money::Rounding iat = money::roundingOfIat(p.text(QStringLiteral("IAT")));
    if (const std::optional<QString> alem = LimitesImpressora::confereItem(linha.qtd, linha.preVenda))
        throw Error(QStringLiteral("Produto %1: %2").arg(item.codPro).arg(*alem));
    linha.totalItem = money::itemTotal(linha.preVenda, linha.qtd, iat);
    // Origin followed by the tax code padded to two digits: Origem 0 with Tributacao 60 gives 060,
    // and with 5 gives 005. A null Tributacao leaves the origin on its own.
    linha.codSitTrib = p.text(QStringLiteral("Origem"));
    if (!p.isNull(QStringLiteral("Tributacao")))
        linha.codSitTrib +=
            QStringLiteral("%1").arg(p.integer(QStringLiteral("Tributacao")), 2, 10, QLatin1Char('0'));
    linha.percIcms = money::Percent::fromDouble(p.number(QStringLiteral("PerICMS")));
    return linha;
}

} // namespace

ItemPreVenda ItemPreVenda::deTexto(const QString& texto) {
    // Splitting gives at least one part even for an empty text, so first() is valid before the
    // size is tested. A missing colon gives one part and 1:2:3 gives three; both are refused.
    const QStringList partes = texto.split(u':');
    bool numero = false;
    const int codPro = partes.first().trimmed().toInt(&numero);
    if (partes.size() != 2 || !numero)
        throw Error(QStringLiteral("Item inválido: \"%1\" (use CODPRO:QTD, como 12:1,5)").arg(texto));
    const std::optional<Quantity> qtd = Quantity::parse(partes.last().trimmed());
    // Tested ahead of the general check so that a number that is too large gets its own message; a
    // text that is no number falls through to the next one.
    if (qtd && *qtd > LimitesImpressora::quantidade)
        throw Error(
            QStringLiteral("Quantidade acima do limite da impressora fiscal (9.999,999) no item \"%1\".")
                .arg(texto));
    if (!qtd || *qtd <= Quantity())
        throw Error(QStringLiteral("Quantidade inválida no item \"%1\": informe um número maior que zero, "
                                   "com até três casas decimais.")
                        .arg(texto));
    return {codPro, *qtd};
}

PreVendaGravada GravacaoPreVenda::grava(int codCliente, const QList<ItemPreVenda>& itens,
                                        const QDateTime& data) {
    if (itens.isEmpty())
        throw Error(QStringLiteral("Informe ao menos um item da pré-venda."));
    const db::ResultSet clientes =
        conexao_.select(QStringLiteral("Select NomeCli From Clientes Where CodCli = :pCodCli"),
                        {{QStringLiteral("pCodCli"), codCliente}});
    if (clientes.isEmpty())
        throw Error(QStringLiteral("Cliente %1 não cadastrado!").arg(codCliente));

    // Lines are priced before a number is taken, so a refused product uses up no number and leaves
    // no partial pre-sale.
    QList<LinhaPreVenda> linhas;
    PreVendaGravada gravada;
    gravada.nomeCliente = clientes.first().text(QStringLiteral("NomeCli"));
    for (const ItemPreVenda& item : itens) {
        linhas.append(linhaDoProduto(conexao_, item));
        gravada.total += linhas.last().totalItem;
        // The sum is tested after each item, so the loop stops at the one that takes it past the
        // limit.
        if (const std::optional<QString> alem = LimitesImpressora::confereValor(gravada.total))
            throw Error(*alem);
    }
    gravada.itens = int(linhas.size());
    const QVariant condicao = conexao_.scalar(QStringLiteral("Select CodCondPagPadrao From PDVConfig"));

    registration::ChaveSequencial numero(conexao_, QStringLiteral("PDVPreVenda"),
                                         QStringLiteral("CodPreVenda"));
    numero.depoisDeTomar = depoisDeTomarNumero;
    // Can run more than once, with a new number each time, so it opens its own transaction and
    // fills codPreVenda after the commit. The lines are captured by reference and stay unchanged
    // between runs.
    numero.grava([&](int codPreVenda) {
        db::Transaction transacao = conexao_.transaction();
        // :pValItens feeds both ValItens and TotalPreVenda; they agree because discount, surcharge
        // and freight are written as 0.
        transacao.execute(
            QStringLiteral(
                "Insert Into PDVPreVenda (CodPreVenda, CodCliente, Data, CodCondPag, ValItens, Desconto, "
                "Acrescimo, Frete, TotalPreVenda, Status) Values (:pCodPreVenda, :pCodCliente, "
                ":pData, :pCodCondPag, :pValItens, 0, 0, 0, :pValItens, 'F')"),
            {{QStringLiteral("pCodPreVenda"), codPreVenda},
             {QStringLiteral("pCodCliente"), codCliente},
             {QStringLiteral("pData"), data},
             {QStringLiteral("pCodCondPag"), condicao},
             {QStringLiteral("pValItens"), gravada.total.toDouble()}});
        // Declared inside the callback so that numbering restarts at 1 on a repeated run. :pItem
        // fills both Item and Ordem, and :pPreVenda both PrecoInf and PreVenda.
        int item = 0;
        for (const LinhaPreVenda& linha : std::as_const(linhas)) {
            ++item;
            transacao.execute(
                QStringLiteral(
                    "Insert Into PDVPreVendaItens (CodPreVenda, Item, CodPro, Ordem, Qtd, PrecoInf, "
                    "PreVenda, Desconto, TotalItem, PreCus, Cancelado, CodSitTrib, PercICMS) Values "
                    "(:pCodPreVenda, :pItem, :pCodPro, :pItem, :pQtd, :pPreVenda, :pPreVenda, 0, "
                    ":pTotalItem, :pPreCus, 'N', :pCodSitTrib, :pPercICMS)"),
                {{QStringLiteral("pCodPreVenda"), codPreVenda},
                 {QStringLiteral("pItem"), item},
                 {QStringLiteral("pCodPro"), linha.codPro},
                 {QStringLiteral("pQtd"), linha.qtd.toDouble()},
                 {QStringLiteral("pPreVenda"), linha.preVenda.toDouble()},
                 {QStringLiteral("pTotalItem"), linha.totalItem.toDouble()},
                 {QStringLiteral("pPreCus"), linha.preCus.toDouble()},
                 {QStringLiteral("pCodSitTrib"), linha.codSitTrib},
                 {QStringLiteral("pPercICMS"), linha.percIcms.toDouble()}});
        }
        transacao.commit();
        gravada.codPreVenda = codPreVenda;
    });
    return gravada;
}

} // namespace mirovex::documents
