// Opening stock entries: the data functions on a fresh database, then the window driven by
// clicks and typed values.
#include "StockFixture.h"
#include "UiDriver.h"

#include "common/Ledger.h"
#include "common/OpeningStock.h"
#include "stock/OpeningEntries.h"
#include "stock/StockFigures.h"
#include "stock/TF_Qcjz.h"

#include "frame/ListWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

namespace {

const QString W1 = QStringLiteral("100001");
const QString Pen = QStringLiteral("10000001"), Ink = QStringLiteral("10000002"), Cup = QStringLiteral("20000001");

// Each test starts with three goods and no opening entries. The helpers read the tables with SQL
// of their own, so results are checked apart from the functions under test.
class OpeningStockTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The first price is the cost proposed for an entry: Cup's 7.5 and Ink's 3 come back in
        // the batch and window tests. Pen and Ink share category 1000, while Cup is alone in 2000.
        addGoods(Pen, QStringLiteral("铅笔"), 5, 9, QStringLiteral("1000"));
        addGoods(Ink, QStringLiteral("墨水"), 3, 6, QStringLiteral("1000"));
        addGoods(Cup, QStringLiteral("杯子"), 7.5, 12, QStringLiteral("2000"));
    }
    QString month() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM")); }
    // A column name cannot be bound as a query value, so it is joined into the text and must come
    // from a literal in the tests. The snapshots are settled first, and coalesce turns an empty
    // month into 0 rather than null.
    double monthTotal(const char *column)
    {
        SettleStockSnapshots(db());
        return db().number(QStringLiteral("select coalesce(sum(") + QLatin1String(column)
                               + QStringLiteral("), 0) from jxc_kcjs where js_rq = ? and ck_sn = ?"),
                           {month(), W1});
    }
    double goods(const QString &sn, const char *column)
    {
        return db().number(QStringLiteral("select ") + QLatin1String(column)
                               + QStringLiteral(" from jxc_goods where g_sn = ?"),
                           {sn});
    }
    // The name 期初建账 is part of the condition because a synchronisation row also lacks a document
    // number; without it the wrong row could be returned. Empty if the goods have no opening
    // entry.
    std::optional<Row> openingRow(const QString &sn)
    {
        return db().one(QStringLiteral("select * from jxc_goodslist where g_sn = ? and ck_sn = ? and gl_flag = 'qc' "
                                       "and ghs_name = '期初建账'"),
                        {sn, W1});
    }
    // An empty text from the function means success; anything else is the reason for refusing.
    void add(const QString &sn, double qty, double cost)
    {
        ASSERT_EQ(stock::addOpeningEntry(db(), sn, W1, QStringLiteral("主仓库"), qty, cost), QString());
    }
    // Writes an open receipt and its line but no ledger row, which is what separates changing from
    // deleting in the batch delete test.
    void pendingReceipt(const QString &sn)
    {
        db().insert(QStringLiteral("jxc_jhd"), {{"j_sn", "JH0001"}, {"ck_sn", W1}, {"j_status", 0}, {"ghs_sn", "100001"}});
        db().insert(QStringLiteral("jxc_jhsp"), {{"j_sn", "JH0001"}, {"g_sn", sn}, {"jh_sl", 1.0}});
    }
};

