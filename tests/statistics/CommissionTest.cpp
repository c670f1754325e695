// The commission rules on small fixtures: each case writes the rows a posting leaves (staff,
// goods, account rows, document lines, ledger rows), computes the summary in the listing's
// or the counter-sale form and reads the operator's rows back. Then the detail, the rule
// kinds, the operator and warehouse separation and the all-or-nothing computation.
#include "StatisticsFixture.h"

#include "statistics/Commission.h"
#include "statistics/YwySales.h"

#include <functional>

namespace {

const QString Day = QStringLiteral("2024-03-10 10:00:00");

class CommissionData : public StatisticsTest {
public:
    void staff(const QString &sn, const QString &name, int mode, double rate, double minimum)
    {
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), sn},
                                                 {QStringLiteral("u_name"), name},
                                                 {QStringLiteral("u_tcfs"), mode},
                                                 {QStringLiteral("u_tc"), rate},
                                                 {QStringLiteral("u_zdlr"), minimum},
                                                 {QStringLiteral("u_xs"), 1},
                                                 {QStringLiteral("u_jy"), 0}});
    }
    void plainGoods(const QString &sn, const QString &name) { addGoods(sn, name); }
    void goods(const QString &sn, int kind, double rate)
    {
        addGoods(sn, QStringLiteral("商品") + sn);
        db().exec(QStringLiteral("update jxc_goods set g_tclb = ?, g_tc = ? where g_sn = ?"), {kind, rate, sn});
    }
    // A sales ledger row of the staff member's name; a return ("xt") carries negative figures.
    struct Line {
        QString flag = QStringLiteral("xs");
        QString goods = QStringLiteral("10000001");
        QString staff = QStringLiteral("甲");
        double qty = 1, price = 0, discount = 1, cost = 0, total = 0, profit = 0;
        QString name = {}; // the ledger's goods name ("" the goods' own)
        QString number = QStringLiteral("XS2403100001");
        QString date = Day;
        QString warehouse = QStringLiteral("100001");
    };
    void line(const Line &l)
    {
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("gl_flag"), l.flag},
                     {QStringLiteral("gl_djh"), l.number},
                     {QStringLiteral("gl_kdrq"), l.date},
                     {QStringLiteral("g_sn"), l.goods},
                     {QStringLiteral("g_name"), l.name.isEmpty() ? QStringLiteral("商品") + l.goods : l.name},
                     {QStringLiteral("ck_sn"), l.warehouse},
                     {QStringLiteral("u_name"), l.staff},
                     {QStringLiteral("gl_sl"), l.qty},
                     {QStringLiteral("gl_dj"), l.price},
                     {QStringLiteral("gl_dzl"), l.discount},
                     {QStringLiteral("gl_cbj"), l.cost},
                     {QStringLiteral("gl_zcb"), l.cost * l.qty},
                     {QStringLiteral("gl_zje"), l.total},
                     {QStringLiteral("gl_je"), l.total},
                     {QStringLiteral("gl_lr"), l.profit},
                     {QStringLiteral("ghs_sn"), QStringLiteral("100001")},
                     {QStringLiteral("a_name"), CurAdminName}});
    }
    // An audited sale (or return, "XT") of the staff member with its customer account row.
    void sale(const QString &number, const QString &staffSn, double due, double paid,
              const QString &warehouse = QStringLiteral("100001"))
    {
        const bool ret = number.startsWith(QLatin1String("XT"));
        db().exec(ret ? QStringLiteral("insert into jxc_xsthd (gl_djh, th_xsrq, th_status, u_sn, kh_sn, ck_sn) values "
                                       "(?, ?, 1, ?, '100001', ?)")
                      : QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status, u_sn, kh_sn, ck_sn) values "
                                       "(?, ?, 1, ?, '100001', ?)"),
                  {number, Day, staffSn, warehouse});
        account(number, ret ? QStringLiteral("XT") : QStringLiteral("XS"), staffSn, due, paid);
    }
    void account(const QString &number, const QString &kind, const QString &staffSn, double due, double paid,
                 const QString &date = Day)
    {
        db().exec(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
                                 "values (?, ?, ?, ?, 'kh', ?, ?, '100001')"),
                  {number, date, due, paid, kind, staffSn});
    }
    void saleLine(const QString &number, const QString &goodsSn, double total, const QString &gift = {})
    {
        if (number.startsWith(QLatin1String("XT")))
            db().exec(QStringLiteral("insert into jxc_xsthsp (gl_djh, g_sn, th_zje) values (?, ?, ?)"),
                      {number, goodsSn, total});
        else
            db().exec(QStringLiteral("insert into jxc_lsxssp (gl_djh, g_sn, ls_zje, t_zp) values (?, ?, ?, ?)"),
                      {number, goodsSn, total, gift});
    }

    commission::Filter period(bool counterSale = false, bool leaveOutGifts = false) const
    {
        commission::Filter f;
        f.from = QStringLiteral("2024-03-01");
        f.to = QStringLiteral("2024-03-31 23:59:59");
        f.counterSale = counterSale;
        f.leaveOutGifts = leaveOutGifts;
        return f;
    }
    Rows summary(const commission::Filter &f, const QString &op = QStringLiteral("admin"))
    {
        commission::fillSummary(db(), f, op);
        Params params;
        const QString sql = commission::summarySql(op, params);
        return db().query(sql, params);
    }
    static QStringList codes(const Rows &rows)
    {
        QStringList out;
        for (const Row &r : rows)
            out << r.text(QStringLiteral("hz_txt1")) + QLatin1Char(':') + r.text(QStringLiteral("hz_flag"));
        return out;
    }
};

