// The settings load, its clamps and derived values, and the switch tests.
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "platform/AppSettings.h"

#include "TestSupport.h"

#include <QWidget>

// Tests how stored settings become the global values the program reads, together with the helpers
// that interpret them. A typical test writes a column through setXtcs or setJfsz, calls load, and
// compares the globals. The load also derives price rights from CurRoleSn and report names from
// those rights, so the role must be set first. The date is passed in, which keeps member days and
// the daily mail independent of the clock. Globals keep their values between loads, so the fixture
// clears them around each test.
TEST(IsTrue, OnlyEmptyZeroAndFalseAreOff)
{
    for (const char *off : {"", "0", "False"})
        EXPECT_FALSE(IsTrue(QString::fromLatin1(off))) << off;
    // The comparison is exact: a lower-case "false" and a "0" after a blank both count as on.
    // Trimming or ignoring case would change what stored values mean.
    for (const char *on : {"True", "1", "-1", "false", " 0", "2"})
        EXPECT_TRUE(IsTrue(QString::fromLatin1(on))) << on;
}

TEST(CanSeePrice, FlagTogetherWithThePriceRights)
{
    // Leaves both price rights off, so the sale right set next is the only one held until
    // RightSeeCost is switched on below.
    ClearSystemParams();
    RightSeeSalePrice = true;
    EXPECT_TRUE(CanSeePrice(QString(), QStringLiteral("xs"))); // empty counts as on here
    EXPECT_FALSE(CanSeePrice(QStringLiteral("0"), QStringLiteral("xs")));
    EXPECT_FALSE(CanSeePrice(QStringLiteral("False"), QStringLiteral("xs")));
    EXPECT_FALSE(CanSeePrice(QStringLiteral("True"), QStringLiteral("cj")));
    EXPECT_FALSE(CanSeePrice(QStringLiteral("True"), QStringLiteral("all")));
    // A kind without a price right of its own depends on the flag alone.
    EXPECT_TRUE(CanSeePrice(QStringLiteral("True"), QStringLiteral("other")));
    // With the sale right already held, adding the cost right is what lets "all" through.
    RightSeeCost = true;
    EXPECT_TRUE(CanSeePrice(QStringLiteral("1"), QStringLiteral("all")));
    ClearSystemParams();
}

class SettingsTest : public DbTest {
protected:
    // The date used by load() without an argument. Tests that turn on the date pass their own.
    const QDate day{2025, 3, 7};
    void SetUp() override
    {
        DbTest::SetUp();
        ClearSessionGlobals();
        ClearSystemParams();
        CurAdminSn = QStringLiteral("100001");
        CurAdminName = QStringLiteral("admin");
        // The administrator role makes a plain load grant the price rights, so tests start from
        // the full report templates unless they change the role.
        CurRoleSn = QStringLiteral("100001");
    }
    void TearDown() override
    {
        ClearSessionGlobals();
        ClearSystemParams();
        DbTest::TearDown();
    }
    // A column name cannot be a bound parameter, so it is joined into the statement and must be a
    // literal from the test. The value is bound, and an empty QVariant writes null.
    void setXtcs(const QString &column, const QVariant &value)
    {
        db().exec(QStringLiteral("update jxc_xtcs set ") + column + QStringLiteral(" = ?"), {value});
    }
    void setJfsz(const QString &column, const QVariant &value)
    {
        db().exec(QStringLiteral("update jxc_jfsz set ") + column + QStringLiteral(" = ?"), {value});
    }
    void load(const QDate &on) { LoadSystemParams(db(), on); }
    void load() { load(day); }
};

