// Points, referral points, levels, stored value, cash-back and top-up bonus instalments.
#include "TestSupport.h"

#include "common/MemberEffects.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"

#include <QDate>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// Gives computed dates the same yyyy-MM-dd form as the dates written out in the tests.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The tests write member, goods and document rows straight into the tables, run the member step by
// bill number and read the columns back. Nothing is posted here, so the helpers must leave the
// rows as the posting would have left them by the time the member step runs.
class MemberEffectsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The settings and session values are globals that the tests overwrite, so they are
        // cleared first and the ones relied on are set afterwards. In the other order the clearing
        // would undo the setup.
        ClearSystemParams();
        ClearSessionGlobals();
        AmountDecimals = 2;
        QtyDecimals = 2;
        TotalDecimals = QStringLiteral("2");
        CurAdminName = QStringLiteral("admin");
        PointsRule = QStringLiteral("1");
        // One point for 10 of money; most expected figures below start from this, such as 95
        // giving 9.5 before rounding.
        MoneyPerPoint = QStringLiteral("10");
        CarryRemainder = QStringLiteral("False");
        BirthdayPointsFactor = QStringLiteral("0");
        MultiPointsFactor = QStringLiteral("0");
        // Empty keeps the referral chain closed. The text "False" would not do, as
        // ReferralPointsFlowUpTheChain shows.
        ReferrerPointsOn = QString();
        ReferrerPointsDivisor = QStringLiteral("0");
        addGoods(QStringLiteral("G1"), false, 0);
    }

    // The opening points go into both hy_jf and hy_zjf, while spend and carried remainder start at
    // zero. The member begins in level 100002, and autoLevel false pins it there through hy_sj.
    void addMember(const QString &sn, const QString &referrer = {}, double points = 0, double stored = 0,
                   bool autoLevel = true, const QString &birthday = {}, const QString &rule = QStringLiteral("100001"))
    {
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), sn},
                                                 {QStringLiteral("hy_name"), QStringLiteral("会员") + sn},
                                                 {QStringLiteral("hy_fsn"), referrer},
                                                 {QStringLiteral("hl_sn"), QStringLiteral("100002")},
                                                 {QStringLiteral("hh_sn"), rule},
                                                 {QStringLiteral("hy_jf"), points},
                                                 {QStringLiteral("hy_zjf"), points},
                                                 {QStringLiteral("hy_zhje"), stored},
                                                 {QStringLiteral("hy_ye"), 0},
                                                 {QStringLiteral("hy_zje"), 0},
                                                 {QStringLiteral("hy_sj"), autoLevel ? 1 : 0},
                                                 {QStringLiteral("hy_sr"), birthday}});
    }
    // For special goods pointsEach is earned per unit sold, whatever the price: 3 units at 5 give
    // 15.
    void addGoods(const QString &sn, bool special, double pointsEach)
    {
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), sn},
                                                  {QStringLiteral("g_name"), QStringLiteral("商品") + sn},
                                                  {QStringLiteral("g_tssp"), special ? 1 : 0},
                                                  {QStringLiteral("g_tsjf"), pointsEach}});
    }
    // A sale of one or two lines; PostSale raises hy_zje before the member steps.
    void sale(const QString &bill, const QString &member, const QString &date, double amount, double storedValue = 0,
              const QString &specialGoods = {}, double specialQty = 0)
    {
        // The two amount fields are equal, and storedValue is the part of the amount paid from the
        // member's balance, not an addition to it.
        db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), bill},
                                                  {QStringLiteral("kh_sn"), member},
                                                  {QStringLiteral("ls_xsrq"), date},
                                                  {QStringLiteral("ls_yfje"), amount},
                                                  {QStringLiteral("ls_sfje"), amount},
                                                  {QStringLiteral("pos_czk"), storedValue}});
        db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), bill},
                                                   {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                   {QStringLiteral("ls_sl"), 1},
                                                   {QStringLiteral("ls_zje"), amount}});
        // The special line has a quantity but no amount, so the bill total still belongs to G1
        // alone and the two sources of points can be told apart.
        if (!specialGoods.isEmpty())
            db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), bill},
                                                       {QStringLiteral("g_sn"), specialGoods},
                                                       {QStringLiteral("ls_sl"), specialQty},
                                                       {QStringLiteral("ls_zje"), 0}});
        db().exec(QStringLiteral("update jxc_hyxx set hy_zje = hy_zje + ? where hy_sn = ?"), {amount, member});
    }
    // Amounts are passed in as positive numbers. The header stores them negated while the line
    // keeps them positive, and a refund to the member's balance is passed as a negative
    // storedValue.
    void salesReturn(const QString &bill, const QString &member, const QString &date, double amount,
                     double storedValue = 0)
    {
        db().insert(QStringLiteral("jxc_xsthd"), {{QStringLiteral("gl_djh"), bill},
                                                  {QStringLiteral("kh_sn"), member},
                                                  {QStringLiteral("th_xsrq"), date},
                                                  {QStringLiteral("th_yfje"), -amount},
                                                  {QStringLiteral("th_sfje"), -amount},
                                                  {QStringLiteral("pos_czk"), storedValue}});
        db().insert(QStringLiteral("jxc_xsthsp"), {{QStringLiteral("gl_djh"), bill},
                                                   {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                   {QStringLiteral("th_sl"), 1},
                                                   {QStringLiteral("th_zje"), amount}});
        // The counterpart of the increase in sale(): the member's total spend is already lowered
        // when the return step runs.
        db().exec(QStringLiteral("update jxc_hyxx set hy_zje = hy_zje - ? where hy_sn = ?"), {amount, member});
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL; pass only
    // literal column names. The member number is bound.
    double member(const QString &sn, const QString &column)
    {
        return db().number(QStringLiteral("select ") + column + QStringLiteral(" from jxc_hyxx where hy_sn = ?"), {sn});
    }
    QString memberText(const QString &sn, const QString &column)
    {
        return db().text(QStringLiteral("select ") + column + QStringLiteral(" from jxc_hyxx where hy_sn = ?"), {sn});
    }
};

TEST_F(MemberEffectsTest, SaleTruncatesAndReturnRoundsThePoints)
{
    addMember(QStringLiteral("M1"));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QStringLiteral("2025-03-05"), 95);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    // The sale step hands the points it granted to its caller through this global, as text. The
    // same figure goes onto the bill in pos_sdjf.
    EXPECT_EQ(ModeFlag, QStringLiteral("9"));
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_jf")), 9);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zjf")), 9);
    EXPECT_EQ(db().number(QStringLiteral("select pos_sdjf from jxc_lsxsd where gl_djh = 'XS1'")), 9);

    // A marker value, to show that a return, unlike a sale, does not write the global.
    ModeFlag = QStringLiteral("untouched");
    salesReturn(QStringLiteral("XT1"), QStringLiteral("M1"), QStringLiteral("2025-03-06"), 95);
    ApplyReturnMemberEffects(db(), QStringLiteral("XT1"));
    // 95 / 10 = 9.5 rounds to 10 on a return.
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_jf")), -1);
    EXPECT_EQ(db().number(QStringLiteral("select pos_sdjf from jxc_xsthd where gl_djh = 'XT1'")), 10);
    EXPECT_EQ(ModeFlag, QStringLiteral("untouched"));
}

