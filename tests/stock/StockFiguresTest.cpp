// The stock check, recalculation, synchronisation and average-price change on a fixture
// whose balances and ledger disagree on purpose, and their dialogs driven by clicks.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/Ledger.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "platform/WindowRegistry.h"
#include "stock/StockFigures.h"
#include "stock/StockModules.h"
#include "stock/TF_Kccx.h"
#include "stock/TF_Kccx_Jj.h"
#include "stock/TF_kccx_Hd.h"

#include "frame/NumberEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

const QString W1 = QStringLiteral("100001");
const QString W2 = QStringLiteral("100002");
const QString Pen = QStringLiteral("10000001");
const QString Ink = QStringLiteral("10000002");

// Ledger and balances are built separately here: move() writes ledger rows and addStock() writes
// the balance of a warehouse. A test decides by the numbers it gives to the two whether they
// agree. Both goods start without stock or movements.
class StockFiguresTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        addGoods(Pen, QStringLiteral("钢笔"), 5, 9);
        addGoods(Ink, QStringLiteral("墨水"), 2, 3);
    }
    // The two switches are globals that outlive a test, so they go back to "0" here. Without this
    // a test that turns one on would change what the check compares in the tests after it.
    void TearDown() override
    {
        GoodsReceiptOn = QStringLiteral("0");
        GoodsIssueOn = QStringLiteral("0");
        StockTest::TearDown();
    }
    // A receipt-like row (flag "cj") or a sale row ("xs"), the ledger re-run from it.
    qint64 move(const QString &goods, const QString &warehouse, const QString &date, const QString &flag, double qty,
                double price)
    {
        LedgerEntry e;
        e.flag = flag;
        // Built from flag and date, so "cj" on 2026-01-05 gives CJ2026-01-05. Two moves of the
        // same flag and day share a bill number, and the returned id is what tells them apart.
        e.billNo = flag.toUpper() + date;
        e.date = date;
        e.goodsSn = goods;
        e.goodsName = db().text(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {goods});
        e.warehouseSn = warehouse;
        // Stays positive for a sale as well; the flag decides the direction, and the running
        // columns subtract an "xs" row.
        e.qty = qty;
        e.price = price;
        e.amount = qty * price;
        e.grossAmount = e.amount;
        e.average = price;
        const qint64 id = AddLedgerEntry(db(), e);
        // Fills the running quantity and value from the new row onwards. closing() reads these
        // columns, so without this step it would not show the movement.
        RecostGoodsLedger(db(), id);
        return id;
    }
    // Returns the running quantity of the last row by date and then by id. This is the figure the
    // check has to hold against the balance, so the two orders must stay the same.
    double closing(const QString &goods, const QString &warehouse)
    {
        return db().number(QStringLiteral("select gl_kc from jxc_goodslist where g_sn = ? and ck_sn = ? "
                                          "order by gl_kdrq desc, id desc limit 1"),
                           {goods, warehouse});
    }
    // The total kept on the goods itself, over its warehouses, where stockOf() reads the row of a
    // single warehouse.
    double goodsStock(const QString &goods)
    {
        return db().number(QStringLiteral("select g_kc from jxc_goods where g_sn = ?"), {goods});
    }
    // Runs the check over all warehouses ("-1") without a keyword and returns entries such as
    // 10000001@100001, in the order in which the check gives them.
    QStringList listed()
    {
        QStringList out;
        for (const Row &r : stock::stockMismatches(db(), QStringLiteral("-1"), QString()))
            out << r.text(QStringLiteral("g_sn")) + QLatin1Char('@') + r.text(QStringLiteral("ck_sn"));
        return out;
    }
    // The part's example: the ledger closes at 8 (10 in, 2 sold), the balance says 10.
    void mismatchPen()
    {
        move(Pen, W1, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 10, 5);
        move(Pen, W1, QStringLiteral("2026-01-06"), QStringLiteral("xs"), 2, 5);
        addStock(Pen, W1, 10, 5, 10);
    }
};

