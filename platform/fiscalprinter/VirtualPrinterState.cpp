/*
 * Turns the virtual printer's state into JSON and back, and works out the totals that are derived
 * rather than stored. EstadoImpressora::toJson goes down through the nested records, each writing
 * its own object, and fromJson rebuilds them in the same shape. A writer and its reader are tied
 * only by the key strings, so a key renamed on one side reads back as a default, with no error.
 * The helpers at the top settle how dates, amounts, letters, maps and lists are represented. The
 * document totals work from the item and payment lists each time they are called, so they follow
 * changes to those lists.
 */
#include "platform/fiscalprinter/VirtualPrinterState.h"

#include <QJsonArray>

namespace mirovex::virtualprinter {

namespace {

// An invalid date is written as an empty string, which lerData turns back into an invalid date.
// "No date" therefore survives saving, which matters for dataMovimento, where invalid means the
// day has no movement.
QString textoData(const QDate& data) {
    return data.isValid() ? data.toString(Qt::ISODate) : QString();
}
QDate lerData(const QJsonValue& valor) {
    return QDate::fromString(valor.toString(), Qt::ISODate);
}
// Qt::ISODate carries no milliseconds, so a time read back is cut to the whole second and may
// differ from the one held in memory before saving.
QString textoDataHora(const QDateTime& momento) {
    return momento.isValid() ? momento.toString(Qt::ISODate) : QString();
}
QDateTime lerDataHora(const QJsonValue& valor) {
    return QDateTime::fromString(valor.toString(), Qt::ISODate);
}
// Amounts travel as JSON numbers read through double, which holds whole numbers exactly up to
// 2^53, far above ordinary cent totals. A missing or non-numeric value gives 0. The conversion
// applies no scale, so Item's quantity in thousandths goes through it as well.
Centavos lerCentavos(const QJsonValue& valor) {
    return qint64(valor.toDouble());
}
// The empty check must come before at(0), which requires a character at that position. A missing
// key also arrives here as empty text and takes padrao.
QChar lerLetra(const QJsonValue& valor, QChar padrao) {
    const QString texto = valor.toString();
    return texto.isEmpty() ? padrao : texto.at(0);
}

QJsonObject mapaParaJson(const QMap<QString, Centavos>& mapa) {
    QJsonObject json;
    for (auto it = mapa.begin(); it != mapa.end(); ++it)
        json.insert(it.key(), double(it.value()));
    return json;
}

// A value that is absent or not an object gives an empty map, the same as a day with nothing
// recorded.
QMap<QString, Centavos> mapaDeJson(const QJsonValue& valor) {
    QMap<QString, Centavos> mapa;
    const QJsonObject json = valor.toObject();
    for (auto it = json.begin(); it != json.end(); ++it)
        mapa.insert(it.key(), lerCentavos(it.value()));
    return mapa;
}

// The element converter is passed in, so one loop serves every record type. The array keeps the
// list's order, which item and payment lists rely on to come back as they were.
template <typename T, typename ParaJson> QJsonArray listaParaJson(const QList<T>& lista, ParaJson paraJson) {
    QJsonArray json;
    for (const T& elemento : lista)
        json.append(paraJson(elemento));
    return json;
}

// T appears only in the return type, so callers must name it, as in listaDeJson<Item>. Anything
// but an array gives an empty list, while an element that is not an object still yields a record
// made of defaults, keeping the count.
template <typename T, typename DeJson> QList<T> listaDeJson(const QJsonValue& valor, DeJson deJson) {
    QList<T> lista;
    for (const QJsonValue& elemento : valor.toArray())
        lista.append(deJson(elemento.toObject()));
    return lista;
}

QJsonObject aliquotaParaJson(const AliquotaProgramada& a) {
    return {{"indice", a.indice}, {"tipo", QString(a.tipo)}, {"centesimos", a.centesimos}};
}

// The values fill the struct by position, so their order must follow the field order in
// AliquotaProgramada. The same holds for the other readers that return a braced list.
AliquotaProgramada aliquotaDeJson(const QJsonObject& json) {
    return {json["indice"].toString(), lerLetra(json["tipo"], u'T'), json["centesimos"].toInt()};
}

QJsonObject formaParaJson(const FormaProgramada& f) {
    return {{"indice", f.indice}, {"descricao", f.descricao}, {"permiteVinculado", f.permiteVinculado}};
}

FormaProgramada formaDeJson(const QJsonObject& json) {
    return {json["indice"].toString(), json["descricao"].toString(), json["permiteVinculado"].toBool()};
}

QJsonObject relatorioParaJson(const RelatorioProgramado& r) {
    return {{"indice", r.indice}, {"descricao", r.descricao}, {"contador", r.contador}};
}

RelatorioProgramado relatorioDeJson(const QJsonObject& json) {
    return {json["indice"].toString(), json["descricao"].toString(), json["contador"].toInt()};
}

// Writes cancelled items too, since the totals skip them by their flag instead of by their
// absence. The net value is left out because liquido() derives it from bruto, desconto and
// acrescimo.
QJsonObject itemParaJson(const Item& i) {
    return {{"numero", i.numero},
            {"codigo", i.codigo},
            {"descricao", i.descricao},
            {"unidade", i.unidade},
            {"totalizador", i.totalizador},
            {"tributo", QString(i.tributo)},
            {"quantidade", double(i.quantidade)},
            {"unitario", double(i.unitario)},
            {"bruto", double(i.bruto)},
            {"desconto", double(i.desconto)},
            {"acrescimo", double(i.acrescimo)},
            {"cancelado", i.cancelado}};
}

Item itemDeJson(const QJsonObject& json) {
    Item i;
    i.numero = json["numero"].toInt();
    i.codigo = json["codigo"].toString();
    i.descricao = json["descricao"].toString();
    i.unidade = json["unidade"].toString();
    i.totalizador = json["totalizador"].toString();
    i.tributo = lerLetra(json["tributo"], u'T');
    i.quantidade = lerCentavos(json["quantidade"]);
    i.unitario = lerCentavos(json["unitario"]);
    i.bruto = lerCentavos(json["bruto"]);
    i.desconto = lerCentavos(json["desconto"]);
    i.acrescimo = lerCentavos(json["acrescimo"]);
    i.cancelado = json["cancelado"].toBool();
    return i;
}

QJsonObject pagamentoParaJson(const Pagamento& p) {
    return {{"forma", p.forma},
            {"valor", double(p.valor)},
            {"observacao", p.observacao},
            {"imprimeVinculado", p.imprimeVinculado},
            {"vinculado", double(p.vinculado)}};
}

// valor and vinculado are both Centavos, so exchanging them here would still compile and would
// silently mix the amount paid with the part already covered by vouchers.
Pagamento pagamentoDeJson(const QJsonObject& json) {
    return {json["forma"].toString(), lerCentavos(json["valor"]), json["observacao"].toString(),
            json["imprimeVinculado"].toBool(), lerCentavos(json["vinculado"])};
}

} // namespace

// Fields not set here keep the struct's defaults: ECF, store and user number 1, item totals
// rounded instead of truncated, and no X reading demanded at the start of the day.
Identidade Identidade::padrao(ModeloECF modelo) {
    Identidade id;
    id.marca = marcaDoModelo(modelo);
    id.modelo = QStringLiteral("MIROVEX VIRTUAL");
    id.numSerie = QStringLiteral("MV000000000000000001");
    id.tipo = QStringLiteral("ECF-IF");
    id.versaoSB = QStringLiteral("01.00.00");
    id.dataHoraSB = QDateTime(QDate(2010, 1, 4), QTime(8, 0, 0));
    id.codNacional = QStringLiteral("990101");
    id.cnpj = QStringLiteral("11222333000181");
    id.ie = QStringLiteral("123456789");
    id.im = QStringLiteral("98765");
    id.razaoSocial = QStringLiteral("LOJA DE TREINAMENTO LTDA");
    id.endereco = QStringLiteral("RUA DAS PALMEIRAS, 100 - CENTRO");
    return id;
}

QJsonObject Identidade::toJson() const {
    return {{"numSerie", numSerie},
            {"marca", marca},
            {"modelo", modelo},
            {"tipo", tipo},
            {"versaoSB", versaoSB},
            {"dataHoraSB", textoDataHora(dataHoraSB)},
            {"codNacional", codNacional},
            {"numECF", numECF},
            {"numLoja", numLoja},
            {"numUsuario", numUsuario},
            {"cnpj", cnpj},
            {"ie", ie},
            {"im", im},
            {"razaoSocial", razaoSocial},
            {"endereco", endereco},
            {"truncaItens", truncaItens},
            {"exigeLeituraX", exigeLeituraX}};
}

// The three numbers fall back to 1 instead of toInt's usual 0, matching the struct's own defaults
// when a key is missing.
Identidade Identidade::fromJson(const QJsonObject& json) {
    Identidade id;
    id.numSerie = json["numSerie"].toString();
    id.marca = json["marca"].toString();
    id.modelo = json["modelo"].toString();
    id.tipo = json["tipo"].toString();
    id.versaoSB = json["versaoSB"].toString();
    id.dataHoraSB = lerDataHora(json["dataHoraSB"]);
    id.codNacional = json["codNacional"].toString();
    id.numECF = json["numECF"].toInt(1);
    id.numLoja = json["numLoja"].toInt(1);
    id.numUsuario = json["numUsuario"].toInt(1);
    id.cnpj = json["cnpj"].toString();
    id.ie = json["ie"].toString();
    id.im = json["im"].toString();
    id.razaoSocial = json["razaoSocial"].toString();
    id.endereco = json["endereco"].toString();
    id.truncaItens = json["truncaItens"].toBool();
    id.exigeLeituraX = json["exigeLeituraX"].toBool();
    return id;
}

QJsonObject Contadores::toJson() const {
    return {{"coo", coo}, {"ccf", ccf}, {"gnf", gnf}, {"grg", grg}, {"cdc", cdc},
            {"crz", crz}, {"cro", cro}, {"cfc", cfc}, {"ncn", ncn}};
}

Contadores Contadores::fromJson(const QJsonObject& json) {
    Contadores c;
    c.coo = json["coo"].toInt();
    c.ccf = json["ccf"].toInt();
    c.gnf = json["gnf"].toInt();
    c.grg = json["grg"].toInt();
    c.cdc = json["cdc"].toInt();
    c.crz = json["crz"].toInt();
    // Falls back to 1, the value a new Contadores starts with; the other counters start at 0,
    // which plain toInt() already gives.
    c.cro = json["cro"].toInt(1);
    c.cfc = json["cfc"].toInt();
    c.ncn = json["ncn"].toInt();
    return c;
}

// Adds the partials as they stand and takes nothing off for discounts or cancellations, so
// parciais must already hold net amounts. An empty day gives 0.
Centavos TotaisDia::vendaLiquida() const {
    Centavos total = 0;
    for (Centavos parcial : parciais)
        total += parcial;
    return total;
}

QJsonObject TotaisDia::toJson() const {
    return {{"vendaBruta", double(vendaBruta)},
            {"parciais", mapaParaJson(parciais)},
            {"cancelamentoICMS", double(cancelamentoICMS)},
            {"descontoICMS", double(descontoICMS)},
            {"acrescimoICMS", double(acrescimoICMS)},
            {"cancelamentoISS", double(cancelamentoISS)},
            {"descontoISS", double(descontoISS)},
            {"acrescimoISS", double(acrescimoISS)},
            {"naoFiscais", mapaParaJson(naoFiscais)},
            {"pagamentos", mapaParaJson(pagamentos)},
            {"troco", double(troco)},
            {"cooInicial", cooInicial}};
}

TotaisDia TotaisDia::fromJson(const QJsonObject& json) {
    TotaisDia t;
    t.vendaBruta = lerCentavos(json["vendaBruta"]);
    t.parciais = mapaDeJson(json["parciais"]);
    t.cancelamentoICMS = lerCentavos(json["cancelamentoICMS"]);
    t.descontoICMS = lerCentavos(json["descontoICMS"]);
    t.acrescimoICMS = lerCentavos(json["acrescimoICMS"]);
    t.cancelamentoISS = lerCentavos(json["cancelamentoISS"]);
    t.descontoISS = lerCentavos(json["descontoISS"]);
    t.acrescimoISS = lerCentavos(json["acrescimoISS"]);
    t.naoFiscais = mapaDeJson(json["naoFiscais"]);
    t.pagamentos = mapaDeJson(json["pagamentos"]);
    t.troco = lerCentavos(json["troco"]);
    t.cooInicial = json["cooInicial"].toInt();
    return t;
}

// Sums each remaining item after its own discount and surcharge, but before the subtotal's
// adjustment, which subtotal() adds on top.
Centavos Documento::totalItens() const {
    Centavos total = 0;
    for (const Item& item : itens)
        if (!item.cancelado)
            total += item.liquido();
    return total;
}

// With 1000 cents in "01", 500 in "02" and an adjustment of -100, the total is 1500 and the
// truncated shares are -66 and -33. These make -99, so the missing -1 goes to "01", giving -67 and
// -33, exactly -100 together.
QMap<QString, Centavos> Documento::ajustePorTotalizador() const {
    QMap<QString, Centavos> base;
    for (const Item& item : itens)
        if (!item.cancelado)
            base[item.totalizador] += item.liquido();
    const Centavos total = totalItens();
    QMap<QString, Centavos> partes;
    // A zero total would be a division by zero below. The check also covers a document with no
    // active items, whose empty map has no first key to take. Callers get an empty map, not one
    // filled with zeros.
    if (ajuste == 0 || total == 0)
        return partes;
    // The largest totalizer takes what the shares leave, so that they add up to the adjustment.
    QString maior = base.firstKey();
    Centavos distribuido = 0;
    for (auto it = base.begin(); it != base.end(); ++it) {
        // Multiplies before dividing because integer division would otherwise reduce most shares
        // to zero: 1000 / 1500 is 0, while -100 * 1000 / 1500 is -66. Division truncates toward
        // zero for discounts and surcharges alike, and the product must fit in qint64.
        partes[it.key()] = ajuste * it.value() / total;
        distribuido += partes[it.key()];
        // The strict comparison leaves a tie with the first key in map order. Three equal
        // totalizers of 1000 sharing -100 get -33 each, and the first one ends at -34.
        if (it.value() > base.value(maior))
            maior = it.key();
    }
    partes[maior] += ajuste - distribuido;
    return partes;
}

// Starts from the adjustment shares and adds each active item to its totalizer; a key not there
// yet starts at 0. With shares of -67 and -33 over 1000 and 500, the result is 933 and 467, which
// add up to 1400, the same as subtotal() gives.
QMap<QString, Centavos> Documento::liquidoPorTotalizador() const {
    QMap<QString, Centavos> liquido = ajustePorTotalizador();
    for (const Item& item : itens)
        if (!item.cancelado)
            liquido[item.totalizador] += item.liquido();
    return liquido;
}

// Counts the full amounts handed over, including what goes back as change. Paying 2000 on a
// subtotal of 1400 makes this 2000 and troco() 600.
Centavos Documento::totalPago() const {
    Centavos total = 0;
    for (const Pagamento& pagamento : pagamentos)
        total += pagamento.valor;
    return total;
}

// The type is saved as the enum's number, so renumbering TipoDocumento would change the meaning of
// documents already saved. Totals and change are not written, as they follow from the items, the
// adjustment and the payments.
QJsonObject Documento::toJson() const {
    return {{"tipo", int(tipo)},
            {"coo", coo},
            {"ccf", ccf},
            {"gnf", gnf},
            {"grg", grg},
            {"cdc", cdc},
            {"crz", crz},
            {"inicio", textoDataHora(inicio)},
            {"fim", textoDataHora(fim)},
            {"consumidor", consumidor},
            {"nome", nome},
            {"endereco", endereco},
            {"itens", listaParaJson(itens, itemParaJson)},
            {"subtotalizado", subtotalizado},
            {"ajuste", double(ajuste)},
            {"pagamentos", listaParaJson(pagamentos, pagamentoParaJson)},
            {"cancelado", cancelado},
            {"cooReferencia", cooReferencia},
            {"relatorio", relatorio},
            {"valor", double(valor)},
            {"rodape", rodape},
            {"linhas", QJsonArray::fromStringList(linhas)}};
}

Documento Documento::fromJson(const QJsonObject& json) {
    Documento d;
    d.tipo = TipoDocumento(json["tipo"].toInt(docCupomFiscal));
    d.coo = json["coo"].toInt();
    d.ccf = json["ccf"].toInt();
    d.gnf = json["gnf"].toInt();
    d.grg = json["grg"].toInt();
    d.cdc = json["cdc"].toInt();
    d.crz = json["crz"].toInt();
    d.inicio = lerDataHora(json["inicio"]);
    d.fim = lerDataHora(json["fim"]);
    d.consumidor = json["consumidor"].toString();
    d.nome = json["nome"].toString();
    d.endereco = json["endereco"].toString();
    d.itens = listaDeJson<Item>(json["itens"], itemDeJson);
    d.subtotalizado = json["subtotalizado"].toBool();
    d.ajuste = lerCentavos(json["ajuste"]);
    d.pagamentos = listaDeJson<Pagamento>(json["pagamentos"], pagamentoDeJson);
    d.cancelado = json["cancelado"].toBool();
    d.cooReferencia = json["cooReferencia"].toInt();
    d.relatorio = json["relatorio"].toString();
    d.valor = lerCentavos(json["valor"]);
    d.rodape = json["rodape"].toString();
    // An element that is not a string becomes an empty line instead of being dropped, so the
    // number of printed lines stays the same.
    for (const QJsonValue& linha : json["linhas"].toArray())
        d.linhas.append(linha.toString());
    return d;
}

// The record carries its own rates and payment forms beside the totals. The register keys in
// totais can thus be resolved from the record itself, even after the printer's current lists have
// changed.
QJsonObject RegistroReducaoZ::toJson() const {
    return {{"contadores", contadores.toJson()},
            {"dataMovimento", textoData(dataMovimento)},
            {"emissao", textoDataHora(emissao)},
            {"grandeTotal", double(grandeTotal)},
            {"totais", totais.toJson()},
            {"aliquotas", listaParaJson(aliquotas, aliquotaParaJson)},
            {"formas", listaParaJson(formas, formaParaJson)}};
}

RegistroReducaoZ RegistroReducaoZ::fromJson(const QJsonObject& json) {
    RegistroReducaoZ r;
    r.contadores = Contadores::fromJson(json["contadores"].toObject());
    r.dataMovimento = lerData(json["dataMovimento"]);
    r.emissao = lerDataHora(json["emissao"]);
    r.grandeTotal = lerCentavos(json["grandeTotal"]);
    r.totais = TotaisDia::fromJson(json["totais"].toObject());
    r.aliquotas = listaDeJson<AliquotaProgramada>(json["aliquotas"], aliquotaDeJson);
    r.formas = listaDeJson<FormaProgramada>(json["formas"], formaDeJson);
    return r;
}

// Counters, totals and dates keep their defaults, so the printer starts with no movement, no open
// document and an empty fiscal memory.
EstadoImpressora EstadoImpressora::novo(const Identidade& identidade) {
    EstadoImpressora e;
    e.identidade = identidade;
    // The indices double as the keys of TotaisDia::parciais, so they must stay unique. "01" to
    // "04" are ICMS rates and "05" is ISSQN, where 500 means 5,00 %.
    e.aliquotas = {
        {"01", u'T', 1800}, {"02", u'T', 1200}, {"03", u'T', 700}, {"04", u'T', 2500}, {"05", u'S', 500}};
    // The last value says whether the form admits a credit/debit voucher: here only "02" and "03"
    // do. The indices are also the keys under which the day's payments are added up.
    e.formas = {
        {"01", "DINHEIRO", false}, {"02", "CHEQUE", true}, {"03", "CARTAO", true}, {"04", "A PRAZO", false}};
    e.relatorios = {{"01", "MEIOS PAGAMENTO", 0},
                    {"02", "DAVS EMITIDOS", 0},
                    {"03", "IDENTIF PAF-ECF", 0},
                    {"04", "PARAMETROS CONF", 0}};
    e.naoFiscais = {QStringLiteral("SANGRIA"), QStringLiteral("SUPRIMENTO")};
    return e;
}

QJsonObject EstadoImpressora::toJson() const {
    QJsonObject json{{"identidade", identidade.toJson()},
                     {"contadores", contadores.toJson()},
                     {"grandeTotal", double(grandeTotal)},
                     {"dia", dia.toJson()},
                     {"dataMovimento", textoData(dataMovimento)},
                     {"bloqueadaAte", textoData(bloqueadaAte)},
                     {"ajusteRelogio", double(ajusteRelogio)},
                     {"horarioVerao", horarioVerao},
                     {"ultimoDocumento", textoDataHora(ultimoDocumento)},
                     {"aliquotas", listaParaJson(aliquotas, aliquotaParaJson)},
                     {"formas", listaParaJson(formas, formaParaJson)},
                     {"relatorios", listaParaJson(relatorios, relatorioParaJson)},
                     {"naoFiscais", QJsonArray::fromStringList(naoFiscais)}};
    // Both documents are written only when present, because fromJson takes the mere existence of
    // the key as the sign that there is one.
    if (aberto)
        json.insert("aberto", aberto->toJson());
    if (ultimoCupom)
        json.insert("ultimoCupom", ultimoCupom->toJson());
    return json;
}

// Starts from an empty state, not from novo(), so missing lists come back empty instead of with
// the initial rates and forms. memoriaFiscal is left empty too and has to be filled separately.
EstadoImpressora EstadoImpressora::fromJson(const QJsonObject& json) {
    EstadoImpressora e;
    e.identidade = Identidade::fromJson(json["identidade"].toObject());
    e.contadores = Contadores::fromJson(json["contadores"].toObject());
    e.grandeTotal = lerCentavos(json["grandeTotal"]);
    e.dia = TotaisDia::fromJson(json["dia"].toObject());
    e.dataMovimento = lerData(json["dataMovimento"]);
    e.bloqueadaAte = lerData(json["bloqueadaAte"]);
    e.ajusteRelogio = qint64(json["ajusteRelogio"].toDouble());
    e.horarioVerao = json["horarioVerao"].toBool();
    e.ultimoDocumento = lerDataHora(json["ultimoDocumento"]);
    e.aliquotas = listaDeJson<AliquotaProgramada>(json["aliquotas"], aliquotaDeJson);
    e.formas = listaDeJson<FormaProgramada>(json["formas"], formaDeJson);
    e.relatorios = listaDeJson<RelatorioProgramado>(json["relatorios"], relatorioDeJson);
    for (const QJsonValue& descricao : json["naoFiscais"].toArray())
        e.naoFiscais.append(descricao.toString());
    // The key is tested first because a missing one would read as an empty object, and
    // Documento::fromJson would turn that into a default fiscal coupon. The printer would then
    // appear to have a coupon open.
    if (json.contains("aberto"))
        e.aberto = Documento::fromJson(json["aberto"].toObject());
    if (json.contains("ultimoCupom"))
        e.ultimoCupom = Documento::fromJson(json["ultimoCupom"].toObject());
    return e;
}

} // namespace mirovex::virtualprinter
