/*
 * Creates password digests and checks them against right and wrong passwords. A digest is a single
 * text of four fields parted by dollar signs: scheme, iteration count, salt and key, so matches()
 * needs nothing but the password and that text. Most tests pass a low count to digest() to stay
 * quick; the first one leaves it out to check the default.
 */
#include "shell/PasswordHash.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

using namespace mirovex;

namespace {

// Few iterations keep the table of cases quick; the count travels in the text.
constexpr int QuickIterations = 1000;

} // namespace

TEST(PasswordHash, IsOneSelfDescribingTextWithTheProductionCountThatFitsTheColumn) {
    const QString stored = PasswordHash::digest(QStringLiteral("1234"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts.at(0), QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts.at(1), QStringLiteral("210000"));
    // The sizes are of the decoded bytes: a salt of 16 and a key of 32. In padded Base64 they take
    // 24 and 44 characters, so the whole text has 13 + 6 + 24 + 44 plus 3 separators, 90 in all.
    EXPECT_EQ(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), 32);
    EXPECT_LE(stored.size(), 200);
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("1234"), stored));
}

TEST(PasswordHash, MatchesOnlyTheSamePasswordAndNeverEqualsIt) {
    const QString stored = PasswordHash::digest(QStringLiteral("ABCD"), QuickIterations);
    EXPECT_NE(stored, QStringLiteral("ABCD"));
    EXPECT_FALSE(stored.contains(QStringLiteral("ABCD")));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("ABCD"), stored));
    for (const char* other : {"abcd", "ABC", "ABCDE", "ABCD ", "", "NOVA"})
        EXPECT_FALSE(PasswordHash::matches(QString::fromLatin1(other), stored)) << other;
}

TEST(PasswordHash, SamePasswordTwiceGivesDifferentDigestsThatBothMatch) {
    const QString first = PasswordHash::digest(QStringLiteral("SENHA1"), QuickIterations);
    const QString second = PasswordHash::digest(QStringLiteral("SENHA1"), QuickIterations);
    EXPECT_NE(first, second);
    // Field 2 is the salt. A fresh one for each digest is what keeps equal passwords from showing
    // as equal texts in the table.
    EXPECT_NE(first.section(QLatin1Char('$'), 2, 2), second.section(QLatin1Char('$'), 2, 2))
        << "salts must differ";
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("SENHA1"), first));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("SENHA1"), second));
}

TEST(PasswordHash, AcceptsTextsBeyondLatin1) {
    const QString senha = QStringLiteral("AÇÃO€1");
    EXPECT_TRUE(PasswordHash::matches(senha, PasswordHash::digest(senha, QuickIterations)));
    // The accents must count: a conversion that dropped them would let ACAO€1 match.
    EXPECT_FALSE(
        PasswordHash::matches(QStringLiteral("ACAO€1"), PasswordHash::digest(senha, QuickIterations)));
}

TEST(PasswordHash, TheNewAccountMarkAndMalformedTextsNeverMatch) {
    const QString good = PasswordHash::digest(QStringLiteral("1234"), QuickIterations);
    const QStringList parts = good.split(QLatin1Char('$'));
    // Swaps one field of a good digest and leaves the other three intact, so a refusal can only
    // come from that field. For example, with(1, "1001") is still well formed, but the key was
    // derived with 1000 iterations and no longer agrees.
    auto with = [&](int index, const QString& value) {
        QStringList changed = parts;
        changed[index] = value;
        return changed.join(QLatin1Char('$'));
    };
    const struct {
        const char* why;
        QString stored;
    } cases[] = {
        {"new-account mark", PasswordHash::NovaSenha},
        {"empty", QString()},
        {"plain password kept in the column", QStringLiteral("1234")},
        {"other scheme", with(0, QStringLiteral("pbkdf2-sha1"))},
        {"count not a number", with(1, QStringLiteral("lots"))},
        {"count zero", with(1, QStringLiteral("0"))},
        {"count negative", with(1, QStringLiteral("-1000"))},
        {"count beyond reason", with(1, QStringLiteral("2000000000"))},
        {"count changed", with(1, QStringLiteral("1001"))},
        {"salt empty", with(2, QString())},
        {"salt not base64", with(2, QStringLiteral("***"))},
        {"key cut short", with(3, parts.at(3).left(20))},
        {"key not base64", with(3, QStringLiteral("%%%%"))},
        {"a field missing", QStringList(parts.mid(0, 3)).join(QLatin1Char('$'))},
        {"a field too many", good + QStringLiteral("$x")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PasswordHash::matches(QStringLiteral("1234"), c.stored)) << c.why;
        // The mark is also tried as a password. In the first case it equals the stored text, so a
        // plain comparison of the two would wrongly match.
        EXPECT_FALSE(PasswordHash::matches(PasswordHash::NovaSenha, c.stored)) << c.why;
    }
}

TEST(PasswordHash, RefusesAnIterationCountOutOfRange) {
    // A count of zero or less throws instead of returning a digest that matches() would refuse.
    EXPECT_THROW(PasswordHash::digest(QStringLiteral("1234"), 0), Error);
    EXPECT_THROW(PasswordHash::digest(QStringLiteral("1234"), -5), Error);
}
