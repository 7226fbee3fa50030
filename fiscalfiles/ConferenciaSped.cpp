/*
 * Checks a SPED Fiscal file one register at a time, keeping only running totals. Each line is
 * split into fields and goes through ordem for blocks and hierarchy, somas for values and
 * contadores for the closing counters, in that sequence because the counters are compared with
 * what ordem has already counted. A parent's declared value stays open, with the line it came
 * from, until a later register closes it and it is compared with the sum of its children. fim
 * settles what needs the whole file: the 9900 list and the presence of 9999.
 */
#include "fiscalfiles/ConferenciaRegistros.h"
#include "fiscalfiles/EscritorSped.h"
#include "fiscalfiles/TotalizadorParcial.h"
#include "platform/Money.h"

#include <QHash>
#include <QMap>

namespace mirovex::fiscalfiles {

namespace {

// Where each register hangs: its level in the block and its parent's code.
struct Lugar {
    // A parent is one level above its child, and ordem relies on that to find it.
    int nivel;
    const char* pai;
};

const QHash<QString, Lugar>& hierarquia() {
    static const QHash<QString, Lugar> lugares{
        {QStringLiteral("C190"), {3, "C100"}}, {QStringLiteral("C370"), {3, "C350"}},
        {QStringLiteral("C390"), {3, "C350"}}, {QStringLiteral("C405"), {3, "C400"}},
        {QStringLiteral("C420"), {4, "C405"}}, {QStringLiteral("C460"), {4, "C405"}},
        {QStringLiteral("C470"), {5, "C460"}}, {QStringLiteral("C490"), {4, "C405"}},
        {QStringLiteral("E110"), {3, "E100"}}, {QStringLiteral("E116"), {4, "E110"}},
        {QStringLiteral("H010"), {3, "H005"}},
    };
    return lugares;
}

// A block's rank is its position here, since character order would not do: block 1 comes after K.
const QString OrdemDosBlocos = QStringLiteral("0CDEGHK19");

// An amount holds a hundredth of a centavo per unit, so 12 reais and 34 centavos are 123400 units
// and give 1234. Text that does not parse counts as 0.
qint64 centavos(const QString& campo) {
    const std::optional<money::Amount> valor = money::Amount::parse(campo);
    return valor ? valor->rounded(2).units() / 100 : 0;
}

QString reais(qint64 centavos) {
    return money::Amount::fromUnits(centavos * 100).format(2);
}

class ConferenciaSpedFiscal : public ConferenciaRegistros {
public:
    explicit ConferenciaSpedFiscal(ProblemasArquivo& problemas) : problemas_(problemas) {}

    void linha(qint64 numero, const QString& texto) override;
    void fim() override;

private:
    void anota(const QString& problema) { problemas_.anota(numero_, problema); }
    void ordem(const QString& reg);
    void somas(const QString& reg, const QStringList& campos);
    void fechaReducao();
    void fechaCupom();
    void fechaInventario();
    void contadores(const QString& reg, const QStringList& campos);

    ProblemasArquivo& problemas_;
    qint64 numero_ = 0;
    qint64 linhas_ = 0;
    QChar bloco_;
    qint64 linhasBloco_ = 0;
    bool blocoFechado_ = true;
    QMap<int, QString> ultimoDoNivel_;
    QHash<QString, qint64> porRegistro_;
    QHash<QString, qint64> listados9900_;
    qint64 linhas9990_ = -1;
    bool terminou_ = false;

