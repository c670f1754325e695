// The stock query under the offscreen platform: three goods in two warehouses, chosen as
// an operator would through the warehouse combo, the check boxes and the buttons.
#include "StockFixture.h"
#include "UiDriver.h"

#include "database/DataModule.h"
#include "frame/BackgroundRead.h"
#include "frame/KeyedList.h"
#include "frame/ListWindow.h"
#include "platform/WindowRegistry.h"
#include "stock/StockModules.h"
#include "stock/TF_Kccx.h"
#include "stock/TF_Kccx_Cx.h"
#include "frame/Panels.h"
#include "masterdata/CategoryTree.h"
#include "platform/Workbook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The ledger detail of the statistics: it records what it was opened with and closes.
QString openedFor, openedCaption;
class FakeLedgerDetail : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        openedFor = DetailGoodsKey;
        openedCaption = windowTitle();
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class KccxWindowTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // Pencils: 10 at 5.00 in the first warehouse, 10 at 7.00 in the second.
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), 6.5, 9);
        addStock(QStringLiteral("10000001"), QStringLiteral("100001"), 10, 5, 10);
        addStock(QStringLiteral("10000001"), QStringLiteral("100002"), 10, 7, 10);
        // Erasers only in the first warehouse.
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), 2, 3);
        addStock(QStringLiteral("10000002"), QStringLiteral("100001"), 3, 2, 3);
        // Rulers sold out in the second: their book stock is 0, so their own average shows.
        addGoods(QStringLiteral("10000003"), QStringLiteral("尺子"), 4.25, 6);
        addStock(QStringLiteral("10000003"), QStringLiteral("100002"), 0, 3.9, 0);
        addStock(DiscountGoodsSnText(), QStringLiteral("100001"), 1, 1, 1);
        openedFor.clear();
        openedCaption.clear();
        registerStockWindows();
        window = std::make_unique<TF_Kccx>();
        window->show();
        ui::settle();
    }
    void TearDown() override
    {
        window.reset();
        WindowRegistry::clear();
        StockTest::TearDown();
    }
    static QString DiscountGoodsSnText() { return QStringLiteral("00000000"); }
    KeyedListModel *list() const { return window->cxGrid1->model(); }
    // The footer line of the list and that of the goods browser, once their grid's worker has
    // answered.
    QString totalsShown() const
    {
        window->cxGrid1->countNow();
        return window->lblSum->text();
    }
    QString goodsCountShown() const
    {
        window->cxGrid3->countNow();
        return window->lblSum3->text();
    }
    int listed() const { return list()->rowCount(); }
    std::optional<Row> rowOf(const QString &goods) const
    {
        for (int i = 0; i < list()->rowCount(); ++i)
            if (list()->rowAt(i).text(QStringLiteral("g_sn")) == goods)
                return list()->rowAt(i);
        return std::nullopt;
    }
    // 1,200 goods more than a page holds, each with stock in the first warehouse (1 to 7 pieces,
    // so that many share their stock, at 2.50), entered in reverse code order so that the ids
    // run against the codes; the count of the whole list then shown.
    int addLongList()
    {
        db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1200) "
                                 "insert into jxc_goods (g_sn, g_name, g_jm, g_jy, gc_sn, g_sj, g_pjjj, g_zdkc) "
                                 "select '' || (30001201 - i), '货品' || i, 'HP' || i, 0, '', 3, 2.5, 0 from n"));
        db().exec(QStringLiteral("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) "
                                 "select g_sn, '100001', 1 + id % 7, 1 + id % 7, 2.5, 0 from jxc_goods "
                                 "where g_sn like '3%'"));
        return 1203;
    }
    std::unique_ptr<TF_Kccx> window;
};

