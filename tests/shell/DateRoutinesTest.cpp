/*
 * Checks month lengths, their text form, and the completion of partly typed dates. The completion
 * tests take today's date from the fake system's clock, so their expected values are fixed, and
 * they read its messages to tell a silent result from a warning or a question.
 */
#include "shell/DateRoutines.h"
#include "support/FakeSystem.h"

#include <gtest/gtest.h>

using namespace mirovex;
using mirovex::testing::FakeSystem;

TEST(DiasNoMes, MonthLengthsAndLeapYears) {
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
    // 29.
    const struct {
        int month;
        int year;
        int days;
    } cases[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28}, {1, 2023, 31},  {4, 2023, 30},
        {6, 2023, 30}, {7, 2023, 31}, {8, 2023, 31}, {9, 2023, 30}, {11, 2023, 30}, {12, 2023, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiasNoMes(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(DiasNoMesTexto, ReadsMonthAndYearFromText) {
    const struct {
        const char* text;
        const char* days;
    } cases[] = {
        {"02/2024", "29"}, {"02/1900", "28"}, {"04/2023", "30"}, {"12/2023", "31"},
        {"00/2024", ""},   {"", ""},          {"ab/2024", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiasNoMesTexto(QString::fromUtf8(c.text)), QString::fromUtf8(c.days)) << c.text;
}

class CompletaDataTest : public ::testing::Test {
protected:
    FakeSystem system;
    // The clock says 15/12/2026.
    QString complete(const char* typed) { return CompletaData(QString::fromUtf8(typed), system.services()); }
};

TEST_F(CompletaDataTest, CompletesWhatWasTyped) {
    // A blank or 00 month becomes the clock's 12 and a blank year 2026. A short year keeps the
    // leading digits of 2026: 25 gives 2025, 6 gives 2026 and 019 gives 2019.
    const struct {
        const char* typed;
        const char* date;
    } cases[] = {
        {"05/03/2025", "05/03/2025"}, {"05/03/    ", "05/03/2026"}, {"5 /3 /    ", "05/03/2026"},
        {" 5/ 3/    ", "05/03/2026"}, {"5_/3_/____", "05/03/2026"}, {"05/00/2025", "05/12/2025"},
        {"05/  /2025", "05/12/2025"}, {"05/03/25  ", "05/03/2025"}, {"05/03/6   ", "05/03/2026"},
        {"05/03/019 ", "05/03/2019"}, {"29/02/2024", "29/02/2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(complete(c.typed), QString::fromUtf8(c.date)) << c.typed;
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(CompletaDataTest, AnEmptyFieldGivesNothing) {
    for (const char* typed : {"", "  /  /    ", "__/__/____", "//"})
        EXPECT_EQ(complete(typed), QString()) << typed;
    EXPECT_TRUE(system.messages.shown().isEmpty());
}

TEST_F(CompletaDataTest, AnImpossibleDateWarnsAndGivesNothing) {
    // A blank day is not filled in from the clock, unlike a blank month or year, so it counts as
    // invalid.
    for (const char* typed :
         {"31/02/2026", "29/02/2025", "  /03/2026", "32/01/2026", "05/13/2026", "ab/03/2026"}) {
        system.messages.clear();
        EXPECT_EQ(complete(typed), QString()) << typed;
        ASSERT_EQ(system.messages.shown().size(), 1) << typed;
        EXPECT_EQ(system.messages.shown().first().kind, MessageKind::Warning);
        EXPECT_EQ(system.messages.last(), QStringLiteral("Data inválida"));
    }
}

TEST_F(CompletaDataTest, ADateMoreThanAYearAheadNeedsConfirmation) {
    // exactly 365 days ahead passes without a question
    EXPECT_EQ(complete("15/12/2027"), QStringLiteral("15/12/2027"));
    EXPECT_TRUE(system.messages.shown().isEmpty());

    // 16/12/2027 is 366 days ahead, one past the limit. Answering no gives an empty text, and
    // answering yes gives the date.
    system.messages.answer(false);
    EXPECT_EQ(complete("16/12/2027"), QString());
    ASSERT_EQ(system.messages.shown().size(), 1);
    EXPECT_TRUE(system.messages.shown().first().question);
    EXPECT_EQ(system.messages.last(), QStringLiteral("Confirma data? 16/12/2027"));

    system.messages.answer(true);
    EXPECT_EQ(complete("16/12/2027"), QStringLiteral("16/12/2027"));
}
