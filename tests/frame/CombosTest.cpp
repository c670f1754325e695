// Combo fillers and the codes of their entries.
#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"

#include "TestSupport.h"

#include <QComboBox>

// Gives each test a database with one more active operator, li, and a disabled one, off. The
// session is set as if li had logged in with a role other than 100001.
class CombosTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The session and system parameters are globals that outlive a test, so they are cleared
        // here and again in TearDown; an own-scope switch left on would shorten the lists of the
        // next test.
        ClearSessionGlobals();
        ClearSystemParams();
        db().insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("a_name"), QStringLiteral("li")},
                                                  {QStringLiteral("r_sn"), QStringLiteral("100002")},
                                                  {QStringLiteral("a_jyt"), 0}});
        // The a_jyt of 1 marks this operator as disabled, which is why no expected list contains
        // it.
        db().insert(QStringLiteral("jxc_admin"), {{QStringLiteral("a_sn"), QStringLiteral("100003")},
                                                  {QStringLiteral("a_name"), QStringLiteral("off")},
                                                  {QStringLiteral("a_jyt"), 1}});
        CurAdminSn = QStringLiteral("100002");
        CurAdminName = QStringLiteral("li");
        CurRoleSn = QStringLiteral("100002");
    }
    void TearDown() override
    {
        ClearSessionGlobals();
        ClearSystemParams();
        DbTest::TearDown();
    }
    // Writes each entry as text=code, in combo order. An entry without a code ends in a bare
    // equals sign, so a missing code and a code of -1 stay distinct.
    static QStringList entries(QComboBox &c)
    {
        QStringList list;
        for (int i = 0; i < c.count(); ++i)
            list << c.itemText(i) + QLatin1Char('=') + GetCxComboCode(&c, i);
        return list;
    }
    // Adds an employee: xs is the role flag that the staff list filters on, and jy of 1 takes the
    // employee out of use.
    void staff(const QString &sn, const QString &name, int xs, int jy, const QString &warehouse = QStringLiteral("-1"))
    {
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), sn},
                                                 {QStringLiteral("u_name"), name},
                                                 {QStringLiteral("u_xs"), xs},
                                                 {QStringLiteral("u_cg"), 0},
                                                 {QStringLiteral("u_jy"), jy},
                                                 {QStringLiteral("ck_sn"), warehouse}});
    }
};

TEST_F(CombosTest, OperatorListAllEntryOnlyForAdministrators)
{
    QComboBox c;
    FillAdminCombo(&c, QStringLiteral("所有收银员"));
    EXPECT_EQ(entries(c), (QStringList{"admin=100001", "li=100002"}));
    // Own scope narrows the list to the operator logged in. The staff test switches it on with 1
    // instead of True, so both spellings have to work.
    OwnScopeOn = QStringLiteral("True");
    FillAdminCombo(&c, QStringLiteral("所有收银员"));
    EXPECT_EQ(entries(c), (QStringList{"li=100002"}));
    // Role 100001 outranks own scope, which is still on: the full list returns, now headed by the
    // entry for all with code -1.
    CurRoleSn = QStringLiteral("100001");
    FillAdminCombo(&c, QStringLiteral("所有收银员"));
    EXPECT_EQ(entries(c), (QStringList{"所有收银员=-1", "admin=100001", "li=100002"}));
}

TEST_F(CombosTest, StaffListByRoleFlagAndOwnScope)
{
    staff(QStringLiteral("100002"), QStringLiteral("张三"), 1, 0, QStringLiteral("100009"));
    staff(QStringLiteral("100003"), QStringLiteral("停用"), 1, 1);
    staff(QStringLiteral("100004"), QStringLiteral("采购"), 0, 0);
    QComboBox c;
    // Filtering on u_xs drops 采购, whose flag is 0, while 停用 is dropped for being out of use
    // although its flag is 1.
    FillUserCombo(&c, QStringLiteral("u_xs"), QStringLiteral("所有业务员"));
    EXPECT_EQ(entries(c), (QStringList{"所有业务员=-1", "默认员工=100001", "张三=100002"}));
    OwnScopeOn = QStringLiteral("1");
    FillUserCombo(&c, QStringLiteral("u_xs"), QStringLiteral("所有业务员"));
    EXPECT_EQ(entries(c), (QStringList{"默认员工=100001"})); // 张三's warehouse does not list li
    // ck_asn holds operator codes, each followed by a comma. Listing li's code here brings 张三, who
    // belongs to this warehouse, into li's scope.
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100009")},
                                             {QStringLiteral("ck_asn"), QStringLiteral("100002,")}});
    // An empty field name lifts the role filter, so 采购 appears as well, and an empty text adds no
    // extra entry. 停用 still stays out.
    FillUserCombo(&c, QString(), QString());
    EXPECT_EQ(entries(c), (QStringList{"默认员工=100001", "张三=100002", "采购=100004"}));
}

TEST_F(CombosTest, ExtraEntriesComeWhereEachFillerPutsThem)
{
    QComboBox c;
    FillCxComboWithCodesWhere(&c, QStringLiteral("jxc_role"), QStringLiteral("r_name"), QStringLiteral("r_sn"),
                              QStringLiteral("id"), QStringLiteral("where 1=1"), {}, QStringLiteral("增加新角色..."));
    EXPECT_EQ(entries(c), (QStringList{"系统管理员=100001", "增加新角色...=-1"}));
    // The value for the where clause is bound to its question mark. Leaving out 件 shows that it is
    // applied, and the extra entry again comes last with code -1.
    FillCxComboWithCodesWhere(&c, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                              QStringLiteral("id desc"), QStringLiteral("where dw_name <> ?"), {QStringLiteral("件")},
                              QStringLiteral("增加..."));
    EXPECT_EQ(entries(c), (QStringList{"套=100002", "增加...=-1"}));
    // The bare text 所有 adds no entry, whereas 所有仓库 below is put first with code -1.
    FillWarehouseCombo(&c, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), {}, {}, QStringLiteral("所有"));
    EXPECT_EQ(entries(c), (QStringList{"主仓库=100001"}));
    FillWarehouseCombo(&c, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), {}, {}, QStringLiteral("所有仓库"));
    EXPECT_EQ(entries(c), (QStringList{"所有仓库=-1", "主仓库=100001"}));
    // This filler starts with a blank entry and puts the extra one second; the Cx filler below
    // swaps the two. Code that relies on index 0 therefore cannot exchange one for the other.
    // Neither gives its entries codes.
    FillComboFromTable(&c, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id"),
                       QStringLiteral("1"), QStringLiteral("增加新单位..."));
    EXPECT_EQ(entries(c), (QStringList{"=", "增加新单位...=", "件=", "套="}));
    FillCxComboFromTable(&c, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id"),
                         QStringLiteral("1"), QStringLiteral("增加新单位..."));
    EXPECT_EQ(entries(c), (QStringList{"增加新单位...=", "=", "件=", "套="}));
    FillSettleModeCombo(&c, QStringLiteral("xs"));
    EXPECT_EQ(entries(c), (QStringList{"按实付款结算=1", "余款记入应收帐=2"}));
    // An order clause becomes part of the statement's text and cannot be bound like a value, so
    // one carrying a second statement must be refused with an exception.
    EXPECT_THROW(FillComboWithCodes(&c, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("dw_sn"),
                                    QStringLiteral("id; drop table jxc_dw")),
                 std::invalid_argument);
}
