// Stock ledger re-run, cost lookups, stock sufficiency and the monthly snapshot.
#include "PostingFixture.h"

#include "common/FollowingReruns.h"
#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QRandomGenerator>
#include <cmath>
#include <optional>

namespace {

struct Movement {
    const char *flag;
    const char *date;
    double qty, price, amount;
};

struct RerunCase {
    const char *name;
    double goodsAverage;        // g_pjjj: start price of a goods with no earlier row
    std::vector<Movement> rows; // written and re-run in this order
    int qtyDecimals;
    double wantQty, wantAverage, wantValue; // running values after the last row
};

class RerunExample : public PostingTest, public ::testing::WithParamInterface<RerunCase> {};

} // namespace

TEST_P(RerunExample, RunningValuesAfterTheLastRow)
{
    const RerunCase &c = GetParam();
    QtyDecimals = c.qtyDecimals;
    addGoods(QStringLiteral("000001"), c.goodsAverage);
    int n = 0;
    for (const Movement &m : c.rows) {
        const qint64 id = addLedgerRow(m.flag, QStringLiteral("D%1").arg(++n), m.date, QStringLiteral("000001"), m.qty,
                                       m.price, m.amount);
        RecostGoodsLedger(db(), id, QStringLiteral("0"));
    }
    const Row last = ledger(QStringLiteral("000001")).last();
    EXPECT_DOUBLE_EQ(last.num("gl_kc"), c.wantQty);
    EXPECT_DOUBLE_EQ(last.num("gl_pjjj"), c.wantAverage);
    EXPECT_DOUBLE_EQ(last.num("gl_kczje"), c.wantValue);
}

INSTANTIATE_TEST_SUITE_P(
    Ledger, RerunExample,
    ::testing::Values(RerunCase{"ReceiptGivesMovingAverage",
                                0,
                                {{"cj", "2025-03-01", 10, 10, 100}, {"cj", "2025-03-02", 10, 8, 80}},
                                2,
                                20,
                                9,
                                180},
                      // Stock −5 at 10 (value −50), then 10 at 8: absolute values blend, 130 / 15.
                      RerunCase{"ReceiptIntoNegativeStockBlendsAbsolutes",
                                10,
                                {{"xs", "2025-03-01", 5, 12, 60}, {"cj", "2025-03-02", 10, 8, 80}},
                                2,
                                5,
                                8.67,
                                43.35},
                      // A return of 3 at 20 out of 10 at 10 adds the absolute amounts: 160 / 13.
                      RerunCase{"ReturnAddsAbsoluteAmounts",
                                0,
                                {{"cj", "2025-03-01", 10, 10, 100}, {"ct", "2025-03-02", -3, 20, -60}},
                                2,
                                7,
                                12.31,
                                86.17},
                      RerunCase{"ReceiptToZeroTakesRowPrice",
                                10,
                                {{"xs", "2025-03-01", 5, 12, 60}, {"cj", "2025-03-02", 5, 8, 40}},
                                2,
                                0,
                                8,
                                0},
                      RerunCase{"SaleFromZeroStockKeepsAverage", 10, {{"xs", "2025-03-01", 3, 12, 36}}, 2, -3, 10, -30},
                      RerunCase{"SalesMoveQuantityOnly",
                                0,
                                {{"cj", "2025-03-01", 10, 7.5, 75},
                                 {"xs", "2025-03-02", 4, 12, 48},
                                 {"bs", "2025-03-03", -1, 0, 0},
                                 {"by", "2025-03-04", 2, 0, 0}},
                                2,
                                7,
                                7.5,
                                52.5},
                      RerunCase{"QuantityHalfRoundsUp", 0, {{"by", "2025-03-01", 2.5, 0, 0}}, 0, 3, 0, 0},
                      RerunCase{
                          "NegativeQuantityHalfRoundsTowardZero", 0, {{"bs", "2025-03-01", -2.5, 0, 0}}, 0, -2, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PostingTest, BackDatedRowReRunsLaterRowsOfTheSameDateToo)
{
    addGoods(QStringLiteral("000001"));
    RecostGoodsLedger(db(), addLedgerRow("cj", "A", "2025-03-01", "000001", 10, 10, 100));
    RecostGoodsLedger(db(), addLedgerRow("xs", "B", "2025-03-03", "000001", 4, 15, 60));
    const qint64 sameDay = addLedgerRow("xs", "C", "2025-03-05", "000001", 1, 15, 15);
    RecostGoodsLedger(db(), sameDay);
    // Written later but dated the 5th, before C in id order only.
    RecostGoodsLedger(db(), addLedgerRow("cj", "D", "2025-03-05", "000001", 6, 20, 120));
    RecostGoodsLedger(db(), addLedgerRow("cj", "E", "2025-03-02", "000001", 10, 16, 160));

    const Rows rows = ledger("000001");
    ASSERT_EQ(rows.size(), 5);
    // A 10@10, E +10@16 → 20 at 13, B −4 → 16, C −1 → 15, D +6 at 20 → 21 at (195+120)/21 = 15.
    EXPECT_DOUBLE_EQ(rows[1].num("gl_pjjj"), 13);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_sqsl"), 20);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_kc"), 16);
    EXPECT_DOUBLE_EQ(rows[3].num("gl_kczje"), 195);
    EXPECT_DOUBLE_EQ(rows[4].num("gl_kc"), 21);
    EXPECT_DOUBLE_EQ(rows[4].num("gl_pjjj"), 15);
    EXPECT_DOUBLE_EQ(rows[4].num("gl_sqje"), 195);
}