TEST_F(OpeningStockTest, AnEntryBooksStockLedgerMonthAndThePrices)
{
    add(Pen, 10, 4.5);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 10);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_zsl"), 10);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_cbj"), 4.5);
    const auto row = openingRow(Pen);
    ASSERT_TRUE(row);
    // The opening row is dated 1 January five years back, 2019-01-01 for a run in 2024.
    EXPECT_EQ(row->text(QStringLiteral("gl_kdrq")), QString::number(QDate::currentDate().year() - 5) + "-01-01");
    EXPECT_EQ(row->text(QStringLiteral("gl_djh")), QString());
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_sl")), 10);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_kczje")), 45);
    EXPECT_DOUBLE_EQ(monthTotal("js_sl"), 10);
    EXPECT_DOUBLE_EQ(monthTotal("js_zje"), 45);
    // The entry's cost of 4.5 goes into all three price columns, not the 5 given in SetUp.
    for (const char *price : {"g_jj", "g_scjj", "g_pjjj"})
        EXPECT_DOUBLE_EQ(goods(Pen, price), 4.5) << price;
    EXPECT_DOUBLE_EQ(goods(Pen, "g_kc"), 10);
    EXPECT_EQ(stock::addOpeningEntry(db(), Pen, W1, QStringLiteral("主仓库"), 3, 1),
              QStringLiteral("当前仓库中已存在该商品，不能重复建账！"));
    EXPECT_DOUBLE_EQ(goods(Pen, "g_kc"), 10);
}

TEST_F(OpeningStockTest, ChangingTenAtFiveToTwelveAtFourMovesByTheDifference)
{
    add(Pen, 10, 5);
    ASSERT_EQ(stock::changeOpeningEntry(db(), Pen, W1, 12, 4), QString());
    EXPECT_DOUBLE_EQ(goods(Pen, "g_kc"), 12);
    // Had the new entry been added on top of the old, the month would hold 50 + 48 = 98.
    EXPECT_DOUBLE_EQ(monthTotal("js_zje"), 48); // 50 - 2
    const auto row = openingRow(Pen);
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_sl")), 12);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_dj")), 4);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_je")), 48);
    EXPECT_DOUBLE_EQ(row->num(QStringLiteral("gl_kc")), 12);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 12);
    EXPECT_DOUBLE_EQ(goods(Pen, "g_pjjj"), 4);
}

TEST_F(OpeningStockTest, AChangeKeepsASynchronisationRowAndIsRefusedAfterBusiness)
{
    add(Pen, 10, 5);
    // Stock is set to 13 against the ledger's 10, so the synchronisation has a mismatch to settle
    // by writing a ledger row of its own without a document number.
    db().exec(QStringLiteral("update jxc_kcsp set kc_sl = 13 where g_sn = ?"), {Pen});
    stock::synchroniseStock(db(), stock::stockMismatches(db(), W1, QString()), stock::SyncMode::LedgerFromStock);
    const int syncRows = db().number(QStringLiteral("select count(*) from jxc_goodslist where g_sn = ? and "
                                                    "coalesce(gl_djh, '') = '' and ghs_name <> '期初建账'"),
                                     {Pen});
    ASSERT_EQ(syncRows, 1);
    // Read before the change and compared after it, so the test does not depend on how the
    // synchronisation expresses the difference.
    const double syncQty = db().number(
        QStringLiteral("select gl_sl from jxc_goodslist where g_sn = ? and ghs_name <> '期初建账'"), {Pen});
    ASSERT_EQ(stock::changeOpeningEntry(db(), Pen, W1, 12, 4), QString());
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select gl_sl from jxc_goodslist where g_sn = ? and "
                                                "ghs_name <> '期初建账'"),
                                 {Pen}),
                     syncQty);
    EXPECT_DOUBLE_EQ(openingRow(Pen)->num(QStringLiteral("gl_sl")), 12);

    // A ledger row with a number is business: the entry stays as it is.
    db().insert(QStringLiteral("jxc_goodslist"),
                {{"gl_flag", "cj"}, {"gl_djh", "JH0009"}, {"g_sn", Pen}, {"ck_sn", W1}, {"gl_kdrq", today()}});
    EXPECT_EQ(stock::changeOpeningEntry(db(), Pen, W1, 1, 1), QStringLiteral("该商品发生过业务，不能修改建账信息！"));
    EXPECT_DOUBLE_EQ(openingRow(Pen)->num(QStringLiteral("gl_sl")), 12);
}