// ------------------------------------------------------------------ the rules

struct Expected {
    const char *staff, *code;
    double kc, kczje, rksl, rkzje, cksl, ckzje;
};
struct RuleCase {
    const char *name;
    std::function<void(CommissionData &)> data;
    bool counterSale, leaveOutGifts;
    std::vector<Expected> rows; // exactly the rows computed
};

class CommissionRuleTest : public CommissionData, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(CommissionRuleTest, ComputesExactlyTheRuleRowsOfItsCase)
{
    const RuleCase &c = GetParam();
    c.data(*this);
    const Rows rows = summary(period(c.counterSale, c.leaveOutGifts));
    QStringList want;
    for (const Expected &e : c.rows)
        want << QString::fromUtf8(e.staff) + QLatin1Char(':') + QLatin1String(e.code);
    ASSERT_EQ(codes(rows), want);
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const Expected &e = c.rows.at(size_t(i));
        SCOPED_TRACE(want.at(i).toStdString());
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_kc")), e.kc);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_kczje")), e.kczje);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_rksl")), e.rksl);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_rkzje")), e.rkzje);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_cksl")), e.cksl);
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hz_ckzje")), e.ckzje);
    }
}

// 甲 on profit at 5 % with a minimum of 10 a unit, selling two at 60 less 10 % at cost 45.
void discountedAboveMinimum(CommissionData &d)
{
    d.plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    d.staff(QStringLiteral("300001"), QStringLiteral("甲"), 1, 5, 10);
    d.line({.qty = 2, .price = 60, .discount = 0.9, .cost = 45, .total = 108, .profit = 18});
}

void belowMinimum(CommissionData &d)
{
    d.plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    d.staff(QStringLiteral("300001"), QStringLiteral("甲"), 1, 5, 10);
    d.line({.qty = 2, .price = 50, .cost = 45, .total = 100, .profit = 10});
}

// 乙 and 己 on sales amount at 5 %: 乙's sale of 100 booked on account with nothing paid,
// 己's of 50 paid in full.
void onAccount(CommissionData &d)
{
    d.staff(QStringLiteral("300002"), QStringLiteral("乙"), 0, 5, 0);
    d.staff(QStringLiteral("300006"), QStringLiteral("己"), 0, 5, 0);
    d.sale(QStringLiteral("XS2403100001"), QStringLiteral("300002"), 100, 0);
    d.sale(QStringLiteral("XS2403100002"), QStringLiteral("300006"), 50, 50);
}

