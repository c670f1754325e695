// Default records, the existence test of a field and the weekday's name.
#include "common/MasterRecords.h"

#include "TestSupport.h"

using MasterRecordsTest = DbTest;

// The expected values before the first insert are records a fresh test database already holds. The
// later steps change rows and ask again, so the order of the statements matters.
TEST_F(MasterRecordsTest, DefaultRecords)
{
    EXPECT_EQ(GetDefaultUserSn(), QStringLiteral("100001"));
    // A nameless staff member wins, though not first.
    db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QStringLiteral("100007")},
                                             {QStringLiteral("u_name"), QString()},
                                             {QStringLiteral("u_xs"), 1},
                                             {QStringLiteral("u_cg"), 0},
                                             {QStringLiteral("u_jy"), 0},
                                             {QStringLiteral("ck_sn"), QStringLiteral("-1")}});
    EXPECT_EQ(GetDefaultUserSn(), QStringLiteral("100007"));
    EXPECT_EQ(GetDefaultSupplierName(), QStringLiteral("普通供货商"));
    EXPECT_EQ(GetDefaultMemberSn(), QStringLiteral("100001"));
    EXPECT_EQ(GetDefaultWarehouseName(), QStringLiteral("主仓库"));
    // With the flag cleared on all levels no member can qualify, and the lookup answers with an
    // empty string.
    db().exec(QStringLiteral("update jxc_hyfl set hl_pfsp = 0"));
    EXPECT_EQ(GetFirstWholesaleMemberSn(), QString());
    // A member qualifies through its level: the flag is set on level 100002 and the new member is
    // put in that level.
    db().exec(QStringLiteral("update jxc_hyfl set hl_pfsp = 1 where hl_sn = '100002'"));
    db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("100005")},
                                             {QStringLiteral("hy_name"), QStringLiteral("批发甲")},
                                             {QStringLiteral("hl_sn"), QStringLiteral("100002")}});
    EXPECT_EQ(GetFirstWholesaleMemberName(), QStringLiteral("批发甲"));
}

TEST_F(MasterRecordsTest, TopValueIsAnExistenceTestOnANonEmptyField)
{
    // The row exists but its g_sn is null, so finding a row is not enough for true; the field
    // itself must hold something.
    db().insert(QStringLiteral("jxc_jhsp"),
                {{QStringLiteral("j_sn"), QStringLiteral("CJ25030710001")}, {QStringLiteral("g_sn"), QVariant()}});
    EXPECT_FALSE(GetTopValue(QStringLiteral("jxc_jhsp"), QStringLiteral("g_sn"), QStringLiteral("where j_sn = ?"),
                             {QStringLiteral("CJ25030710001")}));
    db().exec(QStringLiteral("update jxc_jhsp set g_sn = '10010001'"));
    EXPECT_TRUE(GetTopValue(QStringLiteral("jxc_jhsp"), QStringLiteral("g_sn"), QStringLiteral("where j_sn = ?"),
                            {QStringLiteral("CJ25030710001")}));
    // The value is bound as a parameter, so the quotes stay part of the number searched for and no
    // row matches. Spliced into the SQL text, the condition would hold for the row above.
    EXPECT_FALSE(GetTopValue(QStringLiteral("jxc_jhsp"), QStringLiteral("g_sn"), QStringLiteral("where j_sn = ?"),
                             {QStringLiteral("x' or '1'='1")}));
}

// The blank belongs to the returned text, so a caller that compares or joins the name has to
// reckon with it.
TEST(Weekday, NamesCarryTheirTrailingBlank)
{
    EXPECT_EQ(GetWeekdayName(QDate(2025, 3, 5)), QStringLiteral("星期三 "));
    EXPECT_EQ(GetWeekdayName(QDate(2025, 3, 9)), QStringLiteral("星期日 "));
}