TEST_F(KccxWindowTest, AllWarehousesSumTheStockAndWeighTheCostByBookQuantity)
{
    EXPECT_EQ(window->cbCk->currentText(), QStringLiteral("所有仓库"));
    ASSERT_EQ(listed(), 3); // never the discount goods
    const auto pencil = rowOf(QStringLiteral("10000001"));
    ASSERT_TRUE(pencil);
    EXPECT_DOUBLE_EQ(pencil->num(QStringLiteral("kcsl")), 20);
    EXPECT_DOUBLE_EQ(pencil->num(QStringLiteral("cbjj")), 6);
    EXPECT_DOUBLE_EQ(pencil->num(QStringLiteral("kczje")), 120);
    EXPECT_DOUBLE_EQ(pencil->num(QStringLiteral("xszje")), 180);
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("10000003"))->num(QStringLiteral("cbjj")), 4.25);
    EXPECT_TRUE(totalsShown().contains(QStringLiteral("当前库存：23.00")));
    window->grab().save(buildPath(QStringLiteral("kccx-window.png")));

    // The discount goods stays out even when its code is searched for.
    ui::typeText(window->edtKey, QStringLiteral("00000000"));
    ui::pressKey(window->edtKey, Qt::Key_Return);
    EXPECT_EQ(listed(), 0);
}

TEST_F(KccxWindowTest, GoodsBelowTheirMinimumStockAreDrawnRed)
{
    db().exec(QStringLiteral("update jxc_goods set g_zdkc = 5 where g_sn = '10000002'"));
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    const QAbstractItemModel *m = window->cxGrid1->view()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString goods = m->index(r, 0).data().toString();
        const QVariant colour = m->index(r, 3).data(Qt::ForegroundRole);
        if (goods == QLatin1String("10000002"))
            EXPECT_EQ(colour.value<QColor>(), QColor(Qt::red));
        else
            EXPECT_FALSE(colour.value<QColor>() == QColor(Qt::red)) << goods.toStdString();
    }
}

TEST_F(KccxWindowTest, OneWarehouseShowsItsOwnRowsAndCostAndHidesZeroStockOnRequest)
{
    ui::pressKey(window->cbCk, Qt::Key_Down); // the first warehouse
    ui::pressKey(window->cbCk, Qt::Key_Down); // the second
    ASSERT_EQ(window->cbCk->currentText(), QStringLiteral("二号仓库"));
    ASSERT_EQ(listed(), 2);
    EXPECT_FALSE(rowOf(QStringLiteral("10000002")));
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("10000001"))->num(QStringLiteral("kcsl")), 10);
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("10000001"))->num(QStringLiteral("cbjj")), 7);
    EXPECT_DOUBLE_EQ(rowOf(QStringLiteral("10000003"))->num(QStringLiteral("cbjj")), 3.9);

    QTest::mouseClick(window->chkZero, Qt::LeftButton, {}, QPoint(4, window->chkZero->height() / 2));
    ASSERT_TRUE(window->chkZero->isChecked());
    ASSERT_EQ(listed(), 1);
    EXPECT_EQ(list()->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("10000001"));

    QTest::mouseClick(window->btnAll, Qt::LeftButton);
    EXPECT_EQ(window->cbCk->currentText(), QStringLiteral("所有仓库"));
    EXPECT_EQ(listed(), 2); // the sold-out rulers stay hidden
}

TEST_F(KccxWindowTest, DetailOpensTheLedgerDetailOfTheGoodsUnderTheCursorAndMissingDialogsStayHidden)
{
    EXPECT_FALSE(window->btnHd->isHidden()); // the stock check and the average change are registered
    EXPECT_FALSE(window->btnJj->isHidden());
    EXPECT_TRUE(window->btnMx->isHidden()); // no ledger detail registered yet

    WindowRegistry::registerWindow(QStringLiteral("Jxctj"),
                                   [](QWidget *parent) { return new FakeLedgerDetail(parent); });
    window->hide();
    window->show();
    ui::settle();
    ASSERT_FALSE(window->btnMx->isHidden());
    ui::clickRow(window->cxGrid1->view(), 1);
    ASSERT_EQ(window->cxGrid1->current().text(QStringLiteral("g_sn")), QStringLiteral("10000002"));
    QTest::mouseClick(window->btnMx, Qt::LeftButton);
    EXPECT_EQ(openedFor, QStringLiteral("10000002"));
    EXPECT_EQ(openedCaption, QStringLiteral("商品库存明细表(橡皮)"));
}