// Four pairs of goods and warehouse are set up, of which only the pen in W1 differs in stock. The
// ink in W2 differs in book stock, which counts once goods issue is switched on.
TEST_F(StockFiguresTest, CheckListsExactlyTheGoodsWhoseStockDiffersFromTheClosingQuantity)
{
    mismatchPen();
    // Ink agrees in the first warehouse; in the second its book stock alone differs.
    move(Ink, W1, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 3, 2);
    addStock(Ink, W1, 3, 2, 3);
    move(Ink, W2, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 4, 2);
    // The third argument is the stock and the last the book stock: 4 matches the ledger's closing
    // 4, 6 does not.
    addStock(Ink, W2, 4, 2, 6);
    // Two rows on the last day: the one of the highest id closes.
    move(Pen, W2, QStringLiteral("2026-02-01"), QStringLiteral("cj"), 5, 5);
    // Same day as the receipt but with the higher id, so the closing quantity is 5 - 5 = 0 and
    // agrees with the balance of 0 added next. Taking the receipt as the last row would give 5 and
    // list the pen wrongly.
    move(Pen, W2, QStringLiteral("2026-02-01"), QStringLiteral("xs"), 5, 5);
    addStock(Pen, W2, 0, 5, 0);
    EXPECT_EQ(listed(), QStringList{Pen + QStringLiteral("@") + W1});
    GoodsIssueOn = QStringLiteral("1");
    EXPECT_EQ(listed(), (QStringList{Pen + QStringLiteral("@") + W1, Ink + QStringLiteral("@") + W2}));
    // The keyword and the warehouse narrow it.
    EXPECT_TRUE(stock::stockMismatches(db(), W2, QStringLiteral("钢笔")).isEmpty());
    // One character of the name 墨水 is enough for a match. The row is listed only because goods
    // issue is still switched on from above.
    EXPECT_EQ(stock::stockMismatches(db(), W2, QStringLiteral("墨")).size(), 1);
}

struct SyncCase {
    const char *name;
    bool bookOn;
    stock::SyncMode mode;
    double stock, book, goodsTotal; // kc_sl, kc_zsl and g_kc afterwards
    double syncQty;                 // quantity of the "qc" row appended (0: none)
};

class SyncTest : public StockFiguresTest, public ::testing::WithParamInterface<SyncCase> {};

// The pen in W1 has three different figures, 8 in the ledger, 10 in stock and 11 in book stock, so
// the result shows which one was copied and where to. W2 holds 4 in full agreement and only adds
// to the goods' total.
TEST_P(SyncTest, EachModeCopiesItsFigure)
{
    const SyncCase &c = GetParam();
    GoodsIssueOn = c.bookOn ? QStringLiteral("1") : QStringLiteral("0");
    mismatchPen();
    // The statement names the goods but no warehouse, so it must run before W2's row is added.
    // Otherwise W2 would get a book stock of 11 too and be listed as a second mismatch when goods
    // issue is on.
    db().exec(QStringLiteral("update jxc_kcsp set kc_zsl = 11 where g_sn = ?"), {Pen}); // book 11, stock 10, ledger 8
    addStock(Pen, W2, 4, 5, 4);
    move(Pen, W2, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 4, 5);
    const Rows rows = stock::stockMismatches(db(), QStringLiteral("-1"), QString());
    ASSERT_EQ(rows.size(), 1);
    // Works on the rows the check returned, so W2, which is not among them, keeps its balance.
    stock::synchroniseStock(db(), rows, c.mode);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), c.stock);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_zsl"), c.book);
    EXPECT_DOUBLE_EQ(goodsStock(Pen), c.goodsTotal);
    const auto row = db().one(QStringLiteral("select gl_kdrq, gl_sl, gl_sqsl, gl_kc, ghs_name, gl_djh from "
                                             "jxc_goodslist where g_sn = ? and gl_flag = 'qc'"),
                              {Pen});
    // Modes that copy into a balance correct the stock row and leave the ledger alone, so no "qc"
    // row may exist. Only the two modes that write to the ledger go on to the checks below.
    if (c.syncQty == 0) {
        EXPECT_FALSE(row);
        return;
    }
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("gl_kdrq")), today());
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_sl")), c.syncQty);
    // The appended row starts from the old closing quantity 8 and brings it to the target: 8 + 2 =
    // 10 for the stock, 8 + 3 = 11 for the book stock.
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_sqsl")), 8);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_kc")), 8 + c.syncQty);
    EXPECT_EQ(row->text(QStringLiteral("ghs_name")), QStringLiteral("同步"));
    EXPECT_TRUE(row->text(QStringLiteral("gl_djh")).isEmpty());
    // Now the ledger agrees with the copied figure.
    EXPECT_DOUBLE_EQ(closing(Pen, W1), 8 + c.syncQty);
}

