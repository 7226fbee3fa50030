#include "shell/SingleInstance.h"

#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

QString uniqueName() {
    return "MirovexPDVTest-" + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

TEST(SingleInstance, ASecondCopyGivesUpAndAsksTheFirstToShowItself) {
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.acquire());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(name);
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isHeld());
    EXPECT_TRUE(raised.wait(2000));
    EXPECT_EQ(raised.count(), 1);

    SingleInstance third(name);
    EXPECT_FALSE(third.acquire());
    EXPECT_TRUE(raised.wait(2000));
    EXPECT_EQ(raised.count(), 2);
    EXPECT_TRUE(first.isHeld());
}

TEST(SingleInstance, TheGuardIsFreeAgainOnceTheFirstCopyEndsAndOtherNamesAreApart) {
    const QString name = uniqueName();
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.acquire());
        SingleInstance elsewhere(uniqueName());
        EXPECT_TRUE(elsewhere.acquire());
    }
    SingleInstance next(name);
    EXPECT_TRUE(next.acquire());
    EXPECT_TRUE(next.acquire()); // asking again keeps it
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance late(name);
    EXPECT_FALSE(late.acquire());
    EXPECT_TRUE(raised.wait(2000));
}