// A collection of 40 in March for a sale of February.
void collectionForAnOlderSale(CommissionData &d)
{
    d.staff(QStringLiteral("300002"), QStringLiteral("乙"), 0, 5, 0);
    d.account(QStringLiteral("SK2403100001"), QStringLiteral("SK"), QStringLiteral("300002"), 0, 40);
}

// 乙 sells goods of their own rule (4001 at 10 %) for 50 inside a sale of 100 paid in full,
// and takes 20 of it back on a return paid back in full.
void ownRuleSoldAndReturned(CommissionData &d)
{
    d.goods(QStringLiteral("20000002"), 2, 10);
    d.staff(QStringLiteral("300002"), QStringLiteral("乙"), 0, 5, 0);
    d.sale(QStringLiteral("XS2403100001"), QStringLiteral("300002"), 100, 100);
    d.saleLine(QStringLiteral("XS2403100001"), QStringLiteral("20000002"), 50);
    d.line({.goods = QStringLiteral("20000002"), .staff = QStringLiteral("乙"), .total = 50});
    d.sale(QStringLiteral("XT2403100001"), QStringLiteral("300002"), -20, -20);
    d.saleLine(QStringLiteral("XT2403100001"), QStringLiteral("20000002"), 20);
    d.line({.flag = QStringLiteral("xt"),
            .goods = QStringLiteral("20000002"),
            .staff = QStringLiteral("乙"),
            .qty = -1,
            .total = -20,
            .number = QStringLiteral("XT2403100001")});
}

// Free gift lines (price 0, cost 4) of goods without a rule, per piece (2 a piece) and by
// profit (10 %), sold by 丙 on profit without a minimum; plus one paid line of each.
void giftLines(CommissionData &d)
{
    d.plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    d.goods(QStringLiteral("20000001"), 1, 2);
    d.goods(QStringLiteral("20000003"), 3, 10);
    d.staff(QStringLiteral("300003"), QStringLiteral("丙"), 1, 10, 0);
    for (const QString &g : {QStringLiteral("10000001"), QStringLiteral("20000001"), QStringLiteral("20000003")}) {
        d.line({.goods = g, .staff = QStringLiteral("丙"), .price = 10, .cost = 4, .total = 10, .profit = 6});
        d.line({.goods = g, .staff = QStringLiteral("丙"), .cost = 4, .profit = -4, .name = QStringLiteral("赠品(赠品)")});
    }
}

// 丙 on profit at 10 % with a minimum of 2: a line at 10 with cost 6 (margin 4 above 2) and
// a discount line of the built-in discount goods "00000000" of −3.
void discountLine(CommissionData &d)
{
    d.plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    d.staff(QStringLiteral("300003"), QStringLiteral("丙"), 1, 10, 2);
    d.line({.staff = QStringLiteral("丙"), .price = 10, .cost = 6, .total = 10, .profit = 4});
    d.line({.goods = QStringLiteral("00000000"), .staff = QStringLiteral("丙"), .price = -3, .total = -3, .profit = -3});
}

// 丁 (on sales amount) and 戊 (on profit) without a rate sell on account and at a profit;
// goods rules still pay 丁.
void noRate(CommissionData &d)
{
    d.plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    d.goods(QStringLiteral("20000001"), 1, 2);
    d.staff(QStringLiteral("300004"), QStringLiteral("丁"), 0, 0, 0);
    d.staff(QStringLiteral("300005"), QStringLiteral("戊"), 1, 0, 0);
    d.line({.staff = QStringLiteral("戊"), .price = 10, .cost = 6, .total = 10, .profit = 4});
    d.sale(QStringLiteral("XS2403100001"), QStringLiteral("300004"), 100, 0);
    d.line({.staff = QStringLiteral("丁"), .price = 10, .cost = 6, .total = 10, .profit = 4});
    d.line({.goods = QStringLiteral("20000001"), .staff = QStringLiteral("丁"), .qty = 3, .total = 30});
}