TEST_F(MemberEffectsTest, CarriedRemainderJoinsTheNextSale)
{
    CarryRemainder = QStringLiteral("True");
    addMember(QStringLiteral("M1"));
    // The two figures agree, since a spend of 37 leaves 7 over after three whole tens. They must
    // be set before sale(), which adds its 95 to hy_zje and makes it 132.
    db().exec(QStringLiteral("update jxc_hyxx set hy_ye = 7, hy_zje = 37 where hy_sn = 'M1'"));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QStringLiteral("2025-03-05"), 95);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(ModeFlag, QStringLiteral("10"));                           // 95 + 7 = 102
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_ye")), 2); // total spend 132 modulo 10
}

TEST_F(MemberEffectsTest, PointsOnTopUpLeaveOutWhatStoredValuePaid)
{
    // Under this rule money taken from the stored balance earns no points: 100 less 60 leaves a
    // base of 40. Rule "1" from the fixture counts the whole amount.
    PointsRule = QStringLiteral("0");
    addMember(QStringLiteral("M1"), {}, 0, 100);
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QStringLiteral("2025-03-05"), 100, 60);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(ModeFlag, QStringLiteral("4")); // base 40
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 40);

    // A return refunded 40 to stored value: the refund is credited, its part earns no points back.
    salesReturn(QStringLiteral("XT1"), QStringLiteral("M1"), QStringLiteral("2025-03-06"), 100, -40);
    ApplyReturnMemberEffects(db(), QStringLiteral("XT1"));
    // The base is 100 less the 40 refunded to the balance, so 60 / 10 = 6 points are taken back.
    // The balance goes from 40 to 80.
    EXPECT_EQ(db().number(QStringLiteral("select pos_sdjf from jxc_xsthd where gl_djh = 'XT1'")), 6);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 80);
}

