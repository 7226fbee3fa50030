/*
 * Prepares two record tables, one for a DAV's header and one for its items, and reads status from
 * their values. Each define function first attaches a SELECT, then describes the fields, writing
 * everything into the table passed in and keeping nothing itself. Both statements take the same
 * CODPED parameter, so one order number selects a header together with its items. The remaining
 * functions turn stored status codes into what a window can show or test.
 */
#include "documents/PedVenda.h"

namespace mirovex::documents::PedVenda {

namespace {

// The customer is an inner join, so a header whose CODCLIENTE has no match in CLIENTES yields no
// row. Seller and payment condition are left joins: without a match the header still loads, with
// USUARIO or DESCONDPAG null.
const QString sqlCabecalho = QStringLiteral("SELECT PV.CODPED, PV.CODCLIENTE, PV.CODUSUARIO, PV.DATA, "
                                            "PV.CODCONDPAG, PV.HORA, PV.VALITENS, PV.DESCONTO,\n"
                                            "  PV.ACRESCIMO, PV.FRETE, PV.TOTALPED, PV.OBSERVACAO, "
                                            "PV.STATUS, PV.CODNF, PV.CODCUPOM, PV.COO, PV.CCF,\n"
                                            "  CL.NOMECLI, U.USUARIO, C.DESCONDPAG\n"
                                            "FROM PDVPEDVENDA PV\n"
                                            "  INNER JOIN CLIENTES CL ON PV.CODCLIENTE = CL.CODCLI\n"
                                            "  LEFT JOIN USUARIOS U ON PV.CODUSUARIO = U.CODUSUARIO\n"
                                            "  LEFT JOIN CONDPAG C ON PV.CODCONDPAG = C.CODCONDPAG\n"
                                            "WHERE PV.CODPED = :CODPED");

// An item appears only when its product, that product's description and its manufacturer all
// exist, since the three are inner joins. Cancelled items are not filtered out; CANCELADO comes
// along so that itemCancelado can tell them apart.
const QString sqlItens =
    QStringLiteral("SELECT PI.CODPED, PI.ITEM, PI.CODPRO, PI.ORDEM, PI.QTD, PI.PRECOINF, PI.PREVENDA, "
                   "PI.DESCONTO, PI.TOTALITEM,\n"
                   "  PI.PRECUS, PI.CANCELADO, PI.CODSITTRIB, PI.PERCICMS, PI.TOTPARCREDZ,\n"
                   "  P.CODPROFABR, P.LOCAL, D.DESCDESCPRO, F.DESFABR, P.CODUN\n"
                   "FROM PDVPEDVENDAITENS PI\n"
                   "  INNER JOIN PRODUTOS P ON PI.CODPRO = P.CODPRO\n"
                   "  INNER JOIN DESCPROD D ON P.CODDESCPRO = D.CODDESCPRO\n"
                   "  INNER JOIN FABRICANTES F ON P.CODFABR = F.CODFABR\n"
                   "WHERE PI.CODPED = :CODPED\n"
                   "ORDER BY PI.ITEM");

using db::FieldDef;

// Returns the definition by value so that a caller can chain further settings, as QTD does with
// its own format and PercDescGeral with its calculated mark.
FieldDef valor(const QString& nome, const QString& rotulo) {
    return FieldDef::of(nome, QMetaType::Double).withLabel(rotulo).withFormat(FormatoValor);
}

} // namespace

void defineCabecalho(db::RecordTable& cabecalho) {
    // CODPED starts as null, and an SQL comparison with null is never true, so the statement
    // matches no row until a real number is set.
    cabecalho.setStatement(sqlCabecalho, {{QStringLiteral("CODPED"), QVariant()}});
    // The ten zeros pad the number on display: 123 shows as 0000000123.
    cabecalho.defineField(FieldDef::of(QStringLiteral("CODPED"), QMetaType::LongLong)
                              .withLabel(QStringLiteral("N° orçamento"))
                              .withFormat(QStringLiteral("0000000000")));
    cabecalho.defineField(FieldDef::of(QStringLiteral("CODCLIENTE"), QMetaType::LongLong)
                              .withLabel(QStringLiteral("Cliente"))
                              .asRequired());
    // Required on entry even though the join tolerates a missing user, so orders of a seller no
    // longer in USUARIOS can still be read.
    cabecalho.defineField(FieldDef::of(QStringLiteral("CODUSUARIO"), QMetaType::LongLong)
                              .withLabel(QStringLiteral("Vendedor"))
                              .asRequired());
    cabecalho.defineField(FieldDef::of(QStringLiteral("DATA"), QMetaType::QDateTime)
                              .withLabel(QStringLiteral("Data"))
                              .withFormat(QStringLiteral("dd/MM/yyyy"))
                              .asRequired());
    cabecalho.defineField(FieldDef::of(QStringLiteral("CODCONDPAG"), QMetaType::LongLong)
                              .withLabel(QStringLiteral("Cond pagamento")));
    cabecalho.defineField(valor(QStringLiteral("VALITENS"), QStringLiteral("Valor Orcamento")));
    cabecalho.defineField(valor(QStringLiteral("DESCONTO"), QStringLiteral("Desconto do itens")));
    cabecalho.defineField(valor(QStringLiteral("ACRESCIMO"), QStringLiteral("Desp. Acessória")));
    cabecalho.defineField(valor(QStringLiteral("FRETE"), QStringLiteral("Frete")));
    cabecalho.defineField(valor(QStringLiteral("TOTALPED"), QStringLiteral("Valor Líquido")));
    cabecalho.defineField(FieldDef::of(QStringLiteral("OBSERVACAO")).withLabel(QStringLiteral("Observação")));
    cabecalho.defineField(FieldDef::of(QStringLiteral("CCF"), QMetaType::LongLong).notWritten());
    // The SELECT has no column of this name, hence the calculated mark.
    cabecalho.defineField(valor(QStringLiteral("PercDescGeral"), QStringLiteral("% desconto")).calculated());
}

void defineItens(db::RecordTable& itens) {
    itens.setStatement(sqlItens, {{QStringLiteral("CODPED"), QVariant()}});
    itens.defineField(FieldDef::of(QStringLiteral("CODPED"), QMetaType::LongLong).hidden());
    itens.defineField(FieldDef::of(QStringLiteral("ITEM"), QMetaType::LongLong).hidden());
    itens.defineField(FieldDef::of(QStringLiteral("CODPROFABR")).withLabel(QStringLiteral("Cód.Fabr.")));
    itens.defineField(FieldDef::of(QStringLiteral("DESFABR")).withLabel(QStringLiteral("Marca")));
    itens.defineField(FieldDef::of(QStringLiteral("DESCDESCPRO")).withLabel(QStringLiteral("Descrição")));
    itens.defineField(valor(QStringLiteral("PREVENDA"), QStringLiteral("Preço venda")));
    // The later format takes the place of the one set by valor: 1.5 still shows two decimals,
    // while 0.755 keeps its third.
    itens.defineField(valor(QStringLiteral("QTD"), QStringLiteral("Qtde.")).withFormat(FormatoQuantidade));
    itens.defineField(valor(QStringLiteral("DESCONTO"), QStringLiteral("Desconto")));
    itens.defineField(valor(QStringLiteral("TOTALITEM"), QStringLiteral("Total")));
    itens.defineField(valor(QStringLiteral("PRECOINF"), QStringLiteral("Preço informado")));
    itens.defineField(valor(QStringLiteral("PRECUS"), QStringLiteral("Custo")));
    itens.defineField(FieldDef::of(QStringLiteral("PERCICMS"), QMetaType::Double).withFormat(FormatoValor));
}

AparenciaStatus aparenciaStatus(const QString& status) {
    if (status == Aberto)
        return {QStringLiteral("ABERTO"), Qt::blue};
    if (status == Fechado)
        return {QStringLiteral("FECHADO"), Qt::red};
    if (status == Cancelado)
        return {QStringLiteral("CANCELADO"),
                QColor(0x9c, 0x5a, 0x00)}; // dark amber: yellow is unreadable on white
    // Reached for a null, empty or unknown code, and for lowercase letters, as the comparisons are
    // case-sensitive. The default QColor is invalid, which isValid() reveals.
    return {};
}

// Only an exact "S" counts as cancelled; a null CANCELADO converts to an empty string and gives
// false.
bool itemCancelado(const db::RecordTable& itens, int posicao) {
    return itens.valueAt(posicao, QStringLiteral("CANCELADO")).toString() == QLatin1String("S");
}

} // namespace mirovex::documents::PedVenda