TEST_F(KccxWindowTest, HistoryTakesTheLastLedgerRowOfTheLatestDayUpToTheCutOff)
{
    const auto ledger = [&](const QString &goods, const QString &date, double kc) {
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), QStringLiteral("db")},
                                                      {QStringLiteral("g_sn"), goods},
                                                      {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                      {QStringLiteral("gl_kdrq"), date},
                                                      {QStringLiteral("gl_kc"), kc},
                                                      {QStringLiteral("gl_pjjj"), 5},
                                                      {QStringLiteral("gl_kczje"), kc * 5}});
    };
    const QString day = window->dateJz->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString tomorrow = window->dateJz->date().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    ledger(QStringLiteral("10000001"), day, 4);
    ledger(QStringLiteral("10000001"), day + QStringLiteral(" 18:00:00"), 6);
    ledger(QStringLiteral("10000001"), day, 8);       // same day, later row: it holds
    ledger(QStringLiteral("10000001"), tomorrow, 99); // after the cut-off
    window->PageControl1->setCurrentIndex(1);
    ui::settle();
    SharedQuery *h = window->cxGrid2->query();
    ASSERT_EQ(h->recordCount(), 1); // the erasers have no ledger row
    EXPECT_DOUBLE_EQ(h->rows().first().num(QStringLiteral("gl_kc")), 8);
}

} // namespace

TEST_F(KccxWindowTest, FindNarrowsTheListToASuppliersGoodsAndAStockComparison)
{
    db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QStringLiteral("100002")},
                                              {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                              {QStringLiteral("ghs_jm"), QStringLiteral("WJPF")},
                                              {QStringLiteral("ghs_forbid"), 0},
                                              {QStringLiteral("ghs_default"), 0}});
    db().exec(QStringLiteral("update jxc_goods set ghs_sn = '100002' where g_sn in ('10000002', '10000003')"));
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *find = qobject_cast<TF_Kccx_Cx *>(d);
        seen = find;
        if (!find)
            return d->reject();
        ui::typeText(find->edtGhs, QStringLiteral("WJ"));
        ASSERT_FALSE(find->pnlGhs->isHidden());
        ui::pressKey(find, Qt::Key_F5); // takes the supplier the panel shows
        EXPECT_EQ(find->edtGhs->text(), QStringLiteral("文具批发"));
        find->cbBj->setCurrentIndex(find->cbBj->findText(QStringLiteral(">")));
        ui::typeText(find->edtSl, QStringLiteral("1"));
        find->grab().save(buildPath(QStringLiteral("kccx-find.png")));
        ui::pressKey(find, Qt::Key_F5);
    });
    QTest::mouseClick(window->btnFind, Qt::LeftButton);
    EXPECT_TRUE(seen);
    // Of the supplier's erasers (3) and rulers (0), only the erasers have more than 1.
    ASSERT_EQ(listed(), 1);
    EXPECT_EQ(list()->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("10000002"));
    // The conditions hold for that one query: "查询(F2)" lists everything again.
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    EXPECT_EQ(listed(), 3);
}

TEST_F(KccxWindowTest, GoodsBrowserFiltersAsTheOperatorTypes)
{
    window->PageControl1->setCurrentIndex(2);
    ui::settle();
    EXPECT_EQ(window->cxGrid3->visibleRowCount(), 3); // never the discount goods
    ui::typeText(window->edtSpKey, QStringLiteral("10000002"));
    EXPECT_EQ(window->cxGrid3->visibleRowCount(), 1);
    EXPECT_EQ(goodsCountShown(), QStringLiteral("商品合计：1"));
    window->grab().save(buildPath(QStringLiteral("kccx-goods.png")));
}