TEST_F(MemberEffectsTest, StoredValuePaysAndCashBackIsCredited)
{
    // Cash-back of 5 for each full 100 spent: 250 holds two full hundreds, which gives 10, and the
    // remaining 50 gives nothing.
    db().insert(QStringLiteral("jxc_hyyh"), {{QStringLiteral("hh_sn"), QStringLiteral("R1")},
                                             {QStringLiteral("hh_yh2"), 100},
                                             {QStringLiteral("hh_yh3"), 5}});
    addMember(QStringLiteral("M1"), {}, 0, 300, true, {}, QStringLiteral("R1"));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QStringLiteral("2025-03-05"), 250, 30);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    // Both movements reach the same balance, ending at 280. The cash-back alone is also recorded
    // on the bill in pos_jfye.
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 300 - 30 + 10);
    EXPECT_EQ(db().number(QStringLiteral("select pos_jfye from jxc_lsxsd where gl_djh = 'XS1'")), 10);
    // The 30 paid from the balance still earns points under rule "1", so the base is the full 250.
    EXPECT_EQ(ModeFlag, QStringLiteral("25"));
}

TEST_F(MemberEffectsTest, CashBackStillCreditedWithPointsSwitchedOff)
{
    // Zero switches points off instead of being used as a divisor. The sale step must still go on
    // to the cash-back and report "0" points, not stop early.
    MoneyPerPoint = QStringLiteral("0");
    db().insert(QStringLiteral("jxc_hyyh"), {{QStringLiteral("hh_sn"), QStringLiteral("R1")},
                                             {QStringLiteral("hh_yh2"), 100},
                                             {QStringLiteral("hh_yh3"), 5}});
    addMember(QStringLiteral("M1"), {}, 0, 0, true, {}, QStringLiteral("R1"));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QStringLiteral("2025-03-05"), 250);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(ModeFlag, QStringLiteral("0"));
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_jf")), 0);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 10);
}

// One sale near a birthday. Mode "1" accepts days around the birthday and mode "0" only the day
// itself; want is the total points, special goods included.
struct MultipleCase {
    const char *birthday;
    const char *saleDate;
    const char *mode;
    qint64 want;
};
class BirthdayPointsTest : public MemberEffectsTest, public ::testing::WithParamInterface<MultipleCase> {};

TEST_P(BirthdayPointsTest, MultiplyOrdinaryPointsOnly)
{
    const MultipleCase c = GetParam();
    // The two factors differ so that the result tells which was applied: 2 * 10 + 15 = 35 for the
    // birthday, 3 * 10 + 15 = 45 for the date window. Applying both would give 6 * 10 + 15 = 75.
    BirthdayPointsFactor = QStringLiteral("2");
    BirthdayPointsMode = QString::fromLatin1(c.mode);
    BirthdayPointsDays = QStringLiteral("3");
    // The date window covers today; it must not apply when the birthday does.
    MultiPointsFactor = QStringLiteral("3");
    // Wide enough to hold all the sale dates below, so a sale outside the birthday days falls back
    // to the factor 3.
    MultiPointsFrom = QStringLiteral("2000-01-01");
    MultiPointsTo = QStringLiteral("9999-12-31");
    addGoods(QStringLiteral("SP"), true, 5);
    addMember(QStringLiteral("M1"), {}, 0, 0, true, QString::fromLatin1(c.birthday));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QString::fromLatin1(c.saleDate), 100, 0, QStringLiteral("SP"), 3);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(ModeFlag, QString::number(c.want));
}

