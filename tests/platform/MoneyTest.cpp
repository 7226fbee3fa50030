#include "platform/Money.h"

#include <gtest/gtest.h>

using namespace mirovex;

TEST(Money, RoundsTheDecimalValueHalfAwayFromZero) {
    struct Case {
        double value;
        qint64 cents;
        QString text;
    };
    const Case cases[] = {
        {1.005, 101, "1,01"},    {1.004999, 100, "1,00"},
        {2.675, 268, "2,68"},    {0.0, 0, "0,00"},
        {-1.005, -101, "-1,01"}, {1234.5, 123450, "1234,50"},
        {0.1 + 0.2, 30, "0,30"}, {99999999.995, 10000000000, "100000000,00"},
        {12.345, 1235, "12,35"}, {-0.004, 0, "0,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(money::toCents(c.value), c.cents) << c.value;
        EXPECT_EQ(money::format(c.value), c.text) << c.value;
    }
}

TEST(Money, RoundsToOtherDecimalsAndComparesWithTolerance) {
    EXPECT_DOUBLE_EQ(money::round(1.2555, 3), 1.256);
    EXPECT_DOUBLE_EQ(money::round(1.255, 2), 1.26);
    EXPECT_EQ(money::format(3.14159, 4), "3,1416");
    EXPECT_EQ(money::format(7, 0), "7");
    EXPECT_TRUE(money::equal(10.0, 10.0009));
    EXPECT_FALSE(money::equal(10.0, 10.002));
}