TEST_F(SettingsTest, NewDatabaseLoadsItsSeedSettings)
{
    db().exec(QStringLiteral("update jxc_company set c_name = '示例商行', c_jc = '示例'"));
    load();
    EXPECT_EQ(CurAccountSetName, QStringLiteral("Storlane"));
    EXPECT_EQ(CompanyName, QStringLiteral("示例商行"));
    EXPECT_EQ(CompanyShortName, QStringLiteral("示例"));
    EXPECT_EQ(PurchasePriceSource, QStringLiteral("2"));
    EXPECT_EQ(AllowEditSalePrice, QStringLiteral("True")); // yes/no columns in their text form
    EXPECT_EQ(AuditOnSave, QStringLiteral("False"));
    EXPECT_EQ(CurrencySymbol, QStringLiteral("￥"));
    EXPECT_EQ(AmountDecimals, 2);
    EXPECT_EQ(QtyDecimals, 2);
    EXPECT_EQ(TotalDecimals, QStringLiteral("2"));
    EXPECT_EQ(UiFontSize, 8);
    EXPECT_EQ(CustomerDisplayBaud, QStringLiteral("2400"));
    EXPECT_EQ(MinSaleDiscount, QStringLiteral("0"));
    EXPECT_EQ(BillDateDefault, QStringLiteral("0"));
    EXPECT_EQ(SystemParamText(QStringLiteral("cs_shdj")), QStringLiteral("False"));
    EXPECT_EQ(SystemParamText(QStringLiteral("jf_jfgz")), QStringLiteral("1"));
    EXPECT_EQ(PointsRule, QStringLiteral("1"));
    // These rights come from the administrator role set in SetUp. Because of them the report names
    // below carry no number before the extension.
    EXPECT_TRUE(RightSeeCost && RightChangeBillDate && RightSeeSalePrice && RightEditSaleCost);
    EXPECT_EQ(PurchaseBillReport, QStringLiteral("cgjh.fr3"));
    EXPECT_EQ(SaleBillReport, QStringLiteral("spxs.fr3"));
    EXPECT_EQ(TransferBillReport, QStringLiteral("kcdbd.fr3"));
    EXPECT_EQ(BackupAuto, QStringLiteral("0"));
    EXPECT_EQ(MailDue, QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty());
}

// Inputs are the stored columns, with null allowed; amount and total are the expected globals. The
// total is text because TotalDecimals is held as text.
struct DecimalsCase {
    QVariant xsws, jews, zjews;
    int amount;
    const char *total;
};
// The database fixture already derives from testing::Test, so the parameter is added with
// WithParamInterface; TestWithParam would bring in that base a second time.
class DecimalsLoadTest : public SettingsTest, public ::testing::WithParamInterface<DecimalsCase> {};

TEST_P(DecimalsLoadTest, DecimalsAreClamped)
{
    setXtcs(QStringLiteral("cs_xsws"), GetParam().xsws);
    setXtcs(QStringLiteral("cs_jews"), GetParam().jews);
    setXtcs(QStringLiteral("cs_zjews"), GetParam().zjews);
    load();
    EXPECT_EQ(AmountDecimals, GetParam().amount);
    EXPECT_EQ(TotalDecimals, QString::fromLatin1(GetParam().total));
}

// A value out of range falls back to 2, not to the nearest limit: an xsws of 9 or -1 gives 2,
// while 0, 3 and 4 are kept. A jews of 12, -1 or null gives "2", and 8 is kept. With zjews at 0
// the total follows the amount instead: xsws 4 and jews 6 give "4".
INSTANTIATE_TEST_SUITE_P(Clamps, DecimalsLoadTest,
                         ::testing::Values(DecimalsCase{9, 3, 1, 2, "3"}, DecimalsCase{2, 12, 1, 2, "2"},
                                           DecimalsCase{4, 6, 0, 4, "4"}, DecimalsCase{0, QVariant(), 1, 0, "2"},
                                           DecimalsCase{-1, -1, 1, 2, "2"}, DecimalsCase{3, 8, 1, 3, "8"}),
                         [](const auto &info) {
                             // Null and an empty text would both print as nothing, so null gets a
                             // word of its own in the test name.
                             const auto part = [](const QVariant &v) {
                                 return v.isNull() ? QStringLiteral("none") : v.toString();
                             };
                             return caseName({part(info.param.xsws), part(info.param.jews), part(info.param.zjews)});
                         });

TEST_F(SettingsTest, CustomerDisplaySpeedAndFontSize)
{
    // Only a stored 0 selects 2400. Null must be told apart from 0, since QVariant's toInt turns
    // both into 0.
    for (const auto &[value, baud] : std::vector<std::pair<QVariant, QString>>{{1, QStringLiteral("9600")},
                                                                               {5, QStringLiteral("9600")},
                                                                               {QVariant(), QStringLiteral("9600")},
                                                                               {0, QStringLiteral("2400")}}) {
        setXtcs(QStringLiteral("cs_cs004"), value);
        load();
        EXPECT_EQ(CustomerDisplayBaud, baud) << value.toString().toStdString();
    }
    // The size is 8 plus the stored number: 4 gives 12 here, and 2 gives 10 in the login test
    // below.
    setXtcs(QStringLiteral("cs_cs031"), 4);
    load();
    EXPECT_EQ(UiFontSize, 12);
}

