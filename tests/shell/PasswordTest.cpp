// Operator passwords: normalisation, hashes, and clear values of older versions.
#include "ShellFixture.h"

#include "shell/OperatorPassword.h"

// Checks OperatorPassword at three levels: normalising of typed text, hashing and matching on
// plain strings, and confirmation against an operator row in the database. The normalising cases
// are a table that runs through one parameterised test. The database test depends on the order of
// its calls, because the first confirmation that succeeds changes the stored value which the later
// steps compare with.
struct NormaliseCase {
    const char *typed;
    const char *normalised;
};
class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseTest, TrimsAndMapsNamePunctuation)
{
    EXPECT_EQ(OperatorPassword::normalise(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().normalised));
}

// The comma, the quote, $ and ! turn into other characters, ^ and ` vanish, so x^y`z gives xyz,
// and brackets, +, -, * and # pass unchanged.
INSTANTIATE_TEST_SUITE_P(Typed, NormaliseTest,
                         ::testing::Values(NormaliseCase{"  abc  ", "abc"}, NormaliseCase{"a,b", "a，b"},
                                           NormaliseCase{"it's", "it‘s"}, NormaliseCase{"x^y`z", "xyz"},
                                           NormaliseCase{"(1+2)-3", "(1+2)-3"}, NormaliseCase{"$5!", "￥5！"},
                                           NormaliseCase{"*#", "*#"}),
                         [](const auto &info) { return caseName({QString::fromUtf8(info.param.typed)}); });

TEST(PasswordHashTest, SaltedHashMatchesOnlyItsPassword)
{
    const QString a = OperatorPassword::hash(QStringLiteral("secret"));
    const QString b = OperatorPassword::hash(QStringLiteral("secret"));
    EXPECT_TRUE(OperatorPassword::isHash(a));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains(QStringLiteral("secret")));
    EXPECT_TRUE(OperatorPassword::matches(a, QStringLiteral("secret")));
    EXPECT_FALSE(OperatorPassword::matches(a, QStringLiteral("Secret")));
    EXPECT_FALSE(OperatorPassword::matches(a, QString()));
    // The empty password gives empty text instead of a salted hash, and that empty text matches
    // empty input but not x.
    EXPECT_EQ(OperatorPassword::hash(QString()), QString());
    EXPECT_TRUE(OperatorPassword::matches(QString(), QString()));
    EXPECT_FALSE(OperatorPassword::matches(QString(), QStringLiteral("x")));
    // A clear value of an older version matches itself only.
    EXPECT_FALSE(OperatorPassword::isHash(QStringLiteral("secret")));
    EXPECT_TRUE(OperatorPassword::matches(QStringLiteral("secret"), QStringLiteral("secret")));
    EXPECT_FALSE(OperatorPassword::matches(QStringLiteral("secret"), QStringLiteral("secret2")));
}

TEST_F(ShellTest, ClearPasswordIsReplacedByItsHashOnConfirmation)
{
    addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("100001"), QStringLiteral("a，b"));
    EXPECT_FALSE(OperatorPassword::confirm(db(), QStringLiteral("clerk"), QStringLiteral("ab")));
    EXPECT_EQ(storedPassword(QStringLiteral("clerk")), QStringLiteral("a，b")); // a failed try changes nothing
    // Trimming and the comma mapping turn the typed text into a，b, which equals the clear value;
    // this success is what swaps the stored text for a hash.
    EXPECT_TRUE(OperatorPassword::confirm(db(), QStringLiteral("clerk"), QStringLiteral(" a,b ")));
    const QString stored = storedPassword(QStringLiteral("clerk"));
    EXPECT_TRUE(OperatorPassword::isHash(stored));
    EXPECT_TRUE(OperatorPassword::confirm(db(), QStringLiteral("clerk"), QStringLiteral("a,b")));
    EXPECT_EQ(storedPassword(QStringLiteral("clerk")), stored); // a hash is not hashed again
    // An unknown name fails even with an empty password, although empty input matches an empty
    // stored value.
    EXPECT_FALSE(OperatorPassword::confirm(db(), QStringLiteral("nobody"), QString()));
}