// The goods' total is W1's stock plus the 4 in W2: 8 + 4 = 12 when the ledger is copied, 11 + 4 =
// 15 when the book stock is. Changing the book stock alone leaves it at 10 + 4 = 14.
INSTANTIATE_TEST_SUITE_P(
    StockSync, SyncTest,
    ::testing::Values(SyncCase{"StockFromLedger", false, stock::SyncMode::StockFromLedger, 8, 8, 12, 0},
                      // Without separate issue the book stock follows the stock: the row brings 8 to 10.
                      SyncCase{"LedgerFromStock", false, stock::SyncMode::LedgerFromStock, 10, 10, 14, 2},
                      SyncCase{"BookFromLedger", true, stock::SyncMode::BookFromLedger, 10, 8, 14, 0},
                      SyncCase{"LedgerFromBook", true, stock::SyncMode::LedgerFromBook, 10, 11, 14, 3},
                      SyncCase{"BookFromStock", true, stock::SyncMode::BookFromStock, 10, 10, 14, 0},
                      SyncCase{"StockFromBook", true, stock::SyncMode::StockFromBook, 11, 11, 15, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The recalculation takes the balances as given and derives the rest: the goods' totals from the
// stock rows, the sold quantity and the running columns from the ledger. It does not settle a
// difference between ledger and balance, which is why the pen is still listed at the end.
TEST_F(StockFiguresTest, RecalculationKeepsOneStockRowRebuildsTotalsAndReRunsTheLedger)
{
    mismatchPen();
    addStock(Pen, W1, 7, 5, 7); // a duplicate row of the same goods and warehouse
    move(Ink, W2, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 6, 2);
    move(Ink, W2, QStringLiteral("2026-01-07"), QStringLiteral("xs"), 1, 2);
    addStock(Ink, W2, 5, 2, 5);
    // The lowest id belongs to the row of 10. It has to survive with its own quantity; the
    // duplicate's 7 is dropped and not added to it.
    const qint64 keptId = db().number(QStringLiteral("select min(id) from jxc_kcsp where g_sn = ?"), {Pen});
    // Spoil the running columns and the totals.
    db().exec(QStringLiteral("update jxc_goodslist set gl_kc = 99, gl_sqsl = 42, gl_kczje = 1"));
    db().exec(QStringLiteral("update jxc_goods set g_kc = 1000"));
    db().exec(QStringLiteral("update jxc_kcsp set kc_xssl = 77"));
    // The start date lies before the first movement, so the whole ledger is run again, over all
    // warehouses.
    stock::recalculateStock(db(), QStringLiteral("2026-01-01"), QStringLiteral("-1"));

    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_kcsp where g_sn = ?"), {Pen}), 1);
    EXPECT_EQ(db().number(QStringLiteral("select id from jxc_kcsp where g_sn = ?"), {Pen}), keptId);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 10); // the balance stays
    // The spoiled 1000 becomes the 10 of the remaining row. A total of 17 would mean that the
    // duplicate was still counted, 8 that the ledger was used.
    EXPECT_DOUBLE_EQ(goodsStock(Pen), 10);
    EXPECT_DOUBLE_EQ(goodsStock(Ink), 5);
    // The spoiled 77 is replaced by what the "xs" rows of the goods in that warehouse add up to: 2
    // for the pen and 1 for the ink.
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_xssl"), 2);
    EXPECT_DOUBLE_EQ(stockOf(Ink, W2, "kc_xssl"), 1);
    // An independent recomputation of the running quantities: the sum of signed movements.
    for (const Row &r : db().query(QStringLiteral("select id, g_sn, ck_sn, gl_kdrq, gl_sqsl, gl_kc from jxc_goodslist"))) {
        // Adds up the rows before this one by date and id, taking "xs" as negative. For the pen's
        // sale that is 10, for its receipt, which has nothing before it, 0. The result does not
        // use the running columns that it checks.
        const double before = db().number(
            QStringLiteral("select coalesce(sum(case when gl_flag = 'xs' then -gl_sl else gl_sl end), 0) from "
                           "jxc_goodslist where g_sn = ? and ck_sn = ? and (gl_kdrq < ? or (gl_kdrq = ? and id < ?))"),
            {r.text(QStringLiteral("g_sn")), r.text(QStringLiteral("ck_sn")), r.text(QStringLiteral("gl_kdrq")),
             r.text(QStringLiteral("gl_kdrq")), r.integer(QStringLiteral("id"))});
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("gl_sqsl")), before) << r.integer(QStringLiteral("id"));
    }
    EXPECT_DOUBLE_EQ(closing(Pen, W1), 8);
    EXPECT_DOUBLE_EQ(closing(Ink, W2), 5);
    // The balance still says 10, so the check still lists the pen.
    EXPECT_EQ(listed(), QStringList{Pen + QStringLiteral("@") + W1});
}

