// Member passwords: hashed, trimmed, and older clear values upgraded once they match.
#include "TestSupport.h"

#include "common/Password.h"

namespace {

// Fixture with one member, 200001, whose password column each test fills and reads back.
class MemberPasswordTest : public DbTest {
protected:
    // Writes the value exactly as given, so the caller decides whether the row holds a hash or
    // clear text.
    void addMember(const QString &stored)
    {
        db().insert(QStringLiteral("jxc_hyxx"),
                    {{QStringLiteral("hy_sn"), QStringLiteral("200001")}, {QStringLiteral("hy_mm"), stored}});
    }
    QString stored() { return db().text(QStringLiteral("select hy_mm from jxc_hyxx where hy_sn = '200001'")); }
};

TEST_F(MemberPasswordTest, HashOfTheTrimmedTextMatchesWhatIsTypedWithBlanks)
{
    addMember(MemberPassword::stored(QStringLiteral(" a$1 ")));
    EXPECT_TRUE(Password::isHash(stored()));
    EXPECT_TRUE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("a$1")));
    EXPECT_FALSE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("a$2")));
    // An unknown member code is answered with false, like a wrong password.
    EXPECT_FALSE(MemberPassword::confirm(db(), QStringLiteral("999999"), QStringLiteral("a$1")));
    // A password of blanks trims to nothing and is stored as an empty string, not as the hash of
    // one.
    EXPECT_EQ(MemberPassword::stored(QStringLiteral("   ")), QString());
}

TEST_F(MemberPasswordTest, ClearValueOfOlderDataMatchesAndIsThenStoredAsHash)
{
    // This clear value starts like a hash string, so a check of the prefix alone would take it for
    // one and refuse the right password.
    addMember(QStringLiteral("$7$old"));
    EXPECT_FALSE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("$7$ol")));
    // A failed attempt must leave the clear value as it was; the upgrade happens on a match.
    EXPECT_EQ(stored(), QStringLiteral("$7$old"));
    EXPECT_TRUE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral(" $7$old")));
    EXPECT_TRUE(Password::isHash(stored()));
    // The same password must still match after the upgrade, now against the hash.
    EXPECT_TRUE(MemberPassword::confirm(db(), QStringLiteral("200001"), QStringLiteral("$7$old")));
}

} // namespace