TEST_F(KccxWindowTest, GoodsBrowserPagesAListLongerThanAPage)
{
    // 1,000 goods more, one of them disabled; their codes after the three goods of the fixture.
    db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                             "insert into jxc_goods (g_sn, g_name, g_jm, g_jy, gc_sn) "
                             "select '' || (20000000 + i), '货品' || i, 'HP' || i, "
                             "case when i = 500 then 1 else 0 end, '' from n"));
    window->PageControl1->setCurrentIndex(2);
    ui::settle();
    KeyedListModel *m = window->cxGrid3->model();
    // The first page is shown; the footer counts the whole list.
    EXPECT_EQ(m->rowCount(), KeyedListModel::PageRows);
    EXPECT_EQ(goodsCountShown(), QStringLiteral("商品合计：1002"));
    // Scrolling to the end reads the rest, in code order, the disabled goods left out.
    window->cxGrid3->view()->scrollToBottom();
    while (m->canFetchMore({}))
        m->fetchMore({});
    ASSERT_EQ(m->rowCount(), 1002);
    EXPECT_EQ(m->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("10000001"));
    EXPECT_EQ(m->rowAt(499).text(QStringLiteral("g_sn")), QStringLiteral("20000497"));
    EXPECT_EQ(m->rowAt(501).text(QStringLiteral("g_sn")), QStringLiteral("20000499"));
    EXPECT_EQ(m->rowAt(502).text(QStringLiteral("g_sn")), QStringLiteral("20000501"));
    EXPECT_EQ(m->rowAt(1001).text(QStringLiteral("g_sn")), QStringLiteral("20001000"));
    EXPECT_LE(m->keptRowCount(), KeyedListModel::KeptPages * KeyedListModel::PageRows);
    // The typed text finds goods beyond the first page, in the database; the disabled one
    // only with "显示禁用商品".
    ui::typeText(window->edtSpKey, QStringLiteral("hp50"));
    EXPECT_EQ(goodsCountShown(), QStringLiteral("商品合计：10"));
    EXPECT_EQ(m->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("20000050"));
    window->chkSpJy->setChecked(true);
    EXPECT_EQ(goodsCountShown(), QStringLiteral("商品合计：11"));
    EXPECT_EQ(window->cxGrid3->visibleRowCount(), 11);
}