TEST_F(PostingTest, ModeOneReRunsAsIfTheDocumentWereGone)
{
    addGoods(QStringLiteral("000001"));
    RecostGoodsLedger(db(), addLedgerRow("cj", "A", "2025-03-01", "000001", 10, 10, 100));
    const qint64 b = addLedgerRow("cj", "B", "2025-03-02", "000001", 10, 20, 200);
    RecostGoodsLedger(db(), b);
    RecostGoodsLedger(db(), addLedgerRow("xs", "C", "2025-03-03", "000001", 5, 30, 150));
    ASSERT_DOUBLE_EQ(ledger("000001")[2].num("gl_pjjj"), 15);

    RecostGoodsLedger(db(), b, QStringLiteral("1"));
    const Rows rows = ledger("000001");
    EXPECT_DOUBLE_EQ(rows[1].num("gl_kc"), 20); // the document's own row is left as it was
    EXPECT_DOUBLE_EQ(rows[2].num("gl_sqsl"), 10);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_kc"), 5);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_pjjj"), 10);
    EXPECT_DOUBLE_EQ(rows[2].num("gl_kczje"), 50);
}

TEST_F(PostingTest, WarehouseCostFollowsReceiptsUnlessTheCostIsFixed)
{
    addGoods(QStringLiteral("000001"));
    db().insert("jxc_kcsp",
                {{"g_sn", "000001"}, {"ck_sn", "100001"}, {"kc_sl", 0.0}, {"kc_zsl", 0.0}, {"kc_cbj", 1.0}});
    const auto cost = [&] { return stockRow("000001")->num("kc_cbj"); };

    RecostGoodsLedger(db(), addLedgerRow("cj", "A", "2025-03-01", "000001", 10, 10, 100));
    EXPECT_DOUBLE_EQ(cost(), 10);
    RecostGoodsLedger(db(), addLedgerRow("cj", "B", "2025-03-02", "000001", 10, 20, 200));
    EXPECT_DOUBLE_EQ(cost(), 15);
    // A sale re-runs the ledger but never touches kc_cbj.
    db().exec("update jxc_kcsp set kc_cbj = 99");
    RecostGoodsLedger(db(), addLedgerRow("xs", "C", "2025-03-03", "000001", 1, 30, 30));
    EXPECT_DOUBLE_EQ(cost(), 99);
    UseFixedCost = QStringLiteral("True");
    RecostGoodsLedger(db(), addLedgerRow("cj", "D", "2025-03-04", "000001", 10, 40, 400));
    EXPECT_DOUBLE_EQ(cost(), 99);
}

