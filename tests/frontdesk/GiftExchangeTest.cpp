// Points for gift goods: exchange, change and deletion with their points, "dh" ledger rows
// and stock; the exchange limit by day, week and month.
#include "FrontDeskFixture.h"

#include "common/GiftExchange.h"
#include "common/PostingRefused.h"
#include "platform/Clock.h"


namespace {

// Follows points, stock and ledger through the life of a gift exchange. Set-up makes G9 a gift of
// 50 points with 5 in stock and gives the member 100 points. The tests call GiftExchange and
// compare the balances and the ledger row of each returned number. A derived fixture pins the day
// to test the exchange limits, and a last test repeats one exchange among many goods.
class GiftExchangeTest : public FrontDeskTest {
protected:
    void SetUp() override
    {
        FrontDeskTest::SetUp();
        addGoods(QStringLiteral("G9"), 10, 5, QStringLiteral("保温杯"));
        // Marks G9 as a gift for 50 points, taken from warehouse 100001, at a cost of 2 a unit.
        // That cost gives the ledger amounts: 2 units are booked at 4.
        db().exec(QStringLiteral("update jxc_goods set g_iszp = 1, g_zpjf = 50, g_zpck = '100001', g_pjjj = 2 "
                                 "where g_sn = 'G9'"));
        addMember(QStringLiteral("200001"), QStringLiteral("VIP01"), 0);
        db().exec(QStringLiteral("update jxc_hyxx set hy_jf = 100, hy_zjf = 100 where hy_sn = '200001'"));
    }
    void TearDown() override
    {
        // Drops the day a limit test has pinned, so that it can't reach the next test.
        Clock::setToday(QDate());
        FrontDeskTest::TearDown();
    }
    double points() { return num(QStringLiteral("select hy_jf from jxc_hyxx where hy_sn = '200001'")); }
    double stock() { return num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn = 'G9' and ck_sn = '100001'")); }
    // Holds only while the table has a single row. It is read afresh before each call, so the
    // tests needn't know whether a change keeps the row's id.
    qint64 onlyRow() { return qint64(num(QStringLiteral("select id from jxc_hyzp"))); }
    // The "dh" row of the number: its quantity and note.
    QString dhRow(const QString &number)
    {
        const auto r = db().one(QStringLiteral("select gl_sl, gl_note, gl_flag, ck_sn, ghs_sn, gl_je from jxc_goodslist "
                                               "where gl_djh = ?"),
                                {number});
        if (!r)
            return QStringLiteral("none");
        // Order of the parts: quantity, note, flag, warehouse, member, amount. The four texts go
        // in with one arg call, so a percent sign in one of them isn't taken for a placeholder.
        // Numbers come out without trailing zeros, such as 2 or -1.
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(r->num(QStringLiteral("gl_sl")))
            .arg(r->text(QStringLiteral("gl_note")), r->text(QStringLiteral("gl_flag")), r->text(QStringLiteral("ck_sn")),
                 r->text(QStringLiteral("ghs_sn")))
            .arg(r->num(QStringLiteral("gl_je")));
    }
};

// Takes one row through exchange, two changes and deletion. Points run 100, 0, 50, 40, 100 and
// stock 5, 3, 4, 4, 5, so both end where they began.
TEST_F(GiftExchangeTest, ExchangeChangeAtANewPriceAndDeletionMovePointsStockAndLedger)
{
    const QString dh1 = GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), 2);
    EXPECT_TRUE(dh1.startsWith(QLatin1String("DH")));
    EXPECT_DOUBLE_EQ(points(), 0); // 100 is not more than 100
    EXPECT_DOUBLE_EQ(stock(), 3);
    // The total kept with the goods must move together with the warehouse stock.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_kc from jxc_goods where g_sn = 'G9'")), 3);
    EXPECT_EQ(dhRow(dh1), QStringLiteral("2|兑换赠品增加|dh|100001|200001|4"));
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_log where log_note = ?"),
                  {QStringLiteral("增加赠品兑换单") + dh1 + QStringLiteral("，共1种商品")}),
              1);
    // The row remembers the points it cost, 2 x 50; later credits are taken from here and not from
    // the current price.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hz_dhjf from jxc_hyzp")), 100);

    // Reducing to one unit with no points left gives back what the exchange cost.
    const QString dh2 = GiftExchange::change(db(), onlyRow(), 1);
    EXPECT_DOUBLE_EQ(points(), 50);
    EXPECT_DOUBLE_EQ(stock(), 4);
    // The ledger books the difference and not the new quantity: from 2 to 1 is -1, at a cost of 2
    // an amount of -2.
    EXPECT_EQ(dhRow(dh2), QStringLiteral("-1|兑换赠品修改|dh|100001|200001|-2"));

    // The gift now costs 60: a change pays at 60 after crediting the 50 paid, and a deletion
    // credits what the row holds.
    db().exec(QStringLiteral("update jxc_goods set g_zpjf = 60 where g_sn = 'G9'"));
    const QString dh3 = GiftExchange::change(db(), onlyRow(), 1);
    // 50 + 50 - 60 = 40.
    EXPECT_DOUBLE_EQ(points(), 40);
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select hz_dhjf from jxc_hyzp")), 60);
    // An unchanged quantity still gets a ledger row, with 0 for quantity and amount.
    EXPECT_EQ(dhRow(dh3), QStringLiteral("0|兑换赠品修改|dh|100001|200001|0"));
    const QString dh4 = GiftExchange::remove(db(), onlyRow());
    // The row holds 60 since the last change, so 40 + 60 gives the full 100 back.
    EXPECT_DOUBLE_EQ(points(), 100);
    EXPECT_DOUBLE_EQ(stock(), 5);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_hyzp")), 0);
    EXPECT_EQ(dhRow(dh4), QStringLiteral("-1|兑换赠品删除|dh|100001|200001|-2"));
    // As a set the numbers must still be four, so no step reuses the number of an earlier one.
    EXPECT_EQ(QSet<QString>({dh1, dh2, dh3, dh4}).size(), 4);
    // The month's snapshot follows the stock.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_kcjs where ck_sn = '100001' and js_rq = ?"),
                  {QDate::currentDate().toString(QStringLiteral("yyyy-MM"))}),
              1);
}