TEST_F(OpeningStockTest, BatchAddByCategoryOrAllAtEachPresetPrice)
{
    add(Pen, 2, 1);
    // One added, not two: Pen is in the category but already has an entry.
    EXPECT_EQ(stock::addOpeningEntries(db(), QStringLiteral("1000"), W1, QStringLiteral("主仓库"), 3), 1);
    EXPECT_DOUBLE_EQ(stockOf(Ink, W1), 3);
    EXPECT_DOUBLE_EQ(stockOf(Cup, W1), 0);
    EXPECT_EQ(stock::addOpeningEntries(db(), QString(), W1, QStringLiteral("主仓库"), 3), 1); // "全部商品"
    EXPECT_DOUBLE_EQ(stockOf(Cup, W1), 3);
    EXPECT_DOUBLE_EQ(stockOf(Cup, W1, "kc_cbj"), 7.5);
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 2); // kept its own entry
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1, "kc_cbj"), 1);
    // Pen 2 × 1, Ink 3 × 3 and Cup 3 × 7.5 make 33.5.
    EXPECT_DOUBLE_EQ(monthTotal("js_zje"), 2 + 9 + 22.5);
    // With an entry for all three goods there is nothing left to add.
    EXPECT_EQ(stock::addOpeningEntries(db(), QString(), W1, QStringLiteral("主仓库"), 3), 0);
}

TEST_F(OpeningStockTest, BatchDeleteSkipsAndReportsGoodsWithBusiness)
{
    add(Pen, 10, 5);
    add(Ink, 4, 3);
    // Quantity 0 still makes an entry: it is one of the two deleted below.
    add(Cup, 0, 7.5);
    pendingReceipt(Pen);
    // A pending receipt has no ledger row with a number: the entry may still be changed.
    EXPECT_EQ(stock::changeOpeningEntry(db(), Pen, W1, 10, 5), QString());
    // Deletion is stricter than change: Pen's pending receipt blocks it, and the refusal names
    // JH0001. One refusal does not stop the rest, so Ink and Cup still go.
    const stock::OpeningDeletion result = stock::deleteOpeningEntries(db(), {Pen, Ink, Cup}, W1);
    EXPECT_EQ(result.deleted, 2);
    EXPECT_EQ(result.refusals,
              QStringList{QStringLiteral("商品编号：10000001 商品名称：铅笔  已发生过业务，单据号：JH0001 不能删除！")});
    EXPECT_DOUBLE_EQ(stockOf(Pen, W1), 10);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_kcsp where g_sn in (?, ?)"), {Ink, Cup}), 0);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_goodslist where g_sn in (?, ?)"), {Ink, Cup}), 0);
    EXPECT_DOUBLE_EQ(goods(Ink, "g_kc"), 0);
    EXPECT_DOUBLE_EQ(monthTotal("js_sl"), 10);
    // The month held 50 + 12 + 0 before; Ink's 4 × 3 has been taken off again.
    EXPECT_DOUBLE_EQ(monthTotal("js_zje"), 50);
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_log where log_note like '删除期初建账商品数据%'")), 2);
}

class QcjzWindowTest : public OpeningStockTest {
protected:
    void SetUp() override
    {
        OpeningStockTest::SetUp();
        // The window is built once the goods exist, so its first listing can already show them.
        window = std::make_unique<TF_Qcjz>();
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        // Handlers left over from a test are dropped and the window is destroyed before the base
        // fixture is torn down.
        ui::forgetDialogs();
        window.reset();
        OpeningStockTest::TearDown();
    }
    int goodsRow(ListGrid *grid, const QString &sn)
    {
        for (int i = 0; i < grid->visibleRowCount(); ++i)
            if (grid->visibleRows().at(i).text(QStringLiteral("g_sn")) == sn)
                return i;
        return -1;
    }
    std::unique_ptr<TF_Qcjz> window;
};

