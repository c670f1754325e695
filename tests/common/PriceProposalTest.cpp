// Proposed prices and rates of sale lines.
#include "TestSupport.h"

#include "common/PriceProposal.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"

#include <QDateTime>

namespace {

// Stores one member (M1), one goods row (G1) and, where wanted, an item discount, then asks for
// the proposed price and rate. The answers come back in the globals MemberPrice and
// MemberDiscount, not as return values, and MemberDiscount is input as well: it holds the level's
// rate before the call and the proposed rate after it. Settings and rows must therefore be in
// place before propose() runs.
class PriceProposalTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the insert below needs db().
        DbTest::SetUp();
        // Globals outlive a single test, so they are cleared before the values this fixture relies
        // on are assigned. In the other order the clearing could wipe those values again.
        ClearSystemParams();
        ClearSessionGlobals();
        AmountDecimals = 2;
        // "0" bases the proposal on the preset price g_sj; the last-sale test switches to "1".
        SalePriceSource = QStringLiteral("0");
        // M1 sits on level 100002, so an item discount stored for that level applies to this
        // member and one stored for "OTHER" does not.
        db().insert(QStringLiteral("jxc_hyxx"), {{QStringLiteral("hy_sn"), QStringLiteral("M1")},
                                                 {QStringLiteral("hl_sn"), QStringLiteral("100002")}});
    }
    // The retail price g_lsj is fixed at 15, unlike the preset 10 the tests pass, so a mix-up of
    // the two columns shows in the result.
    void goods(double preset, double goodsRate, bool promotion = false, bool limited = false, int endInDays = 0,
               double cardless = 0, double memberPrice = 0)
    {
        // A bare date without a time: 0 gives today and -1 yesterday. A promotion ending today
        // must still count at whatever hour the test runs.
        const QString end = QDateTime::currentDateTime().addDays(endInDays).toString(QStringLiteral("yyyy-MM-dd"));
        db().insert(QStringLiteral("jxc_goods"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                  {QStringLiteral("g_sj"), preset},
                                                  {QStringLiteral("g_lsj"), 15},
                                                  {QStringLiteral("g_dzll"), goodsRate},
                                                  {QStringLiteral("g_tjsp"), promotion ? 1 : 0},
                                                  {QStringLiteral("g_tjqx"), limited ? 1 : 0},
                                                  {QStringLiteral("g_ks"), QStringLiteral("2000-01-01 00:00:00")},
                                                  {QStringLiteral("g_js"), end},
                                                  {QStringLiteral("g_tj"), cardless},
                                                  {QStringLiteral("g_hyj"), memberPrice}});
    }
    // An empty level stores the discount for customers without a card.
    void itemDiscount(const QString &level, double rate)
    {
        db().insert(QStringLiteral("jxc_dxdz"), {{QStringLiteral("g_sn"), QStringLiteral("G1")},
                                                 {QStringLiteral("hl_sn"), level},
                                                 {QStringLiteral("hl_dxzk"), rate}});
    }
    // The level rate has to be assigned before the call, which replaces it with the proposed rate.
    void propose(const QString &member, double levelRate)
    {
        MemberDiscount = levelRate;
        GetGoodsPriceForMember(db(), member, QStringLiteral("G1"));
    }
};

// Cases are filled by position, so a field added or moved here shifts the values in the table
// below. The name becomes part of the test name and must stay unique and free of spaces and
// punctuation.
struct ProposalCase {
    const char *name;
    const char *member;
    double levelRate;
    bool memberDay;
    // Kept as text, since both "0" and "" have to be tried and both mean no rate.
    const char *memberDayRate;
    double goodsRate;
    bool promotion;
    bool limited;
    int endInDays;
    // Zero means no such price. A member without a member price does not get the card-less one:
    // with 8 and 0 stored, the proposal is the preset 10 at the level's 0.9.
    double cardless, memberPrice;
    const char *itemLevel; // nullptr: no item discount; "" the card-less one
    double itemRate;
    double wantPrice, wantRate;
};

class ProposalTableTest : public PriceProposalTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalTableTest, PriceAndRate)
{
    const ProposalCase c = GetParam();
    MemberDayActive = c.memberDay ? QStringLiteral("1") : QString();
    MemberDayDiscount = QString::fromLatin1(c.memberDayRate);
    goods(10, c.goodsRate, c.promotion, c.limited, c.endInDays, c.cardless, c.memberPrice);
    // The pointer is tested, not the text: "" must still store a card-less discount, while nullptr
    // stores no row.
    if (c.itemLevel)
        itemDiscount(QString::fromLatin1(c.itemLevel), c.itemRate);
    propose(QString::fromLatin1(c.member), c.levelRate);
    EXPECT_DOUBLE_EQ(MemberPrice, c.wantPrice);
    EXPECT_DOUBLE_EQ(MemberDiscount, c.wantRate);
}

