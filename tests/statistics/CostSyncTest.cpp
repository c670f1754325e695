// The cost synchronisation of cost-priced ledger rows and the difference check: the cost
// before each row as the ledger's cost look-up defines it, the document lines on request,
// the discount goods left alone, and a run that fails leaving nothing written.
#include "StatisticsFixture.h"

#include "statistics/CostSync.h"

#include <QRandomGenerator>

namespace {

// Runs the cost synchronisation and the difference check against small ledgers and reads back what
// they wrote. A test posts rows whose stored cost is out of date, calls the statistics function,
// then queries the same ledger rows or document lines again, so the database is the only link
// between the steps. The last test replaces hand-worked figures with a generated ledger and takes
// the ledger's own look-up as its yardstick.
class CostSyncTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the goods are written into the database it prepares.
        StatisticsTest::SetUp();
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
    }
    // Dereferences the result unchecked, so the id must be that of an existing row. The Row is a
    // snapshot: read it again after a run to see new figures.
    Row ledgerRow(qint64 id) { return *db().one(QStringLiteral("select * from jxc_goodslist where id = ?"), {id}); }

    double lineCost(const char *column)
    {
        // A column name cannot be bound as a parameter, so it is joined into the text; pass only
        // literal column names. The slip number is fixed to that of the back-dated purchase
        // scenario.
        return db().number(QStringLiteral("select ") + QLatin1String(column)
                           + QStringLiteral(" from jxc_lsxssp where gl_djh = 'XS2403100001'"));
    }
};

TEST_F(CostSyncTest, ASaleBeforeABackDatedPurchaseTakesTheNewCostAndItsLineOnlyOnRequest)
{
    const qint64 sale = saleBeforeBackDatedPurchase();
    // The warehouse "-1" takes in all warehouses; the last test relies on this for its two. With
    // false as the last argument the document lines are not touched.
    statistics::synchroniseIssueCosts(db(), QStringLiteral("2024-03-01"), QStringLiteral("-1"), false);
    Row r = ledgerRow(sale);
    EXPECT_DOUBLE_EQ(r.num("gl_cbj"), 13);
    // Two units at the new cost: 2 × 13 = 26, and the profit is what remains of the sale, 2 × 15 −
    // 26 = 4.
    EXPECT_DOUBLE_EQ(r.num("gl_zcb"), 26);
    EXPECT_DOUBLE_EQ(r.num("gl_lr"), 4);
    EXPECT_DOUBLE_EQ(r.num("gl_dj"), 15); // the sale price stays
    EXPECT_DOUBLE_EQ(lineCost("ls_cbj"), 10);

    // The ledger row already stands at 13 from the first run, so this also shows that a line is
    // brought up to date when its ledger row no longer needs a change.
    statistics::synchroniseIssueCosts(db(), QStringLiteral("2024-03-01"), QStringLiteral("100001"), true);
    EXPECT_DOUBLE_EQ(lineCost("ls_cbj"), 13);
    EXPECT_DOUBLE_EQ(lineCost("ls_zcb"), 26);
}

TEST_F(CostSyncTest, AFixedCostGoodsTakesItsPurchasePriceAndAZeroAverageIsRepaired)
{
    // The purchase price 7 differs from the 9 posted below, so a cost taken from the row's average
    // would show.
    addGoods(QStringLiteral("10000002"), QStringLiteral("尺子"), QStringLiteral("1000"), 0, true, 7);
    const qint64 loss = ledger({.flag = "bs",
                                .date = QStringLiteral("2024-03-02"),
                                .goods = QStringLiteral("10000002"),
                                .qty = -2,
                                .price = 9,
                                .amount = -18,
                                .gross = -18,
                                .stock = 3,
                                .average = 9});
    // Already at its cost, but with no average after it.
    const qint64 overflow = ledger({.flag = "by",
                                    .date = QStringLiteral("2024-03-03"),
                                    .goods = QStringLiteral("10000002"),
                                    .qty = 1,
                                    .price = 7,
                                    .amount = 7,
                                    .gross = 7,
                                    .stock = 4,
                                    .average = 0});
    statistics::synchroniseIssueCosts(db(), QStringLiteral("2024-03-01"), QStringLiteral("-1"), false);
    Row r = ledgerRow(loss);
    EXPECT_DOUBLE_EQ(r.num("gl_dj"), 7);
    // The sign of the quantity is kept: −2 × 7 = −14.
    EXPECT_DOUBLE_EQ(r.num("gl_zje"), -14);
    EXPECT_DOUBLE_EQ(r.num("gl_je"), -14);
    r = ledgerRow(overflow);
    EXPECT_DOUBLE_EQ(r.num("gl_pjjj"), 7);
    // The stock value follows the repaired average: 4 in stock × 7 = 28.
    EXPECT_DOUBLE_EQ(r.num("gl_kczje"), 28);
}