// The recalculation deletes the opening rows that a carry-over or a synchronisation of the
// balances wrote (flag qc named "期初结转" or "库存同步", in any letter case), both parts of
// each, and keeps every other row, the synchronisation's own rows among them.
TEST_F(StockFiguresTest, RecalculationDeletesOnlyTheCarriedOverOpeningRows)
{
    struct Case {
        const char *flag;
        const char *partner;
        bool kept;
    };
    // Flag and name have to match together. The first two rows do, the second in capitals; a "qc"
    // row with another name or none stays, and so does a row of another flag that bears one of the
    // two names.
    const Case cases[] = {{"qc", "期初结转", false}, {"QC", "库存同步", false}, {"qc", "同步", true},
                          {"qc", "", true},          {"cj", "期初结转", true}, {"ct", "库存同步", true}};
    QList<qint64> ids;
    for (const Case &c : cases) {
        LedgerEntry e;
        e.flag = QString::fromLatin1(c.flag);
        e.billNo = QStringLiteral("QC%1").arg(ids.size());
        e.date = QStringLiteral("2026-01-02");
        e.goodsSn = Pen;
        e.warehouseSn = W1;
        e.qty = 1;
        e.price = e.average = 5;
        e.amount = e.grossAmount = 5;
        e.partnerName = QString::fromUtf8(c.partner);
        // Ids are collected in the order of the cases, so that ids[i] belongs to cases[i] in the
        // loop below.
        ids << AddLedgerEntry(db(), e);
    }
    addStock(Pen, W1, 4, 5, 4);
    stock::recalculateStock(db(), QStringLiteral("2026-01-01"), QStringLiteral("-1"));
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].flag) + " " + cases[i].partner);
        // The two parts of a ledger row share its id and are counted in their own tables. A
        // deletion that took only one of them would leave an orphan that a look at one table might
        // miss.
        for (const char *part : {"jxc_goodslist_run", "jxc_goodslist_data"})
            EXPECT_EQ(db().number(QStringLiteral("select count(*) from %1 where id = ?").arg(QLatin1String(part)),
                                  {ids[i]}),
                      cases[i].kept ? 1 : 0)
                << part;
    }
    // Four of the six rows remain with a quantity of 1 each, and each of them adds to the stock,
    // so the ledger closes at 4.
    EXPECT_DOUBLE_EQ(closing(Pen, W1), 4);
}

