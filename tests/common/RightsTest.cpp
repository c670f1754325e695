// The rights catalogue, the rights test with and without warehouse binding, and the log.
#include "common/OperationLog.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/Formats.h"

#include "TestSupport.h"

#include <QRegularExpression>

// Checks the shape of the rights catalogue, then runs HasRight, AdminHasRight and WriteLog against
// a test database. The fixture stores one role as strings of 0 and 1 flags, an operator holding
// that role, and warehouse lists that name another operator. HasRight is given no operator: its
// answer follows the session globals that signIn sets, the role row and the binding switch. These
// globals outlive a test, so they are cleared both before and after each one.
TEST(RightsCatalogue, SevenGroupsOf116Rights)
{
    const auto &groups = RightsCatalogue();
    ASSERT_EQ(groups.size(), 7);
    const QStringList columns{"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"};
    // In the order of the columns above: 15 + 18 + 17 + 15 + 19 + 12 + 20 = 116. A right added to
    // a group changes its size here, the total below and the length of the flag string a role
    // stores.
    const QVector<int> sizes{15, 18, 17, 15, 19, 12, 20};
    int total = 0;
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(groups[i].column, columns[i]);
        EXPECT_EQ(groups[i].rights.size(), sizes[i]) << groups[i].column.toStdString();
        total += groups[i].rights.size();
    }
    EXPECT_EQ(total, 116);
    // The list counts from 0 but HasRight counts from 1, so rights[17] is right 18 of xsgl and
    // rights[6] is right 7 of qtcz. Roles store flags by position, so moving an entry would give
    // existing roles a different right.
    EXPECT_EQ(groups[1].rights[17], QStringLiteral("允许POS销售"));
    EXPECT_EQ(groups[6].rights[6], QStringLiteral("显示商品成本价"));
    EXPECT_EQ(groups[6].caption, QStringLiteral("其它操作"));
}

class RightsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        ClearSystemParams();
        // A role as the role editor writes it: one flag per right of each group.
        db().insert(QStringLiteral("jxc_role"), {{QStringLiteral("r_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("r_name"), QStringLiteral("收银员")},
                                                 {QStringLiteral("cggl"), QStringLiteral("000001000000000")},
                                                 {QStringLiteral("xsgl"), QString(18, QLatin1Char('0'))},
                                                 {QStringLiteral("kcgl"), QString(17, QLatin1Char('1'))},
                                                 {QStringLiteral("wlzk"), QString(15, QLatin1Char('0'))},
                                                 {QStringLiteral("tjgl"), QString(19, QLatin1Char('0'))},
                                                 {QStringLiteral("rcgl"), QString(12, QLatin1Char('1'))},
                                                 {QStringLiteral("qtcz"), QString(20, QLatin1Char('0'))}});
        // The operator and the role share the number 100002 but are separate keys: a_sn is looked
        // for in the warehouse lists, r_sn finds the flags.
        db().insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("a_name"), QStringLiteral("li")},
                                                  {QStringLiteral("r_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("a_jyt"), 0}});
        // No where clause, so all warehouses list operator 100001 alone. Operator 100002 is
        // therefore in no list, which matters once binding is switched on.
        db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100001,'"));
    }
    void TearDown() override
    {
        ClearSessionGlobals();
        ClearSystemParams();
        DbTest::TearDown();
    }
    // Sets the three globals without looking at the database, so a test can pair an operator with
    // a role of its choice.
    void signIn(const QString &sn, const QString &name, const QString &role)
    {
        CurAdminSn = sn;
        CurAdminName = name;
        CurRoleSn = role;
    }
};

TEST_F(RightsTest, AdministratorRoleHoldsEveryRightEvenBeyondTheCatalogue)
{
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    for (const auto &g : RightsCatalogue())
        for (int i = 1; i <= g.rights.size(); ++i)
            ASSERT_TRUE(HasRight(g.column, i)) << g.column.toStdString() << i;
    // rcgl has 12 rights, yet the administrator role also gets number 13. The numbers still have
    // limits: in qtcz 60 is granted, while 61 and 0 are refused even to this role.
    EXPECT_TRUE(HasRight(QStringLiteral("rcgl"), 13));
    EXPECT_TRUE(HasRight(QStringLiteral("qtcz"), 60));
    EXPECT_FALSE(HasRight(QStringLiteral("qtcz"), 61));
    EXPECT_FALSE(HasRight(QStringLiteral("qtcz"), 0));
}

TEST_F(RightsTest, EditorRoleHoldsItsFlagsAndNothingBeyondItsGroups)
{
    signIn(QStringLiteral("100002"), QStringLiteral("li"), QStringLiteral("100002"));
    // The stored cggl flags are 000001000000000: the sixth character is 1 and the fifth is 0.
    EXPECT_TRUE(HasRight(QStringLiteral("cggl"), 6));
    EXPECT_FALSE(HasRight(QStringLiteral("cggl"), 5));
    // rcgl is stored as twelve ones, so 12 is the last number with a flag. Number 13 has none and
    // is refused, unlike for the administrator role.
    EXPECT_TRUE(HasRight(QStringLiteral("rcgl"), 12));
    EXPECT_FALSE(HasRight(QStringLiteral("rcgl"), 13));
    EXPECT_FALSE(HasRight(QStringLiteral("cggl; delete from jxc_role"), 1)); // never reaches SQL
    CurRoleSn = QStringLiteral("999999");                                    // a role without a row
    EXPECT_FALSE(HasRight(QStringLiteral("kcgl"), 1));
}

TEST_F(RightsTest, WarehouseBindingRefusesAnOperatorListedNowhere)
{
    signIn(QStringLiteral("100002"), QStringLiteral("li"), QStringLiteral("100002"));
    WarehouseBindingOn = QStringLiteral("1");
    // The role's flag for right 6 is set, so this refusal comes from the warehouse lists alone.
    EXPECT_FALSE(HasRight(QStringLiteral("cggl"), 6));
    EXPECT_FALSE(HasRight(QStringLiteral("kcgl"), 1));
    // The new list counts at the next call, without signing in again.
    db().exec(QStringLiteral("update jxc_ckxx set ck_asn = '100001,100002,'"));
    EXPECT_TRUE(HasRight(QStringLiteral("cggl"), 6));
    EXPECT_FALSE(HasRight(QStringLiteral("cggl"), 5)); // the role's flags count again

    // The administrator role is never bound.
    db().exec(QStringLiteral("update jxc_ckxx set ck_asn = ''"));
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    EXPECT_TRUE(HasRight(QStringLiteral("cggl"), 1));
}

TEST_F(RightsTest, WithoutBindingTheWarehouseListsPlayNoPart)
{
    db().exec(QStringLiteral("update jxc_ckxx set ck_asn = ''"));
    signIn(QStringLiteral("100002"), QStringLiteral("li"), QStringLiteral("100002"));
    // "True" leaves binding off, although IsTrue would take the same text as on. The switch must
    // not be tested with IsTrue here.
    for (const char *off : {"", "0", "True"}) {
        WarehouseBindingOn = QString::fromLatin1(off);
        EXPECT_TRUE(HasRight(QStringLiteral("cggl"), 6)) << off;
    }
}

TEST_F(RightsTest, AdminHasRightAsksTheNamedOperatorsRole)
{
    signIn(QStringLiteral("100001"), QStringLiteral("admin"), QStringLiteral("100001"));
    WarehouseBindingOn = QStringLiteral("1"); // not tested here
    // The administrator is signed in, so the refusal of right 10 below shows that the role of "li"
    // is asked and not the session's. Right 6 is granted although binding is on and no warehouse
    // lists this operator.
    EXPECT_TRUE(AdminHasRight(QStringLiteral("cggl"), 6, QStringLiteral("li")));
    EXPECT_FALSE(AdminHasRight(QStringLiteral("cggl"), 10, QStringLiteral("li")));
    EXPECT_TRUE(AdminHasRight(QStringLiteral("cggl"), 10, QStringLiteral("admin")));
    // A name without an operator row holds no rights.
    EXPECT_FALSE(AdminHasRight(QStringLiteral("cggl"), 1, QStringLiteral("nobody")));
}

TEST_F(RightsTest, LogRowCarriesOperatorTimeAndAtMost200Characters)
{
    // Comes before the first WriteLog because log_time is matched against a fixed pattern below.
    Formats::forceStandardFormats();
    signIn(QStringLiteral("100002"), QStringLiteral("li"), QStringLiteral("100002"));
    // The character takes three bytes in UTF-8, so the 250 make 750 bytes. Keeping exactly 200 of
    // them shows that the limit counts characters, not bytes.
    const QString note = QString(250, QChar(u'单'));
    WriteLog(note);
    WriteLog(QStringLiteral("登录系统"));
    const Rows rows = db().query(QStringLiteral("select log_time, a_name, log_note from jxc_log order by id"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text(QStringLiteral("log_note")), note.left(200));
    EXPECT_EQ(rows[0].text(QStringLiteral("a_name")), QStringLiteral("li"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                    .match(rows[0].text(QStringLiteral("log_time")))
                    .hasMatch());
    EXPECT_EQ(rows[1].text(QStringLiteral("log_note")), QStringLiteral("登录系统"));
}
