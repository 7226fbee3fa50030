/*
 * Builds the record of a day closing and stores it in the database. The record comes either from
 * the printer's live data, for a closing still to be issued, or from the text report of the last
 * closing already taken. Both builders use the same totalizer codes and put the groups in the same
 * order, so rows from either source look alike. The finished record then goes to grava, which
 * clears what is stored for the same printer and CRZ before inserting the header and its items.
 */
#include "ecf/LinhaReducaoZ.h"

#include "database/Connection.h"
#include "shell/NumberRoutines.h"

#include <QMap>
#include <QRegularExpression>

namespace mirovex {

namespace {

// Only totals other than zero in cents.
void acrescenta(QList<LinhaReducaoZ::Totalizador>& lista, const QString& codigo, money::Amount valor) {
    if (!money::cents(valor).isZero())
        lista.append({codigo, valor});
}

// The report's "key = value" lines by "[section]key".
QMap<QString, QString> secoes(const QString& texto) {
    // A key repeated within a section keeps its last value, because insert replaces the earlier
    // one.
    QMap<QString, QString> valores;
    QString secao;
    for (const QString& bruta : texto.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString linha = bruta.trimmed();
        if (linha.startsWith(u'[')) {
            // The section is kept with its brackets, so "CRZ = 120" under "[Contadores]" is stored
            // as "[Contadores]CRZ" with the value "120".
            secao = linha;
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // A line without an equals sign gives -1 and one that starts with it gives 0; neither has
        // a key, so both are skipped. Only the first sign splits the line, so a value may contain
        // others.
        if (igual > 0)
            valores.insert(secao + linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
    }
    return valores;
}

// Missing or unreadable text falls back to a default Amount instead of failing the whole reading.
money::Amount valorDe(const QString& texto) {
    return TextoParaValor(texto).value_or(money::Amount());
}

} // namespace

// The rate is first rounded to a whole percent and then divided by the scale, so 7 % at position 2
// gives "02T07". The widths are minimums: position 100 would take three digits.
QString CodigoTotalizadorAliquota(int posicao, money::Percent aliquota) {
    return QStringLiteral("%1T%2")
        .arg(posicao, 2, 10, QLatin1Char('0'))
        .arg(aliquota.rounded(0).units() / money::Percent::scale, 2, 10, QLatin1Char('0'));
}

LinhaReducaoZ LinhaReducaoZ::daProxima(const DadosReducaoZClass& dados, const QDateTime& hora,
                                       const QString& serie) {
    LinhaReducaoZ z;
    z.data = dados.DataHoraEmissao.date();
    z.hora = hora;
    // The printer's counters still stand at what it last issued, so the coming Z takes the next
    // numbers: CRZ 120 there becomes 121 here. CRO is copied unchanged.
    z.coo = dados.COO + 1;
    z.cro = dados.CRO;
    z.crz = dados.CRZ + 1;
    z.grandeTotal = dados.GrandeTotal;
    z.vendaBruta = dados.VendaBruta;
    // A movement date of 01/01/2010 is accepted, while 31/12/2009 is replaced.
    z.dataMovimento = dados.DataMovimento.isValid() && dados.DataMovimento >= QDate(2010, 1, 1)
                          ? dados.DataMovimento
                          : z.data;
    z.serie = serie;
    // Having the codes in the outer loop fixes the order II, NN, FF, whatever order the printer
    // lists them in. Several totalizers with the same code each get their own item.
    for (const char* codigo : {"II", "NN", "FF"})
        for (const TotalizadorNaoTributado& total : dados.TotalizadoresNaoTributados)
            if (total.Codigo == QLatin1String(codigo))
                acrescenta(z.totalizadores, total.Codigo, total.Total);
    acrescenta(z.totalizadores, QStringLiteral("Can-T"), dados.CancelamentoICMS);
    acrescenta(z.totalizadores, QStringLiteral("DT"), dados.DescontoICMS);
    acrescenta(z.totalizadores, QStringLiteral("AT"), dados.AcrescimoICMS);
    // Only rates of kind T become items; the other kinds are passed over.
    for (const AliquotaECF& aliquota : dados.Aliquotas)
        if (aliquota.Tipo == u'T')
            acrescenta(z.totalizadores, CodigoTotalizadorAliquota(aliquota.Posicao, aliquota.Aliquota),
                       aliquota.Total);
    return z;
}

LinhaReducaoZ LinhaReducaoZ::daUltima(const QString& dadosUltimaReducaoZ) {
    const QMap<QString, QString> v = secoes(dadosUltimaReducaoZ);
    LinhaReducaoZ z;
    // A key the report lacks gives an empty string, which toInt turns into 0.
    z.crz = v.value(QStringLiteral("[Contadores]CRZ")).toInt();
    z.coo = v.value(QStringLiteral("[Contadores]COO")).toInt();
    z.cro = v.value(QStringLiteral("[Contadores]CRO")).toInt();
    // Text that does not fit the format gives an invalid value, and the date taken from it below
    // is then invalid too.
    z.hora = QDateTime::fromString(v.value(QStringLiteral("[ECF]DataHoraEmissao")),
                                   QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    z.data = z.hora.date();
    z.dataMovimento =
        QDate::fromString(v.value(QStringLiteral("[ECF]DataMovimento")), QStringLiteral("dd/MM/yyyy"));
    // The issue date stands in, so z.data has to be filled before this test.
    if (!z.dataMovimento.isValid())
        z.dataMovimento = z.data;
    z.serie = v.value(QStringLiteral("[ECF]NumSerie"));
    z.grandeTotal = valorDe(v.value(QStringLiteral("[Totalizadores]GrandeTotal")));
    z.vendaBruta = valorDe(v.value(QStringLiteral("[Totalizadores]VendaBruta")));
    acrescenta(z.totalizadores, QStringLiteral("II"),
               valorDe(v.value(QStringLiteral("[OutrasICMS]TotalIsencao"))));
    acrescenta(z.totalizadores, QStringLiteral("NN"),
               valorDe(v.value(QStringLiteral("[OutrasICMS]TotalNaoTributado"))));
    acrescenta(z.totalizadores, QStringLiteral("FF"),
               valorDe(v.value(QStringLiteral("[OutrasICMS]TotalSubstituicaoTributaria"))));
    acrescenta(z.totalizadores, QStringLiteral("Can-T"),
               valorDe(v.value(QStringLiteral("[Totalizadores]TotalCancelamentos"))));
    acrescenta(z.totalizadores, QStringLiteral("DT"),
               valorDe(v.value(QStringLiteral("[Totalizadores]TotalDescontos"))));
    acrescenta(z.totalizadores, QStringLiteral("AT"),
               valorDe(v.value(QStringLiteral("[Totalizadores]TotalAcrescimos"))));
    // Rate keys are the register, the kind and the rate in hundredths: "01T1800".
    static const QRegularExpression chaveAliquota(QStringLiteral("^\\[Aliquotas\\](\\d{2})T(\\d{4})$"));
    // QMap iterates in key order, so the rates come out by ascending register number.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        // The register counts from 1 and the position from 0, so "[Aliquotas]01T1800" becomes
        // position 0 and 18 %, code "00T18". The pattern is anchored at both ends, so keys of
        // another kind or length do not match.
        const QRegularExpressionMatch m = chaveAliquota.match(it.key());
        if (m.hasMatch())
            acrescenta(z.totalizadores,
                       CodigoTotalizadorAliquota(m.captured(1).toInt() - 1,
                                                 money::Percent::fromUnits(m.captured(2).toInt())),
                       valorDe(it.value()));
    }
    return z;
}

int LinhaReducaoZ::grava(db::Transaction& transacao, int codECF) const {
    // Everything below runs in the caller's transaction and nothing is committed here, so the old
    // rows disappear only if the new ones are kept as well.
    const db::ResultSet anterior = transacao.select(
        QStringLiteral("Select CodReducao From PDVReducaoZ Where CodEcf = :codECF and CRZ = :CRZ"),
        {{QStringLiteral("codECF"), codECF}, {QStringLiteral("CRZ"), crz}});
    for (const db::Record& linha : anterior) {
        const QVariant codigo = linha.value(0);
        // The items go before their header, since CodReducao is their link to it and they would
        // otherwise be left without one.
        transacao.execute(QStringLiteral("Delete From PDVReducaoZItens  Where CodReducao = :CodReducao"),
                          {{QStringLiteral("CodReducao"), codigo}});
        transacao.execute(QStringLiteral("Delete From PDVReducaoZ  Where CodReducao = :CodReducao"),
                          {{QStringLiteral("CodReducao"), codigo}});
    }
    // The number is taken after the deletions, so replacing the highest closing reuses its number:
    // with 57 removed and 56 the highest left, the result is 57 again. On an empty table Max is
    // null and Coalesce gives 1.
    const int codReducao =
        transacao
            .scalar(QStringLiteral("Select Coalesce(Max(CodReducao) + 1, 1) CodReducao From PDVreducaoZ"))
            .toInt();
    // VlrTotal receives the gross sales, vendaBruta.
    transacao.execute(
        QStringLiteral(
            "Insert Into PDVReducaoZ (CodReducao, CodEcf, Data, Hora, COO, GrandeTotal, CRO, CRZ, "
            "DataMovimento, VlrTotal, Serie) Values (:pCodReducao, :pCodEcf, :pData, :pHora, :pCOO, "
            ":pGrandeTotal, :pCRO, :pCRZ, :pDataMovimento, :pVlrTotal, :pSerie)"),
        {{QStringLiteral("pCodReducao"), codReducao},
         {QStringLiteral("pCodEcf"), codECF},
         {QStringLiteral("pData"), data},
         {QStringLiteral("pHora"), hora},
         {QStringLiteral("pCOO"), coo},
         {QStringLiteral("pGrandeTotal"), grandeTotal.toDouble()},
         {QStringLiteral("pCRO"), cro},
         {QStringLiteral("pCRZ"), crz},
         {QStringLiteral("pDataMovimento"), dataMovimento},
         {QStringLiteral("pVlrTotal"), vendaBruta.toDouble()},
         {QStringLiteral("pSerie"), serie}});
    // The items need the header's new CodReducao; an empty list stores a header alone.
    for (const Totalizador& total : totalizadores)
        transacao.execute(QStringLiteral("Insert Into PDVReducaoZItens (CodReducao, TotParcRedZ, Valor) "
                                         "Values (:CodReducao, :TotParcRedZ, :Valor)"),
                          {{QStringLiteral("CodReducao"), codReducao},
                           {QStringLiteral("TotParcRedZ"), total.codigo},
                           {QStringLiteral("Valor"), total.valor.toDouble()}});
    return codReducao;
}

} // namespace mirovex