// With 3 days allowed, 7 May and 13 May are the outermost days that still count for a birthday on
// 10 May, and 14 May is the first that does not. The 31 December birthday falls in 2025 for a sale
// on 2 January 2025, nearly a year away, so the two days since the last one do not help.
INSTANTIATE_TEST_SUITE_P(
    Dates, BirthdayPointsTest,
    ::testing::Values(
        // 10 points for 100, special goods 3 × 5 = 15 never multiplied
        MultipleCase{"1990-05-10", "2025-05-07", "1", 2 * 10 + 15},
        MultipleCase{"1990-05-10", "2025-05-13", "1", 2 * 10 + 15},
        MultipleCase{"1990-05-10", "2025-05-14", "1", 3 * 10 + 15},
        MultipleCase{"1990-05-10", "2025-05-10", "0", 2 * 10 + 15},
        MultipleCase{"1990-05-10", "2025-05-11", "0", 3 * 10 + 15},
        // the birthday is taken in the document's year
        MultipleCase{"1990-12-31", "2025-01-02", "1", 3 * 10 + 15}),
    [](const auto &info) {
        // GoogleTest needs a unique name for each case; birthday, sale date and mode together tell
        // these apart.
        return caseName({"born", info.param.birthday, "sold", info.param.saleDate, "mode", info.param.mode});
    });

TEST_F(MemberEffectsTest, ReferralPointsFlowUpTheChain)
{
    ReferrerPointsOn = QStringLiteral("False"); // only an empty value closes the chain
    // Each step up divides the share below it, not the buyer's points: 100 for M1, 100 / 10 = 10
    // for MID, 10 / 10 = 1 for TOP.
    ReferrerPointsDivisor = QStringLiteral("10");
    MoneyPerPoint = QStringLiteral("1");
    addMember(QStringLiteral("TOP"), {}, 0);
    addMember(QStringLiteral("MID"), QStringLiteral("TOP"), 0);
    addMember(QStringLiteral("M1"), QStringLiteral("MID"), 0);
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), QStringLiteral("2025-03-05"), 100);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_jf")), 100);
    EXPECT_EQ(member(QStringLiteral("MID"), QStringLiteral("hy_jf")), 10);
    EXPECT_EQ(member(QStringLiteral("TOP"), QStringLiteral("hy_jf")), 1);
    EXPECT_EQ(memberText(QStringLiteral("TOP"), QStringLiteral("hl_sn")), QStringLiteral("100002"));

    // A return takes the shares back the same way.
    salesReturn(QStringLiteral("XT1"), QStringLiteral("M1"), QStringLiteral("2025-03-06"), 100);
    ApplyReturnMemberEffects(db(), QStringLiteral("XT1"));
    EXPECT_EQ(member(QStringLiteral("MID"), QStringLiteral("hy_jf")), 0);
    EXPECT_EQ(member(QStringLiteral("TOP"), QStringLiteral("hy_jf")), 0);
}

TEST_F(MemberEffectsTest, ReferralLoopEndsAtAMemberAlreadyMet)
{
    ReferrerPointsOn = QStringLiteral("True");
    // A divisor of 1 keeps the share at 7 all the way, so the walk cannot end by the share running
    // down to nothing. Only remembering the members already met stops it, and the buyer counts as
    // met from the start.
    ReferrerPointsDivisor = QStringLiteral("1");
    addMember(QStringLiteral("A"), QStringLiteral("B"));
    addMember(QStringLiteral("B"), QStringLiteral("C"));
    addMember(QStringLiteral("C"), QStringLiteral("A"));
    AddReferrerPoints(db(), QStringLiteral("A"), 7);
    EXPECT_EQ(member(QStringLiteral("A"), QStringLiteral("hy_jf")), 0); // the buyer gets nothing back
    EXPECT_EQ(member(QStringLiteral("B"), QStringLiteral("hy_jf")), 7);
    EXPECT_EQ(member(QStringLiteral("C"), QStringLiteral("hy_jf")), 7);
}

