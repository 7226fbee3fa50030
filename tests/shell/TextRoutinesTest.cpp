/*
 * Pins down the exact output of the text and number formatting functions, mostly through tables of
 * inputs and expected results. Each table is walked by a loop that prints the inputs on failure,
 * which identifies the failing row. Only the empty-fill test passes a scripted message service,
 * because there the warning shown to the operator is part of the result.
 */
#include "shell/TextRoutines.h"
#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>

using namespace mirovex;

namespace {

// The side is a plain int so that the table can also hold a value that is none of the named sides,
// such as the 4 in the last case, which leaves the text as it is.
struct CompletaCase {
    int side;
    int width;
    const char* text;
    const char* fill;
    const char* expected;
};

} // namespace

TEST(Completa, FillsCutsAndPassesTheWidthByOneOnBothSides) {
    // Filling both sides adds a blank at each end, so AB grows from 2 to 4 to 6 characters and
    // passes a width of 5 by one, while a width of 4 is met exactly. A fill of several characters
    // is added whole: xy twice before AB makes 6 for a width of 5. A text that is too long keeps
    // its first characters even when the left side is filled, and a width of 0 or less gives an
    // empty text.
    const CompletaCase cases[] = {
        {CompletaAmbos, 5, "AB", " ", "  AB  "},
        {CompletaAmbos, 4, "AB", " ", " AB "},
        {CompletaEsquerda, 5, "AB", " ", "   AB"},
        {CompletaDireita, 5, "AB", "0", "AB000"},
        {CompletaEsquerda, 5, "AB", "xy", "xyxyAB"},
        {CompletaDireita, 5, "ABCDE", "*", "ABCDE"},
        {CompletaEsquerda, 3, "ABCDE", " ", "ABC"},
        {CompletaDireita, 0, "ABC", " ", ""},
        {CompletaEsquerda, -1, "AB", " ", ""},
        {CompletaDireita, 3, "", "-", "---"},
        {4, 5, "AB", " ", "AB"},
    };
    for (const CompletaCase& c : cases) {
        EXPECT_EQ(Completa(c.side, c.width, QString::fromUtf8(c.text), QString::fromUtf8(c.fill)),
                  QString::fromUtf8(c.expected))
            << c.side << " " << c.width << " '" << c.text << "' '" << c.fill << "'";
    }
}

