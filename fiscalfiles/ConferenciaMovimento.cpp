/*
 * Checks length and order of the records as they arrive and adds up the R05 items of each coupon
 * for comparison with its R04. The comparison waits for fim, because the R05 come after all the
 * R04 in a file sorted by type, and so the coupons stay in a hash until then.
 */
#include "fiscalfiles/ConferenciaRegistros.h"

#include <QHash>

namespace mirovex::fiscalfiles {

namespace {

// The length of each record of the file as this program writes it.
const QHash<QString, int>& tamanhos() {
    static const QHash<QString, int> lista{
        {QStringLiteral("R01"), 310}, {QStringLiteral("R02"), 101}, {QStringLiteral("R03"), 72},
        {QStringLiteral("R04"), 191}, {QStringLiteral("R05"), 268}, {QStringLiteral("R06"), 84},
        {QStringLiteral("R07"), 106},
    };
    return lista;
}

class ConferenciaMovimento : public ConferenciaRegistros {
public:
    explicit ConferenciaMovimento(ProblemasArquivo& problemas) : problemas_(problemas) {}

    void linha(qint64 numero, const QString& texto) override;
    void fim() override;

private:
    struct Cupom {
        qint64 linha = 0;
        qint64 subtotal = 0;
        qint64 itens = 0;
        bool cancelado = false;
    };

    ProblemasArquivo& problemas_;
    QString anterior_;
    QHash<QString, Cupom> cupons_; // by COO and CCF
};

void ConferenciaMovimento::linha(qint64 numero, const QString& texto) {
    const QString tipo = texto.left(3);
    const int tamanho = tamanhos().value(tipo, -1);
    // An unknown type is left out of the order check, so it does not disturb the records after it.
    if (tamanho < 0) {
        problemas_.anota(numero, QStringLiteral("registro %1 desconhecido").arg(tipo));
        return;
    }
    if (texto.size() != tamanho)
        problemas_.anota(numero, QStringLiteral("registro %1 com %2 caracteres em vez de %3")
                                     .arg(tipo)
                                     .arg(texto.size())
                                     .arg(tamanho));
    if ((numero == 1) != (tipo == QLatin1String("R01")) || tipo < anterior_)
        problemas_.anota(numero, QStringLiteral("registro %1 fora de ordem").arg(tipo));
    // Keeping the highest type seen confines the report to the misplaced record: in R05, R04, R05
    // only the R04 is out of order.
    anterior_ = qMax(anterior_, tipo);
    if (tipo == QLatin1String("R04")) {
        const QString coo = texto.mid(52, 6);
        if (coo.toLongLong() == 0)
            return; // a manual invoice
        // The two parts of the key sit in opposite places in the two records: the COO is at 52 in
        // R04 and at 46 in R05.
        Cupom& cupom = cupons_[coo + texto.mid(46, 6)];
        cupom.linha = numero;
        // Values are whole centavos without a separator, so 00000000001250 is 1250 centavos.
        cupom.subtotal = texto.mid(66, 14).toLongLong();
        cupom.cancelado = texto.mid(122, 1) == QLatin1String("S");
    } else if (tipo == QLatin1String("R05")) {
        const QString coo = texto.mid(46, 6);
        if (coo.toLongLong() != 0 && texto.mid(230, 1) != QLatin1String("S"))
            cupons_[coo + texto.mid(52, 6)].itens += texto.mid(209, 14).toLongLong();
    }
}

void ConferenciaMovimento::fim() {
    QList<Cupom> errados;
    for (const Cupom& cupom : std::as_const(cupons_))
        if (!cupom.cancelado && cupom.subtotal != cupom.itens)
            errados.append(cupom);
    // A hash has no fixed order, so the sort puts the reports in line order, with the coupons that
    // have no R04 first.
    std::sort(errados.begin(), errados.end(),
              [](const Cupom& a, const Cupom& b) { return a.linha < b.linha; });
    for (const Cupom& cupom : std::as_const(errados))
        problemas_.anota(cupom.linha,
                         cupom.linha == 0
                             ? QStringLiteral("itens R05 de um cupom sem o seu R04")
                             : QStringLiteral("R04 com subtotal de %1 centavos e seus R05 somam %2")
                                   .arg(cupom.subtotal)
                                   .arg(cupom.itens));
}

} // namespace

std::unique_ptr<ConferenciaRegistros> ConferenciaMovimentoPorECF(ProblemasArquivo& problemas) {
    return std::make_unique<ConferenciaMovimento>(problemas);
}

} // namespace mirovex::fiscalfiles