TEST_F(GiftExchangeTest, RefusalsWriteNothingAndAnExchangeBeyondTheStockGoesNegative)
{
    EXPECT_THROW(GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), -1), PostingRefused);
    // Comparisons with NaN are false, so a plain test for a quantity below zero would let it
    // through.
    EXPECT_THROW(GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), std::nan("")),
                 PostingRefused);
    // 3 units cost 150 points and the member has 100.
    EXPECT_THROW(GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), 3), PostingRefused);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_hyzp")), 0);
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist")), 0);

    // At 1 point a unit the points no longer stand in the way, which leaves the stock of 5 as the
    // only limit.
    db().exec(QStringLiteral("update jxc_goods set g_zpjf = 1 where g_sn = 'G9'"));
    EXPECT_TRUE(GiftExchange::stockShort(db(), QStringLiteral("G9"), 6));
    // Taking exactly what is there isn't short.
    EXPECT_FALSE(GiftExchange::stockShort(db(), QStringLiteral("G9"), 5));
    // The exchange itself doesn't refuse for lack of stock; a caller who wants that must ask
    // stockShort first. Here 5 - 6 leaves -1, and 100 - 6 leaves 94 points.
    GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), 6);
    EXPECT_DOUBLE_EQ(stock(), -1);
    EXPECT_DOUBLE_EQ(points(), 94);

    // Without a gift warehouse any more, neither a change nor a deletion moves anything.
    db().exec(QStringLiteral("update jxc_goods set g_zpck = '' where g_sn = 'G9'"));
    EXPECT_THROW(GiftExchange::change(db(), onlyRow(), 1), PostingRefused);
    EXPECT_THROW(GiftExchange::remove(db(), onlyRow()), PostingRefused);
    EXPECT_DOUBLE_EQ(points(), 94);
    EXPECT_DOUBLE_EQ(stock(), -1);
    // The single row is that of the exchange of six; the two refusals added none.
    EXPECT_EQ(num(QStringLiteral("select count(*) from jxc_goodslist")), 1);
}

