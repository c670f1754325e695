// Splits and bundles on a fresh database: the audit's ledger rows, stock rows, goods stock,
// all-warehouse average, month totals and cost difference; the pending bundle's cost; the
// refusals of the two-step entry; a missing goods leaving the document pending.
#include "StockFixture.h"

#include "common/CancelAudit.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/OpeningStock.h"
#include "common/SessionMark.h"
#include "stock/SplitBundle.h"

using namespace stock;

namespace {

const QString W = QStringLiteral("100001");  // 主仓库
const QString W2 = QStringLiteral("100002"); // 二号仓库
const QString X = QStringLiteral("10000001");
const QString Y = QStringLiteral("10000002");
const QString Z = QStringLiteral("10000003");

// Starts from 10 of X at 5.00 in W, while Y and Z exist as goods but have no stock row. A test
// that needs stock of them adds it itself, and the figures expected below count on X's 10.
class SplitBundleTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(X, QStringLiteral("礼盒"), 5, 9);
        addGoods(Y, QStringLiteral("毛巾"), 2, 4);
        addGoods(Z, QStringLiteral("香皂"), 1.5, 3);
        addOpening(X, W, 10, 5);
    }
    // Writes one pending line through the same call the line editor's result goes through, with id
    // 0 for a new line. The helper takes price before quantity, so the arguments 2, 8 mean 8
    // pieces at 2.00. The line is stored under the number alone; the header follows with
    // saveEntry().
    void line(const DocumentKind &k, const QString &number, const QString &goods, const QString &warehouse,
              double price, double qty)
    {
        writeEditedLine(db(), k, LineDestination::NewLine, 0, number, goods, price, qty, warehouse, CurAdminName);
    }
    // Fills a header in memory only. The number is taken from the headers already stored, so the
    // lines have to be written under e.number and the entry then saved with that same number. For
    // a split, cost is the unit cost at which the goods leaves.
    SplitEntry entry(const DocumentKind &k, const QString &goods, double qty, double cost)
    {
        SplitEntry e;
        e.number = documents::numberOverHeaders(db(), k, today());
        e.warehouseSn = W;
        e.date = today();
        e.goodsSn = goods;
        e.qty = qty;
        e.cost = cost;
        e.handlerSn = QStringLiteral("100001");
        return e;
    }
    // X 4 of 10 at 5.00 into Y (8 at 2.00, W) and Z (4 at 1.50, W2 where Z has no stock row).
    QString saveExampleSplit()
    {
        // X leaves as 4 × 5.00 = 20.00, while the results enter as 8 × 2.00 + 4 × 1.50 = 22.00.
        // The two sides differ by 2.00 on purpose, so that the audit has a cost difference to
        // book.
        SplitEntry e = entry(SplitKind(), X, 4, 5);
        line(SplitKind(), e.number, Y, W, 2, 8);
        line(SplitKind(), e.number, Z, W2, 1.5, 4);
        // Saved after the lines, because the log note written here already gives the number of
        // goods on them.
        saveEntry(db(), SplitKind(), e, false, CurAdminName);
        return e.number;
    }
    // The column name is joined into the SQL because a placeholder can bind a value but not an
    // identifier. Pass literal column names only.
    double goods(const QString &sn, const char *column)
    {
        return db().number(QStringLiteral("select ") + QLatin1String(column)
                               + QStringLiteral(" from jxc_goods where g_sn = ?"),
                           {sn});
    }
    // Sums one figure over the warehouse's goods for the current month, keyed by the first seven
    // characters of the date, such as 2026-01. A warehouse without rows for the month gives 0
    // through coalesce. The snapshots are settled before the read, so a caller sees the figures
    // after its last posting.
    double month(const QString &warehouse, const char *column)
    {
        SettleStockSnapshots(db());
        return db().number(QStringLiteral("select coalesce(sum(") + QLatin1String(column)
                               + QStringLiteral("), 0) from jxc_kcjs where ck_sn = ? and js_rq = ?"),
                           {warehouse, today().left(7)});
    }
};

