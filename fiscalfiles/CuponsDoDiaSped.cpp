/*
 * Turns one printer's day of coupon rows into C460, C470 and C490 records and answers the day's
 * ICMS debit. Rows arrive one at a time in coupon order; a change of CodCupom closes the coupon
 * before it, which is when its discount or surcharge is shared and its records are written. Each
 * closed sale also adds to the totals by CST, CFOP and rate, which become the C490 once the last
 * row is in. Values are whole cents in qint64 between reading and writing.
 */
#include "fiscalfiles/CuponsDoDiaSped.h"

#include "database/Connection.h"
#include "fiscalfiles/ConsultasSped.h"
#include "fiscalfiles/EscritorSped.h"
#include "fiscalfiles/RateioAjusteCupom.h"

#include <map>
#include <tuple>

namespace mirovex::fiscalfiles {

namespace {

using E = EscritorSped;

const QString Vazio;

// An Amount counts ten-thousandths, so 12.34 has 123400 units and leaves here as 1234 cents.
qint64 centavos(money::Amount valor) {
    return money::cents(valor).units() / 100;
}

money::Amount emReais(qint64 centavos) {
    return money::Amount::fromUnits(centavos * 100);
}

// The rate times the value, in cents, half away from zero.
qint64 icms(qint64 base, int aliquotaCentesimos) {
    // Cents times hundredths of a percent must be divided by 10000, and adding 5000 first rounds
    // the half up: 25 cents at 1800 give 45000, then 50000 / 10000 = 5. The sign is set aside
    // because integer division cuts towards zero.
    const qint64 produto = base * aliquotaCentesimos;
    const qint64 magnitude = produto < 0 ? -produto : produto;
    const qint64 arredondado = (magnitude + 5000) / 10000;
    return produto < 0 ? -arredondado : arredondado;
}

struct ItemC470 {
    QString codPro, unidade, cst, cfop;
    int aliquota = 0; // hundredths of a percent; 0 without own ICMS
    money::Quantity quantidade;
    qint64 valor = 0;
    QString totalizador; // the printer's, for sharing the coupon's adjustment
};

// Holds one open coupon at a time. It serves a single day: fechaDia() resets neither cupom_ nor
// grupos_, so a second day needs a new object.
class CuponsDoDia {
public:
    CuponsDoDia(EscritorSped& escritor, const QDate& dia, const QVector<TotalizadorParcial>& totalizadores)
        : escritor_(escritor), dia_(dia) {
        // If two totalizers share a rate, emplace keeps the first one listed.
        for (const TotalizadorParcial& t : totalizadores)
            if (t.tributado())
                porAliquota_.emplace(t.aliquotaCentesimos, t.codigo);
    }

    void linha(const db::Record& r) {
        // Coupons are told apart only by a change of CodCupom, so the rows of one coupon must come
        // together, as the query's Order By ensures. An empty cupom_ means that no row has come
        // yet.
        if (cupom_.count() == 0 ||
            r.integer(QStringLiteral("CodCupom")) != cupom_.integer(QStringLiteral("CodCupom"))) {
            fechaCupom();
            cupom_ = r;
        }
        // A coupon without sold items comes as one row with a null Item; it still opens the
        // coupon, so a cancelled one gets its C460.
        if (!r.isNull(QStringLiteral("Item")))
            itens_.append(item(r));
    }

    money::Amount fechaDia();

private:
    ItemC470 item(const db::Record& i) const;
    QString totalizador(const QString& sitTribut, int aliquota) const;
    void fechaCupom();