// The long list of addLongList().
TEST_F(KccxWindowTest, ALongListOpensOnItsFirstPageAndSortsFindsCountsAndExportsTheWholeList)
{
    const int listedAll = addLongList();
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    KeyedListModel *m = list();
    // The first page at once; the count and the totals of the whole list once it is drawn.
    EXPECT_EQ(m->rowCount(), KeyedListModel::PageRows);
    ui::settle();
    EXPECT_TRUE(totalsShown().startsWith(QStringLiteral("合计：") + QString::number(listedAll) + QLatin1Char(' ')))
        << totalsShown().toStdString();
    const double stock = db().number(QStringLiteral("select sum(kc_sl) from jxc_kcsp where g_sn <> '00000000'"));
    EXPECT_TRUE(totalsShown().contains(QStringLiteral("当前库存：") + QString::number(stock, 'f', 2)))
        << totalsShown().toStdString();
    EXPECT_EQ(window->cxGrid1->visibleRowCount(), listedAll);

    // The figures in their decimals, as the list always showed them.
    const auto column = [&](const QString &field) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->columns().at(c).field == field)
                return c;
        return -1;
    };
    ASSERT_EQ(m->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("10000001"));
    EXPECT_EQ(m->index(0, column(QStringLiteral("cbjj"))).data().toString(), QStringLiteral("6.00"));
    EXPECT_EQ(m->index(0, column(QStringLiteral("kczje"))).data().toString(), QStringLiteral("120.00"));
    EXPECT_EQ(m->index(0, column(QStringLiteral("kcsl"))).data().toString(), QString::number(20.0, 'f', QtyDecimals));

    // A click on "当前库存" sorts the whole list by it in the database, equal stock in code
    // order; a second click the other way round, a third back to the codes.
    QHeaderView *header = window->cxGrid1->view()->horizontalHeader();
    const auto clickHeader = [&](const QString &field) {
        const int c = column(field);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    };
    const auto readAll = [&] {
        while (m->canFetchMore({}))
            m->fetchMore({});
        Rows rows;
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->rowAt(r);
        return rows;
    };
    const auto inOrder = [](const Rows &rows, bool descending) {
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const double a = rows.at(i - 1).num(QStringLiteral("kcsl")), b = rows.at(i).num(QStringLiteral("kcsl"));
            if (descending ? a < b : a > b)
                return false;
            if (a == b && rows.at(i - 1).text(QStringLiteral("g_sn")) >= rows.at(i).text(QStringLiteral("g_sn")))
                return false;
        }
        return true;
    };
    clickHeader(QStringLiteral("kcsl"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(m->rowCount(), KeyedListModel::PageRows);
    Rows rows = readAll();
    ASSERT_EQ(rows.size(), listedAll);
    EXPECT_TRUE(inOrder(rows, false));
    EXPECT_LE(m->keptRowCount(), KeyedListModel::KeptPages * KeyedListModel::PageRows);
    clickHeader(QStringLiteral("kcsl"));
    rows = readAll();
    ASSERT_EQ(rows.size(), listedAll);
    EXPECT_TRUE(inOrder(rows, true));
    EXPECT_DOUBLE_EQ(rows.first().num(QStringLiteral("kcsl")), 20); // the pencils
    clickHeader(QStringLiteral("kcsl"));
    EXPECT_EQ(m->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("10000001"));

    // A row beyond the first page becomes the current row by its id: the detail and the
    // average change then act on it.
    rows = readAll();
    const Row far = rows.at(1000);
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    ASSERT_EQ(m->rowCount(), KeyedListModel::PageRows);
    ASSERT_TRUE(window->cxGrid1->locate(far.integer(QStringLiteral("id"))));
    EXPECT_EQ(window->cxGrid1->current().text(QStringLiteral("g_sn")), far.text(QStringLiteral("g_sn")));
    EXPECT_EQ(window->cxGrid1->view()->currentIndex().row(), 1000);

    // The export writes the whole list's shown columns, beyond the pages read.
    const QString path = buildPath(QStringLiteral("kccx-list.xlsx"));
    ASSERT_TRUE(window->cxGrid1->exportXlsx(path));
    const auto sheet = workbook::readFirstSheet(path);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->rows.size(), listedAll + 1);
    EXPECT_EQ(sheet->rows.at(0).first(), QStringLiteral("商品编号"));
    EXPECT_EQ(sheet->rows.at(1).first(), QStringLiteral("10000001"));
    EXPECT_EQ(sheet->rows.at(listedAll).first(), QStringLiteral("30001200"));
    EXPECT_EQ(sheet->columnCount(), window->cxGrid1->visibleColumns().size());
    ui::settle();
    EXPECT_TRUE(totalsShown().startsWith(QStringLiteral("合计：") + QString::number(listedAll) + QLatin1Char(' ')));
    window->grab().save(buildPath(QStringLiteral("kccx-long-list.png")));
}