TEST_F(CostSyncTest, TheDifferenceCheckRewritesOnlyBeyondOneAndNeverTheDiscountGoods)
{
    const qint64 sale = saleBeforeBackDatedPurchase();
    // The cost 5 is arbitrary but distinct, so that any rewrite of this row would be noticed.
    const qint64 discount = ledger({.flag = "xs",
                                    .date = QStringLiteral("2024-03-10"),
                                    .goods = DiscountGoodsSn,
                                    .qty = 0,
                                    .amount = -0.4,
                                    .gross = -0.4,
                                    .cost = 5});
    // Writes persist from one call to the next, so the differences that must change nothing have
    // to be tried before the one that rewrites. The discount goods go in with 50 each time, far
    // beyond the limit, and must still be skipped.
    const auto check = [&](double difference) {
        statistics::checkDifferences(db(), {{QStringLiteral("10000001"), difference}, {DiscountGoodsSn, 50}},
                                     QStringLiteral("2024-03-01"), QStringLiteral("-1"), false);
        return ledgerRow(sale).num("gl_cbj");
    };
    EXPECT_DOUBLE_EQ(check(1.00), 10);
    EXPECT_DOUBLE_EQ(check(-1.00), 10);
    // The size of the difference counts, not its sign: −1.00 is still within the limit and −1.01
    // is just past it.
    EXPECT_DOUBLE_EQ(check(-1.01), 13);
    EXPECT_DOUBLE_EQ(ledgerRow(discount).num("gl_cbj"), 5);
    // The full synchronisation, from a start long before the rows and with document lines
    // included, must pass over the discount goods too.
    statistics::synchroniseIssueCosts(db(), QStringLiteral("2000-01-01"), QStringLiteral("-1"), true);
    EXPECT_DOUBLE_EQ(ledgerRow(discount).num("gl_cbj"), 5);
}

TEST_F(CostSyncTest, AFailureInTheMiddleOfARunLeavesNothingWritten)
{
    const qint64 sale = saleBeforeBackDatedPurchase();
    addGoods(QStringLiteral("10000002"), QStringLiteral("尺子"));
    const qint64 loss = ledger({.flag = "bs",
                                .date = QStringLiteral("2024-03-02"),
                                .goods = QStringLiteral("10000002"),
                                .qty = -1,
                                .price = 9,
                                .stock = 1,
                                .average = 4});
    // The second goods' line table is gone: its rewrite fails after the first goods was written.
    db().exec(QStringLiteral("drop table jxc_bssp"));
    // The error has to reach the caller as well as undo the run; swallowing it would hide that no
    // cost was updated.
    EXPECT_THROW(statistics::synchroniseIssueCosts(db(), QStringLiteral("2024-03-01"), QStringLiteral("-1"), true),
                 DatabaseError);
    // The sale belongs to the goods handled before the failure, so its old cost of 10 proves that
    // the goods share one transaction.
    EXPECT_DOUBLE_EQ(ledgerRow(sale).num("gl_cbj"), 10);
    EXPECT_DOUBLE_EQ(lineCost("ls_cbj"), 10);
    EXPECT_DOUBLE_EQ(ledgerRow(loss).num("gl_dj"), 9);
}

