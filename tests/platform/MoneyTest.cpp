/*
 * Checks the money functions, which take doubles or number texts and work in whole units of a
 * fixed number of decimals. Amount counts ten-thousandths and Quantity thousandths, so that a
 * product can be exact until its single rounding. The cases sit at the edges: exact halves,
 * negative values, very large numbers and texts that must be refused.
 */
#include "platform/Money.h"

#include <gtest/gtest.h>

using namespace mirovex;

TEST(Money, RoundsTheDecimalValueHalfAwayFromZero) {
    struct Case {
        double value;
        qint64 cents;
        QString text;
    };
    // The double nearest to 1.005 lies slightly below it, and multiplying by 100 and rounding
    // would give 100; the expected 101 follows the decimal value as written. 1.004999 shows that a
    // value truly below the half is not lifted. 0.1 + 0.2 lies slightly above 0.3 and still gives
    // 30. -0.004 becomes zero and loses its minus sign.
    const Case cases[] = {
        {1.005, 101, "1,01"},    {1.004999, 100, "1,00"},
        {2.675, 268, "2,68"},    {0.0, 0, "0,00"},
        {-1.005, -101, "-1,01"}, {1234.5, 123450, "1234,50"},
        {0.1 + 0.2, 30, "0,30"}, {99999999.995, 10000000000, "100000000,00"},
        {12.345, 1235, "12,35"}, {-0.004, 0, "0,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(money::toUnits(c.value, 2), c.cents) << c.value;
        EXPECT_EQ(money::format(c.value), c.text) << c.value;
    }
}

TEST(Money, RoundsToOtherDecimalsAndComparesWithTolerance) {
    EXPECT_DOUBLE_EQ(money::round(1.2555, 3), 1.256);
    EXPECT_DOUBLE_EQ(money::round(1.255, 2), 1.26);
    // 3.14159 goes up to 3,1416 at four decimals. With no decimals the comma is left out too.
    EXPECT_EQ(money::format(3.14159, 4), "3,1416");
    EXPECT_EQ(money::format(7, 0), "7");
}

// Every text of a number the program reads (typed boxes, scripts, printer reports,
// tax codes) goes through this one parser.
TEST(Money, ParsesBrazilianNumberTextsOneWay) {
    // 1.234,56 is 12345600 ten-thousandths or 1234560 thousandths. A missing value means that the
    // type refuses the text: 0,0755 is not rounded to fit a quantity. Dots that group thousands
    // need three digits after them, so 1.23,4 and 1.2.3 fail. Fifteen nines are refused by both
    // types, although their thousandths would fit in 64 bits.
    const struct {
        const char* text;
        std::optional<qint64> amount;   // ten-thousandths
        std::optional<qint64> quantity; // thousandths
    } cases[] = {
        {"1.234,56", 12345600, 1234560},
        {"1234,56", 12345600, 1234560},
        {"0,755", 7550, 755},
        {"-3,5", -35000, -3500},
        {" +12,5 ", 125000, 12500},
        {",5", 5000, 500},
        {"5,", 50000, 5000},
        {"12.5", 125000, 12500},                // with no comma a single dot is a machine's decimal point
        {"1.234.567", 12345670000, 1234567000}, // several dots can only group thousands
        {"1.234.567,8", 12345678000, 1234567800},
        {"0,0755", 755, std::nullopt}, // more decimals than a quantity holds
        {"99999999999999", 999999999999990000, 99999999999999000},
        {"999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"  ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1,2,3", std::nullopt, std::nullopt},
        {"1.23,4", std::nullopt, std::nullopt},
        {"1.2.3", std::nullopt, std::nullopt},
        {"12,5a", std::nullopt, std::nullopt},
        {"1E3", std::nullopt, std::nullopt},
        {"- 5", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto amount = money::Amount::parse(text);
        const auto quantity = money::Quantity::parse(text);
        EXPECT_EQ(amount.has_value(), c.amount.has_value()) << c.text;
        EXPECT_EQ(quantity.has_value(), c.quantity.has_value()) << c.text;
        // An empty optional must not be dereferenced, and a difference in presence has already
        // been reported above.
        if (amount && c.amount) {
            EXPECT_EQ(amount->units(), *c.amount) << c.text;
        }
        if (quantity && c.quantity) {
            EXPECT_EQ(quantity->units(), *c.quantity) << c.text;
        }
    }
}

// One rule makes cents of every product: exact, then rounded half away from zero
// (or cut, where the printer's IAT says so), once.
TEST(Money, ProductsAreRoundedOnceByTheirRule) {
    // Both helpers dereference the result of parse unchecked, so they may be given valid number
    // texts only.
    const auto amount = [](const char* text) { return *money::Amount::parse(QString::fromLatin1(text)); };
    const auto quantity = [](const char* text) { return *money::Quantity::parse(QString::fromLatin1(text)); };
    using money::Rounding;
    const money::Amount kilo = amount("16,90");
    // 16,90 times 0,755 is 12,7595, which is cut to 12,75 or rounded to 12,76.
    EXPECT_EQ(money::itemTotal(kilo, quantity("0,755"), Rounding::Truncate).format(), "12,75");
    EXPECT_EQ(money::itemTotal(kilo, quantity("0,755"), Rounding::Round).format(), "12,76");
    EXPECT_EQ(money::product(quantity("0,5"), amount("2,01")).format(), "1,01"); // 1,005
    EXPECT_EQ(money::product(quantity("0,5"), amount("2,01"), 2, Rounding::Truncate).format(), "1,00");
    // -1,005 goes away from zero, to -1,01, and not up to -1,00.
    EXPECT_EQ(money::product(quantity("-0,5"), amount("2,01")).format(), "-1,01");
    EXPECT_EQ(money::cents(amount("1,005")).format(), "1,01");
    EXPECT_EQ(money::cents(amount("-1,005")).format(), "-1,01");
    EXPECT_EQ(money::cents(amount("1,0049")).format(), "1,00");
    // 18 % of 10,25 is 1,845; 17,5 % of 0,10 is 0,0175
    EXPECT_EQ(money::percentOf(amount("10,25"), money::Percent::whole(18)).format(), "1,85");
    // 17,5 % of 0,10 would vanish into 0,02 at two decimals, so the four decimals are asked for
    // both in the result and in its text.
    EXPECT_EQ(money::percentOf(amount("0,10"), *money::Percent::parse("17,5"), 4).format(4), "0,0175");
    // 10,00 shared as 1 of 3 is 3,333… and 2 of 3 is 6,666…: one rounding each
    EXPECT_EQ(money::proportion(amount("10"), amount("1"), amount("3")).format(), "3,33");
    EXPECT_EQ(money::proportion(amount("10"), amount("2"), amount("3")).format(), "6,67");
    EXPECT_EQ(money::proportion(amount("-10"), amount("2"), amount("3")).format(), "-6,67");
    // Even the full share is brought to cents, so 1,005 comes back as 1,01.
    EXPECT_EQ(money::proportion(amount("1,005"), amount("1"), amount("1")).format(), "1,01");
    // A whole of zero gives a share of zero instead of a division by zero.
    EXPECT_TRUE(money::proportion(amount("10"), amount("1"), money::Amount()).isZero());
}

TEST(Money, TheIatNamesTheRule) {
    EXPECT_EQ(money::roundingOfIat("T"), money::Rounding::Truncate);
    EXPECT_EQ(money::roundingOfIat("1"), money::Rounding::Truncate); // as the products table keeps it
    EXPECT_EQ(money::roundingOfIat("A"), money::Rounding::Round);
    EXPECT_EQ(money::roundingOfIat("0"), money::Rounding::Round);
    // Reading accepts a letter or a digit, but the way back gives the letter.
    EXPECT_EQ(money::iatOf(money::Rounding::Truncate), u'T');
    EXPECT_EQ(money::iatOf(money::Rounding::Round), u'A');
}