// One question to the limit check. The type is 0 for no limit, 1 for the day, 2 for the week and 3
// for the month.
struct LimitCase {
    const char *name;
    int type;
    // An ISO date, parsed in the test.
    const char *asked;
    const char *refusal; // "" when allowed
};
class GiftLimitTest : public GiftExchangeTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(GiftLimitTest, PeriodOfTheLimitAroundAnExchangeOnSunday)
{
    const LimitCase &c = GetParam();
    // Must be set before the exchange, because the row's date is what the limit is measured
    // against.
    Clock::setToday(QDate(2025, 3, 16));
    GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), 1);
    // An empty expected text means allowed; QString treats null and empty as equal here.
    EXPECT_EQ(GiftExchange::limitRefusal(db(), QStringLiteral("200001"), QDate::fromString(QString::fromLatin1(c.asked),
                                                                                         Qt::ISODate),
                                         c.type),
              QString::fromUtf8(c.refusal));
}

// For each period, one date still inside it and one just past it. The week runs from Sunday to
// Saturday: after an exchange on Sunday the 16th, Saturday the 22nd is refused and Sunday the 23rd
// is allowed.
INSTANTIATE_TEST_SUITE_P(
    Limits, GiftLimitTest,
    ::testing::Values(
        LimitCase{"WeekBlocksSaturday", 2, "2025-03-22", "本周已经兑换过赠品，不能重复兑换，兑换日期【2025-03-16】"},
        LimitCase{"WeekAllowsNextSunday", 2, "2025-03-23", ""},
        LimitCase{"DayBlocksTheSameDay", 1, "2025-03-16", "今天已经兑换过赠品，不能重复兑换，兑换日期【2025-03-16】"},
        LimitCase{"DayAllowsTheNext", 1, "2025-03-17", ""},
        LimitCase{"MonthBlocksItsLastDay", 3, "2025-03-31", "本月已经兑换过赠品，不能重复兑换，兑换日期【2025-03-16】"},
        LimitCase{"MonthAllowsTheNext", 3, "2025-04-01", ""}, LimitCase{"NoLimit", 0, "2025-03-16", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// One exchange in a shop of 10,000 goods stocked in 5 warehouses moves only its own gift's
// stock (its speed is measured in bench_gifts).
TEST_F(GiftExchangeTest, OneExchangeInTenThousandGoodsAndFiveWarehouses)
{
    {
        // One transaction for some 60,000 inserts, as a commit for each would be far slower. The
        // block ends it before the exchange does its own writing.
        Transaction tx(db());
        // Starts at 2 because warehouse 100001 already exists.
        for (int w = 2; w <= 5; ++w)
            db().exec(QStringLiteral("insert into jxc_ckxx (ck_sn, ck_name) values (?, ?)"),
                      {QStringLiteral("10000%1").arg(w), QStringLiteral("仓库%1").arg(w)});
        for (int g = 0; g < 10000; ++g) {
            // Padded to five digits, such as B00042, so the numbers are unique and can't meet G9.
            const QString sn = QStringLiteral("B%1").arg(g, 5, 10, QLatin1Char('0'));
            db().exec(QStringLiteral("insert into jxc_goods (g_sn, g_name, g_kc, g_pjjj, g_jy) values (?, ?, 50, 2, 0)"),
                      {sn, sn});
            for (int w = 1; w <= 5; ++w)
                db().exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                         "values (?, ?, 10, 10, 2, 0)"),
                          {sn, QStringLiteral("10000%1").arg(w)});
        }
        tx.commit();
    }
    GiftExchange::exchange(db(), QStringLiteral("200001"), QStringLiteral("G9"), 1);
    EXPECT_DOUBLE_EQ(stock(), 4);
    // 500,000 units in all; any other goods touched by the exchange would change the sum.
    EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(kc_sl) from jxc_kcsp where g_sn <> 'G9'")), 10000 * 5 * 10);
}

} // namespace
