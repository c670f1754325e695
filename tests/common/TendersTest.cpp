// Split over tenders, rounding-off, change and the checks of a counter payment.
#include "common/Tenders.h"

#include <gtest/gtest.h>

namespace {

// Runs payment cases through the split arithmetic and the checks, with amounts held as doubles and
// compared by EXPECT_DOUBLE_EQ. Each table row feeds one split to change, received and check; two
// plain tests cover the proposed split and the text that names the tender. The cases share no
// state, so their order does not matter.
struct TenderCase {
    const char *name;
    double due, balance, limit;
    Tenders::Split split;
    // The sum received is the tenders less the change, so an underpaid case still comes to the
    // due: 90 on 96 gives change -6 and 90 + 6 = 96.
    double change, received;
    const char *refusal; // "" = accepted
    // The question depends on the balance against the due, not on the tender: exact cash of 96
    // with a balance of 0 raises it, and a balance of 100 raises it for a due of 150 although it
    // covers the 90 taken from it.
    bool asks;           // the low-balance question
};

class TenderTest : public ::testing::TestWithParam<TenderCase> {};

TEST_P(TenderTest, ChangeReceivedAndChecks)
{
    const TenderCase &c = GetParam();
    EXPECT_DOUBLE_EQ(Tenders::change(c.due, c.split), c.change);
    EXPECT_DOUBLE_EQ(Tenders::received(c.split, Tenders::change(c.due, c.split)), c.received);
    const auto check = Tenders::check({.due = c.due, .balance = c.balance, .roundOffLimit = c.limit}, c.split);
    EXPECT_EQ(check.refusal.toStdString(), std::string(c.refusal));
    EXPECT_EQ(!check.question.isEmpty(), c.asks);
}

Tenders::Split cash(double x, double roundOff = 0) { return {.cash = x, .roundOff = roundOff}; }

INSTANTIATE_TEST_SUITE_P(
    Payments, TenderTest,
    ::testing::Values(
        TenderCase{"ExactCash", 96, 0, 0, cash(96), 0, 96, "", true},
        TenderCase{"CashWithChange", 96, 500, 0, cash(100), 4, 96, "", false},
        TenderCase{"TooLittle", 96, 500, 0, cash(90), -6, 96, "付款金额不足，不能保存！", false},
        TenderCase{"RoundOffWithinLimit", 96.5, 500, 0.5, cash(96, 0.5), 0, 96, "", false},
        TenderCase{"RoundOffAboveLimit", 96.5, 500, 0.2, cash(96, 0.5), 0, 96,
                   "您的最大抹零金额为：0.2元，不能超过这一数值！", false},
        TenderCase{"LargeCashEqualToDue", 100000, 1e6, 0, cash(100000), 0, 100000, "", false},
        TenderCase{"LargeCashAboveDue", 100000, 1e6, 0, cash(100001), 1, 100000, "付款金额太高，不能保存！", false},
        TenderCase{"TwoTenders", 150, 100, 0, {.cash = 60, .storedValue = 90}, 0, 150, "", true},
        TenderCase{"SixTendersWithChange",
                   100,
                   500,
                   0,
                   {.cash = 20, .storedValue = 10, .bankCard = 20, .voucher = 10, .wechat = 20, .alipay = 25},
                   5,
                   100,
                   "",
                   false},
        TenderCase{"StoredValueAboveDue",
                   96,
                   500,
                   0,
                   {.storedValue = 100},
                   4,
                   96,
                   "储值卡付款不能超过应付金额（扣除抹零），储值卡不能找零！",
                   false},
        TenderCase{"StoredValueAboveDueLessRoundOff",
                   96.5,
                   500,
                   1,
                   {.storedValue = 96.5, .roundOff = 0.5},
                   0.5,
                   96,
                   "储值卡付款不能超过应付金额（扣除抹零），储值卡不能找零！",
                   false},
        TenderCase{"StoredValueMayGoBelowZero", 150, 50, 0, {.storedValue = 150}, 0, 150, "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TenderProposal, CashUnlessTheBalanceCoversTheDue)
{
    auto p = Tenders::propose(150, QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(p.split.storedValue, 150);
    EXPECT_DOUBLE_EQ(p.split.cash, 0);
    p = Tenders::propose(150, QStringLiteral("50"));
    // A balance of 50 does not cover 150, so the whole due goes to cash instead of being split
    // into 50 and 100.
    EXPECT_DOUBLE_EQ(p.split.cash, 150);
    EXPECT_TRUE(p.storedValueEnabled);
    EXPECT_FALSE(Tenders::propose(0, QStringLiteral("0")).storedValueEnabled);
}

TEST(TenderText, NamesTheOnlyTenderOrACombinedPayment)
{
    EXPECT_EQ(Tenders::tenderText({.cash = 50, .storedValue = 30}), QStringLiteral("联合结账"));
    EXPECT_EQ(Tenders::tenderText({.wechat = 80}), QStringLiteral("微信结账"));
    EXPECT_EQ(Tenders::tenderText({.storedValue = 80}), QStringLiteral("储值卡结账"));
    EXPECT_EQ(Tenders::tenderText({}), QString());
}

} // namespace
