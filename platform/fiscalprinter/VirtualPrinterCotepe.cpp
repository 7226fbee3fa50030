/*
 * Turns the printer's state and a selection of Z reductions and documents into the fixed-width
 * text lines of the fiscal download. linhas drives the work: it writes the printer-wide records
 * itself or through historico, hands each reduction to reducao and each document to the writer for
 * its type, and then calls pagamentos. The writers share one map keyed by record number, so the
 * final order comes from the map and not from the order of the calls. Fields have no separators,
 * so changing one width shifts everything after it on the line. The state is held by reference and
 * must outlive the object.
 */
#include "platform/fiscalprinter/VirtualPrinterCotepe.h"

#include "platform/fiscalprinter/VirtualPrinterText.h"

namespace mirovex::virtualprinter {

namespace {

// Alphanumeric: left-aligned, blank-filled, cut to the width.
QString X(const QString& texto, int largura) {
    // The cut has to come first: leftJustified pads short text but leaves longer text at its full
    // length.
    return texto::ascii(texto).left(largura).leftJustified(largura);
}
// Numeric: right-aligned, zero-filled.
QString N(qint64 numero, int largura) {
    // The sign is dropped, and so are the leading digits of a number too long for the field:
    // N(-150, 6) gives 000150 and N(1234567, 6) gives 234567. A field that can be negative needs
    // its direction told elsewhere, as ordem does in cupom.
    return QString::number(qAbs(numero)).right(largura).rightJustified(largura, u'0');
}
// Punctuation is skipped, so a formatted number and its bare digits give the same field:
// "12.345-6" at width 8 becomes 00123456. Empty text becomes zeros.
QString N(const QString& digitos, int largura) {
    QString apenasDigitos;
    for (const QChar caractere : digitos)
        if (caractere.isDigit())
            apenasDigitos.append(caractere);
    return apenasDigitos.right(largura).rightJustified(largura, u'0');
}
// An invalid date still fills its eight positions, with zeros, which keeps the following fields in
// place; H does the same with six.
QString D(const QDate& data) {
    return data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")) : N(0, 8);
}
QString H(const QTime& hora) {
    return hora.isValid() ? hora.toString(QStringLiteral("hhmmss")) : N(0, 6);
}
QString simNao(bool sim) {
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

// linhas sends coupons and non-fiscal vouchers elsewhere, so they do not reach this switch; a
// remaining type with no case of its own is written as CA.
QString denominacao(TipoDocumento tipo) {
    switch (tipo) {
    case docRelatorioGerencial:
        return QStringLiteral("RG");
    case docCupomVinculado:
        return QStringLiteral("CC");
    case docLeituraX:
        return QStringLiteral("LX");
    case docReducaoZ:
        return QStringLiteral("RZ");
    case docLeituraMemoriaFiscal:
        return QStringLiteral("LM");
    default:
        return QStringLiteral("CA");
    }
}

} // namespace

// The blank between serial number and model is a one-character field of its own. With a
// three-letter record name the prefix takes 44 positions, and 46 once usuario adds the user's
// number.
QString ArquivoCotepe::prefixo(const char* registro) const {
    const Identidade& id = estado_.identidade;
    return QLatin1String(registro) + X(id.numSerie, 20) + X(QString(), 1) + X(id.modelo, 20);
}

QString ArquivoCotepe::usuario(const char* registro) const {
    return prefixo(registro) + N(estado_.identidade.numUsuario, 2);
}

// A programmed rate is spelled out in full: index "01", type "T" and 1800 hundredths give
// "01T1800", which exactly fills the seven positions used by E13 and E15. A code that matches
// neither test comes back unchanged.
QString ArquivoCotepe::codigoTotalizador(const QString& totalizador) const {
    if (totalizador.size() == 2 && totalizador.at(0) == totalizador.at(1))
        return totalizador.left(1) + u'1'; // "FF" → "F1"
    for (const AliquotaProgramada& aliquota : estado_.aliquotas)
        if (aliquota.indice == totalizador)
            return aliquota.indice + aliquota.tipo + N(aliquota.centesimos, 4);
    return totalizador;
}

void ArquivoCotepe::historico(const Selecao& selecao, Registros& registros) const {
    const Identidade& id = estado_.identidade;
    const QDateTime& instalacao = id.dataHoraSB;
    // The virtual printer is its own technical provider, with no register of its own.
    registros[3].append(prefixo("E03") + N(0, 14) + X(QString(), 14) +
                        X(QStringLiteral("IMPRESSORA FISCAL VIRTUAL"), 40) + D(instalacao.date()) +
                        H(instalacao.time()));
    // It has had one user since it was installed.
    registros[4].append(prefixo("E04") + N(id.numUsuario, 2) + N(id.cnpj, 14) + X(id.ie, 14) + N(1, 6) +
                        N(0, 18) + D(instalacao.date()) + H(instalacao.time()));
    // The grand total's printed digits are coded by the letters of this word, 0 to 9.
    registros[5].append(prefixo("E05") + X(QStringLiteral("ABCDEFGHIJ"), 10) + D(instalacao.date()) +
                        H(instalacao.time()));
    registros[8].append(prefixo("E08") + X(id.numSerie + QStringLiteral("MFD"), 20) + D(instalacao.date()) +
                        H(instalacao.time()));
    // One line per restart counter value, from 1 up to the current one, all with the installation
    // date; a counter of zero writes none.
    for (int cro = 1; cro <= estado_.contadores.cro; ++cro)
        registros[9].append(prefixo("E09") + N(cro, 6) + D(instalacao.date()) + H(instalacao.time()));
    // The range is read from the two ends of the list, so the documents must arrive in COO order.
    // The check also keeps first() and last() off an empty list.
    if (!selecao.documentos.isEmpty())
        registros[10].append(
            prefixo("E10") + N(selecao.documentos.first().coo, 6) + N(selecao.documentos.last().coo, 6) +
            D(selecao.documentos.first().inicio.date()) + D(selecao.documentos.last().inicio.date()));
}

// The CRZ is repeated on the E13, E17 and E18 lines, which ties them to their E12 line once the
// map has separated them by record number.
void ArquivoCotepe::reducao(const RegistroReducaoZ& z, Registros& registros) const {
    const int crz = z.contadores.crz;
    registros[12].append(usuario("E12") + N(crz, 6) + N(z.contadores.coo, 6) + N(z.contadores.cro, 6) +
                         D(z.dataMovimento) + D(z.emissao.date()) + H(z.emissao.time()) +
                         N(z.totais.vendaBruta, 14) + u'N');
    const TotaisDia& t = z.totais;
    QList<QPair<QString, Centavos>> totalizadores;
    // Rates come from the reduction itself, and value() gives zero for one without sales, so each
    // programmed rate still gets its line.
    for (const AliquotaProgramada& aliquota : z.aliquotas)
        totalizadores.append({codigoTotalizador(aliquota.indice), t.parciais.value(aliquota.indice)});
    totalizadores +=
        {{QStringLiteral("F1"), t.parciais.value("FF")}, {QStringLiteral("I1"), t.parciais.value("II")},
         {QStringLiteral("N1"), t.parciais.value("NN")}, {QStringLiteral("Can-T"), t.cancelamentoICMS},
         {QStringLiteral("DT"), t.descontoICMS},         {QStringLiteral("AT"), t.acrescimoICMS},
         {QStringLiteral("Can-S"), t.cancelamentoISS},   {QStringLiteral("DS"), t.descontoISS},
         {QStringLiteral("AS"), t.acrescimoISS}};
    for (const auto& [codigo, valor] : totalizadores)
        registros[13].append(usuario("E13") + N(crz, 6) + X(codigo, 7) + N(valor, 13));
    for (auto it = t.naoFiscais.begin(); it != t.naoFiscais.end(); ++it)
        registros[17].append(usuario("E17") + N(crz, 6) + X(it.key(), 15) + N(it.value(), 13));
    for (const FormaProgramada& forma : z.formas)
        registros[18].append(usuario("E18") + N(crz, 6) + X(forma.descricao, 15) +
                             N(t.pagamentos.value(forma.indice), 13));
    // Change is not a programmed payment form, so it gets its own E18 line, written even when it
    // is zero.
    registros[18].append(usuario("E18") + N(crz, 6) + X(QStringLiteral("TROCO"), 15) + N(t.troco, 13));
}

void ArquivoCotepe::cupom(const Documento& cupom, bool cancelado, Registros& registros) const {
    // ajuste is signed: below zero a discount, above zero a surcharge. With -150, E14 carries
    // 0000000000150 as discount, zeros as surcharge and the letter D; with +150 the two fields
    // swap and the letter is A.
    const QString ordem = cupom.ajuste < 0   ? QStringLiteral("D")
                          : cupom.ajuste > 0 ? QStringLiteral("A")
                                             : QStringLiteral(" ");
    registros[14].append(usuario("E14") + N(cupom.ccf, 6) + N(cupom.coo, 6) + D(cupom.inicio.date()) +
                         N(cupom.totalItens(), 14) + N(qMin<Centavos>(cupom.ajuste, 0), 13) + u'V' +
                         N(qMax<Centavos>(cupom.ajuste, 0), 13) + u'V' + N(cupom.subtotal(), 14) +
                         simNao(cancelado) + N(0, 13) + ordem + X(cupom.nome, 40) + N(cupom.consumidor, 14));
    const QChar arredondamento = money::iatOf(estado_.identidade.arredondamento());
    for (const Item& item : cupom.itens) {
        // The cancelled quantity and value repeat the item's own figures when the item was
        // cancelled and are zero otherwise. The S or N here is the item's flag; cancelling the
        // whole coupon shows in E14 alone.
        registros[15].append(
            usuario("E15") + N(cupom.coo, 6) + N(cupom.ccf, 6) + N(item.numero, 3) + X(item.codigo, 14) +
            X(item.descricao, 100) + N(item.quantidade, 7) + X(item.unidade, 3) + N(item.unitario, 8) +
            N(item.desconto, 8) + N(item.acrescimo, 8) + N(item.liquido(), 14) +
            X(codigoTotalizador(item.totalizador), 7) + simNao(item.cancelado) +
            N(item.cancelado ? item.quantidade : 0, 7) + N(item.cancelado ? item.liquido() : 0, 13) +
            N(0, 13) + arredondamento + u'T' + u'3' + u'2');
    }
}

void ArquivoCotepe::naoFiscal(const Documento& comprovante, bool cancelado, Registros& registros) const {
    registros[19].append(usuario("E19") + N(comprovante.coo, 6) + N(comprovante.gnf, 6) +
                         D(comprovante.inicio.date()) + N(comprovante.totalItens(), 14) + N(0, 13) + u'V' +
                         N(0, 13) + u'V' + N(comprovante.subtotal(), 14) + simNao(cancelado) + N(0, 13) +
                         u' ' + X(comprovante.nome, 40) + N(comprovante.consumidor, 14));
    // Unlike coupon items, entries have no cancellation flag of their own here: each one takes the
    // voucher's.
    for (const Item& item : comprovante.itens)
        registros[20].append(usuario("E20") + N(comprovante.coo, 6) + N(comprovante.gnf, 6) +
                             N(item.numero, 3) + X(item.descricao, 15) + N(item.bruto, 13) + N(0, 13) +
                             N(0, 13) + N(item.bruto, 13) + simNao(cancelado));
}

// Dated by the end of the document, while E14 and E19 use its start.
void ArquivoCotepe::outroDocumento(const Documento& documento, Registros& registros) const {
    registros[16].append(usuario("E16") + N(documento.coo, 6) + N(documento.gnf, 6) + N(documento.grg, 6) +
                         N(documento.cdc, 4) + N(documento.crz, 6) + denominacao(documento.tipo) +
                         D(documento.fim.date()) + H(documento.fim.time()));
}

void ArquivoCotepe::pagamentos(const Documento& documento, Registros& registros) const {
    // A payment points to its document by CCF for a coupon and by GNF for the others; the counter
    // that does not apply is written as zeros.
    const int ccf = documento.tipo == docCupomFiscal ? documento.ccf : 0;
    const int gnf = documento.tipo == docCupomFiscal ? 0 : documento.gnf;
    for (const Pagamento& pagamento : documento.pagamentos) {
        // The index itself is kept as the description when no programmed form has it.
        QString descricao = pagamento.forma;
        for (const FormaProgramada& forma : estado_.formas)
            if (forma.indice == pagamento.forma)
                descricao = forma.descricao;
        registros[21].append(usuario("E21") + N(documento.coo, 6) + N(ccf, 6) + N(gnf, 6) + X(descricao, 15) +
                             N(pagamento.valor, 13) + u'N' + N(0, 13));
    }
}

QStringList ArquivoCotepe::linhas(const Selecao& selecao) const {
    const Identidade& id = estado_.identidade;
    const Contadores& c = estado_.contadores;
    // Like E10, this takes the two ends of the list, so the reductions must be in CRZ order; with
    // none selected both fields are zeros.
    const int crzInicial = selecao.reducoes.isEmpty() ? 0 : selecao.reducoes.first().contadores.crz;
    const int crzFinal = selecao.reducoes.isEmpty() ? 0 : selecao.reducoes.last().contadores.crz;
    Registros registros;
    registros[1].append(QStringLiteral("E01") + X(id.numSerie, 20) + X(QString(), 1) + X(id.tipo, 7) +
                        X(id.marca, 20) + X(id.modelo, 20) + X(id.versaoSB, 10) + D(id.dataHoraSB.date()) +
                        H(id.dataHoraSB.time()) + N(id.numECF, 3) + N(id.cnpj, 14) + X(selecao.comando, 3) +
                        N(crzInicial, 6) + N(crzFinal, 6) + D(selecao.dataInicial) + D(selecao.dataFinal) +
                        X(QStringLiteral("01.00.00"), 8) + X(QStringLiteral("AC1704 01.00.00"), 15));
    registros[2].append(prefixo("E02") + N(id.cnpj, 14) + X(id.ie, 14) + X(id.razaoSocial, 40) +
                        X(id.endereco, 120) + D(id.dataHoraSB.date()) + H(id.dataHoraSB.time()) +
                        N(c.cro, 6) + N(estado_.grandeTotal, 18) + N(id.numUsuario, 2));
    historico(selecao, registros);
    registros[6].append(prefixo("E06") + X(QStringLiteral("R$"), 4) + D(id.dataHoraSB.date()) +
                        H(id.dataHoraSB.time()));
    registros[7].append(prefixo("E07") + X(id.versaoSB, 10) + D(id.dataHoraSB.date()) +
                        H(id.dataHoraSB.time()));
    // The COO takes nine positions here and six in the other records that carry it.
    registros[11].append(prefixo("E11") + N(c.coo, 9) + N(c.ccf, 6) + N(c.gnf, 6) + N(c.grg, 6) +
                         N(c.cdc, 4) + N(c.crz, 6) + N(c.cro, 6) + N(estado_.grandeTotal, 18) +
                         D(momento_.date()) + H(momento_.time()));
    for (const RegistroReducaoZ& z : selecao.reducoes)
        reducao(z, registros);
    for (const Documento& documento : selecao.documentos) {
        // A closed document may carry the flag itself or be listed as cancelled afterwards; either
        // is enough.
        const bool cancelado = documento.cancelado || selecao.coosCancelados.contains(documento.coo);
        if (documento.tipo == docCupomFiscal)
            cupom(documento, cancelado, registros);
        else if (documento.tipo == docComprovanteNaoFiscal)
            naoFiscal(documento, cancelado, registros);
        else
            outroDocumento(documento, registros);
        pagamentos(documento, registros);
    }
    QStringList linhas;
    // QMap iterates by ascending key, so the E14 lines of all coupons come before the first E15
    // line. Within one number, lines keep the order in which they were appended.
    for (const QStringList& porRegistro : registros)
        linhas += porRegistro;
    return linhas;
}

} // namespace mirovex::virtualprinter