// A counted-card use as the front desk wrote it before uses carried the running columns: an
// "xs" row at price 0 of a document paid by counted card, all its running columns 0. It took
// no stock, so neither the check nor the recalculation may count it as an issue.
TEST_F(StockFiguresTest, ACountedUseIsNoIssueForTheCheckOrTheRecalculation)
{
    move(Pen, W1, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 10, 5);
    addStock(Pen, W1, 10, 5, 10);
    db().insert(QStringLiteral("jxc_lsxsd"), {{QStringLiteral("gl_djh"), QStringLiteral("XSU")},
                                              {QStringLiteral("ls_xsrq"), QStringLiteral("2026-01-06")},
                                              {QStringLiteral("ls_status"), 1},
                                              {QStringLiteral("pos_zffs"), 6},
                                              {QStringLiteral("pos_xfcs"), 3}});
    // Inserted directly and not through move(), which would run the ledger again and fill the
    // running columns. This is the last row by date and its gl_kc is 0, so a check that simply
    // read it would hold 0 against the balance of 10.
    db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), QStringLiteral("xs")},
                                                  {QStringLiteral("gl_djh"), QStringLiteral("XSU")},
                                                  {QStringLiteral("gl_kdrq"), QStringLiteral("2026-01-06")},
                                                  {QStringLiteral("g_sn"), Pen},
                                                  {QStringLiteral("ck_sn"), W1},
                                                  {QStringLiteral("gl_sl"), 3},
                                                  {QStringLiteral("gl_dj"), 0},
                                                  {QStringLiteral("gl_je"), 0},
                                                  {QStringLiteral("gl_zje"), 0},
                                                  {QStringLiteral("gl_sqsl"), 0},
                                                  {QStringLiteral("gl_sqje"), 0},
                                                  {QStringLiteral("gl_pjjj"), 0},
                                                  {QStringLiteral("gl_kc"), 0},
                                                  {QStringLiteral("gl_kczje"), 0}});
    EXPECT_TRUE(listed().isEmpty()) << listed().join(QLatin1Char(' ')).toStdString();

    stock::recalculateStock(db(), QStringLiteral("2026-01-01"), QStringLiteral("-1"));
    // The recalculation gives the row the quantity before it, 10, and not 10 - 3 = 7. The average
    // of 5 is carried on to it as well, and the sold quantity stays 0.
    EXPECT_DOUBLE_EQ(closing(Pen, W1), 10);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_pjjj from jxc_goodslist where gl_djh = 'XSU'")), 5);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 10);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_xssl"), 0);
    EXPECT_TRUE(listed().isEmpty()) << listed().join(QLatin1Char(' ')).toStdString();
}