    // the open C405, C460 and H005 with what their children add up to
    qint64 linhaReducao_ = 0, vendaBruta_ = 0, somaC420_ = 0;
    // Keyed by the rate in hundredths of a percent, 1800 for 18 %, so that the C420 and C490 of
    // the same rate meet.
    QMap<int, qint64> c420PorAliquota_, c490PorAliquota_;
    qint64 linhaCupom_ = 0, valorCupom_ = 0, somaC470_ = 0;
    qint64 linhaInventario_ = 0, valorInventario_ = 0, somaH010_ = 0;
};

void ConferenciaSpedFiscal::linha(qint64 numero, const QString& texto) {
    numero_ = numero;
    ++linhas_;
    // Each line after 9999 is reported and otherwise ignored.
    if (terminou_) {
        anota(QStringLiteral("linha depois do registro 9999"));
        return;
    }
    // A line rejected here still counts in linhas_, but not in its block or register.
    if (texto.size() < 2 || !texto.startsWith(QLatin1Char('|')) || !texto.endsWith(QLatin1Char('|'))) {
        anota(QStringLiteral("a linha não começa e termina com \"|\""));
        return;
    }
    const QStringList campos = texto.mid(1, texto.size() - 2).split(QLatin1Char('|'));
    const QString reg = campos.first();
    // Unknown registers are counted too, so fim expects a 9900 for them as well.
    ++porRegistro_[reg];
    const int esperados = EscritorSped::camposDoRegistro(reg);
    // An H005 with two fields after its code is accepted whatever number camposDoRegistro gives.
    const bool h005Antigo = reg == QLatin1String("H005") && campos.size() == 3;
    if (esperados < 0)
        anota(QStringLiteral("registro %1 desconhecido").arg(reg));
    else if (campos.size() - 1 != esperados && !h005Antigo)
        anota(QStringLiteral("registro %1 com %2 campos em vez de %3")
                  .arg(reg)
                  .arg(campos.size() - 1)
                  .arg(esperados));
    ordem(reg);
    somas(reg, campos);
    contadores(reg, campos);
}

void ConferenciaSpedFiscal::ordem(const QString& reg) {
    if (numero_ == 1 && reg != QLatin1String("0000"))
        anota(QStringLiteral("o arquivo não começa pelo registro 0000"));
    const QChar bloco = reg.at(0);
    if (reg.endsWith(QLatin1String("001"))) {
        if (!blocoFechado_)
            anota(QStringLiteral("bloco %1 aberto antes de fechar o bloco %2").arg(bloco).arg(bloco_));
        // Blocks may be skipped but not repeated: opening C after C compares equal and is
        // reported. A letter outside the list has rank -1 and is reported after any earlier block.
        if (!bloco_.isNull() && OrdemDosBlocos.indexOf(bloco) <= OrdemDosBlocos.indexOf(bloco_))
            anota(QStringLiteral("bloco %1 fora de ordem").arg(bloco));
        bloco_ = bloco;
        blocoFechado_ = false;
        linhasBloco_ = bloco == QLatin1Char('0') ? 1 : 0; // 0000 belongs to block 0
        ultimoDoNivel_.clear();
    } else if (reg != QLatin1String("0000") && (bloco != bloco_ || blocoFechado_)) {
        // 9999 comes after 9990 has closed block 9, so it is the one register let through with no
        // block open.
        if (reg != QLatin1String("9999"))
            anota(QStringLiteral("registro %1 fora do seu bloco").arg(reg));
    }
    // An opening register has just cleared blocoFechado_ and a closing one sets it later, in
    // contadores, so both are counted: 0000, 0001 and 0990 make 3.
    if (!blocoFechado_)
        ++linhasBloco_;
    const auto lugar = hierarquia().constFind(reg);
    // Registers absent from the table, openings and closings included, stand at level 2 and need
    // no parent.
    const int nivel = lugar == hierarquia().cend() ? 2 : lugar->nivel;
    if (lugar != hierarquia().cend() && ultimoDoNivel_.value(nivel - 1) != QLatin1String(lugar->pai))
        anota(QStringLiteral("registro %1 fora do seu registro pai %2").arg(reg, QLatin1String(lugar->pai)));
    ultimoDoNivel_.remove(nivel);
    // Deeper levels are forgotten when a register arrives, so after a new C405 a C470 cannot pass
    // as a child of the previous C405's C460.
    for (auto it = ultimoDoNivel_.begin(); it != ultimoDoNivel_.end();)
        it = it.key() > nivel ? ultimoDoNivel_.erase(it) : std::next(it);
    ultimoDoNivel_.insert(nivel, reg);
}

void ConferenciaSpedFiscal::contadores(const QString& reg, const QStringList& campos) {
    if (reg.endsWith(QLatin1String("990")) && reg != QLatin1String("9990")) {
        if (campos.value(1).toLongLong() != linhasBloco_)
            anota(QStringLiteral("%1 conta %2 linhas; o bloco tem %3")
                      .arg(reg, campos.value(1))
                      .arg(linhasBloco_));
        blocoFechado_ = true;
    } else if (reg == QLatin1String("9900")) {
        // A second 9900 for the same register replaces the first.
        listados9900_.insert(campos.value(1), campos.value(2).toLongLong());
    } else if (reg == QLatin1String("9990")) {
        linhas9990_ = campos.value(1).toLongLong();
        // 9999 belongs to block 9 but is still to come, hence the one more: 9001, ten 9900 and
        // 9990 make 12 lines so far and must be declared as 13.
        if (linhas9990_ != linhasBloco_ + 1)
            anota(QStringLiteral("9990 conta %1 linhas; o bloco 9 tem %2")
                      .arg(linhas9990_)
                      .arg(linhasBloco_ + 1));
        blocoFechado_ = true;
    } else if (reg == QLatin1String("9999")) {
        // The line being read is already in linhas_, so 9999 counts itself.
        if (campos.value(1).toLongLong() != linhas_)
            anota(QStringLiteral("9999 conta %1 linhas; o arquivo tem %2").arg(campos.value(1)).arg(linhas_));
        terminou_ = true;
    }
}

// Fields are numbered from the register code at 0. value() answers an empty text for a field that
// a short line lacks, so such a line, already reported by linha, does no harm here.
void ConferenciaSpedFiscal::somas(const QString& reg, const QStringList& campos) {
    // Each of these registers ends the coupon and the reduction before it, so the old sums are
    // compared and cleared before a C405 stores its own value.
    if (reg == QLatin1String("C405") || reg == QLatin1String("C400") || reg == QLatin1String("C990")) {
        fechaCupom();
        fechaReducao();
        if (reg == QLatin1String("C405")) {
            linhaReducao_ = numero_;
            vendaBruta_ = centavos(campos.value(6));
        }
    } else if (reg == QLatin1String("C420")) {
        const TotalizadorParcial t = TotalizadorParcial::daReducao(campos.value(1));
        const qint64 valor = centavos(campos.value(2));
        // A totalizer can count in the gross sale without being taxed, so the two tests are
        // independent and one C420 may feed both sums.
        if (t.entraNaVendaBruta())
            somaC420_ += valor;
        if (t.tributado())
            c420PorAliquota_[t.aliquotaCentesimos] += valor;
    } else if (reg == QLatin1String("C460")) {
        fechaCupom();
        // Only a C460 with "00" here is compared. For others linhaCupom_ stays 0, and the sum of
        // their C470 is discarded by the next fechaCupom.
        if (campos.value(2) == QLatin1String("00")) {
            linhaCupom_ = numero_;
            valorCupom_ = centavos(campos.value(5));
        }
    } else if (reg == QLatin1String("C470")) {
        somaC470_ += centavos(campos.value(5));
    } else if (reg == QLatin1String("C490")) {
        fechaCupom();
        // Dividing the units by 100 gives the same scale as aliquotaCentesimos: 18 is 180000 units
        // and becomes 1800. A rate that is zero or does not parse is left out.
        const qint64 aliquota = money::Amount::parse(campos.value(3)).value_or(money::Amount()).units() / 100;
        if (aliquota > 0)
            c490PorAliquota_[int(aliquota)] += centavos(campos.value(4));
    } else if (reg == QLatin1String("H005")) {
        linhaInventario_ = numero_;
        valorInventario_ = centavos(campos.value(2));
    } else if (reg == QLatin1String("H010")) {
        somaH010_ += centavos(campos.value(5));
    } else if (reg == QLatin1String("H990")) {
        fechaInventario();
    }
}

void ConferenciaSpedFiscal::fechaCupom() {
    if (linhaCupom_ != 0 && valorCupom_ != somaC470_)
        problemas_.anota(
            linhaCupom_,
            QStringLiteral("C460 de %1 e seus C470 somam %2").arg(reais(valorCupom_), reais(somaC470_)));
    // Cleared even when nothing was compared, so the C470 of one coupon never add to the next.
    linhaCupom_ = 0;
    somaC470_ = 0;
}

void ConferenciaSpedFiscal::fechaReducao() {
    if (linhaReducao_ == 0)
        return;
    if (vendaBruta_ != somaC420_)
        problemas_.anota(linhaReducao_, QStringLiteral("C405 com venda bruta de %1 e seus C420 somam %2")
                                            .arg(reais(vendaBruta_), reais(somaC420_)));
    // A rate with no C490 reads as 0, so a taxed C420 with a value but no C490 is reported. reais
    // also writes the rate, as both scales have two decimals.
    for (auto it = c420PorAliquota_.cbegin(); it != c420PorAliquota_.cend(); ++it)
        if (it.value() != c490PorAliquota_.value(it.key()))
            problemas_.anota(
                linhaReducao_,
                QStringLiteral("C420 de %1 % soma %2 e os C490 da alíquota somam %3")
                    .arg(reais(it.key()), reais(it.value()), reais(c490PorAliquota_.value(it.key()))));
    linhaReducao_ = 0;
    somaC420_ = 0;
    c420PorAliquota_.clear();
    c490PorAliquota_.clear();
}

void ConferenciaSpedFiscal::fechaInventario() {
    if (linhaInventario_ != 0 && valorInventario_ != somaH010_)
        problemas_.anota(
            linhaInventario_,
            QStringLiteral("H005 de %1 e seus H010 somam %2").arg(reais(valorInventario_), reais(somaH010_)));
    linhaInventario_ = 0;
}

void ConferenciaSpedFiscal::fim() {
    numero_ = 0;
    if (!terminou_)
        anota(QStringLiteral("o arquivo não termina com o registro 9999"));
    // The list is checked both ways: here each register present must be listed with its exact
    // count, -1 standing for one not listed, and the next loop finds listed registers that never
    // appeared. Both walk a hash, so the order of the messages is not fixed.
    for (auto it = porRegistro_.cbegin(); it != porRegistro_.cend(); ++it)
        if (listados9900_.value(it.key(), -1) != it.value())
            anota(QStringLiteral("9900 do registro %1 conta %2; o arquivo tem %3")
                      .arg(it.key())
                      .arg(listados9900_.value(it.key(), 0))
                      .arg(it.value()));
    for (auto it = listados9900_.cbegin(); it != listados9900_.cend(); ++it)
        if (!porRegistro_.contains(it.key()))
            anota(QStringLiteral("9900 lista o registro %1, que o arquivo não tem").arg(it.key()));
}

} // namespace

std::unique_ptr<ConferenciaRegistros> ConferenciaSped(ProblemasArquivo& problemas) {
    return std::make_unique<ConferenciaSpedFiscal>(problemas);
}

} // namespace mirovex::fiscalfiles
