/*
 * Splits the text of the coupon's code box into a code and either a typed quantity or a scale
 * label's weight or price, and finds the product a code names. LeCodigoDigitado works on the text
 * alone. ProdutoDoCodigo then needs the database, and quantidadePara needs the product's unit
 * price, so a price label gets its quantity last.
 */
#include "coupon/CodigoDigitado.h"

#include "database/Connection.h"

#include <QRegularExpression>

namespace mirovex {

using money::Amount;
using money::Quantity;

namespace {

constexpr int tamanhoEAN13 = 13;

bool soDigitos(const QString& texto) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// Digits 2-7: the product's internal code; 8-12: grams or cents.
std::optional<CodigoDigitado> etiquetaDaBalanca(const QString& codigo, EtiquetaBalanca etiqueta) {
    CodigoDigitado lido;
    lido.etiquetaBalanca = true;
    // Going through a number drops the leading zeros: 2000123015002 gives code 123 and value 1500,
    // which is 1.500 kg or 15.00.
    lido.codigo = QString::number(codigo.mid(1, 6).toLongLong());
    const qint64 valor = codigo.mid(7, 5).toLongLong();
    if (valor <= 0)
        return std::nullopt;
    if (etiqueta == EtiquetaBalanca::Peso)
        lido.quantidade = Quantity::fromUnits(valor); // grams are thousandths of a kilogram
    else
        lido.preco = Amount::fromUnits(valor * 100); // cents
    return lido;
}

} // namespace

std::optional<int> ProdutoDoCodigo(db::Connection& conexao, const QString& codigo) {
    const QVariant doFabricante =
        conexao.scalar(QStringLiteral("Select First 1 CodPro From Produtos Where CodProFabr = :pCodigo"),
                       {{QStringLiteral("pCodigo"), codigo}});
    if (!doFabricante.isNull() && doFabricante.isValid())
        return doFabricante.toInt();
    // Nine digits at most, so that toInt cannot overflow: 999999999 fits an int, ten digits may
    // not.
    if (!soDigitos(codigo) || codigo.size() > 9)
        return std::nullopt;
    const QVariant interno =
        conexao.scalar(QStringLiteral("Select CodPro From Produtos Where CodPro = :pCodPro"),
                       {{QStringLiteral("pCodPro"), codigo.toInt()}});
    if (interno.isNull() || !interno.isValid())
        return std::nullopt;
    return interno.toInt();
}

bool EAN13Confere(const QString& digitos) {
    if (digitos.size() != tamanhoEAN13 || !soDigitos(digitos))
        return false;
    int soma = 0;
    // For 2000123015002 the weighted sum is 28, so the check digit is 2. The outer % 10 turns 10
    // into 0 when the sum ends in 0.
    for (int i = 0; i < tamanhoEAN13 - 1; ++i)
        soma += digitos.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - soma % 10) % 10 == digitos.at(tamanhoEAN13 - 1).digitValue();
}

Quantity CodigoDigitado::quantidadePara(Amount precoUnitario, money::Rounding arredondamento) const {
    if (quantidade)
        return *quantidade;
    if (!preco || precoUnitario <= Amount())
        return Quantity::whole(1);
    // The quantity whose item total, as the printer works it out, is the label's price;
    // when none is, the largest one whose total stays below it.
    const qint64 abaixo = preco->units() * Quantity::scale / precoUnitario.units();
    // At 3.00 a kilogram a 10.00 label divides to 3.333, whose 9.999 may be cut to 9.99; 3.334
    // gives 10.002, which comes to 10.00, so it is tried first.
    const Quantity acima = Quantity::fromUnits(abaixo + 1);
    if (money::itemTotal(precoUnitario, acima, arredondamento) == money::cents(*preco))
        return acima;
    return Quantity::fromUnits(abaixo);
}

std::optional<CodigoDigitado> LeCodigoDigitado(const QString& texto, EtiquetaBalanca etiqueta) {
    const QString limpo = texto.trimmed();
    const qsizetype vezes = limpo.indexOf(QLatin1Char('*'));
    CodigoDigitado lido;
    lido.codigo = (vezes < 0 ? limpo : limpo.mid(vezes + 1)).trimmed();
    if (lido.codigo.isEmpty() || lido.codigo.contains(QLatin1Char('*')))
        return std::nullopt;
    if (vezes >= 0) {
        const std::optional<Quantity> quantidade = Quantity::parse(limpo.left(vezes).trimmed());
        if (!quantidade || *quantidade <= Quantity())
            return std::nullopt;
        lido.quantidade = quantidade;
        return lido;
    }
    // A typed quantity has returned already, so a label after "3*" stays a plain code, as does one
    // whose check digit fails.
    if (lido.codigo.startsWith(QLatin1Char('2')) && EAN13Confere(lido.codigo))
        return etiquetaDaBalanca(lido.codigo, etiqueta);
    return lido;
}

} // namespace mirovex