TEST_F(SettingsTest, MonthlyMemberDaysIncludeBothEnds)
{
    // 1 selects the monthly form, where the two limits are days of the month stored as two-digit
    // text.
    setJfsz(QStringLiteral("jf_hyr"), 1);
    setJfsz(QStringLiteral("jf_hyrmy1"), QStringLiteral("05"));
    setJfsz(QStringLiteral("jf_hyrmy2"), QStringLiteral("10"));
    // Off is the empty text, not "0". Day 11 follows the active day 5 on purpose: the load has to
    // clear the flag left by the one before it.
    for (const auto &[d, active] :
         std::vector<std::pair<int, QString>>{{7, "1"}, {10, "1"}, {5, "1"}, {11, ""}, {4, ""}}) {
        load(QDate(2025, 3, d));
        EXPECT_EQ(MemberDayActive, active) << d;
    }
}

TEST_F(SettingsTest, OnePeriodMemberDayIncludesItsLastDay)
{
    // 2 selects a single period, whose limits are full dates. The flag set on 3 March must be gone
    // after the load for 4 March.
    setJfsz(QStringLiteral("jf_hyr"), 2);
    setJfsz(QStringLiteral("jf_hyr1"), QStringLiteral("2025-03-01"));
    setJfsz(QStringLiteral("jf_hyr2"), QStringLiteral("2025-03-03"));
    load(QDate(2025, 3, 3));
    EXPECT_EQ(MemberDayActive, QStringLiteral("1"));
    load(QDate(2025, 3, 4));
    EXPECT_EQ(MemberDayActive, QString());
}

TEST_F(SettingsTest, DailyMailDueAfterTheDayItWasLastSent)
{
    // The mail is due once the load date is later than e_date: sent on the 6th, it is due on the
    // 7th but not again on the 6th.
    db().exec(QStringLiteral("update jxc_email set e_send = 1, e_date = '2025-03-06'"));
    load(QDate(2025, 3, 7));
    EXPECT_EQ(MailDue, QStringLiteral("1"));
    load(QDate(2025, 3, 6));
    EXPECT_EQ(MailDue, QStringLiteral("0"));
    // The 7th was due a moment ago, so only the switch can turn the result to "0".
    db().exec(QStringLiteral("update jxc_email set e_send = 0"));
    load(QDate(2025, 3, 7));
    EXPECT_EQ(MailDue, QStringLiteral("0"));
}

