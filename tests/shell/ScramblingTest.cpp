/*
 * Checks that Decifra() undoes Cifra() for texts of up to 255 characters with codes 0 to 255, and
 * that the scrambled text varies with position and length.
 */
#include "shell/Scrambling.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace mirovex;

TEST(Scrambling, RoundTripsEveryEightBitTextUpTo255Characters) {
    // The fixed seed gives the same texts in each run, so a failing length can be repeated.
    QRandomGenerator random(1234);
    for (int length = 0; length <= 255; ++length) {
        QString text(length, QChar());
        for (int i = 0; i < length; ++i)
            text[i] = QChar(char16_t(random.bounded(256)));
        EXPECT_EQ(Decifra(Cifra(text)), text) << length;
    }
    // every code at every position of a full-length text
    for (int code = 0; code < 256; ++code) {
        const QString text(255, QChar(char16_t(code)));
        EXPECT_EQ(Decifra(Cifra(text)), text) << code;
    }
}

TEST(Scrambling, ChangesTheTextAndDependsOnPositionAndLength) {
    EXPECT_EQ(Cifra(QString()), QString());
    const QString serial = QStringLiteral("BE091010100011250001");
    EXPECT_NE(Cifra(serial), serial);
    EXPECT_EQ(Cifra(serial).size(), serial.size());
    // Equal letters must differ by position, and the same first letter must differ when the text
    // grows.
    EXPECT_NE(Cifra("AA").at(0), Cifra("AA").at(1));
    EXPECT_NE(Cifra("A").at(0), Cifra("AB").at(0));
    EXPECT_EQ(Cifra("CAIXA01"), Cifra("CAIXA01"));
}