// The count and totals of the long list follow its first page from a worker's connection;
// a keyword entered while they are read drops them: only its own show, also once every read
// has ended.
TEST_F(KccxWindowTest, TheTotalsFollowFromAWorkerAndAKeywordEnteredMeanwhileShowsOnlyItsOwn)
{
    const int listedAll = addLongList();
    const double stock = db().number(QStringLiteral("select sum(kc_sl) from jxc_kcsp where g_sn <> '00000000'"));
    QSignalSpy counted(window->cxGrid1, &KeyedGrid::counted);
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    EXPECT_EQ(list()->rowCount(), KeyedListModel::PageRows);
    EXPECT_EQ(window->lblSum->text(), QStringLiteral("合计：")); // no figure before it is known
    ASSERT_TRUE(counted.wait(60000));
    EXPECT_TRUE(window->lblSum->text().startsWith(QStringLiteral("合计：") + QString::number(listedAll) + QLatin1Char(' ')))
        << window->lblSum->text().toStdString();
    EXPECT_TRUE(window->lblSum->text().contains(QStringLiteral("当前库存：") + QString::number(stock, 'f', 2)));

    counted.clear();
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    ASSERT_FALSE(window->cxGrid1->isCounted());
    QTest::keyClicks(window->edtKey, QStringLiteral("10000002"));
    QTest::keyClick(window->edtKey, Qt::Key_Return);
    ASSERT_TRUE(counted.wait(60000));
    const auto erasersOnly = [&] {
        return window->lblSum->text().startsWith(QStringLiteral("合计：1 "))
               && window->lblSum->text().contains(QStringLiteral("当前库存：3.00"));
    };
    EXPECT_TRUE(erasersOnly()) << window->lblSum->text().toStdString();
    BackgroundRead::waitForAll();
    QCoreApplication::processEvents();
    EXPECT_TRUE(erasersOnly()) << window->lblSum->text().toStdString();
    EXPECT_EQ(counted.size(), 1);
}

// Closed while its totals are read, the window goes at once; the read hands nothing to it,
// and the window opened next shows its totals as before.
TEST_F(KccxWindowTest, ClosingWhileTheTotalsAreReadEndsCleanly)
{
    const int listedAll = addLongList();
    QTest::mouseClick(window->btnCx, Qt::LeftButton);
    ASSERT_FALSE(window->cxGrid1->isCounted());
    window->close();
    window.reset();
    BackgroundRead::waitForAll();
    QCoreApplication::processEvents();
    window = std::make_unique<TF_Kccx>();
    window->show();
    ui::settle();
    EXPECT_TRUE(totalsShown().startsWith(QStringLiteral("合计：") + QString::number(listedAll) + QLatin1Char(' ')))
        << totalsShown().toStdString();
}