TEST_F(SettingsTest, MissingColumnEndsTheLoadQuietly)
{
    load();
    // Marker texts that no load writes, so a global the second load skipped can be told from one
    // it set again to the same value.
    InvoicesOn = QStringLiteral("earlier");
    TaxOn = QStringLiteral("earlier");
    // Both columns are read before cs_kp, so they must still take effect: QtyDecimals goes from 2
    // to 3, and the 9 becomes 2.
    setXtcs(QStringLiteral("cs_cbjs"), 3);
    setXtcs(QStringLiteral("cs_xsws"), 9); // clamped still
    db().exec(QStringLiteral("alter table jxc_xtcs drop column cs_kp"));
    load();
    EXPECT_EQ(QtyDecimals, 3); // before the missing column
    EXPECT_EQ(AmountDecimals, 2);
    EXPECT_EQ(InvoicesOn, QStringLiteral("earlier")); // from the missing column on: old values
    EXPECT_EQ(TaxOn, QStringLiteral("earlier"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(PurchaseBillReport, QStringLiteral("cgjh.fr3")); // the later steps still run
}

TEST_F(SettingsTest, TemplatesFollowThePriceRights)
{
    // The eighth character of qtcz is 0, which takes away RightChangeBillDate; the seventh is 1
    // and keeps RightSeeCost.
    db().insert(QStringLiteral("jxc_role"), {{QStringLiteral("r_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("xsgl"), QString(18, QLatin1Char('1'))},
                                             {QStringLiteral("qtcz"), QStringLiteral("11111110111111111111")}});
    // Only the role changes, while CurAdminSn stays 100001. The rights follow the role global, not
    // the operator's number.
    CurRoleSn = QStringLiteral("100002");
    // With these two switched on, the sale, sale return and transfer reports move to their "2"
    // templates.
    setXtcs(QStringLiteral("cs_lsj"), 1);
    setXtcs(QStringLiteral("cs_dbdj"), 1);
    load();
    EXPECT_TRUE(RightSeeCost);
    EXPECT_FALSE(RightChangeBillDate);
    EXPECT_EQ(SaleBillReport, QStringLiteral("spxs2.fr3"));
    EXPECT_EQ(SaleReturnBillReport, QStringLiteral("xsth2.fr3"));
    EXPECT_EQ(TransferBillReport, QStringLiteral("kcdbd2.fr3"));

    // The ninth character is now 0 as well, which removes RightSeeSalePrice. That outranks cs_lsj,
    // so the sale reports go to "4" instead of "2".
    db().exec(QStringLiteral("update jxc_role set qtcz = '11111110011111111111' where r_sn = '100002'"));
    load();
    EXPECT_FALSE(RightSeeSalePrice);
    EXPECT_EQ(SaleBillReport, QStringLiteral("spxs4.fr3")); // even with the retail price on
    EXPECT_EQ(SaleReturnBillReport, QStringLiteral("xsth4.fr3"));

    // Without the cost right, the purchase reports change to their "2" templates too.
    db().exec(QStringLiteral("update jxc_role set qtcz = '00000000000000000000' where r_sn = '100002'"));
    load();
    EXPECT_FALSE(RightSeeCost);
    EXPECT_EQ(PurchaseBillReport, QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(PurchaseReturnBillReport, QStringLiteral("cgth2.fr3"));
}

TEST_F(SettingsTest, BackupSwitchesAndSmsPassword)
{
    db().insert(QStringLiteral("jxc_backup"),
                {{QStringLiteral("back_auto"), 1}, {QStringLiteral("back_sj"), 4}, {QStringLiteral("back_exit"), 0}});
    db().insert(QStringLiteral("jxc_smscs"),
                {{QStringLiteral("sms_user"), QStringLiteral("shop")},
                 {QStringLiteral("sms_pwd"), AppSettings::sealSecret(QStringLiteral("s3cret"))},
                 {QStringLiteral("sms_xfnote"), QStringLiteral("消费{xfje}元")}});
    load();
    EXPECT_EQ(BackupAuto, QStringLiteral("1"));
    // The two switches keep different text forms, "1" for BackupAuto and "False" here. Testing
    // them with IsTrue handles both.
    EXPECT_EQ(BackupOnExit, QStringLiteral("False"));
    EXPECT_FALSE(IsTrue(BackupOnExit));
    EXPECT_EQ(BackupIntervalHours, 4);
    EXPECT_EQ(SmsUser, QStringLiteral("shop"));
    EXPECT_EQ(SmsPassword, QStringLiteral("s3cret"));
    EXPECT_EQ(SmsSpendTemplate, QStringLiteral("消费{xfje}元"));
    // A password stored before sealing is read as it stands.
    db().exec(QStringLiteral("update jxc_smscs set sms_pwd = 'plain'"));
    // The SMS settings can be read again on their own, without a full load.
    LoadSmsParams(db());
    EXPECT_EQ(SmsPassword, QStringLiteral("plain"));
}

TEST_F(SettingsTest, LoginFontBeforeAnyLoad)
{
    setXtcs(QStringLiteral("cs_cs031"), 2);
    // The login window needs a size before the settings are loaded, so this call reads the column
    // itself and also stores the result in UiFontSize.
    EXPECT_EQ(LoginFontSize(), 10);
    EXPECT_EQ(UiFontSize, 10);
    setXtcs(QStringLiteral("cs_cs031"), 6);
    EXPECT_EQ(LoginFontSize(), 10); // already set: no new read
    EXPECT_EQ(UiFontSize, 10);
    // Without this the remembered 10 would be returned and the dropped table never noticed. Once
    // cleared, the call tries to read again, fails, and falls back to 8.
    ClearSystemParams();
    db().exec(QStringLiteral("drop table jxc_xtcs"));
    EXPECT_EQ(LoginFontSize(), 8); // unreadable settings
}