TEST_F(MemberEffectsTest, LevelsFollowThePointsTotal)
{
    // Together with the limit of 99 set next, this leaves a wide gap between the two levels, in
    // which the totals used below fall.
    db().insert(QStringLiteral("jxc_hyfl"), {{QStringLiteral("hl_sn"), QStringLiteral("GOLD")},
                                             {QStringLiteral("hl_jfxx"), 1000000},
                                             {QStringLiteral("hl_jfsx"), 2000000}});
    db().exec(QStringLiteral("update jxc_hyfl set hl_jfsx = 99 where hl_sn = '100002'"));
    addMember(QStringLiteral("AUTO"), {}, 95);
    addMember(QStringLiteral("FIXED"), {}, 95, 0, false);
    // The last argument is added to the member's 95 points before the ranges are searched: 95 + 4
    // = 99 is the top of the present level's range.
    EXPECT_EQ(GetMemberLevel(db(), QStringLiteral("AUTO"), 4), QStringLiteral("100002"));
    EXPECT_EQ(GetMemberLevel(db(), QStringLiteral("AUTO"), 5000), QStringLiteral("100002")); // no range: keeps
    // 95 + 999905 = 1000000 is exactly the lower limit of GOLD, so that limit belongs to the
    // range.
    EXPECT_EQ(GetMemberLevel(db(), QStringLiteral("AUTO"), 999905), QStringLiteral("GOLD"));
    // The same total moves AUTO up but not FIXED, whose hy_sj is 0.
    EXPECT_EQ(GetMemberLevel(db(), QStringLiteral("FIXED"), 999905), QStringLiteral("100002"));
    // Asked by points alone there is no present level to keep, so a total in the gap gives 100001,
    // where GetMemberLevel answered with the member's own level.
    EXPECT_EQ(GetLevelForPoints(db(), 5000), QStringLiteral("100001"));

    // A sale that leaves the automatic member in no range gives the walk-in level.
    sale(QStringLiteral("XS1"), QStringLiteral("AUTO"), QStringLiteral("2025-03-05"), 100);
    // The sale earns 10 points and brings the total to 105, just past 99. The sale step then
    // behaves like GetLevelForPoints and not like GetMemberLevel.
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(memberText(QStringLiteral("AUTO"), QStringLiteral("hl_sn")), QStringLiteral("100001"));
    sale(QStringLiteral("XS2"), QStringLiteral("FIXED"), QStringLiteral("2025-03-05"), 100);
    ApplySaleMemberEffects(db(), QStringLiteral("XS2"));
    EXPECT_EQ(memberText(QStringLiteral("FIXED"), QStringLiteral("hl_sn")), QStringLiteral("100002"));
}

TEST_F(MemberEffectsTest, WalkInAndMissingMembersAreLeftAlone)
{
    // A marker that must survive both sales, which shows the step ends before it reports any
    // points.
    ModeFlag = QStringLiteral("before");
    sale(QStringLiteral("XS1"), QStringLiteral("100001"), QStringLiteral("2025-03-05"), 100, 20);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    // No member row exists for this number, so the update inside sale() changes nothing and the
    // step has to cope with the missing member.
    sale(QStringLiteral("XS2"), QStringLiteral("GONE"), QStringLiteral("2025-03-05"), 100, 20);
    ApplySaleMemberEffects(db(), QStringLiteral("XS2"));
    EXPECT_EQ(ModeFlag, QStringLiteral("before"));
    EXPECT_EQ(member(QStringLiteral("100001"), QStringLiteral("hy_jf")), 0);
    EXPECT_EQ(member(QStringLiteral("100001"), QStringLiteral("hy_zhje")), 0);
}

// ---------------------------------------------------------------- bonus instalments

class TopUpBonusTest : public MemberEffectsTest {
protected:
    // Writes a top-up whose bonus is still to be paid out: mode says when, each is the size of one
    // instalment, left is what remains, and last is the date from which the months or days due are
    // counted.
    void topUp(const QString &member, int mode, double each, double left, const QDate &last,
               const QString &bill = QStringLiteral("XF0001"))
    {
        db().insert(QStringLiteral("jxc_hyxf"), {{QStringLiteral("gl_djh"), bill},
                                                 {QStringLiteral("hy_sn"), member},
                                                 {QStringLiteral("xf_rq"), day(last)},
                                                 {QStringLiteral("xf_je"), 1000},
                                                 {QStringLiteral("hs_zsfs"), mode},
                                                 {QStringLiteral("hs_myje"), each},
                                                 {QStringLiteral("hs_zsje"), left},
                                                 {QStringLiteral("xf_zsrq"), day(last)}});
    }
    // GrantMonthlyTopupGifts pays only when a rule with a deferred mode exists. The instalment
    // paid at a sale needs no such row, as the first test below shows.
    void bonusRule(int mode)
    {
        db().insert(QStringLiteral("jxc_hyczzs"),
                    {{QStringLiteral("hs_sn"), QStringLiteral("100001")}, {QStringLiteral("hs_zsfs"), mode}});
    }
    // Paid instalments lie in the same table with a mode of zero or less, so the condition keeps
    // the lookup on the top-up itself.
    double left(const QString &bill = QStringLiteral("XF0001"))
    {
        return db().number(QStringLiteral("select hs_zsje from jxc_hyxf where gl_djh = ? and hs_zsfs > 0"), {bill});
    }
    // Ordered by id, so the rows come in the order in which they were written.
    Rows instalments() { return db().query(QStringLiteral("select * from jxc_hyxf where hs_zsfs <= 0 order by id")); }
};

