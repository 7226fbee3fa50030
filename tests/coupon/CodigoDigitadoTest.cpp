/*
 * Checks how the text typed in the code box is read, and how the result turns into a quantity.
 * LeCodigoDigitado gives nothing for a text it refuses; otherwise it gives the product code, plus
 * the price when the label carries one. The quantity is worked out later by quantidadePara, once
 * the unit price is known.
 */
#include "coupon/CodigoDigitado.h"

#include <gtest/gtest.h>

namespace mirovex {
namespace {

using money::Amount;
using money::Quantity;
using money::Rounding;

// In 2000014007550 the digits 00755 before the check digit are the weight, 0,755, and the code
// loses its leading zeros. A typed quantity may have three decimals, so 1,5 passes and 1,2345 is
// refused.
TEST(CodigoDigitado, ReadsQuantityTimesCodeAndScaleLabels) {
    const struct {
        const char* texto;
        EtiquetaBalanca etiqueta;
        const char* codigo; // nullptr: refused
        const char* quantidade;
    } casos[] = {
        {"7891234567895", EtiquetaBalanca::Peso, "7891234567895", "1,000"},
        {" 3 * 7891234567895 ", EtiquetaBalanca::Peso, "7891234567895", "3,000"},
        {"1,5*12", EtiquetaBalanca::Peso, "12", "1,500"},
        {"2000014007550", EtiquetaBalanca::Peso, "14", "0,755"},
        // a wrong check digit: not a scale label, a code as typed
        {"2000014007551", EtiquetaBalanca::Peso, "2000014007551", "1,000"},
        {"", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"3*", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"0*12", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"-2*12", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"a*12", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"2*3*12", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"1,2345*12", EtiquetaBalanca::Peso, nullptr, nullptr},
        {"2000014000001", EtiquetaBalanca::Peso, nullptr, nullptr}, // a label weighing nothing
    };
    for (const auto& caso : casos) {
        const std::optional<CodigoDigitado> lido =
            LeCodigoDigitado(QString::fromUtf8(caso.texto), caso.etiqueta);
        ASSERT_EQ(lido.has_value(), caso.codigo != nullptr) << caso.texto;
        // Refused rows have no code or quantity to compare.
        if (!lido)
            continue;
        EXPECT_EQ(lido->codigo, QString::fromLatin1(caso.codigo)) << caso.texto;
        EXPECT_EQ(lido->quantidadePara(Amount::whole(10), Rounding::Round).format(3),
                  QString::fromLatin1(caso.quantidade))
            << caso.texto;
    }
}

// 12,75 at 16,90 a kilogram: 0,755 kg cut comes to 12,75, rounded to 12,76; the
// quantity sold never makes the item dearer than its label.
TEST(CodigoDigitado, APriceLabelSellsTheQuantityWhoseTotalIsItsPrice) {
    // The digits 01275 are the price here, 12,75.
    const std::optional<CodigoDigitado> lido =
        LeCodigoDigitado(QStringLiteral("2000014012752"), EtiquetaBalanca::Preco);
    ASSERT_TRUE(lido.has_value());
    ASSERT_TRUE(lido->preco.has_value());
    EXPECT_EQ(lido->preco->format(), QStringLiteral("12,75"));
    const Amount quilo = *Amount::parse(QStringLiteral("16,90"));
    // Truncated, 0,755 × 16,90 = 12,7595 totals 12,75, so 0,755 still fits the label. Rounded it
    // would total 12,76, so the quantity steps down to 0,754, which totals 12,74.
    EXPECT_EQ(lido->quantidadePara(quilo, Rounding::Truncate).format(3), QStringLiteral("0,755"));
    EXPECT_EQ(lido->quantidadePara(quilo, Rounding::Round).format(3), QStringLiteral("0,754"));
    EXPECT_EQ(money::itemTotal(quilo, lido->quantidadePara(quilo, Rounding::Round), Rounding::Round).format(),
              QStringLiteral("12,74"));
}

} // namespace
} // namespace mirovex