TEST_F(PostingTest, EntryThatNamesNoRowChangesNothing)
{
    addGoods(QStringLiteral("000001"));
    addLedgerRow("cj", "A", "2025-03-01", "000001", 10, 10, 100);
    RecostGoodsLedger(db(), 999999);
    EXPECT_DOUBLE_EQ(ledger("000001")[0].num("gl_kc"), 0);
}

// Every stored running value equals a recomputation from scratch after random
// back-dated receipts and returns over two goods and two warehouses.
TEST_F(PostingTest, RandomBackDatedPostingsLeaveTheLedgerAsARecomputationFromScratch)
{
    addWarehouse("000002");
    addGoods("000001");
    addGoods("000002");
    QRandomGenerator rng(20250301);
    const QStringList goods{"000001", "000002"}, warehouses{"100001", "000002"};
    for (int i = 0; i < 60; ++i) {
        const QString date = QDate(2025, 3, 1).addDays(rng.bounded(20)).toString("yyyy-MM-dd");
        PurchaseLine line;
        line.goods = goods[rng.bounded(2)];
        line.qty = 1 + rng.bounded(20);
        line.price = (100 + rng.bounded(2900)) / 100.0;
        PurchaseHead head;
        head.warehouse = warehouses[rng.bounded(2)];
        const QString no = QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
        if (rng.bounded(3) == 0)
            giveBack(no, date, {line}, head);
        else
            receive(no, date, {line}, head);
    }

    const int qd = QtyDecimals, ad = AmountDecimals, td = 2;
    for (const QString &g : goods)
        for (const QString &w : warehouses) {
            double Q = 0, V = 0, A = 0, book = 0;
            const Rows rows = ledger(g, w);
            for (const Row &r : rows) {
                SCOPED_TRACE((g + " " + w + " " + r.text("gl_djh")).toStdString());
                const double s = r.num("gl_sl"), e = r.num("gl_je");
                EXPECT_DOUBLE_EQ(r.num("gl_sqsl"), Q);
                EXPECT_DOUBLE_EQ(r.num("gl_sqje"), V);
                // Receipts and returns: absolute values when movement and stock differ in sign.
                const bool against = (s > 0 && Q < 0) || (s < 0 && Q > 0);
                const double Qb = (against ? std::abs(Q) + std::abs(s) : Q + s);
                const double Vb = (against ? std::abs(V) + std::abs(e) : V + e);
                Q = R(Q + s, qd);
                if (Q != 0)
                    A = std::abs(Vb / Qb);
                else if (Qb != 0)
                    A = std::abs(r.num("gl_dj"));
                A = R(A, ad);
                V = Q == 0 ? 0 : R(A * Q, td);
                book += s;
                EXPECT_DOUBLE_EQ(r.num("gl_pjjj"), A);
                EXPECT_DOUBLE_EQ(r.num("gl_kc"), Q);
                EXPECT_DOUBLE_EQ(r.num("gl_kczje"), V);
            }
            if (rows.isEmpty())
                continue;
            const auto stock = stockRow(g, w);
            ASSERT_TRUE(stock);
            EXPECT_DOUBLE_EQ(stock->num("kc_zsl"), R(book, qd));
            EXPECT_DOUBLE_EQ(stock->num("kc_cbj"), A);
        }
}

// ---------------------------------------------------------------- cost lookups