// 丙 on profit at 10 % without a minimum: a plain line and a per-piece line (2 a piece,
// goods code keyed in lower case) in March; the same goods sold in February and in April,
// and a line of goods no longer in the catalogue, count for nothing.
void periodAndCatalogue(CommissionData &d)
{
    d.plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    d.goods(QStringLiteral("A0000001"), 1, 2);
    d.staff(QStringLiteral("300003"), QStringLiteral("丙"), 1, 10, 0);
    d.line({.staff = QStringLiteral("丙"), .price = 10, .cost = 6, .total = 10, .profit = 4});
    d.line({.goods = QStringLiteral("a0000001"), .staff = QStringLiteral("丙"), .qty = 3, .total = 30});
    d.line({.goods = QStringLiteral("A0000001"), .staff = QStringLiteral("丙"), .qty = 5, .total = 50,
            .date = QStringLiteral("2024-02-29 23:59:59")});
    d.line({.staff = QStringLiteral("丙"), .price = 10, .cost = 6, .total = 10, .profit = 4,
            .date = QStringLiteral("2024-04-01 00:00:00")});
    d.line({.goods = QStringLiteral("99999999"), .staff = QStringLiteral("丙"), .price = 100, .total = 100,
            .profit = 100});
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommissionRuleTest,
    ::testing::Values(
        // (60 × 0.9 − 45 − 10) × 2 = −2 at 5 %.
        RuleCase{"marginAfterDiscountBelowMinimum", discountedAboveMinimum, false, false,
                 {{"甲", "2001", 0, 0, 18, -2, 0, -0.1}}},
        // The counter form takes the undiscounted price: (60 − 45 − 10) × 2 = 10.
        RuleCase{"counterMarginBeforeDiscount", discountedAboveMinimum, true, false,
                 {{"甲", "2001", 0, 0, 18, 10, 0, 0.5}}},
        RuleCase{"marginNotAboveMinimumIgnored", belowMinimum, false, false, {}},
        RuleCase{"counterMarginNotAboveMinimumIgnored", belowMinimum, true, false, {}},
        // Nothing received: no commission, and the owed part shown as −due; paid in full
        // leaves no owed row.
        RuleCase{"onAccountOwesAndPaidInFullDoesNot", onAccount, false, false,
                 {{"乙", "1001", 100, 0, 0, 0, 0, 0}, {"乙", "1002", 0, -100, 0, 0, 0, -5},
                  {"己", "1001", 50, 50, 0, 0, 0, 2.5}}},
        RuleCase{"counterOnAccountTheSame", onAccount, true, false,
                 {{"乙", "1001", 100, 0, 0, 0, 0, 0}, {"乙", "1002", 0, -100, 0, 0, 0, -5},
                  {"己", "1001", 50, 50, 0, 0, 0, 2.5}}},
        RuleCase{"collectionOfAnOlderSaleCounts", collectionForAnOlderSale, false, false,
                 {{"乙", "1001", 0, 40, 0, 0, 0, 2}, {"乙", "1002", 0, 40, 0, 0, 0, 2}}},
        // Sale 100 − own-rule line 50, return −20 + its line 20: basis 50 of 50 received;
        // the goods earn (50 − 20) × 10 %.
        RuleCase{"ownRuleGoodsLeaveTheBasisAndComeBackOnReturn", ownRuleSoldAndReturned, false, false,
                 {{"乙", "1001", 50, 50, 0, 0, 0, 2.5}, {"乙", "4001", 30, 30, 0, 0, 0, 3}}},
        // Gifts in: 2001 (6 − 4) × 10 %, 3001 two pieces × 2, 5001 (6 − 4) × 10 %.
        RuleCase{"giftsCountWithoutTheSwitch", giftLines, false, false,
                 {{"丙", "2001", 0, 0, 2, 2, 0, 0.2}, {"丙", "3001", 0, 0, 0, 0, 2, 4},
                  {"丙", "5001", 0, 0, 2, 2, 0, 0.2}}},
        RuleCase{"giftsLeftOutWithTheSwitch", giftLines, false, true,
                 {{"丙", "2001", 0, 0, 6, 6, 0, 0.6}, {"丙", "3001", 0, 0, 0, 0, 1, 2},
                  {"丙", "5001", 0, 0, 6, 6, 0, 0.6}}},
        // The counter form has no switch, and its gift line enters 2001 twice (−4 each).
        RuleCase{"counterGiftTwiceInTheProfitBasis", giftLines, true, true,
                 {{"丙", "2001", 0, 0, -2, -2, 0, -0.2}, {"丙", "3001", 0, 0, 0, 0, 2, 4},
                  {"丙", "5001", 0, 0, 2, 2, 0, 0.2}}},
        // Listing: (10 − 6 − 2) × 1 = 2; the discount line fails the margin test.
        RuleCase{"discountLineOutsideTheListingBasis", discountLine, false, false,
                 {{"丙", "2001", 0, 0, 4, 2, 0, 0.2}}},
        // Counter: the discount line's −3 lowers the basis to −1.
        RuleCase{"counterDiscountLineLowersTheBasis", discountLine, true, false,
                 {{"丙", "2001", 0, 0, 1, -1, 0, -0.1}}},
        RuleCase{"noRateOnlyGoodsRules", noRate, false, false, {{"丁", "3001", 0, 0, 0, 0, 3, 6}}},
        RuleCase{"onlyThePeriodsLinesOfCataloguedGoods", periodAndCatalogue, false, false,
                 {{"丙", "2001", 0, 0, 4, 4, 0, 0.4}, {"丙", "3001", 0, 0, 0, 0, 3, 6}}},
        RuleCase{"counterOnlyThePeriodsLinesOfCataloguedGoods", periodAndCatalogue, true, false,
                 {{"丙", "2001", 0, 0, 4, 4, 0, 0.4}, {"丙", "3001", 0, 0, 0, 0, 3, 6}}}),
    [](const auto &info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ around the rules

class CommissionComputationTest : public CommissionData {};

TEST_F(CommissionComputationTest, RuleKindByProfitLeavesOnlyProfitRowsAndPerPieceOnlyItsOwn)
{
    giftLines(*this);
    onAccount(*this);
    commission::Filter f = period();
    f.ruleKind = 2;
    EXPECT_EQ(codes(summary(f)), QStringList{QStringLiteral("丙:2001")});
    f.ruleKind = 3;
    f.counterSale = true;
    EXPECT_EQ(codes(summary(f)), QStringList{QStringLiteral("丙:3001")});
}

TEST_F(CommissionComputationTest, TheDetailKeepsEqualLinesAndAddsUpToTheSummary)
{
    giftLines(*this);
    onAccount(*this);
    // The same line twice: a union that removed duplicates would lose one.
    line({.staff = QStringLiteral("丙"), .price = 10, .cost = 4, .total = 10, .profit = 6});
    Params params;
    const commission::Filter f = period();
    Rows detail = db().query(commission::detailSql(f, params), params);
    commission::arrangeDetail(detail);
    QHash<QString, double> commissionOf;
    QHash<QString, int> linesOf;
    for (const Row &r : detail) {
        commissionOf[r.text(QStringLiteral("dsort"))] += r.num(QStringLiteral("tcje"));
        ++linesOf[r.text(QStringLiteral("dsort"))];
    }
    EXPECT_EQ(linesOf.value(QStringLiteral("2001")), 3);
    EXPECT_EQ(linesOf.value(QStringLiteral("3001")), 2);
    EXPECT_NEAR(commissionOf.value(QStringLiteral("2001")), 0.8, 1e-9);
    EXPECT_NEAR(commissionOf.value(QStringLiteral("1001")), 2.5, 1e-9); // 己's 50 received
    EXPECT_NEAR(commissionOf.value(QStringLiteral("1002")), -5, 1e-9);  // 乙's 100 owed
    // Ordered by salesperson code, then rule code.
    QStringList order;
    for (const Row &r : detail)
        order << r.text(QStringLiteral("u_sn")) + r.text(QStringLiteral("dsort"));
    QStringList sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(order, sorted);
}

// Every rule's ledger lines of the detail, with the figures and rates each shows: 乙 on sales
// amount (5 %, minimum 3) sells goods of each own rule, whose lines leave his basis; 丙 on
// profit (10 %, minimum 1) sells plain goods at 10 less 10 % at cost 6, and per-piece goods.
struct DetailCase {
    const char *name;
    int ruleKind;
    QStringList lines; // "code label amount profit rate minimum commission", in any order
};
class CommissionDetailTest : public CommissionData, public ::testing::WithParamInterface<DetailCase> {};

const QString PerPiece = QStringLiteral("3001 商品按件提成 30 0 2 0 6");
const QString PerPieceOfProfitStaff = QStringLiteral("3001 商品按件提成 10 0 2 0 2");
const QString ByAmount = QStringLiteral("4001 商品按金额提成 50 0 10 3 5");
const QString ByProfit = QStringLiteral("5001 商品按利润提成 40 12 10 3 1.2");
const QString ProfitBasis = QStringLiteral("2001 业务员按利润提成 18 4 10 1 0.4");
const QStringList Deductions{QStringLiteral("1001 业务员按销售额提成-扣除商品提成 -30 0 5 3 -1.5"),
                             QStringLiteral("1001 业务员按销售额提成-扣除商品提成 -50 0 5 3 -2.5"),
                             QStringLiteral("1001 业务员按销售额提成-扣除商品提成 -40 0 5 3 -2")};

TEST_P(CommissionDetailTest, ListsTheLedgerLinesOfTheChosenRulesWithTheirFigures)
{
    plainGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    goods(QStringLiteral("20000001"), 1, 2);
    goods(QStringLiteral("20000002"), 2, 10);
    goods(QStringLiteral("20000003"), 3, 10);
    staff(QStringLiteral("300002"), QStringLiteral("乙"), 0, 5, 3);
    staff(QStringLiteral("300003"), QStringLiteral("丙"), 1, 10, 1);
    line({.goods = QStringLiteral("20000001"), .staff = QStringLiteral("乙"), .qty = 3, .total = 30, .profit = 6});
    line({.goods = QStringLiteral("20000002"), .staff = QStringLiteral("乙"), .total = 50, .profit = 20});
    line({.goods = QStringLiteral("20000003"), .staff = QStringLiteral("乙"), .total = 40, .profit = 12});
    line({.staff = QStringLiteral("乙"), .price = 10, .cost = 6, .total = 10, .profit = 4});
    line({.staff = QStringLiteral("丙"), .qty = 2, .price = 10, .discount = 0.9, .cost = 6, .total = 18, .profit = 6});
    line({.goods = QStringLiteral("20000001"), .staff = QStringLiteral("丙"), .total = 10, .profit = 3});
    commission::Filter f = period();
    f.ruleKind = GetParam().ruleKind;
    Params params;
    QStringList lines;
    for (const Row &r : db().query(commission::detailSql(f, params), params)) {
        QStringList shown{r.text(QStringLiteral("dsort")), r.text(QStringLiteral("tcfs"))};
        for (const char *c : {"gl_zje", "gl_lr", "u_tc", "u_zdlr", "tcje"})
            shown << QString::number(r.num(QString::fromLatin1(c)), 'g', 10);
        lines << shown.join(QLatin1Char(' '));
    }
    QStringList want = GetParam().lines;
    lines.sort();
    want.sort();
    EXPECT_EQ(lines, want);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CommissionDetailTest,
    ::testing::Values(DetailCase{"everyRule", 0,
                                 QStringList{PerPiece, PerPieceOfProfitStaff, ByAmount, ByProfit, ProfitBasis}
                                     + Deductions},
                      DetailCase{"salesAmountTakesOutTheOwnRuleGoods", 1, Deductions},
                      DetailCase{"profit", 2, {ProfitBasis}},
                      DetailCase{"perPiece", 3, {PerPiece, PerPieceOfProfitStaff}},
                      DetailCase{"goodsByAmount", 4, {ByAmount}}, DetailCase{"goodsByProfit", 5, {ByProfit}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CommissionComputationTest, TheDetailIsArrangedBySalespersonCodeWithoutCaseThenRuleThenLatestDate)
{
    Rows rows = db().query(QStringLiteral(
        "select '300002' as u_sn, '2001' as dsort, '2024-03-01 10:00:00' as gl_kdrq, 1 as n union all select 'a1', "
        "'1001', '2024-03-05', 2 union all select '300002', '1001', '2024-03-02', 3 union all select 'A1', '1001', "
        "'2024-03-09', 4 union all select '300002', '2001', '2024-03-09', 5 union all select 'b0', '1001', "
        "'2024-03-01', 6"));
    commission::arrangeDetail(rows);
    QStringList order;
    for (const Row &r : rows)
        order << r.text(QStringLiteral("n"));
    EXPECT_EQ(order, (QStringList{"3", "5", "1", "4", "2", "6"}));
}

TEST_F(CommissionComputationTest, EachOperatorKeepsHisOwnRowsAndABoundOperatorOnlyHisWarehouses)
{
    staff(QStringLiteral("300002"), QStringLiteral("乙"), 0, 5, 0);
    sale(QStringLiteral("XS2403100001"), QStringLiteral("300002"), 100, 100);
    sale(QStringLiteral("XS2403100002"), QStringLiteral("300002"), 60, 60, QStringLiteral("100002"));
    summary(period(), QStringLiteral("other"));
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("200009,"));
    commission::Filter f = period();
    f.boundOperator = QStringLiteral("200009");
    const Rows mine = summary(f);
    ASSERT_EQ(mine.size(), 1);
    EXPECT_DOUBLE_EQ(mine.first().num(QStringLiteral("hz_kczje")), 60);
    // The other operator's computation (both warehouses) is untouched.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select hz_kczje from jxc_jxchz where a_name = 'other'")), 160);
}

TEST_F(CommissionComputationTest, AFailingStatementLeavesThePreviousRowsAndNoPartialOnes)
{
    onAccount(*this);
    summary(period());
    const int before = int(db().number(QStringLiteral("select count(*) from jxc_jxchz where a_name = 'admin'")));
    ASSERT_EQ(before, 3);
    // The returns' lines are read after the account rows were written.
    db().exec(QStringLiteral("drop table jxc_xsthsp"));
    EXPECT_THROW(commission::fillSummary(db(), period(), QStringLiteral("admin")), DatabaseError);
    EXPECT_EQ(int(db().number(QStringLiteral("select count(*) from jxc_jxchz where a_name = 'admin'"))), before);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jxchz where hz_flag in ('101', '201')")), 0);
}

// ------------------------------------------------------------------ the sales listing

TEST_F(CommissionComputationTest, TheListingsKindFilterFindsTheLowerCaseLedgerFlags)
{
    addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    line({.total = 10});
    line({.flag = QStringLiteral("xt"), .qty = -1, .total = -10, .number = QStringLiteral("XT2403100001")});
    struct Case {
        const char *kind, *flags;
    };
    for (const Case &c : {Case{"销售单", "xs"}, Case{"退货单", "xt"}, Case{"", "xs,xt"}}) {
        ywysales::Filter f{.from = QStringLiteral("2024-03-01"), .to = QStringLiteral("2024-03-31 23:59:59")};
        f.kind = QString::fromUtf8(c.kind);
        Params params;
        QStringList flags;
        for (const Row &r : db().query(ywysales::goodsDetailSql(f, params), params))
            flags << r.text(QStringLiteral("gl_flag"));
        flags.sort();
        EXPECT_EQ(flags.join(QLatin1Char(',')), QLatin1String(c.flags)) << c.kind;
    }
}

} // namespace