TEST_F(TopUpBonusTest, MonthlyInstalmentIsPaidAtTheFirstSaleOfALaterMonth)
{
    addMember(QStringLiteral("M1"));
    // The calendar month decides, not the number of days. addMonths shortens the day where needed,
    // so the date always lands in the previous month, even when the test runs on the 31st.
    topUp(QStringLiteral("M1"), 2, 100, 300, QDate::currentDate().addMonths(-1));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), day(QDate::currentDate()), 50);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 100);
    EXPECT_EQ(left(), 200);
    // The sale is marked as the one that released an instalment, and the instalment row in turn
    // carries the sale's number.
    EXPECT_EQ(db().text(QStringLiteral("select ls_zftype from jxc_lsxsd where gl_djh = 'XS1'")), QStringLiteral("1"));
    const Rows paid = instalments();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].text(QStringLiteral("gl_djh")), QStringLiteral("XS1"));
    EXPECT_EQ(paid[0].num(QStringLiteral("xf_je")), 100);
    EXPECT_EQ(paid[0].text(QStringLiteral("xf_note")),
              QStringLiteral("XF0001该单据充值按月消费赠送，本次消费赠送：1个月"));
    EXPECT_EQ(paid[0].text(QStringLiteral("xf_zt")), QStringLiteral("XS1本月消费到账"));

    // The second sale of the month pays nothing.
    sale(QStringLiteral("XS2"), QStringLiteral("M1"), day(QDate::currentDate()), 50);
    ApplySaleMemberEffects(db(), QStringLiteral("XS2"));
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 100);
    EXPECT_EQ(instalments().size(), 1);
}

TEST_F(TopUpBonusTest, LastInstalmentIsNeverPaidAtASaleAndLapsesAtSignIn)
{
    bonusRule(2);
    addMember(QStringLiteral("M1"));
    const QDate today(2025, 6, 15);
    // What is left equals one instalment, which makes it the last. Sign-in takes its day as an
    // argument, so that side can use a fixed date while the sale is dated today.
    topUp(QStringLiteral("M1"), 2, 100, 100, today.addMonths(-2));
    sale(QStringLiteral("XS1"), QStringLiteral("M1"), day(QDate::currentDate()), 50);
    ApplySaleMemberEffects(db(), QStringLiteral("XS1"));
    EXPECT_EQ(left(), 100);
    GrantMonthlyTopupGifts(db(), today);
    // The remainder is struck off without being credited, as the member's balance of 0 below
    // confirms. The date moves on by the one month that was left, from 15 April to 15 May, and not
    // to the sign-in day.
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(db().text(QStringLiteral("select xf_zsrq from jxc_hyxf where hs_zsfs = 2")),
              QStringLiteral("2025-05-15"));
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 0);
}

