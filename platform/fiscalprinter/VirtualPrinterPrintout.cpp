/*
 * Builds the text of the printer's documents as lists of lines, one method per block. A document
 * is put together from cabecalho, then the blocks for its content, then encerramento; the methods
 * return their lines and leave joining and printing to the caller. They are const and share only
 * estado_, which supplies the identity and the current names of rates, payment forms and reports.
 * Blocks about a day or a range take their figures from the Z reduction records passed in. Amounts
 * arrive as Centavos and become text at the last step, through valor.
 */
#include "platform/fiscalprinter/VirtualPrinterPrintout.h"

#include "platform/fiscalprinter/VirtualPrinterText.h"

namespace mirovex::virtualprinter {

using namespace texto;

namespace {

// Punctuates exactly 14 characters, as 11222333444455 to 11.222.333/4444-55; text of another
// length is printed as it stands.
QString cnpjFormatado(const QString& cnpj) {
    if (cnpj.size() != 14)
        return cnpj;
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(cnpj.left(2), cnpj.mid(2, 3), cnpj.mid(5, 3), cnpj.mid(8, 4), cnpj.mid(12, 2));
}

// The name is read as Latin-1, so keep it plain ASCII: an accented letter in a UTF-8 source would
// come out as two wrong characters.
QString contador(const char* nome, int valor, int digitos) {
    return QLatin1String(nome) + u':' + numero(valor, digitos);
}

// Expects the magnitude and adds the sign itself, which is why subtotal passes -cupom.ajuste for a
// discount.
QString negativo(Centavos centavos) {
    return u'-' + valor(centavos);
}

} // namespace

// CNPJ and IE lines are printed even when empty; the IM line is left out when there is none.
QStringList Impressos::identificacao() const {
    const Identidade& id = estado_.identidade;
    QStringList linhas;
    for (const QString& linha : quebra(id.razaoSocial))
        linhas.append(centro(linha));
    for (const QString& linha : quebra(id.endereco))
        linhas.append(centro(linha));
    linhas.append(QStringLiteral("CNPJ:%1").arg(cnpjFormatado(id.cnpj)));
    linhas.append(QStringLiteral("IE:%1").arg(id.ie));
    if (!id.im.isEmpty())
        linhas.append(QStringLiteral("IM:%1").arg(id.im));
    return linhas;
}

// The types are listed without a default, so a compiler that checks enum switches can point out a
// new one; docCancelamento and docTodos leave the switch and share the last title.
QString Impressos::titulo(const Documento& documento) const {
    switch (documento.tipo) {
    case docCupomFiscal:
        return QStringLiteral("CUPOM FISCAL");
    case docComprovanteNaoFiscal:
        return QStringLiteral("COMPROVANTE NÃO-FISCAL");
    case docRelatorioGerencial:
        return QStringLiteral("RELATÓRIO GERENCIAL");
    case docCupomVinculado:
        return QStringLiteral("COMPROVANTE CRÉDITO OU DÉBITO");
    case docLeituraX:
        return QStringLiteral("LEITURA X");
    case docReducaoZ:
        return QStringLiteral("REDUÇÃO Z");
    case docLeituraMemoriaFiscal:
        return QStringLiteral("LEITURA DA MEMÓRIA FISCAL");
    case docCancelamento:
    case docTodos:
        break;
    }
    return QStringLiteral("CANCELAMENTO");
}

// Opens a document: identification, date and COO, the counters of its type, the consumer if known,
// and the title. Coupons and management reports get a further block and a closing rule.
QStringList Impressos::cabecalho(const Documento& documento) const {
    QStringList linhas{traco(u'=')};
    linhas += identificacao();
    linhas.append(traco());
    linhas.append(ladoALado(dataHora(documento.inicio), contador("COO", documento.coo, 6)));
    // Each type shows the counters that number it besides the COO; readings, Z reductions and
    // cancellations have only the COO here.
    switch (documento.tipo) {
    case docCupomFiscal:
        linhas.append(contador("CCF", documento.ccf, 6));
        break;
    case docComprovanteNaoFiscal:
        linhas.append(contador("GNF", documento.gnf, 6));
        break;
    case docRelatorioGerencial:
        linhas.append(contador("GNF", documento.gnf, 6) + u' ' + contador("GRG", documento.grg, 6));
        break;
    case docCupomVinculado:
        linhas.append(contador("GNF", documento.gnf, 6) + u' ' + contador("CDC", documento.cdc, 4));
        break;
    default:
        break;
    }
    // These are printed only if already filled in when the header is built; later changes to the
    // document do not reach lines already returned.
    if (!documento.consumidor.isEmpty())
        linhas.append(QStringLiteral("CPF/CNPJ consumidor: ") + documento.consumidor);
    if (!documento.nome.isEmpty())
        linhas += quebra(QStringLiteral("NOME: ") + documento.nome);
    if (!documento.endereco.isEmpty())
        linhas += quebra(QStringLiteral("END: ") + documento.endereco);
    linhas.append(traco());
    linhas.append(centro(titulo(documento)));
    if (documento.tipo == docCupomFiscal) {
        // The column titles mirror item(): the first matches its number, code and description
        // line, the second its quantity, unit, price, totalizer and value line. Change them
        // together.
        linhas.append(QStringLiteral("ITEM CÓDIGO DESCRIÇÃO"));
        linhas.append(ladoALado(QStringLiteral("QTD. UN. VL.UNIT(R$) ST"), QStringLiteral("VL.ITEM(R$)")));
        linhas.append(traco());
    } else if (documento.tipo == docRelatorioGerencial) {
        // For a management report, relatorio is the index of a programmed report; an index that is
        // not programmed prints no name, only the rule.
        for (const RelatorioProgramado& relatorio : estado_.relatorios)
            if (relatorio.indice == documento.relatorio)
                linhas.append(centro(relatorio.descricao));
        linhas.append(traco());
    }
    return linhas;
}

// The time comes from the caller and not from the document, so the footer can show a later moment
// than the header. The blank line at the end separates this document from the next on the roll.
QStringList Impressos::encerramento(const QDateTime& momento) const {
    const Identidade& id = estado_.identidade;
    QStringList linhas{traco()};
    linhas += quebra(QStringLiteral("%1 %2 %3").arg(id.marca, id.tipo, id.modelo));
    linhas.append(QStringLiteral("VERSÃO:%1 ECF:%2 LJ:%3")
                      .arg(id.versaoSB, numero(id.numECF, 3), numero(id.numLoja, 4)));
    linhas.append(dataHora(momento));
    linhas.append(ladoALado(QStringLiteral("FAB:") + id.numSerie, QStringLiteral("BR")));
    linhas.append(traco(u'='));
    linhas.append(QString());
    return linhas;
}

// Looks the rate up in the current programme: index "01" with type "T" prints as 01T followed by
// the percentage. Codes without a rate, such as FF, come back unchanged.
QString Impressos::descricaoTotalizador(const QString& totalizador) const {
    for (const AliquotaProgramada& aliquota : estado_.aliquotas)
        if (aliquota.indice == totalizador)
            return aliquota.indice + aliquota.tipo + percentual(aliquota.centesimos) + u'%';
    return totalizador;
}

// Falls back to the index, so a payment with an unknown form still prints a label beside its
// value.
QString Impressos::descricaoForma(const QString& indice) const {
    for (const FormaProgramada& forma : estado_.formas)
        if (forma.indice == indice)
            return forma.descricao;
    return indice;
}

QStringList Impressos::item(const Item& item) const {
    // The three texts go into one arg() call, which fills the places in a single pass; with
    // chained calls a description containing %1 would itself be filled in.
    QStringList linhas =
        quebra(QStringLiteral("%1 %2 %3").arg(numero(item.numero, 3), item.codigo, item.descricao));
    const QString detalhe = QStringLiteral("    %1 %2 X %3 %4")
                                .arg(quantidade(item.quantidade), item.unidade, valor(item.unitario),
                                     descricaoTotalizador(item.totalizador));
    // The value shown is the gross one. A discount or surcharge on the item follows on its own
    // line, so the reader can get from gross to net.
    linhas.append(ladoALado(detalhe, valor(item.bruto)));
    if (item.desconto > 0)
        linhas.append(ladoALado(QStringLiteral("    desconto sobre item"), negativo(item.desconto)));
    if (item.acrescimo > 0)
        linhas.append(ladoALado(QStringLiteral("    acréscimo sobre item"), u'+' + valor(item.acrescimo)));
    return linhas;
}

// Takes back the net value, not the gross one printed with the sale, because the item's discount
// or surcharge goes with it.
QStringList Impressos::itemCancelado(const Item& item) const {
    return {
        ladoALado(QStringLiteral("CANCELAMENTO ITEM ") + numero(item.numero, 3), negativo(item.liquido()))};
}

QStringList Impressos::itemNaoFiscal(const Item& item) const {
    return {ladoALado(numero(item.numero, 3) + u' ' + item.descricao, valor(item.bruto))};
}

// Without an adjustment only the total is printed. With ajuste at -150 there are three amounts:
// the sum of the items, a discount of 150 centavos with a minus sign, and the total.
QStringList Impressos::subtotal(const Documento& cupom) const {
    QStringList linhas{traco()};
    if (cupom.ajuste != 0) {
        linhas.append(ladoALado(QStringLiteral("SUBTOTAL R$"), valor(cupom.totalItens())));
        if (cupom.ajuste < 0)
            linhas.append(ladoALado(QStringLiteral("DESCONTO R$"), negativo(-cupom.ajuste)));
        else
            linhas.append(ladoALado(QStringLiteral("ACRÉSCIMO R$"), u'+' + valor(cupom.ajuste)));
    }
    linhas.append(ladoALado(QStringLiteral("TOTAL R$"), valor(cupom.subtotal())));
    return linhas;
}

QStringList Impressos::pagamento(const Pagamento& pagamento) const {
    QStringList linhas{ladoALado(descricaoForma(pagamento.forma), valor(pagamento.valor))};
    linhas += quebra(pagamento.observacao);
    return linhas;
}

// Gives no lines when nothing is due back, so the caller can append the result without a check.
QStringList Impressos::troco(const Documento& documento) const {
    if (documento.troco() <= 0)
        return {};
    return {ladoALado(QStringLiteral("TROCO R$"), valor(documento.troco()))};
}

// Shows just the notice and the total, with no COO, whereas cancelamento names the document it
// cancels. In both, a type other than docCupomFiscal is worded as a non-fiscal voucher.
QStringList Impressos::cupomCancelado(const Documento& documento) const {
    const QString nome = documento.tipo == docCupomFiscal
                             ? QStringLiteral("CUPOM FISCAL CANCELADO")
                             : QStringLiteral("COMPROVANTE NÃO-FISCAL CANCELADO");
    return {traco(), centro(nome),
            ladoALado(QStringLiteral("TOTAL CANCELADO R$"), valor(documento.subtotal()))};
}

// The argument is the document being cancelled, so the COO printed here is that one's; the
// cancellation's own COO belongs in its header. The CCF line is for coupons, as vouchers are
// numbered by GNF.
QStringList Impressos::cancelamento(const Documento& cancelado) const {
    QStringList linhas;
    if (cancelado.tipo == docCupomFiscal) {
        linhas.append(centro(QStringLiteral("CANCELAMENTO DE CUPOM FISCAL")));
        linhas.append(ladoALado(QStringLiteral("COO DO CUPOM CANCELADO:"), numero(cancelado.coo, 6)));
        linhas.append(ladoALado(QStringLiteral("CCF DO CUPOM CANCELADO:"), numero(cancelado.ccf, 6)));
    } else {
        linhas.append(centro(QStringLiteral("CANCELAMENTO DE COMPROVANTE NÃO-FISCAL")));
        linhas.append(ladoALado(QStringLiteral("COO DO COMPROVANTE CANCELADO:"), numero(cancelado.coo, 6)));
    }
    linhas.append(ladoALado(QStringLiteral("VALOR DA OPERAÇÃO CANCELADA R$"), valor(cancelado.subtotal())));
    return linhas;
}

// In a linked voucher, relatorio holds the index of the payment form, not of a report as in
// cabecalho, hence the lookup through descricaoForma.
QStringList Impressos::vinculado(const Documento& vinculado) const {
    return {ladoALado(QStringLiteral("COO DO DOCUMENTO VINCULADO:"), numero(vinculado.cooReferencia, 6)),
            ladoALado(descricaoForma(vinculado.relatorio), valor(vinculado.valor)), traco()};
}

// Works from the record alone and does not touch estado_, so a past reduction prints with the
// rates and payment forms stored in it even if the programme has changed since. A record without a
// valid movement date prints SEM MOVIMENTO.
QStringList Impressos::leituraDia(const RegistroReducaoZ& dia) const {
    const TotaisDia& t = dia.totais;
    const Contadores& c = dia.contadores;
    QStringList linhas;
    linhas.append(ladoALado(QStringLiteral("MOVIMENTO DO DIA:"), dia.dataMovimento.isValid()
                                                                     ? data(dia.dataMovimento)
                                                                     : QStringLiteral("SEM MOVIMENTO")));
    linhas.append(traco());
    linhas.append(centro(QStringLiteral("CONTADORES")));
    linhas.append(ladoALado(QStringLiteral("COO inicial do dia:"), numero(t.cooInicial, 6)));
    linhas.append(ladoALado(QStringLiteral("Contador de Cupom Fiscal (CCF):"), numero(c.ccf, 6)));
    linhas.append(ladoALado(QStringLiteral("Geral de Operação Não-Fiscal (GNF):"), numero(c.gnf, 6)));
    linhas.append(ladoALado(QStringLiteral("Relatório Gerencial (GRG):"), numero(c.grg, 6)));
    linhas.append(ladoALado(QStringLiteral("Comprovante Crédito ou Débito (CDC):"), numero(c.cdc, 4)));
    linhas.append(ladoALado(QStringLiteral("Reduções Z (CRZ):"), numero(c.crz, 4)));
    linhas.append(ladoALado(QStringLiteral("Reinício de Operação (CRO):"), numero(c.cro, 3)));
    linhas.append(traco());
    linhas.append(centro(QStringLiteral("TOTALIZADORES")));
    linhas.append(ladoALado(QStringLiteral("GRANDE TOTAL:"), valor(dia.grandeTotal)));
    linhas.append(ladoALado(QStringLiteral("VENDA BRUTA DIÁRIA:"), valor(t.vendaBruta)));
    linhas.append(ladoALado(QStringLiteral("CANCELAMENTO ICMS:"), valor(t.cancelamentoICMS)));
    linhas.append(ladoALado(QStringLiteral("DESCONTO ICMS:"), valor(t.descontoICMS)));
    linhas.append(ladoALado(QStringLiteral("ACRÉSCIMO ICMS:"), valor(t.acrescimoICMS)));
    linhas.append(ladoALado(QStringLiteral("CANCELAMENTO ISSQN:"), valor(t.cancelamentoISS)));
    linhas.append(ladoALado(QStringLiteral("DESCONTO ISSQN:"), valor(t.descontoISS)));
    linhas.append(ladoALado(QStringLiteral("ACRÉSCIMO ISSQN:"), valor(t.acrescimoISS)));
    linhas.append(ladoALado(QStringLiteral("VENDA LÍQUIDA:"), valor(t.vendaLiquida())));
    linhas.append(traco());
    linhas.append(centro(QStringLiteral("TOTALIZADORES PARCIAIS")));
    // Each stored rate gets a line even without sales, since value() gives zero for a missing key.
    // FF, II and NN are not programmed rates and are added by hand below.
    for (const AliquotaProgramada& aliquota : dia.aliquotas)
        linhas.append(ladoALado(aliquota.indice + aliquota.tipo + percentual(aliquota.centesimos) + u'%',
                                valor(t.parciais.value(aliquota.indice))));
    linhas.append(ladoALado(QStringLiteral("Substituição tributária (FF)"), valor(t.parciais.value("FF"))));
    linhas.append(ladoALado(QStringLiteral("Isento (II)"), valor(t.parciais.value("II"))));
    linhas.append(ladoALado(QStringLiteral("Não incidência (NN)"), valor(t.parciais.value("NN"))));
    linhas.append(traco());
    linhas.append(centro(QStringLiteral("TOTALIZADORES NÃO FISCAIS")));
    // This section goes by the entries present in the map, so a day without them leaves it empty;
    // the payment section goes by the stored forms and shows zeros.
    for (auto it = t.naoFiscais.begin(); it != t.naoFiscais.end(); ++it)
        linhas.append(ladoALado(it.key(), valor(it.value())));
    linhas.append(traco());
    linhas.append(centro(QStringLiteral("MEIOS DE PAGAMENTO")));
    for (const FormaProgramada& forma : dia.formas)
        linhas.append(ladoALado(forma.descricao, valor(t.pagamentos.value(forma.indice))));
    linhas.append(ladoALado(QStringLiteral("TROCO"), valor(t.troco)));
    return linhas;
}

// The full and the simplified reading end with the same totals; they differ in whether each
// reduction is detailed before them. The reductions must be in CRZ order, because the range and
// the final grand total are read from the ends of the list.
QStringList Impressos::memoriaFiscal(const QList<RegistroReducaoZ>& reducoes, const QString& intervalo,
                                     bool simplificada) const {
    QStringList linhas{centro(simplificada ? QStringLiteral("SIMPLIFICADA") : QStringLiteral("COMPLETA")),
                       ladoALado(QStringLiteral("INTERVALO:"), intervalo), traco()};
    // Has to return here: first() and last() below are not allowed on an empty list.
    if (reducoes.isEmpty()) {
        linhas.append(centro(QStringLiteral("NENHUMA REDUÇÃO Z NO INTERVALO")));
        return linhas;
    }
    Centavos vendaBruta = 0;
    QMap<QString, Centavos> parciais;
    for (const RegistroReducaoZ& z : reducoes) {
        vendaBruta += z.totais.vendaBruta;
        // Summing comes before the test for the simplified form, which would otherwise skip it.
        // Two days with FF at 500 and 300, the second also with "01" at 200, give 800 for FF and
        // 200 for "01"; a key seen for the first time starts from zero.
        for (auto it = z.totais.parciais.begin(); it != z.totais.parciais.end(); ++it)
            parciais[it.key()] += it.value();
        if (simplificada)
            continue;
        linhas.append(ladoALado(
            QStringLiteral("CRZ:%1 COO:%2 CRO:%3")
                .arg(numero(z.contadores.crz, 4), numero(z.contadores.coo, 6), numero(z.contadores.cro, 3)),
            data(z.dataMovimento)));
        linhas.append(ladoALado(QStringLiteral("  VENDA BRUTA"), valor(z.totais.vendaBruta)));
        linhas.append(ladoALado(QStringLiteral("  GRANDE TOTAL"), valor(z.grandeTotal)));
        // Only the partial totals stored for that day are listed, without filling in zeros for the
        // other rates.
        for (auto it = z.totais.parciais.begin(); it != z.totais.parciais.end(); ++it)
            linhas.append(
                ladoALado(QStringLiteral("  ") + descricaoTotalizador(it.key()), valor(it.value())));
    }
    linhas.append(traco());
    linhas.append(centro(QStringLiteral("TOTAIS DO INTERVALO")));
    linhas.append(ladoALado(QStringLiteral("REDUÇÕES:"),
                            QStringLiteral("%1 A %2").arg(numero(reducoes.first().contadores.crz, 4),
                                                          numero(reducoes.last().contadores.crz, 4))));
    linhas.append(ladoALado(QStringLiteral("VENDA BRUTA:"), valor(vendaBruta)));
    for (auto it = parciais.begin(); it != parciais.end(); ++it)
        linhas.append(ladoALado(descricaoTotalizador(it.key()), valor(it.value())));
    // Taken from the last reduction and not summed like the gross sales.
    linhas.append(ladoALado(QStringLiteral("GRANDE TOTAL FINAL:"), valor(reducoes.last().grandeTotal)));
    return linhas;
}

} // namespace mirovex::virtualprinter