TEST_F(QcjzWindowTest, AddThenChangeThenDeleteByClicks)
{
    ui::commitText(window->edtSp, QStringLiteral("墨水"));
    ASSERT_EQ(window->spGrid->visibleRowCount(), 1);
    ui::clickRow(window->spGrid->view(), 0);
    // Set before the click on btnAdd, since that click does not return until the modal dialog is
    // closed.
    ui::onNextDialog([](QDialog *d) {
        auto *add = qobject_cast<TF_Qcjz_Add *>(d);
        ASSERT_TRUE(add);
        ui::typeText(add->edtSl, QStringLiteral("6"));
        ui::clickButton(add, QStringLiteral("确定(F5)"));
    });
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(stockOf(Ink, W1), 6);
    // Nothing was typed for the cost, so the dialog's proposal, Ink's 3, was booked.
    EXPECT_DOUBLE_EQ(stockOf(Ink, W1, "kc_cbj"), 3);
    ASSERT_EQ(window->kcGrid->visibleRowCount(), 1);
    window->grab().save(buildPath(QStringLiteral("qcjz-window.png")));

    // Adding it again is refused before the dialog opens.
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    EXPECT_TRUE(messages().contains(QStringLiteral("当前仓库中已存在该商品，不能重复建账！")));

    ui::clickRow(window->kcGrid->view(), 0);
    ui::onNextDialog([](QDialog *d) {
        auto *modi = qobject_cast<TF_Qcjz_Add *>(d);
        ASSERT_TRUE(modi);
        EXPECT_EQ(modi->edtSl->text(), QStringLiteral("6"));
        // Selecting the old 6 first makes the typed 8 replace it.
        modi->edtSl->selectAll();
        ui::typeText(modi->edtSl, QStringLiteral("8"));
        // Qt matches shortcut keys such as F5 against the active window, so the dialog is made
        // active explicitly; the main window gets the same treatment before F3 below.
        QApplication::setActiveWindow(modi);
        ui::pressKey(modi->edtSl, Qt::Key_F5);
    });
    QApplication::setActiveWindow(window.get());
    ui::pressKey(window->kcGrid->view(), Qt::Key_F3);
    EXPECT_DOUBLE_EQ(stockOf(Ink, W1), 8);

    ui::clickRow(window->kcGrid->view(), 0);
    QString result;
    ui::onNextDialog([&](QDialog *d) {
        auto *dele = qobject_cast<TF_Qcjz_Dele *>(d);
        ASSERT_TRUE(dele);
        ui::clickButton(dele, QStringLiteral("确认删除(F5)"));
        // Read while the dialog is still open; an empty text means that nothing was refused.
        result = dele->memResult->toPlainText();
        ui::clickButton(dele, QStringLiteral("退出(Esc)"));
    });
    ASSERT_TRUE(ui::pickRightClickEntry(window->kcGrid->view(), 0, QStringLiteral("删除所选商品(Y)")));
    EXPECT_EQ(result, QString());
    EXPECT_TRUE(messages().contains(QStringLiteral("成功删除：1  个商品信息。")));
    EXPECT_EQ(window->kcGrid->visibleRowCount(), 0);
}

TEST_F(QcjzWindowTest, BatchAddOfAllGoods)
{
    ui::clickRow(window->spGrid->view(), 0);
    ui::onNextDialog([](QDialog *d) {
        auto *pl = qobject_cast<TF_Qcjz_Pl *>(d);
        ASSERT_TRUE(pl);
        // Index 1 takes all goods instead of one category, hence three rows from both categories.
        pl->cbFw->setCurrentIndex(1);
        ui::clickButton(pl, QStringLiteral("确定(F5)"));
    });
    QTest::mouseClick(window->btnPl, Qt::LeftButton);
    EXPECT_EQ(window->kcGrid->visibleRowCount(), 3);
    // No quantity was typed, so the dialog's default of 1 is booked.
    EXPECT_DOUBLE_EQ(stockOf(Cup, W1), 1);
    EXPECT_DOUBLE_EQ(stockOf(Cup, W1, "kc_cbj"), 7.5);
}

} // namespace