// A promotion price comes with rate 1, so the level discount is not taken on top:
// PromotionMemberPrice expects 7, not 7 × 0.9 = 6.3. GoodsRateForWalkIn passes in 0.9 and expects
// 0.95, which shows that a leftover MemberDiscount has no say for a walk-in.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposalTableTest,
    ::testing::Values(
        // member day: the day's rate for members, full price for walk-ins, nothing else counts
        ProposalCase{"MemberDay", "M1", 0.9, true, "0.8", 1, true, false, 0, 7, 6, "100002", 0.5, 10, 0.8},
        ProposalCase{"MemberDayWalkIn", "100001", 1, true, "0.8", 0.95, true, false, 0, 7, 6, "", 0.5, 10, 1},
        ProposalCase{"MemberDayRateZeroIsNone", "M1", 0.9, true, "0", 1, false, false, 0, 0, 0, nullptr, 0, 10, 1},
        ProposalCase{"MemberDayRateEmptyIsNone", "M1", 0.9, true, "", 1, false, false, 0, 0, 0, nullptr, 0, 10, 1},
        // level rate, and the goods' own rate where the level gives none
        ProposalCase{"LevelRate", "M1", 0.9, false, "0", 0.95, false, false, 0, 0, 0, nullptr, 0, 10, 0.9},
        ProposalCase{"GoodsRateWithoutLevelDiscount", "M1", 1, false, "0", 0.95, false, false, 0, 0, 0, nullptr, 0, 10,
                     0.95},
        ProposalCase{"GoodsRateForWalkIn", "100001", 0.9, false, "0", 0.95, false, false, 0, 0, 0, nullptr, 0, 10,
                     0.95},
        ProposalCase{"GoodsRateZeroIsNone", "100001", 1, false, "0", 0, false, false, 0, 0, 0, nullptr, 0, 10, 1},
        // promotions
        ProposalCase{"PromotionMemberPrice", "M1", 0.9, false, "0", 1, true, false, 0, 8, 7, nullptr, 0, 7, 1},
        ProposalCase{"PromotionNoMemberPrice", "M1", 0.9, false, "0", 1, true, false, 0, 8, 0, nullptr, 0, 10, 0.9},
        ProposalCase{"PromotionCardlessPrice", "100001", 1, false, "0", 1, true, false, 0, 8, 0, nullptr, 0, 8, 1},
        ProposalCase{"PromotionRunsThroughItsLastDay", "100001", 1, false, "0", 1, true, true, 0, 8, 0, nullptr, 0, 8,
                     1},
        ProposalCase{"PromotionEndedYesterday", "100001", 1, false, "0", 1, true, true, -1, 8, 0, nullptr, 0, 10, 1},
        // an item discount beats the promotion and the level, used as stored
        ProposalCase{"ItemDiscountOfTheLevel", "M1", 0.9, false, "0", 0.95, true, false, 0, 8, 7, "100002", 0.7, 10,
                     0.7},
        ProposalCase{"ItemDiscountOfOtherLevelIgnored", "M1", 0.9, false, "0", 1, false, false, 0, 0, 0, "OTHER", 0.7,
                     10, 0.9},
        ProposalCase{"ItemDiscountCardless", "100001", 1, false, "0", 0.95, true, false, 0, 8, 0, "", 0.6, 10, 0.6}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PriceProposalTest, LastSalePriceIgnoresGiftsAndRounds)
{
    goods(10, 1);
    EXPECT_EQ(GetLastSalePrice(db(), QStringLiteral("G1")), QStringLiteral("10"));
    SalePriceSource = QStringLiteral("1");
    EXPECT_EQ(GetLastSalePrice(db(), QStringLiteral("G1")), QStringLiteral("10")); // never sold: preset price
    db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), QStringLiteral("XS1")}});
    // An ordinary sale line has an empty t_zp. Its price of 12.345 has one decimal too many, so
    // the result shows the rounding.
    db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), QStringLiteral("XS1")},
                                               {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                               {QStringLiteral("ls_dj"), 12.345},
                                               {QStringLiteral("t_zp"), QString()}});
    // The gift is entered after the ordinary line, so counting it would make the last price 0.
    db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), QStringLiteral("XS1")},
                                               {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                               {QStringLiteral("ls_dj"), 0},
                                               {QStringLiteral("t_zp"), QStringLiteral("赠品")}});
    // A line whose header is gone does not count either.
    db().insert(QStringLiteral("jxc_lsxssp"), {{QStringLiteral("gl_djh"), QStringLiteral("XS9")},
                                               {QStringLiteral("g_sn"), QStringLiteral("G1")},
                                               {QStringLiteral("ls_dj"), 99}});
    EXPECT_EQ(GetLastSalePrice(db(), QStringLiteral("G1")), QStringLiteral("12.35"));

    // The proposal takes its base price from the same source. With no member day, no promotion and
    // a level rate of 1, the last sale price arrives unchanged.
    MemberDayActive = QString();
    propose(QStringLiteral("M1"), 1);
    EXPECT_DOUBLE_EQ(MemberPrice, 12.35);
    // The sale lines are still stored, so getting 10 again shows that the setting is read at each
    // call.
    SalePriceSource = QStringLiteral("0");
    EXPECT_EQ(GetLastSalePrice(db(), QStringLiteral("G1")), QStringLiteral("10"));
}

// With no goods row the price is 0 and the rate passed in stays as it was.
TEST_F(PriceProposalTest, UnknownGoodsProposesNothing)
{
    propose(QStringLiteral("M1"), 0.9);
    EXPECT_DOUBLE_EQ(MemberPrice, 0);
    EXPECT_DOUBLE_EQ(MemberDiscount, 0.9);
    // The text functions answer "0" for unknown goods, not an empty string.
    EXPECT_EQ(GetRetailPrice(db(), QStringLiteral("NONE")), QStringLiteral("0"));
    EXPECT_EQ(GetLastSalePrice(db(), QStringLiteral("NONE")), QStringLiteral("0"));
    goods(10, 1);
    EXPECT_EQ(GetRetailPrice(db(), QStringLiteral("G1")), QStringLiteral("15"));
}

} // namespace