TEST_F(PostingTest, CostPriceAtADateFallsThroughLedgerWarehouseAndGoods)
{
    addGoods("000001", 7);
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-01"), 7); // goods' g_pjjj
    db().insert("jxc_kcsp", {{"g_sn", "000001"}, {"ck_sn", "100001"}, {"kc_sl", 0.0}, {"kc_cbj", 9.0}});
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-01"), 9); // warehouse kc_cbj
    EXPECT_DOUBLE_EQ(GetCostPrice(db(), "000001", "100001"), 9);
    RecostGoodsLedger(db(), addLedgerRow("cj", "A", "2025-03-02", "000001", 10, 10, 100));
    RecostGoodsLedger(db(), addLedgerRow("cj", "B", "2025-03-04", "000001", 10, 20, 200));
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-01"), 15); // before any row: kc_cbj
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-02"), 10); // on the day itself
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-03"), 10);
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-09"), 15);
    UseFixedCost = QStringLiteral("True");
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-03"), 15); // ledger skipped
    db().exec("update jxc_goods set g_gdcbj = 1, g_jj = 4.567");
    EXPECT_DOUBLE_EQ(GetCostPriceAt(db(), "000001", "100001", "2025-03-03"), 4.57);
    EXPECT_DOUBLE_EQ(GetCostPrice(db(), "000001", "100001"), 4.57);
}

TEST_F(PostingTest, CostPriceAtAnEntryLooksJustBeforeIt)
{
    addGoods("000001", 7);
    addLedgerRow("qc", "Q", "2025-03-01", "000001", 10, 3, 30);
    RecostGoodsLedger(db(), addLedgerRow("cj", "A", "2025-03-01", "000001", 10, 10, 100));
    const qint64 qc = addLedgerRow("qc", "Q2", "2025-03-05", "000001", 1, 1, 1);
    RecostGoodsLedger(db(), qc);
    const qint64 sale = addLedgerRow("xs", "S", "2025-03-05", "000001", 1, 9, 9);
    RecostGoodsLedger(db(), sale);
    db().exec("update jxc_goodslist set gl_pjjj = 11 where gl_djh = 'A'");
    // Same date, smaller id, not an opening row: none (Q2 is qc), so the last non-qc row before.
    EXPECT_DOUBLE_EQ(GetCostPriceAtEntry(db(), "000001", "100001", "2025-03-05", sale), 11);
    // Nothing before the 1st: the last row on or before it.
    EXPECT_DOUBLE_EQ(GetCostPriceAtEntry(db(), "000001", "100001", "2025-03-01", 1), 11);
    EXPECT_DOUBLE_EQ(GetCostPriceAtEntry(db(), "000002", "100001", "2025-03-01", 1), 0);
}

// ---------------------------------------------------------------- stock sufficiency

