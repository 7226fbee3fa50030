/*
 * Formats the lines of the product table and of the stock file from rows passed in one at a time.
 * Both classes prepare the CNPJ and IE fields at construction, because several records repeat
 * them. Each P2 or E2 call raises a count that the closing P9 or E9 prints, so the closing record
 * must be asked for last and each product passed once. Amounts reach the file as whole hundredths
 * without a decimal mark.
 */
#include "fiscalfiles/RegistrosProdutoEstoque.h"

#include "fiscalfiles/CamposArquivoFiscal.h"
#include "shell/Scrambling.h"

namespace mirovex::fiscalfiles {

using namespace campo;

namespace {

QString texto(const db::Record& linha, const char* coluna) {
    return linha.text(QLatin1String(coluna));
}

QString plano(const db::Record& linha, const char* coluna) {
    return Decifra(texto(linha, coluna));
}

// The whole hundredths of an amount, rounded half away from zero.
qint64 centesimos(money::Amount quantia) {
    // Units are ten-thousandths, so 7.5 is 75000 units and gives 750. Rounding comes first because
    // the division alone would cut the last two decimals.
    return quantia.rounded(2).units() / 100;
}

} // namespace

QString CodigoTributarioProduto(const QString& sitTribut) {
    // Tests for null and not for empty: an empty text does not become "FF".
    const QString codigo = sitTribut.isNull() ? QStringLiteral("FF") : sitTribut;
    QString comVirgula = codigo;
    // The parser is given a decimal comma: "7.5" becomes "7,5", then 750 hundredths and "T0750".
    const qsizetype ponto = comVirgula.indexOf(u'.');
    if (ponto >= 0)
        comVirgula[ponto] = u',';
    // Zero is a valid rate and gives "T0000"; text that does not parse as a number goes on to the
    // first-character form below.
    if (const auto aliquota = money::Amount::parse(comVirgula); aliquota && *aliquota >= money::Amount()) {
        const qint64 centesimosAliquota = centesimos(*aliquota);
        return alfanumerico(QStringLiteral("T") + numerico(centesimosAliquota, 4), 5);
    }
    return alfanumerico(codigo.left(1), 1) + QStringLiteral("0000");
}

RegistrosProdutos::RegistrosProdutos(const db::Record& config)
    : cnpj_(numerico(texto(config, "CNPJ"), 14)), ie_(alfanumerico(texto(config, "IE"), 14)),
      inscMun_(alfanumerico(texto(config, "InscMun"), 14)),
      empresa_(alfanumerico(texto(config, "Empresa"), 50)) {}

QString RegistrosProdutos::P1() const {
    return QStringLiteral("P1") + cnpj_ + ie_ + inscMun_ + empresa_;
}

// SitTribut is taken through the variant, since a null column then arrives as a null string, which
// CodigoTributarioProduto reads as "FF". ProdPropria "0" means made by the store ("P"), anything
// else by third parties ("T").
QString RegistrosProdutos::P2(const db::Record& produto) {
    ++produtos_;
    const bool propria = produto.text(QStringLiteral("ProdPropria")).trimmed() == QLatin1String("0");
    const money::Amount preco = produto.amount(QStringLiteral("PreVenda"));
    return QStringLiteral("P2") + cnpj_ + numerico(produto.integer(QStringLiteral("CodPro")), 14) +
           alfanumerico(produto.text(QStringLiteral("DescDescPro")), 50) +
           alfanumerico(produto.text(QStringLiteral("DesUn")), 6) + QStringLiteral("A") +
           (propria ? QStringLiteral("P") : QStringLiteral("T")) +
           CodigoTributarioProduto(produto.value(QStringLiteral("SitTribut")).toString()) +
           numerico(centesimos(preco), 12);
}

QString RegistrosProdutos::P9() const {
    return QStringLiteral("P9") + cnpj_ + ie_ + numerico(produtos_, 6);
}

// The whole rows are kept as well because E1 still needs their other columns; the printer's
// scrambled ones are undone there.
RegistrosEstoque::RegistrosEstoque(const db::Record& config, const db::Record& impressora,
                                   const QDateTime& carimbo, const QDate& hoje)
    : cnpj_(numerico(texto(config, "CNPJ"), 14)), ie_(alfanumerico(texto(config, "IE"), 14)), config_(config),
      impressora_(impressora), carimbo_(carimbo), hoje_(hoje) {}

// The date and time written are those of the stock stamp, not of the moment the file is made.
QString RegistrosEstoque::E1() const {
    return QStringLiteral("E1") + cnpj_ + ie_ + alfanumerico(texto(config_, "InscMun"), 14) +
           alfanumerico(texto(config_, "Empresa"), 50) + alfanumerico(plano(impressora_, "Serie"), 20) +
           alfanumerico(texto(impressora_, "MFAdicional"), 1) +
           alfanumerico(plano(impressora_, "TipoECF"), 7) + alfanumerico(plano(impressora_, "MarcaECF"), 20) +
           alfanumerico(plano(impressora_, "ModeloECF"), 20) + data(carimbo_) + hora(carimbo_);
}

// The sign has its own column, so the number is formatted from the absolute value: -2.5 gives "-"
// and 000000250. A product changed on hoje_ gets zeros for the quantity, while the sign still
// follows the position.
QString RegistrosEstoque::E2(const db::Record& produto, PosicaoEstoque posicao) {
    ++produtos_;
    const bool alteradoHoje = produto.value(QStringLiteral("DataAlt")).toDate() == hoje_;
    return QStringLiteral("E2") + cnpj_ + numerico(produto.integer(QStringLiteral("CodPro")), 14) +
           alfanumerico(produto.text(QStringLiteral("DescDescPro")), 50) +
           alfanumerico(produto.text(QStringLiteral("DesUn")), 6) +
           (posicao < PosicaoEstoque() ? QStringLiteral("-") : QStringLiteral("+")) +
           numerico(alteradoHoje ? 0 : centesimos(posicao.abs()), 9);
}

QString RegistrosEstoque::E9() const {
    return QStringLiteral("E9") + cnpj_ + ie_ + numerico(produtos_, 6);
}

} // namespace mirovex::fiscalfiles