TEST(Completa, AnEmptyFillWarnsTheOperatorAndLeavesTheTextAlone) {
    mirovex::testing::ScriptedMessageService messages;
    EXPECT_EQ(Completa(CompletaEsquerda, 10, QStringLiteral("ABC"), QString(), messages),
              QStringLiteral("ABC"));
    // This stops the test on a wrong count, since first() must not be called on an empty list.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, MessageKind::Warning);
    EXPECT_EQ(messages.last(), QStringLiteral("Erro! String vazia não pode ser passada como parâmetro!"));

    // Without this the first warning would still be listed and the emptiness check below would
    // fail.
    messages.clear();
    EXPECT_EQ(Completa(CompletaEsquerda, 5, QStringLiteral("ABC"), QStringLiteral("0"), messages),
              QStringLiteral("00ABC"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(FormataCampo, TrimsCutsAndPadsOnTheGivenSide) {
    // Only a capital D or E pads; X and d give the trimmed text alone. Blanks left by the cut are
    // trimmed as well: "ab cdef" cut to 3 is "ab ", which becomes "ab" and is then padded on the
    // left to " ab".
    const struct {
        const char* text;
        int width;
        const char* side;
        const char* expected;
    } cases[] = {
        {"  abc  ", 5, "D", "abc  "}, {"  abc  ", 5, "E", "  abc"}, {"abcdefg", 3, "D", "abc"},
        {"ab cdef", 3, "E", " ab"},   {"  abc  ", 5, "X", "abc"},   {"  abc  ", 5, "d", "abc"},
        {"", 3, "D", "   "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormataCampo(QString::fromUtf8(c.text), c.width, QString::fromUtf8(c.side)),
                  QString::fromUtf8(c.expected))
            << "'" << c.text << "' " << c.width << " " << c.side;
    }
}

TEST(ZerosAEsquerda, PadsWithZerosButNeverCuts) {
    EXPECT_EQ(ZerosAEsquerda(QStringLiteral("123"), 6), QStringLiteral("000123"));
    EXPECT_EQ(ZerosAEsquerda(QString(), 3), QStringLiteral("000"));
    EXPECT_EQ(ZerosAEsquerda(QStringLiteral("1234567"), 6), QStringLiteral("1234567"));
}

TEST(FormataNumero, FormatsWithTheMaskAndFillsToTheMaskLength) {
    // The mask length is the minimum width: #0.00 has five characters, so 1.5 gets one fill in
    // front of 1,50, while 1234.5 simply runs longer. Masks use a point for decimals and a comma
    // for thousands, and the output swaps them. Halves round away from zero as written in decimal,
    // so 1.005 gives 1,01 although its binary value lies just below. A negative number that rounds
    // to zero loses its sign.
    const struct {
        const char* mask;
        char fill;
        double number;
        const char* expected;
    } cases[] = {
        {"#0.00", ' ', 1.5, " 1,50"},
        {"#0.00", '0', 1.005, "01,01"},
        {"#0.00", ' ', 1234.5, "1234,50"},
        {"#0.00", ' ', -3.456, "-3,46"},
        {"#0.00", ' ', -0.001, " 0,00"},
        {"000000", ' ', 42, "000042"},
        {"#0", '0', 0.4, "00"},
        {"#,##0.00", ' ', 1234567.891, "1.234.567,89"},
        {"#,##0.00", ' ', 12.3, "   12,30"},
        {"0.##", ' ', 2.5, " 2,5"},
        {"0.##", ' ', 2, "   2"},
        {"#0.000", ' ', 0.0005, " 0,001"},
        {"R$ #0.00", ' ', 7, " R$ 7,00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormataNumero(QString::fromUtf8(c.mask), QLatin1Char(c.fill), c.number),
                  QString::fromUtf8(c.expected))
            << c.mask << " " << c.number;
    }
}

TEST(AplicaMascara, PutsTheValueIntoTheBlanksOfTheMask) {
    // Characters of the value fill the blanks in order and the rest of the mask stays. With four
    // blanks, 12345 loses its 5, and 12 leaves two blanks unfilled. An empty value gives an empty
    // text, not the bare mask.
    const struct {
        const char* mask;
        const char* value;
        const char* expected;
    } cases[] = {
        {"  .   .   /    -  ", "11222333000181", "11.222.333/0001-81"},
        {"   .   .   -  ", "11144477735", "111.444.777-35"},
        {"(  )    -    ", "6133224455", "(61)3322-4455"},
        {"  /  ", "12", "12/  "},
        {"  /  ", "12345", "12/34"},
        {"  /  ", "", ""},
        {"", "123", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AplicaMascara(QString::fromUtf8(c.mask), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.expected))
            << "'" << c.mask << "' '" << c.value << "'";
    }
}

TEST(RemoveAcentos, ReplacesTheAccentedLettersAndTheOrdinalSign) {
    EXPECT_EQ(RemoveAcentos(QStringLiteral("ÁÀÃÂÄ ÉÊ Í ÓÔ Ú Ç º áàãâ éê í óô ú ç")),
              QStringLiteral("AAAAA EE I OO U C . aaaa ee i oo u c"));
    EXPECT_EQ(RemoveAcentos(QStringLiteral("Código nº 5")), QStringLiteral("Codigo n. 5"));
    // Characters outside the replaced set pass through unchanged, and ñ is one of them.
    EXPECT_EQ(RemoveAcentos(QStringLiteral("AZ az 09 ñ-/")), QStringLiteral("AZ az 09 ñ-/"));
    EXPECT_EQ(RemoveAcentos(QString()), QString());
}

TEST(RemoveSeparadores, DropsPunctuationAndBlanksOnly) {
    EXPECT_EQ(RemoveSeparadores(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    EXPECT_EQ(RemoveSeparadores(QStringLiteral("(61) 3322-4455;a:b\\c,d")), QStringLiteral("6133224455abcd"));
    EXPECT_EQ(RemoveSeparadores(QStringLiteral("A_B*C")), QStringLiteral("A_B*C"));
    EXPECT_EQ(RemoveSeparadores(QString()), QString());
}
