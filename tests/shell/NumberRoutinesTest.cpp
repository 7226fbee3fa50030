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

// The shell's money test reads a text as every parser of the program does (Money's
// parser); a few cases show it is that one.
TEST(ValorValido, ReadsTheTextAsTheProgramsOneParser) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"1234,50", true}, {"1.234,50", true}, {"-0,5", true}, {"  12,3  ", true}, {"1,2,3", false},
        {"", false},       {"abc", false},     {"1E3", false}, {"1,23456", true},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ValorValido(text), c.expected) << c.text;
        EXPECT_EQ(TextoParaValor(text), money::Amount::parseRounded(text)) << c.text;
    }
    EXPECT_EQ(TextoParaValor(QStringLiteral("1.234,50"))->units(), 12345000);
    // money keeps four decimals: a fifth is rounded half away from zero
    EXPECT_EQ(TextoParaValor(QStringLiteral("1,23455"))->units(), 12346);
    EXPECT_EQ(TextoParaValor(QStringLiteral("-1,23455"))->units(), -12346);
    EXPECT_EQ(TextoParaValor(QStringLiteral("1,23454"))->units(), 12345);
}