// Changing the price rewrites the cost in the stock row and the average and value in the ledger,
// and recalculates the goods' average over its warehouses. An empty return value means success,
// otherwise it is the message of the refusal.
TEST_F(StockFiguresTest, AveragePriceInOneWarehouseAndInAll)
{
    move(Pen, W1, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 10, 5);
    addStock(Pen, W1, 10, 5, 10);
    move(Pen, W2, QStringLiteral("2026-01-05"), QStringLiteral("cj"), 10, 7);
    addStock(Pen, W2, 10, 7, 10);
    EXPECT_TRUE(stock::changeAveragePrice(db(), Pen, W1, 6).isEmpty());
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_cbj"), 6);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W2, "kc_cbj"), 7);
    // Weighted by book stock over both warehouses: (10 × 6 + 10 × 7) / 20 = 6.5.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ?"), {Pen}), 6.5);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_kczje from jxc_goodslist where ck_sn = ?"), {W1}), 60);

    // "-1" sets the price in both warehouses, so the goods' own cost is simply 4.
    EXPECT_TRUE(stock::changeAveragePrice(db(), Pen, QStringLiteral("-1"), 4).isEmpty());
    EXPECT_DOUBLE_EQ(stockOf(Pen, W2, "kc_cbj"), 4);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_cbj from jxc_goods where g_sn = ?"), {Pen}), 4);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_pjjj from jxc_goodslist where ck_sn = ?"), {W2}), 4);

    // A book stock of 0 over all warehouses leaves the goods' average.
    addStock(Ink, W1, 0, 2, 0);
    // With a book stock of 0 there is nothing to weigh by. The goods keeps its average of 2, while
    // the stock row still takes the new cost of 9.
    EXPECT_TRUE(stock::changeAveragePrice(db(), Ink, W1, 9).isEmpty());
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ?"), {Ink}), 2);
    EXPECT_DOUBLE_EQ(stockOf(Ink, W1, "kc_cbj"), 9);
    // Refused: negative, not finite, too large.
    EXPECT_EQ(stock::changeAveragePrice(db(), Ink, W1, -1), QStringLiteral("商品均价不能为负数！"));
    // A NaN compares false with any number, so a test for a negative price alone would let it
    // through.
    EXPECT_FALSE(stock::changeAveragePrice(db(), Ink, W1, std::nan("")).isEmpty());
    EXPECT_FALSE(stock::changeAveragePrice(db(), Ink, W1, 1e25).isEmpty());
    // Still the 9 set before, so none of the refused calls wrote anything.
    EXPECT_DOUBLE_EQ(stockOf(Ink, W1, "kc_cbj"), 9);
}

// The data is put in place before the query window is created and shown, so the window opens on
// the pen's mismatch.
class StockFiguresWindowTest : public StockFiguresTest {
protected:
    void SetUp() override
    {
        StockFiguresTest::SetUp();
        registerStockWindows();
        mismatchPen();
        query = std::make_unique<TF_Kccx>();
        query->show();
        ui::settle();
    }
    // Takes down dialogs first, then the query window, then the registered windows, and the
    // fixture below them last. The window is reset here by hand because the member's destructor
    // would run only after the base TearDown().
    void TearDown() override
    {
        ui::forgetDialogs();
        query.reset();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        StockFiguresTest::TearDown();
    }
    std::unique_ptr<TF_Kccx> query;
};

// The handlers are set before the click that opens their dialog and read the dialog while it is
// open. The inner one serves the dialog that btnTb opens on top. The results are kept in outer
// variables, because the dialog must not be used after the click on btnHd returns.
TEST_F(StockFiguresWindowTest, CheckThenSynchroniseByClicks)
{
    ASSERT_FALSE(query->btnHd->isHidden());
    // Starts at a value that no list can have, so the comparison below fails if the handler never
    // ran.
    int listedRows = -1;
    QString countText;
    ui::onNextDialog([&](QDialog *d) {
        auto *hd = qobject_cast<TF_kccx_Hd *>(d);
        ASSERT_TRUE(hd);
        listedRows = hd->cxGrid->query()->recordCount();
        countText = hd->lblCount->text();
        hd->grab().save(buildPath(QStringLiteral("kccx-hd.png")));
        ui::onNextDialog([](QDialog *tb) {
            ui::clickButton(tb, QStringLiteral("确定(F5)")); // the first mode: closing over stock
        });
        QTest::mouseClick(hd->btnTb, Qt::LeftButton);
        // The list is loaded again after the synchronisation. It is now empty, and the button is
        // disabled because nothing is left to synchronise.
        EXPECT_EQ(hd->cxGrid->query()->recordCount(), 0);
        EXPECT_FALSE(hd->btnTb->isEnabled());
        hd->reject();
    });
    QTest::mouseClick(query->btnHd, Qt::LeftButton);
    EXPECT_EQ(listedRows, 1);
    EXPECT_EQ(countText, QStringLiteral("记录数：1"));
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 8);
    EXPECT_TRUE(messages().contains(QStringLiteral("同步完成！")));
}