TEST_F(SplitBundleTest, SplitAuditPostsWhatLeavesAndEntersWithItsCostDifference)
{
    const QString n = saveExampleSplit();
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加未审核拆分单") + n + QStringLiteral("，共2种商品"));
    // The month's snapshot is set up and read before the audit, because W already holds the
    // opening stock of X. Only the change against these two values says what the audit posted.
    InitStockSnapshot(db(), today().left(7));
    const double monthQty = month(W, "js_sl"), monthValue = month(W, "js_zje");

    const StockAuditResult r = auditSplitBundle(db(), n);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    QStringList rows;
    // Reading in id order also fixes the posting order: the split goods first, then the results in
    // the order of their lines. Quantity and amount are negative for what leaves, so X shows -4
    // and -20.00.
    for (const Row &l : db().query(QStringLiteral("select g_sn, ck_sn, gl_sl, gl_zje, gl_dj, ghs_name, gl_flag "
                                                  "from jxc_goodslist where gl_djh = ? order by id"),
                                   {n}))
        rows << l.text(QStringLiteral("g_sn")) + QLatin1Char('/') + l.text(QStringLiteral("ck_sn")) + QLatin1Char('/')
                    + QString::number(l.num(QStringLiteral("gl_sl"))) + QLatin1Char('/')
                    + QString::number(l.num(QStringLiteral("gl_zje")), 'f', 2) + QLatin1Char('/')
                    + l.text(QStringLiteral("ghs_name")) + QLatin1Char('/') + l.text(QStringLiteral("gl_flag"));
    EXPECT_EQ(rows, (QStringList{X + QStringLiteral("/100001/-4/-20.00/被拆分出库/cf"),
                                 Y + QStringLiteral("/100001/8/16.00/拆分入库/cf"),
                                 Z + QStringLiteral("/100002/4/6.00/拆分入库/cf")}));
    EXPECT_DOUBLE_EQ(stockOf(X, W), 6);
    EXPECT_DOUBLE_EQ(stockOf(Y, W), 8);
    // Z had no row in W2, so the audit has to create one. It takes its quantity from the line, 4,
    // and its cost from the line's price, 1.5.
    EXPECT_DOUBLE_EQ(stockOf(Z, W2), 4);
    EXPECT_DOUBLE_EQ(stockOf(Z, W2, "kc_cbj"), 1.5);
    EXPECT_DOUBLE_EQ(goods(X, "g_kc"), 6);
    EXPECT_DOUBLE_EQ(goods(Y, "g_kc"), 8);
    EXPECT_DOUBLE_EQ(goods(Z, "g_kc"), 4);
    EXPECT_DOUBLE_EQ(goods(Y, "g_pjjj"), 2);
    EXPECT_DOUBLE_EQ(goods(Z, "g_pjjj"), 1.5);
    // W loses 4 of X and gains 8 of Y, which makes +4 in quantity and -20.00 + 16.00 = -4.00 in
    // value. Z enters W2, which held nothing before, so its 6.00 is compared without a starting
    // value.
    EXPECT_DOUBLE_EQ(month(W, "js_sl") - monthQty, 4);
    EXPECT_DOUBLE_EQ(month(W, "js_zje") - monthValue, -4);
    EXPECT_DOUBLE_EQ(month(W2, "js_zje"), 6);

    // The results are worth 22.00 and X left at 20.00, so one expense row carries the 2.00 between
    // them.
    const auto fee = db().query(QStringLiteral("select * from jxc_yyfy where gl_djh = ?"), {n});
    ASSERT_EQ(fee.size(), 1);
    EXPECT_EQ(fee[0].text(QStringLiteral("fy_lx")), QStringLiteral("费用"));
    EXPECT_EQ(fee[0].text(QStringLiteral("fy_flag")), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(fee[0].num(QStringLiteral("fy_je")), 2);
    EXPECT_EQ(fee[0].text(QStringLiteral("fy_note")), QStringLiteral("拆分单") + n + QStringLiteral("成本差额"));
    // The note of the audit counts three goods, X and the two results, where the note of the
    // pending document counted only its two lines.
    EXPECT_EQ(db().text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("增加已审核商品拆分单") + n + QStringLiteral("，共3种商品"));
    EXPECT_EQ(db().text(QStringLiteral("select cf_status from jxc_cfd where gl_djh = ?"), {n}), QStringLiteral("1"));

    // A second audit changes nothing.
    EXPECT_FALSE(auditSplitBundle(db(), n).ok);
    // The ledger still has the three rows of the first audit, so the refused call posted nothing
    // twice.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), 3);
}

// Cancelling deletes the ledger and expense rows, reverses the stock and sets the status back to
// 0. The two lines of the document stay, and so does Z's stock row in W2 that the audit created,
// now with a quantity of 0.
TEST_F(SplitBundleTest, SplitCancelTakesEverythingBackAndKeepsTheStockRowsItMade)
{
    const QString n = saveExampleSplit();
    ASSERT_TRUE(auditSplitBundle(db(), n).ok);
    CancelSplitAudit(db(), n);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_yyfy where gl_djh = ?"), {n}), 0);
    EXPECT_EQ(db().text(QStringLiteral("select cf_status from jxc_cfd where gl_djh = ?"), {n}), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(stockOf(X, W), 10);
    EXPECT_DOUBLE_EQ(goods(X, "g_kc"), 10);
    EXPECT_DOUBLE_EQ(goods(Y, "g_kc"), 0);
    EXPECT_TRUE(db().one(QStringLiteral("select id from jxc_kcsp where g_sn = ? and ck_sn = ?"), {Z, W2}));
    EXPECT_DOUBLE_EQ(stockOf(Z, W2), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_cfsp where gl_djh = ?"), {n}), 2);
}

// The all-warehouse average a result goods takes: Y enters W at 8 × 2.00 beside what the
// other warehouse holds of it.
struct AverageCase {
    const char *name;
    double otherBook; // Y's book quantity in W2 (0: no row)
    double otherCost;
    double want;
};
// Adds no set-up of its own; each case runs on a fresh SplitBundleTest fixture, so no stock of Y
// carries over from one case to the next.
class SplitAverage : public SplitBundleTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(SplitAverage, ResultTakesTheAllWarehouseAverage)
{
    const AverageCase &c = GetParam();
    // A quantity of 0 stands for having no row at all in W2, not for a row holding 0, and
    // otherCost is then not used.
    if (c.otherBook != 0)
        addStock(Y, W2, c.otherBook, c.otherCost, c.otherBook);
    SplitEntry e = entry(SplitKind(), X, 4, 5);
    line(SplitKind(), e.number, Y, W, 2, 8);
    saveEntry(db(), SplitKind(), e, false, CurAdminName);
    ASSERT_TRUE(auditSplitBundle(db(), e.number).ok);
    EXPECT_DOUBLE_EQ(goods(Y, "g_pjjj"), c.want);
}

// The average is total value over total book quantity. BesideOther: (8 × 2 + 2 × 3) / (8 + 2) =
// 2.2. BookSumsToZero: 8 - 8 leaves nothing to divide by, so the line's price 2 is taken.
// NegativeSum: (16 - 10) / (8 - 10) = -3, kept as 3.
INSTANTIATE_TEST_SUITE_P(
    Average, SplitAverage,
    ::testing::Values(AverageCase{"OnlyRow", 0, 0, 2}, AverageCase{"BesideOther", 2, 3, 2.2},
                      // Σ kc_zsl = 0: the row's own price.
                      AverageCase{"BookSumsToZero", -8, 1, 2},
                      // A negative sum gives a negative quotient; its absolute value is kept.
                      AverageCase{"NegativeSum", -10, 1, 3}),
    [](const auto &info) { return std::string(info.param.name); });

// The bundle runs the other way round: the header goods X enters W and the lines leave their
// warehouses. Its cost comes from the line prices, 5 × 3.00 + 10 × 1.50 = 30.00, or 15.00 for each
// of the 2 bundles. Y's stock cost of 2.00 plays no part in that.
TEST_F(SplitBundleTest, BundleCostsItsGoodsFromTheComponentsAndBooksNoDifference)
{
    addOpening(Y, W, 10, 2);
    addOpening(Z, W2, 10, 1.5);
    SplitEntry e = entry(BundleKind(), X, 2, 0);
    line(BundleKind(), e.number, Y, W, 3, 5);   // 15.00
    line(BundleKind(), e.number, Z, W2, 1.5, 10); // 15.00
    const BundleCost c = bundleCost(db(), e.number, e.qty);
    EXPECT_DOUBLE_EQ(c.total, 30);
    EXPECT_DOUBLE_EQ(c.unit, 15);
    // With a quantity of 0 the unit cost is the whole total, so nothing is divided by zero.
    EXPECT_DOUBLE_EQ(bundleCost(db(), e.number, 0).unit, 30);
    e.cost = c.unit;
    saveEntry(db(), BundleKind(), e, false, CurAdminName);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select kb_cbj from jxc_kbd where gl_djh = ?"), {e.number}), 15);
    // Read before the audit, because a bundle must leave the average of X alone. Weighing 10 at
    // 5.00 with 2 at 15.00 would give about 6.67, and the check below would then fail.
    const double xAverage = goods(X, "g_pjjj");
    ASSERT_TRUE(auditSplitBundle(db(), e.number).ok);
    // 30.00 leaves and 2 × 15.00 enters, so there is no expense row.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_yyfy where gl_djh = ?"), {e.number}), 0);
    EXPECT_DOUBLE_EQ(goods(X, "g_pjjj"), xAverage);
    EXPECT_DOUBLE_EQ(stockOf(X, W), 12);
    EXPECT_DOUBLE_EQ(stockOf(Y, W), 5);
    EXPECT_DOUBLE_EQ(stockOf(Z, W2), 0);
    // Components: Y keeps 5 at 2.00 (no other row); Z has no book stock left: its line price.
    EXPECT_DOUBLE_EQ(goods(Y, "g_pjjj"), 2);
    EXPECT_DOUBLE_EQ(goods(Z, "g_pjjj"), 1.5);
    EXPECT_EQ(db().text(QStringLiteral("select ghs_name from jxc_goodslist where gl_djh = ? order by id limit 1"),
                        {e.number}),
              QStringLiteral("捆绑入库"));
}

// The pending header carries a cost derived from its lines, so deleting a line has to refresh it.
// The return value of deletePendingLine() tells whether the document itself went: false while a
// line remains, true with the last one.
TEST_F(SplitBundleTest, PendingBundleRecostsOnLineChangesAndGoesWithItsLastLine)
{
    addOpening(Y, W, 10, 2);
    SplitEntry e = entry(BundleKind(), X, 2, 15);
    line(BundleKind(), e.number, Y, W, 3, 5);
    line(BundleKind(), e.number, Z, W, 1.5, 10);
    saveEntry(db(), BundleKind(), e, false, CurAdminName);
    // In id order ids[0] is the line of Y and ids[1] that of Z.
    const auto ids = db().query(QStringLiteral("select id from jxc_kbsp where gl_djh = ? order by id"), {e.number});
    const auto cbj = [&] {
        return db().number(QStringLiteral("select kb_cbj from jxc_kbd where gl_djh = ?"), {e.number});
    };
    // Removing Z takes away 15.00 and leaves 5 × 3.00 = 15.00 for 2 bundles, which is the 7.5
    // checked next. The callback does the recalculation, and the stored header shows the result.
    EXPECT_FALSE(documents::deletePendingLine(db(), BundleKind(), e.number, ids[1].integer(QStringLiteral("id")),
                                              [&] { recomputeBundleCost(db(), e.number); }));
    EXPECT_DOUBLE_EQ(cbj(), 7.5);
    EXPECT_TRUE(documents::deletePendingLine(db(), BundleKind(), e.number, ids[0].integer(QStringLiteral("id")),
                                             [&] { recomputeBundleCost(db(), e.number); }));
    EXPECT_FALSE(db().one(QStringLiteral("select id from jxc_kbd where gl_djh = ?"), {e.number}));
}

struct NextCase {
    const char *name;
    bool bundle;
    bool warehouses;
    bool goods;
    double qty;
    const char *refusal;
};
// Each refused case breaks a single condition. A goods of false gives an entry with an empty goods
// number, and an empty refusal means that the entry may go on.
class SplitNext : public SplitBundleTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(SplitNext, RefusesInOrder)
{
    const NextCase &c = GetParam();
    const DocumentKind &k = c.bundle ? BundleKind() : SplitKind();
    SplitEntry e = entry(k, c.goods ? X : QString(), c.qty, 5);
    EXPECT_EQ(checkNext(db(), k, e, c.warehouses, std::nullopt), QString::fromUtf8(c.refusal));
}

// The limit for a split is the 10 of X that the fixture puts in W: 10 passes and 11 is refused. A
// bundle of 99 passes because X is produced by it, not taken from stock.
INSTANTIATE_TEST_SUITE_P(
    Next, SplitNext,
    ::testing::Values(NextCase{"NoWarehouse", false, false, true, 1, "请添加仓库信息！"},
                      NextCase{"NoGoods", false, true, false, 1, "被拆分商品不存在，请选择被拆分商品！"},
                      NextCase{"ZeroQty", false, true, true, 0, "拆分数量必须大于0！"},
                      NextCase{"AllTheStock", false, true, true, 10, ""},
                      NextCase{"AboveStock", false, true, true, 11, "拆分数量不允许大于库存数量！"},
                      NextCase{"BundleNoGoods", true, true, false, 1, "捆绑成的商品不存在，请选择捆绑成的商品！"},
                      NextCase{"BundleZeroQty", true, true, true, 0, "捆绑数量必须大于0！"},
                      // The components' stock is the line editor's to check.
                      NextCase{"BundleAboveStock", true, true, true, 99, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SplitBundleTest, AuditRefusesAMissingGoodsAndLeavesTheDocumentPending)
{
    const QString n = saveExampleSplit();
    // Deleted after the save, so that the audit is the step that meets the gap. Z is on the last
    // line, yet X keeps its 10 and no ledger row remains, so an audit posts the whole document or
    // nothing.
    db().exec(QStringLiteral("delete from jxc_goods where g_sn = ?"), {Z});
    const StockAuditResult r = auditSplitBundle(db(), n);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(db().text(QStringLiteral("select cf_status from jxc_cfd where gl_djh = ?"), {n}), QStringLiteral("0"));
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {n}), 0);
    EXPECT_DOUBLE_EQ(stockOf(X, W), 10);
}

// For a split the list offers goods with stock in W that are not on a line: Y drops out through
// its line and Z has no stock there. For a bundle the same number finds no bundle lines, so Y is
// listed, and Z appears without stock. The order then is by stock, 10, 3 and none.
TEST_F(SplitBundleTest, HeaderGoodsListLeavesOutTheGoodsOnTheLines)
{
    addOpening(Y, W, 3, 2);
    SplitEntry e = entry(SplitKind(), X, 1, 5);
    line(SplitKind(), e.number, Y, W, 2, 1);
    Params p;
    QStringList listed;
    for (const Row &r : db().query(headerGoodsSql(SplitKind(), W, e.number, QString(), false, p), p))
        listed << r.text(QStringLiteral("g_sn"));
    EXPECT_EQ(listed, QStringList{X});
    listed.clear();
    for (const Row &r : db().query(headerGoodsSql(BundleKind(), W, e.number, QStringLiteral("kc_sl"), true, p), p))
        listed << r.text(QStringLiteral("g_sn"));
    EXPECT_EQ(listed, (QStringList{X, Y, Z}));
}

} // namespace