TEST_F(PostingTest, StockCheckNamesTheFirstShortGoodsByCode)
{
    addGoods("000001");
    addGoods("000002");
    addGoods("000003");
    db().insert("jxc_kcsp", {{"g_sn", "000001"}, {"ck_sn", "100001"}, {"kc_sl", 5.0}});
    db().insert("jxc_kcsp", {{"g_sn", "000002"}, {"ck_sn", "100001"}, {"kc_sl", 0.3}});
    writePurchaseReturn(
        "CT1", "2025-03-01",
        {{"000003", 99, 1}, {"000002", 0.1, 1}, {"000002", 0.2, 1}, {"000001", 5, 1}, {"00000000", 3, 0}});
    // 0.1 + 0.2 is exactly the stock 0.3 at two decimals; goods without a stock row pass.
    EXPECT_EQ(CheckStockEnough(db(), "CT1", "100001", "CT"), QString());
    db().exec("update jxc_thsp set th_sl = 6 where g_sn = '000001'");
    EXPECT_EQ(CheckStockEnough(db(), "CT1", "100001", "CT"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“000001”：退货将会出现负库存，是否继续？"));
    AllowNegativeStock = QStringLiteral("False");
    EXPECT_EQ(CheckStockEnough(db(), "CT1", "100001", "CT"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“000001”：不能退货！"));
    EXPECT_EQ(CheckStockEnough(db(), "CT1", "100001", "ZZ"), QString());
    writePurchaseReceipt("CJ1", "2025-03-01", {{"000002", 1, 1}});
    EXPECT_EQ(CheckStockEnough(db(), "CJ1", "100001", "CJ"),
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“000002”：不能出库！"));
}

// ---------------------------------------------------------------- monthly snapshot

TEST_F(PostingTest, SnapshotIsRefreshedOnlyWhenItsRowsAreNew)
{
    addWarehouse("000002");
    db().insert("jxc_kcsp", {{"g_sn", "000001"}, {"ck_sn", "100001"}, {"kc_sl", 4.0}, {"kc_cbj", 2.5}});
    InitStockSnapshot(db(), "2025-03");
    EXPECT_EQ(db().number("select count(*) from jxc_kcsp where g_sn = '00000000'"), 2);
    const auto month = [&](const QString &w) {
        SettleStockSnapshots(db());
        return db().one("select js_sl, js_zje from jxc_kcjs where js_rq = '2025-03' and ck_sn = ?", {w});
    };
    EXPECT_DOUBLE_EQ(month("100001")->num("js_sl"), 4);
    EXPECT_DOUBLE_EQ(month("100001")->num("js_zje"), 10);
    EXPECT_DOUBLE_EQ(month("000002")->num("js_sl"), 0);

    db().exec("update jxc_kcsp set kc_sl = 6 where g_sn = '000001'");
    InitStockSnapshot(db(), "2025-03");
    EXPECT_DOUBLE_EQ(month("100001")->num("js_sl"), 4);
    EXPECT_EQ(db().number("select count(*) from jxc_kcjs"), 2);
    UpdateStockSnapshot(db(), "100001", "2025-03");
    EXPECT_DOUBLE_EQ(month("100001")->num("js_sl"), 6);
    EXPECT_DOUBLE_EQ(month("100001")->num("js_zje"), 15);
}

// The rows a new month brings are set from the stock as it stood when they were made, in every
// warehouse, however the stock moves before anything reads them.
TEST_F(PostingTest, NewMonthRowsHoldTheStockAsItStoodWhenMade)
{
    addWarehouse("000002");
    db().insert("jxc_kcsp", {{"g_sn", "000001"}, {"ck_sn", "100001"}, {"kc_sl", 4.0}, {"kc_cbj", 2.5}});
    db().insert("jxc_kcsp", {{"g_sn", "000001"}, {"ck_sn", "000002"}, {"kc_sl", 1.0}, {"kc_cbj", 3.0}});
    InitStockSnapshot(db(), "2025-04");
    db().exec("update jxc_kcsp set kc_sl = kc_sl + 5, kc_cbj = 7 where g_sn = '000001'");
    SettleStockSnapshots(db());
    const auto month = [&](const QString &w) {
        return db().one("select js_sl, js_zje from jxc_kcjs where js_rq = '2025-04' and ck_sn = ?", {w});
    };
    EXPECT_DOUBLE_EQ(month("100001")->num("js_sl"), 4);
    EXPECT_DOUBLE_EQ(month("100001")->num("js_zje"), 10);
    EXPECT_DOUBLE_EQ(month("000002")->num("js_sl"), 1);
    EXPECT_DOUBLE_EQ(month("000002")->num("js_zje"), 3);
}

namespace {

struct Entry {
    const char *flag;
    const char *date;
    double qty, price, amount;
};

struct WrittenAtInsertCase {
    const char *name;
    double goodsAverage;           // g_pjjj, where a goods with no earlier row starts
    std::vector<Movement> earlier; // the ledger before the document, re-run row by row
    bool useLast;                  // the last earlier row belongs to a counted-card sale
    bool stockRow;                 // the warehouse already holds a stock row of the goods
    std::vector<Entry> document;   // written together, then each moved and re-run in order
};

class WrittenAtInsert : public PostingTest, public ::testing::WithParamInterface<WrittenAtInsertCase> {};

} // namespace

// A document written under a FollowingReruns scope leaves every running value and the warehouse's
// cost exactly as one whose rows are all re-run from their date: goods B against goods A, and
// goods C, whose last rows were read for the whole document before its rows were written.
TEST_P(WrittenAtInsert, LeavesTheValuesOfAFullReRun)
{
    const WrittenAtInsertCase &c = GetParam();
    if (c.useLast)
        db().insert("jxc_lsxsd", {{"gl_djh", "U1"}, {"pos_zffs", 6}});
    for (const char *const variant : {"A", "B", "C"}) {
        const bool follows = *variant != 'A', readAtOnce = *variant == 'C';
        const QString goods = QStringLiteral("00000") + QLatin1String(variant);
        addGoods(goods, c.goodsAverage);
        if (c.stockRow)
            db().insert("jxc_kcsp",
                        {{"g_sn", goods}, {"ck_sn", "100001"}, {"kc_sl", 1.0}, {"kc_zsl", 1.0}, {"kc_cbj", 3.0}});
        int n = 0;
        for (const Movement &m : c.earlier) {
            ++n;
            const bool use = c.useLast && n == int(c.earlier.size());
            const QString bill = use ? QStringLiteral("U1") : QStringLiteral("E%1").arg(n);
            RecostGoodsLedger(db(), addLedgerRow(m.flag, bill, m.date, goods, m.qty, m.price, m.amount));
        }
        Transaction tx(db());
        std::optional<FollowingReruns> scope;
        if (follows)
            scope.emplace(db());
        if (readAtOnce) {
            // The lines of the document, with a goods of another code among them.
            for (const QString &g : QStringList{goods, QStringLiteral("000001")})
                db().insert("jxc_jhsp", {{"j_sn", "DOCC"}, {"g_sn", g}});
            ReadLastRunning(db(), QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("DOCC"),
                            QStringLiteral("100001"));
        }
        std::vector<std::pair<qint64, double>> posted;
        for (const Entry &d : c.document) {
            LedgerEntry e;
            e.flag = QString::fromLatin1(d.flag);
            e.billNo = QStringLiteral("DOC");
            e.date = QString::fromLatin1(d.date);
            e.goodsSn = goods;
            e.warehouseSn = QStringLiteral("100001");
            e.qty = d.qty;
            e.price = d.price;
            e.amount = d.amount;
            e.average = c.goodsAverage;
            e.stockValue = d.amount;
            posted.emplace_back(AddLedgerEntry(db(), e), d.qty);
        }
        for (const auto &[id, qty] : posted) {
            AddToStockRow(db(), goods, QStringLiteral("100001"), qty, qty, 1.5);
            RecostGoodsLedger(db(), id, QStringLiteral("0"));
        }
        tx.commit();
    }
    const Rows a = ledger(QStringLiteral("00000A"));
    const auto sa = stockRow(QStringLiteral("00000A"));
    ASSERT_TRUE(sa);
    for (const QString other : {QStringLiteral("00000B"), QStringLiteral("00000C")}) {
        SCOPED_TRACE(other.toStdString());
        const Rows b = ledger(other);
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            for (const char *column : {"gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje"})
                EXPECT_EQ(a[i].num(column), b[i].num(column)) << "row " << i << " " << column;
        const auto sb = stockRow(other);
        ASSERT_TRUE(sb);
        for (const char *column : {"kc_sl", "kc_zsl", "kc_cbj"})
            EXPECT_EQ(sa->num(column), sb->num(column)) << column;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ledger, WrittenAtInsert,
    ::testing::Values(
        WrittenAtInsertCase{"NoEarlierRow", 7, {}, false, false, {{"cj", "2025-03-02 10:00:00", 10, 10, 100}}},
        // Nothing moves the average: it stays the goods' own.
        WrittenAtInsertCase{"NoEarlierRowNoQuantity", 7, {}, false, true, {{"cj", "2025-03-02 10:00:00", 0, 5, 0}}},
        WrittenAtInsertCase{"EarlierDay",
                            0,
                            {{"cj", "2025-03-01 09:00:00", 10, 10, 100}},
                            false,
                            true,
                            {{"cj", "2025-03-02 10:00:00", 5, 16, 80}}},
        WrittenAtInsertCase{"SameSecondAsTheLastRow",
                            7,
                            {{"cj", "2025-03-02 10:00:00", 10, 10, 100}},
                            false,
                            true,
                            {{"cj", "2025-03-02 10:00:00", 5, 16, 80}}},
        // A day without a time: the new row follows the day's rows in id order.
        WrittenAtInsertCase{"SameDayAsTheLastRow",
                            7,
                            {{"cj", "2025-03-01", 4, 9, 36}, {"cj", "2025-03-02", 10, 10, 100}},
                            false,
                            true,
                            {{"cj", "2025-03-02", 5, 16, 80}, {"xs", "2025-03-02", 3, 20, 60}}},
        // The day alone sorts before a row of the day with a time.
        WrittenAtInsertCase{"DayBeforeARowOfItWithATime",
                            7,
                            {{"cj", "2025-03-01", 4, 9, 36}, {"cj", "2025-03-02 09:00:00", 10, 10, 100}},
                            false,
                            true,
                            {{"cj", "2025-03-02", 5, 16, 80}}},
        WrittenAtInsertCase{"LastRowOfTheDayIsACountedUse",
                            7,
                            {{"cj", "2025-03-02", 10, 10, 100}, {"xs", "2025-03-02", 2, 0, 0}},
                            true,
                            true,
                            {{"cj", "2025-03-02", 5, 16, 80}}},
        // A row of price 0, left to its re-run, before one of the same day written at insert.
        WrittenAtInsertCase{"ZeroPricedRowBeforeARowOfItsDay",
                            7,
                            {{"cj", "2025-03-01", 10, 10, 100}},
                            false,
                            true,
                            {{"xs", "2025-03-02", 2, 0, 0}, {"cj", "2025-03-02", 5, 16, 80}}},
        WrittenAtInsertCase{"LaterRowExists",
                            7,
                            {{"cj", "2025-03-01 09:00:00", 10, 10, 100}, {"xs", "2025-03-05 09:00:00", 4, 20, 80}},
                            false,
                            true,
                            {{"cj", "2025-03-02 10:00:00", 5, 16, 80}}},
        WrittenAtInsertCase{"SameGoodsTwiceInTheDocument",
                            7,
                            {},
                            false,
                            false,
                            {{"cj", "2025-03-02 10:00:00", 10, 10, 100}, {"cj", "2025-03-02 10:00:00", 0, 4, 0}}},
        // The start passes over the use, a row of quantity 0 at price 0.
        WrittenAtInsertCase{"LastRowIsACountedUse",
                            7,
                            {{"cj", "2025-03-01 08:00:00", 10, 10, 100}, {"xs", "2025-03-01 09:00:00", 2, 0, 0}},
                            true,
                            true,
                            {{"cj", "2025-03-02 10:00:00", 5, 16, 80}}},
        WrittenAtInsertCase{"ReturnIntoNegativeStock",
                            10,
                            {{"xs", "2025-03-01 09:00:00", 5, 12, 60}},
                            false,
                            true,
                            {{"ct", "2025-03-02 10:00:00", -3, 20, -60}, {"cj", "2025-03-03 10:00:00", 10, 8, 80}}}),
    [](const auto &info) { return std::string(info.param.name); });

// What a rolled-back document wrote at insert is not taken for a later row of the same id.
TEST_F(PostingTest, WrittenAtInsertDiesWithItsTransaction)
{
    addGoods(QStringLiteral("000001"), 7);
    addGoods(QStringLiteral("000002"), 7);
    RecostGoodsLedger(db(), addLedgerRow("cj", "E", "2025-03-01", "000002", 10, 10, 100));
    qint64 id = 0;
    {
        Transaction tx(db());
        LedgerEntry e;
        e.flag = QStringLiteral("cj");
        e.billNo = QStringLiteral("DOC");
        e.date = QStringLiteral("2025-03-02");
        e.goodsSn = QStringLiteral("000001");
        e.warehouseSn = QStringLiteral("100001");
        e.qty = 10;
        e.price = 10;
        e.amount = 100;
        FollowingReruns scope(db());
        id = AddLedgerEntry(db(), e);
    }
    Transaction tx(db());
    // On SQLite the id comes again; a server's sequence moves on, and the check holds anyway.
    const qint64 again = addLedgerRow("cj", "F", "2025-03-02", "000002", 10, 20, 200);
    EXPECT_TRUE(again == id || db().engine() == DatabaseEngine::Postgres);
    RecostGoodsLedger(db(), again);
    tx.commit();
    const Row last = ledger(QStringLiteral("000002")).last();
    EXPECT_DOUBLE_EQ(last.num("gl_kc"), 20);
    EXPECT_DOUBLE_EQ(last.num("gl_pjjj"), 15);
}

// A receipt's goods that stand once and have a stock row move together; a goods on two lines and
// one without a stock row in the warehouse move line by line. Each ends as the lines one by one
// leave it: its stock row, running values, warehouse cost and goods figures.
TEST_F(PostingTest, AReceiptMovesItsGoodsTogetherAndLineByLineToTheSameFigures)
{
    for (const char *g : {"00000A", "00000B", "00000C"})
        addGoods(QString::fromLatin1(g), 2);
    receive(QStringLiteral("OPEN"), QStringLiteral("2025-03-01"), {{"00000A", 10, 4}, {"00000B", 10, 4}});
    receive(QStringLiteral("DOC"), QStringLiteral("2025-03-02"),
            {{"00000A", 5, 6}, {"00000B", 5, 8}, {"00000A", 5, 10}, {"00000C", 2, 3}});
    struct Want {
        const char *goods;
        double stock, cost, value, purchases, lastPrice;
    };
    // A: 10 at 4, 5 at 6 (average 4.67, value 70.05), 5 at 10; B: 10 at 4, 5 at 8; C: 2 at 3.
    for (const Want &w : {Want{"00000A", 20, 6, 120, 3, 10}, Want{"00000B", 15, 5.33, 79.95, 2, 8},
                          Want{"00000C", 2, 3, 6, 1, 3}}) {
        const QString g = QString::fromLatin1(w.goods);
        SCOPED_TRACE(w.goods);
        const auto s = stockRow(g);
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(s->num("kc_sl"), w.stock);
        EXPECT_DOUBLE_EQ(s->num("kc_zsl"), w.stock);
        EXPECT_DOUBLE_EQ(s->num("kc_xssl"), 0);
        EXPECT_DOUBLE_EQ(s->num("kc_cbj"), w.cost);
        const Row last = ledger(g).last();
        EXPECT_DOUBLE_EQ(last.num("gl_kc"), w.stock);
        EXPECT_DOUBLE_EQ(last.num("gl_pjjj"), w.cost);
        EXPECT_DOUBLE_EQ(last.num("gl_kczje"), w.value);
        EXPECT_DOUBLE_EQ(goodsValue(g, "g_kc"), w.stock);
        EXPECT_DOUBLE_EQ(goodsValue(g, "g_cgpl"), w.purchases);
        EXPECT_DOUBLE_EQ(goodsValue(g, "g_scjj"), w.lastPrice);
        EXPECT_DOUBLE_EQ(goodsValue(g, "g_pjjj"), w.cost);
    }
}