    EscritorSped& escritor_;
    QDate dia_;
    std::map<int, QString> porAliquota_; // the day's taxed totalizers by rate
    db::Record cupom_;
    QVector<ItemC470> itens_;
    std::map<std::tuple<QString, QString, int>, qint64> grupos_; // C490: CST, CFOP, rate
};

// The printer's totalizer of an item from the product's tax situation as sent to the
// printer ("18.00", "FF", "II", "NN"): taxed ones by the day's totalizer of that rate.
QString CuponsDoDia::totalizador(const QString& sitTribut, int aliquota) const {
    // Three sources for the rate, in order: a code in the Z reduction's own form, a plain
    // percentage ("18.00" gives 1800), or the item's rate when the code is empty. Any other code
    // answers at once with its first letter doubled, so "F1" becomes "FF". A rate that the day's Z
    // does not have gets a made-up code such as "T1800".
    const QString codigo = sitTribut.trimmed().toUpper();
    const std::optional<money::Percent> taxa = money::Percent::parse(codigo);
    const TotalizadorParcial daReducao = TotalizadorParcial::daReducao(codigo);
    int centesimos = aliquota;
    if (daReducao.tributado())
        centesimos = daReducao.aliquotaCentesimos;
    else if (taxa)
        centesimos = int(taxa->units());
    else if (!codigo.isEmpty())
        return codigo.left(1) + codigo.left(1);
    const auto doDia = porAliquota_.find(centesimos);
    return doDia != porAliquota_.end() ? doDia->second
                                       : QStringLiteral("T%1").arg(centesimos, 4, 10, QLatin1Char('0'));
}

ItemC470 CuponsDoDia::item(const db::Record& i) const {
    ItemC470 item;
    item.cst = i.text(QStringLiteral("CodSitTrib")).trimmed();
    if (item.cst.isEmpty())
        item.cst = QStringLiteral("060");
    // The CFOP follows from the CST alone, so the default "060" has to be in place before this
    // line and leads to 5405.
    item.cfop = item.cst.endsWith(QLatin1String("60")) ? QStringLiteral("5405") : QStringLiteral("5102");
    const int aliquota = int(i.fixed<2>(QStringLiteral("PercICMS")).units());
    // The file shows rate 0 for these situations, but the totalizer below is still looked up with
    // the item's rate as read.
    item.aliquota = E::semDebitoProprio(item.cst) ? 0 : aliquota;
    item.codPro = i.text(QStringLiteral("CodPro"));
    item.unidade = i.text(QStringLiteral("CodUn"));
    item.quantidade = i.quantity(QStringLiteral("Qtd"));
    item.valor = centavos(i.amount(QStringLiteral("TotalItem")));
    item.totalizador = totalizador(i.text(QStringLiteral("Totalizador")), aliquota);
    return item;
}

void CuponsDoDia::fechaCupom() {
    if (cupom_.count() == 0)
        return;
    const auto t = [this](const char* coluna) { return cupom_.text(QLatin1String(coluna)); };
    if (t("Status") == QLatin1String("C")) {
        // a cancelled coupon names itself and nothing else
        escritor_.registro(QStringLiteral("C460"), {QStringLiteral("2D"), QStringLiteral("02"), t("COO"),
                                                    Vazio, Vazio, Vazio, Vazio, Vazio, Vazio});
        // Without this the cancelled coupon's items would be added to the next coupon.
        itens_.clear();
        return;
    }
    QVector<ItemRateado> rateados;
    for (const ItemC470& item : std::as_const(itens_))
        rateados.append({item.totalizador, item.valor});
    // Surcharge less discount, so a discount of 1.50 alone gives -150 cents.
    const qint64 ajuste = centavos(cupom_.amount(QStringLiteral("Acrescimo"))) -
                          centavos(cupom_.amount(QStringLiteral("Desconto")));
    // The net values are read back by position, one for each item of itens_. Sharing comes before
    // the grouping below, so the adjustment is spread over the items as they were sold.
    const QVector<qint64> liquidos = ValoresLiquidos(rateados, ajuste);
    // the items of one product, situation, rate and unit go out together
    QVector<ItemC470> juntos;
    qint64 total = 0;
    for (qsizetype i = 0; i < itens_.size(); ++i) {
        ItemC470 item = itens_[i];
        item.valor = liquidos[i];
        total += item.valor;
        // The CFOP need not be compared, as equal CSTs have equal CFOPs.
        auto mesmo = std::find_if(juntos.begin(), juntos.end(), [&item](const ItemC470& j) {
            return j.codPro == item.codPro && j.cst == item.cst && j.aliquota == item.aliquota &&
                   j.unidade == item.unidade;
        });
        if (mesmo == juntos.end()) {
            juntos.append(item);
        } else {
            mesmo->quantidade += item.quantidade;
            mesmo->valor += item.valor;
        }
    }
    itens_.clear();
    // A coupon with no items, or brought to zero by its discount, leaves no C460 and adds nothing
    // to the C490.
    if (total <= 0)
        return;
    const QString nome = t("NomeCliente").trimmed();
    QString documento;
    // The first column with digits in it wins: the document given on the coupon, then the client's
    // CNPJ, then the CPF.
    for (const char* coluna : {"CPFCNPJ", "CNPJCli", "CPFCli"})
        if (documento.isEmpty())
            documento = E::digitos(t(coluna));
    escritor_.registro(QStringLiteral("C460"), {QStringLiteral("2D"), QStringLiteral("00"), t("COO"),
                                                E::data(dia_), E::decimal(emReais(total)), Vazio, Vazio,
                                                documento, nome.isEmpty() ? t("NomeCli") : nome});
    for (const ItemC470& item : std::as_const(juntos)) {
        grupos_[{item.cst, item.cfop, item.aliquota}] += item.valor;
        escritor_.registro(QStringLiteral("C470"),
                           {item.codPro, E::decimal(item.quantidade, 3), Vazio, item.unidade,
                            E::decimal(emReais(item.valor)), item.cst, item.cfop,
                            E::decimalOpcional(money::Percent::fromUnits(item.aliquota)), Vazio, Vazio});
    }
}

money::Amount CuponsDoDia::fechaDia() {
    // No later row comes to close the last coupon, so it is closed here, before the totals are
    // read.
    fechaCupom();
    qint64 debito = 0;
    for (const auto& [grupo, valor] : grupos_) {
        const auto& [cst, cfop, aliquota] = grupo;
        const qint64 base = aliquota > 0 ? valor : 0;
        // The tax is rounded once per group, not per item: three items of 1.03 at 18% make 309
        // cents and 56 of tax, where rounding each would give 57. The debit sums these rounded
        // values and so equals what the C490 lines show.
        const qint64 imposto = icms(base, aliquota);
        debito += imposto;
        escritor_.registro(QStringLiteral("C490"),
                           {cst, cfop, E::decimalOpcional(money::Percent::fromUnits(aliquota)),
                            E::decimal(emReais(valor)), E::decimal(emReais(base)),
                            E::decimal(emReais(imposto)), Vazio});
    }
    return emReais(debito);
}

} // namespace

money::Amount EscreveCuponsDoDia(db::Connection& conexao, EscritorSped& escritor, const QVariant& codEcf,
                                 const QDate& dia, const QVector<TotalizadorParcial>& totalizadores) {
    CuponsDoDia cupons(escritor, dia, totalizadores);
    conexao.forEachRow(consultasSped::CuponsDoDia, parametrosDoDia(codEcf, dia),
                       [&](const db::Record& linha) { cupons.linha(linha); });
    // Must follow the last row: it writes the last coupon and the C490.
    return cupons.fechaDia();
}

} // namespace mirovex::fiscalfiles
