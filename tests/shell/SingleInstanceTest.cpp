/*
 * Checks that one copy at a time holds a named guard, that a refused copy makes the holder emit
 * raiseRequested, and that the guard is free again once its holder ends. Some copies are objects
 * in this process; others are this test program started again, which learns the guard's name from
 * an environment variable and reports through its exit code.
 */
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace mirovex;

namespace {

// A new name for each test keeps parallel runs and leftover locks from interfering.
QString uniqueName() {
    return "MirovexPDVTest-" + QUuid::createUuid().toString(QUuid::Id128);
}

const char* const GuardVariable = "MIROVEX_TESTE_GUARDA";
// Chosen apart from 0 and 1, the usual exit codes of a test run, and from the -1 of a timeout, so
// that a copy which never reached the guard is not taken for an answer.
constexpr int Acquired = 10;
constexpr int Refused = 20;

// This test program run again as another copy, with its own TMPDIR, trying the guard.
int secondCopy(const QString& name, const QString& tmpdir) {
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(GuardVariable), name);
    environment.insert(QStringLiteral("TMPDIR"), tmpdir);
    copy.setProcessEnvironment(environment);
    // The filter picks the one test that plays the copy; its DISABLED_ prefix keeps it out of
    // normal runs, so the first flag is needed to run it.
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=SingleInstance.DISABLED_TheCopyStartedByTheTestBelow")});
    if (!copy.waitForFinished(30000))
        return -1;
    return copy.exitCode();
}

} // namespace

TEST(SingleInstance, DISABLED_TheCopyStartedByTheTestBelow) {
    SingleInstance guard(qEnvironmentVariable(GuardVariable));
    // Ends the process at once, before the test framework can set its own exit code.
    std::exit(guard.acquire() ? Acquired : Refused);
}

TEST(SingleInstance, HoldsForTheWholeComputerWhateverTheTemporaryFolderOfEachCopy) {
    const QString name = uniqueName();
    QTemporaryDir mine;
    QTemporaryDir theirs;
    ASSERT_TRUE(mine.isValid() && theirs.isValid());
    // This process and the copy get different temporary folders, so a lock kept under TMPDIR would
    // let both acquire.
    qputenv("TMPDIR", mine.path().toLocal8Bit());
    {
        SingleInstance first(name);
        ASSERT_TRUE(first.acquire());
        EXPECT_FALSE(first.lockPath().startsWith(mine.path()));
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        EXPECT_EQ(secondCopy(name, theirs.path()), Refused);
        // secondCopy() blocks until the copy ends; the wait then runs the event loop, which lets
        // the first copy handle the request.
        EXPECT_TRUE(raised.wait(2000)) << "the second copy reached the first to bring it forward";
    }
    qunsetenv("TMPDIR");
    // the first copy gone (its lock with it), another copy may start
    EXPECT_EQ(secondCopy(name, theirs.path()), Acquired);
    // A new object is made only to learn the path, so the lock file is not left behind.
    QFile::remove(SingleInstance(name).lockPath());
}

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
    // The spy keeps its earlier entry, so 2 means one request from each refused copy.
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
    // Leaving the block destroyed the first holder, which is what frees the name.
    SingleInstance next(name);
    EXPECT_TRUE(next.acquire());
    EXPECT_TRUE(next.acquire()); // asking again keeps it
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance late(name);
    EXPECT_FALSE(late.acquire());
    EXPECT_TRUE(raised.wait(2000));
}