// The ordered pass gives every row the cost the ledger's own look-up finds before it, over a
// ledger with opening rows, several rows a day, averages and sale costs missing, kinds in
// capitals, and rows before the start.
TEST_F(CostSyncTest, EveryRowGetsTheCostTheLedgerLookUpFindsBeforeIt)
{
    db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), QStringLiteral("10000001")},
                                             {QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("kc_cbj"), 3.5}});
    // A fixed seed gives the same ledger on each run, so a failing row can be reproduced.
    QRandomGenerator rng(53);
    // Only xs, xt, bs, by and dh are compared below; the other four kinds are there as
    // surroundings for the look-up.
    const char *flags[] = {"qc", "cj", "xs", "xt", "bs", "by", "dh", "pd", "db"};
    QVector<qint64> ids;
    for (int i = 0; i < 120; ++i) {
        // A kind compares without regard to letter case.
        QString flag = QLatin1String(flags[rng.bounded(9)]);
        if (rng.bounded(4) == 0)
            flag = flag.toUpper();
        const QString date = QStringLiteral("2024-03-%1").arg(1 + rng.bounded(6), 2, 10, QLatin1Char('0'));
        const QString warehouse = rng.bounded(2) ? QStringLiteral("100001") : QStringLiteral("100002");
        ids << ledger({.flag = flag,
                       .date = date,
                       .warehouse = warehouse,
                       .qty = double(1 + rng.bounded(5)),
                       .price = double(rng.bounded(20)),
                       .gross = 10,
                       .cost = double(rng.bounded(20)),
                       .stock = 5,
                       .average = 1 + rng.bounded(40) / 4.0});
        // A null average or sale cost is set afterwards by id, since the ledger helper is given
        // plain numbers.
        if (rng.bounded(10) == 0)
            db().exec(QStringLiteral("update jxc_goodslist set gl_pjjj = null where id = ?"), {ids.last()});
        if (rng.bounded(8) == 0)
            db().exec(QStringLiteral("update jxc_goodslist set gl_cbj = null where id = ?"), {ids.last()});
    }
    // A sale whose kind is written with a blank, posted last: no other cost-priced row is so late.
    ids << ledger({.flag = QStringLiteral(" xs"), .date = QStringLiteral("2024-03-04"), .qty = 2, .cost = 99,
                   .stock = 5, .average = 3});
    // The rows dated the 1st and 2nd lie before this start; they are not compared but still supply
    // earlier costs.
    statistics::synchroniseIssueCosts(db(), QStringLiteral("2024-03-03"), QStringLiteral("-1"), false);
    int checked = 0;
    for (const qint64 id : ids) {
        const Row r = ledgerRow(id);
        const QString flag = r.text("gl_flag").trimmed().toLower();
        if (r.text("gl_kdrq") < QLatin1String("2024-03-03")
            || !QStringList{"xs", "xt", "bs", "by", "dh"}.contains(flag))
            continue;
        // The row's own date and id go in, so that rows of the same day can be told apart by their
        // order of entry.
        const double want =
            GetCostPriceAtEntry(db(), r.text("g_sn"), r.text("ck_sn"), r.text("gl_kdrq"), r.integer("id"));
        const bool sale = flag == QLatin1String("xs") || flag == QLatin1String("xt");
        // Sales and sale returns keep their cost in gl_cbj, because gl_dj holds their sale price;
        // the other kinds carry the cost in gl_dj itself.
        EXPECT_DOUBLE_EQ(r.num(sale ? "gl_cbj" : "gl_dj"), want) << "row " << id << " " << flag.toStdString();
        ++checked;
    }
    // Guards against a loop that skips everything and passes. About 120 × 5/9 × 4/6 ≈ 44 rows are
    // expected to qualify.
    EXPECT_GT(checked, 20);
}

} // namespace