// The long list above, opened afresh in each order (by code, by stock descending: runs of
// equal stock, by category name: the new goods have none): a row far down made current
// reads its own page around it, the pages between are read as they are shown (back from that
// page as well as on from the first) and hold the rows read in order from the top, and
// Ctrl+End shows the last row after reading only its page.
TEST_F(KccxWindowTest, ARowFarDownAndTheLastRowAreShownInTheirPlacesInEveryOrder)
{
    const int listedAll = addLongList();
    KeyedListModel *m = list();
    QTableView *view = window->cxGrid1->view();
    QHeaderView *header = view->horizontalHeader();
    const auto clickHeader = [&](const QString &field) {
        int c = 0;
        while (c < m->columnCount() && m->columns().at(c).field != field)
            ++c;
        ASSERT_LT(c, m->columnCount());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    };
    const auto idAt = [&](int r) { return m->rowAt(r).integer(QStringLiteral("id")); };
    const std::pair<const char *, QStringList> orders[] = {
        {"by code", {}},
        {"by stock descending", {QStringLiteral("kcsl"), QStringLiteral("kcsl")}},
        {"by category name", {QStringLiteral("gc_name")}},
    };
    for (const auto &[name, clicks] : orders) {
        SCOPED_TRACE(name);
        for (const QString &field : clicks)
            clickHeader(field);
        QTest::mouseClick(window->btnCx, Qt::LeftButton); // the order stays
        while (m->canFetchMore({}))
            m->fetchMore({});
        ASSERT_EQ(m->rowCount(), listedAll);
        std::vector<qint64> ids;
        for (int r = 0; r < listedAll; ++r)
            ids.push_back(idAt(r));

        QTest::mouseClick(window->btnCx, Qt::LeftButton);
        ASSERT_EQ(m->rowCount(), KeyedListModel::PageRows);
        ASSERT_TRUE(window->cxGrid1->locate(ids.at(1201)));
        EXPECT_EQ(view->currentIndex().row(), 1201);
        EXPECT_EQ(window->cxGrid1->current().integer(QStringLiteral("id")), ids.at(1201));
        EXPECT_EQ(m->rowCount(), listedAll);
        EXPECT_FALSE(m->canFetchMore({}));
        // Page 2 back from the sought row's page, page 1 on from the first page.
        for (const int r : {1000, 500, 1199, 800, 799, 0, 1202})
            EXPECT_EQ(idAt(r), ids.at(r)) << r;
        for (int r = listedAll - 1; r >= 0; --r)
            ASSERT_EQ(idAt(r), ids.at(r)) << r;
        EXPECT_LE(m->keptRowCount(), KeyedListModel::KeptPages * KeyedListModel::PageRows);

        QTest::mouseClick(window->btnCx, Qt::LeftButton);
        ASSERT_EQ(m->rowCount(), KeyedListModel::PageRows);
        ui::pressKey(view, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(window->cxGrid1->current().integer(QStringLiteral("id")), ids.back());
        EXPECT_EQ(view->currentIndex().row(), listedAll - 1);
        EXPECT_EQ(window->cxGrid1->visibleRowCount(), listedAll);
    }
}

// "商品类别：" opens the category panel over the list; the category confirmed there narrows
// the list and its totals to the goods of that category and below, the root lifts it again.
TEST_F(KccxWindowTest, TheCategoryPanelNarrowsTheListAndItsTotals)
{
    db().insert(QStringLiteral("jxc_goodsclass"), {{QStringLiteral("gc_sn"), QStringLiteral("1001")},
                                                   {QStringLiteral("gc_name"), QStringLiteral("文具")},
                                                   {QStringLiteral("gc_key"), 3},
                                                   {QStringLiteral("gc_pid"), 1},
                                                   {QStringLiteral("gc_cid"), 3}});
    db().exec(QStringLiteral("update jxc_goods set gc_sn = '1001' where g_sn = '10000002'"));
    const auto choose = [&](const QString &name) {
        QTest::mouseClick(window->edtLb, Qt::LeftButton);
        ASSERT_TRUE(window->pnlLb->isVisible());
        const auto found = window->tvLb->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        window->tvLb->scrollToItem(found.first());
        QTest::mouseClick(window->tvLb->viewport(), Qt::LeftButton, {},
                          window->tvLb->visualItemRect(found.first()).center());
        QTest::mouseClick(window->btnLbOK, Qt::LeftButton);
        EXPECT_FALSE(window->pnlLb->isVisible());
        ui::settle();
    };
    choose(QStringLiteral("文具"));
    EXPECT_EQ(window->edtLb->text(), QStringLiteral("文具"));
    ASSERT_EQ(listed(), 1);
    EXPECT_EQ(list()->rowAt(0).text(QStringLiteral("g_sn")), QStringLiteral("10000002"));
    EXPECT_TRUE(totalsShown().startsWith(QStringLiteral("合计：1 ")));
    EXPECT_TRUE(totalsShown().contains(QStringLiteral("当前库存：3.00"))) << totalsShown().toStdString();
    choose(QStringLiteral("所有类别"));
    EXPECT_EQ(window->edtLb->text(), QStringLiteral("所有类别"));
    EXPECT_EQ(listed(), 3);
    EXPECT_TRUE(totalsShown().contains(QStringLiteral("当前库存：23.00")));
}
