#include "shell/NumberRoutines.h"

#include <gtest/gtest.h>

using namespace mirovex;

TEST(SoNumeros, OnlyTheAsciiDigits) {
    const struct {
        QString text;
        bool expected;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("0123456789"), true},
        {QStringLiteral("12a"), false},
        {QStringLiteral("1 2"), false},
        {QStringLiteral("-1"), false},
        {QStringLiteral("1,5"), false},
        {QStringLiteral("١٢"), false}, // digits of another script
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoNumeros(c.text), c.expected) << c.text.toStdString();
}

TEST(InteiroValido, DigitsUpToTheLargestInteger) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"2147483647", true},
        {"2147483648", false},
        {"0002147483647", true},
        {"0", true},
        {"99999999999999999999999", false},
        {"", false},
        {"-1", false},
        {"12 ", false},
        {"+5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InteiroValido(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(ValorValido, MoneyWithTheDecimalComma) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"1234,50", true},
        {"-0,5", true},
        {"+7", true},
        {",5", true},
        {"5,", true},
        {"  12,3  ", true},
        {"1E3", true},
        {"922337203685477", true},
        {"9999999999999999", false},
        {"1234.50", false},
        {"1.234,50", false},
        {"1,2,3", false},
        {"", false},
        {"  ", false},
        {"abc", false},
        {"12,5a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValorValido(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(TextoParaValor, GivesTheAmountTyped) {
    EXPECT_DOUBLE_EQ(TextoParaValor(QStringLiteral("1234,50")).value(), 1234.5);
    EXPECT_DOUBLE_EQ(TextoParaValor(QStringLiteral(" -0,05 ")).value(), -0.05);
    EXPECT_FALSE(TextoParaValor(QStringLiteral("1.234,50")).has_value());
}