// Confirms the second dialog with the values it opens with. The spoiled total of 1000 must come
// back as the 10 of the pen's stock row, not as the ledger's 8.
TEST_F(StockFiguresWindowTest, RecalculateByClicks)
{
    db().exec(QStringLiteral("update jxc_goods set g_kc = 1000"));
    ui::onNextDialog([&](QDialog *d) {
        auto *hd = qobject_cast<TF_kccx_Hd *>(d);
        ASSERT_TRUE(hd);
        ui::onNextDialog([](QDialog *js) { ui::clickButton(js, QStringLiteral("确定(F5)")); });
        QTest::mouseClick(hd->btnJs, Qt::LeftButton);
        hd->reject();
    });
    QTest::mouseClick(query->btnHd, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(goodsStock(Pen), 10);
    EXPECT_TRUE(messages().contains(QStringLiteral("重新计算完成！")));
}

// Tries a refused and then an accepted price in the same dialog, which has to stay open after the
// refusal so that the entry can be corrected.
TEST_F(StockFiguresWindowTest, AveragePriceByClicks)
{
    ASSERT_FALSE(query->btnJj->isHidden());
    // The price dialog works on the selected row, so a row has to be chosen before the button is
    // clicked.
    ui::clickRow(query->cxGrid1->view(), 0);
    QString shownSn;
    ui::onNextDialog([&](QDialog *d) {
        auto *jj = qobject_cast<TF_Kccx_Jj *>(d);
        ASSERT_TRUE(jj);
        shownSn = jj->lblSn->text();
        QApplication::setActiveWindow(jj);
        QTest::mouseClick(jj->edtJj, Qt::LeftButton);
        // Selects the old price so that the typed text replaces it and is not inserted into it.
        jj->edtJj->selectAll();
        ui::typeText(jj->edtJj, QStringLiteral("-3"));
        ui::clickButton(jj, QStringLiteral("确定(F5)"));
        EXPECT_TRUE(jj->isVisible()); // refused
        QTest::mouseClick(jj->edtJj, Qt::LeftButton);
        jj->edtJj->selectAll();
        ui::typeText(jj->edtJj, QStringLiteral("6.5"));
        ui::clickButton(jj, QStringLiteral("确定(F5)"));
        EXPECT_FALSE(jj->isVisible()) << jj->edtJj->text().toStdString();
        // Closes a dialog that did not accept the price, so that a failure ends the test and does
        // not leave it waiting on an open dialog.
        if (jj->isVisible())
            jj->reject();
    });
    QTest::mouseClick(query->btnJj, Qt::LeftButton);
    EXPECT_EQ(shownSn, Pen);
    EXPECT_TRUE(messages().contains(QStringLiteral("商品均价不能为负数！")));
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_cbj"), 6.5);
    // The pen has stock in W1 only, so the average over the warehouses equals the price just
    // entered.
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_pjjj from jxc_goods where g_sn = ?"), {Pen}), 6.5);
}

} // namespace

TEST_F(StockFiguresWindowTest, TheBookStockCaptionIsShownWhole)
{
    // Set before the click, because the dialog decides on its columns when it is opened.
    GoodsReceiptOn = QStringLiteral("1"); // the book stock column comes with goods receipts
    // With -1 against 0 the last comparison fails when the handler never ran.
    int width = -1, wanted = 0;
    ui::onNextDialog([&](QDialog *d) {
        auto *hd = qobject_cast<TF_kccx_Hd *>(d);
        ASSERT_TRUE(hd);
        QTableView *v = hd->cxGrid->view();
        const int book = ui::columnOf(v, QStringLiteral("kc_zsl"));
        ASSERT_GE(book, 0);
        EXPECT_FALSE(v->isColumnHidden(book));
        width = v->columnWidth(book);
        // Measured in the header's own font, so the comparison holds for whatever font the
        // platform supplies. It covers the text alone, without margins.
        wanted = v->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("帐面库存(含未入库)"));
        hd->grab().save(buildPath(QStringLiteral("kccx-hd-book.png")));
        hd->reject();
    });
    QTest::mouseClick(query->btnHd, Qt::LeftButton);
    EXPECT_GE(width, wanted);
}
