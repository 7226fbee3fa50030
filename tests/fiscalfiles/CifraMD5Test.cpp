#include "fiscalfiles/CifraMD5.h"

#include <gtest/gtest.h>

using namespace mirovex::fiscalfiles;

TEST(CifraMD5, EveryHexDigitAtEveryPositionRoundTripsIntoPlainPrintableText) {
    // Each character is scrambled on its own by its position, so covering every digit at
    // every one of the 32 positions covers every digest text.
    const QString digits = QStringLiteral("0123456789ABCDEFabcdef");
    for (QChar digit : digits) {
        const QString text(32, digit);
        const QString scrambled = CifraMD5(text);
        ASSERT_EQ(scrambled.size(), 32);
        for (qsizetype i = 0; i < scrambled.size(); ++i) {
            const char16_t c = scrambled.at(i).unicode();
            EXPECT_TRUE(c > 0x20 && c < 0x7F) << "digit " << char(digit.unicode()) << " at " << i;
            EXPECT_FALSE(QStringLiteral("<>&\"'").contains(scrambled.at(i)));
            EXPECT_NE(scrambled.at(i), digit);
        }
        EXPECT_EQ(DecifraMD5(scrambled), text);
    }
}

TEST(CifraMD5, KeepsItsCycleSoStoredValuesStayReadable) {
    // What ecfconfig stored earlier must still read back: the cycle never changes.
    EXPECT_EQ(CifraMD5("D41D8CD98F00B204E9800998ECF8427E"), "UK@XPSZLI]?DZBFGVPGDHIOKVZULLBMX");
    EXPECT_EQ(DecifraMD5("UK@XPSZLI]?DZBFGVPGDHIOKVZULLBMX"), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(CifraMD5, OtherTextsRoundTripToo) {
    const QString texts[] = {"", QString(32, ' '), "~~~~~~~~~", "MD5 não calculado",
                             "d41d8cd98f00b204e9800998ecf8427e"};
    for (const QString& text : texts)
        EXPECT_EQ(DecifraMD5(CifraMD5(text)), text) << text.toStdString();
    EXPECT_EQ(CifraMD5("ã\n"), "ã\n");
}