TEST_F(TopUpBonusTest, MonthlySignInInstalmentsFromTheTenth)
{
    bonusRule(1);
    addMember(QStringLiteral("M1"));
    addMember(QStringLiteral("M2"));
    topUp(QStringLiteral("M1"), 1, 100, 300, QDate(2025, 4, 20), QStringLiteral("XFA"));
    topUp(QStringLiteral("M2"), 1, 50, 60, QDate(2025, 5, 1), QStringLiteral("XFB"));

    // Months are due for both top-ups by now, but on the 9th nothing is paid; payment starts with
    // the 10th.
    GrantMonthlyTopupGifts(db(), QDate(2025, 6, 9));
    EXPECT_TRUE(instalments().isEmpty());

    GrantMonthlyTopupGifts(db(), QDate(2025, 6, 12));
    const Rows paid = instalments();
    ASSERT_EQ(paid.size(), 2);
    // Instalments paid in one run share a document number, so the number alone does not identify a
    // row; the member and the note do.
    EXPECT_EQ(paid[0].text(QStringLiteral("gl_djh")), paid[1].text(QStringLiteral("gl_djh")));
    EXPECT_EQ(paid[0].text(QStringLiteral("gl_djh")), QStringLiteral("XF25061210001"));
    EXPECT_EQ(paid[0].text(QStringLiteral("hy_sn")), QStringLiteral("M1"));
    EXPECT_EQ(paid[0].num(QStringLiteral("xf_je")), 200); // two months, one row
    EXPECT_EQ(paid[0].text(QStringLiteral("xf_note")), QStringLiteral("XFA该单据充值按月赠送，本次赠送：2个月"));
    // A paid row carries a negative code that depends on the mode, here -61 for mode 1 and -63 for
    // mode 3 in the daily test. That keeps it from being taken for a top-up with instalments due.
    EXPECT_EQ(paid[0].integer(QStringLiteral("hs_zsfs")), -61);
    EXPECT_EQ(paid[1].num(QStringLiteral("xf_je")), 50); // one month due, and only one left
    // 300 less two instalments of 100. On XFB the remaining 10 is smaller than one instalment of
    // 50.
    EXPECT_EQ(left(QStringLiteral("XFA")), 100);
    EXPECT_EQ(left(QStringLiteral("XFB")), 10);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 200);
    EXPECT_EQ(member(QStringLiteral("M2"), QStringLiteral("hy_zhje")), 50);

    // Signing in again the same day pays nothing more.
    GrantMonthlyTopupGifts(db(), QDate(2025, 6, 12));
    EXPECT_EQ(instalments().size(), 2);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 200);
}

TEST_F(TopUpBonusTest, DailyInstalmentsAtEverySignIn)
{
    bonusRule(3);
    addMember(QStringLiteral("M1"));
    topUp(QStringLiteral("M1"), 3, 10, 100, QDate(2025, 6, 1));
    // From 1 June to 4 June three days are due, 3 * 10 = 30, paid as one row. The wait for the
    // 10th does not apply to this mode.
    GrantMonthlyTopupGifts(db(), QDate(2025, 6, 4));
    const Rows paid = instalments();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].num(QStringLiteral("xf_je")), 30);
    EXPECT_EQ(paid[0].text(QStringLiteral("xf_zt")), QStringLiteral("按天到账"));
    EXPECT_EQ(paid[0].integer(QStringLiteral("hs_zsfs")), -63);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 30);
}

TEST_F(TopUpBonusTest, NothingRunsWithoutADeferredBonusRule)
{
    addMember(QStringLiteral("M1"));
    // Several months are due and plenty is left, so only the absence of a rule row can hold the
    // payment back.
    topUp(QStringLiteral("M1"), 1, 100, 300, QDate(2025, 1, 1));
    GrantMonthlyTopupGifts(db(), QDate(2025, 6, 12));
    EXPECT_TRUE(instalments().isEmpty());
}

// Two programs signing in at the same moment, each on its own connection: the
// selection of what is due is read inside the write transaction, so one of them pays.
TEST_F(TopUpBonusTest, TwoSignInsAtOncePayOnce)
{
    bonusRule(1);
    addMember(QStringLiteral("M1"));
    // Twenty top-ups make each run longer, which gives the two a better chance to overlap.
    for (int i = 0; i < 20; ++i)
        topUp(QStringLiteral("M1"), 1, 10, 100, QDate(2025, 4, 20), QStringLiteral("XF%1").arg(i));
    // Opened before the threads start: the settings that name the books are read by one thread.
    const auto first = openAgain(), second = openAgain();
    // Both threads count themselves in and spin until the other has arrived, so that neither
    // finishes before the other starts. The counter is atomic because both write it.
    std::atomic<int> ready{0};
    auto signIn = [&](Database &own) {
        ++ready;
        while (ready < 2) {}
        GrantMonthlyTopupGifts(own, QDate(2025, 6, 12));
    };
    // std::thread copies its arguments unless they are wrapped in std::ref, and each thread has to
    // work on its own open connection.
    std::thread a(signIn, std::ref(*first)), b(signIn, std::ref(*second));
    // Both threads must be finished before the books are read, and before the counter and
    // connections they use go out of scope.
    a.join();
    b.join();
    // Two months of 10 are due on each of the 20 top-ups: 20 rows and 400 in all. If both sign-ins
    // paid, there would be 40 rows.
    EXPECT_EQ(instalments().size(), 20);
    EXPECT_EQ(member(QStringLiteral("M1"), QStringLiteral("hy_zhje")), 20 * 20);
}

} // namespace
