// The purchase statistics and the purchasing staff's statistics: the statements on a small
// ledger, and the windows driven as an operator would (the one-shot and the kept filters of
// their search dialogs, the handler handed over by name).
#include "StatisticsFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "platform/Clock.h"
#include "platform/WindowRegistry.h"
#include "statistics/PurchaseStatistics.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_Spcgtj.h"
#include "statistics/TF_Spcgtj_Cx.h"
#include "statistics/TF_Ywycgtj.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Fixture shared by two kinds of test. Statement tests write ledger lines with line(), start from
// march(), change one filter field at a time and compare whole result columns. Window tests write
// the same ledger, then open the real windows and press their keys. Both depend on the goods,
// suppliers and staff that SetUp stores, so changing a code, name or class there shifts
// expectations in several tests.
class PurchaseStatisticsTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // The window tests set no period of their own, so the day is pinned to the end of the
        // month in which their documents are dated.
        Clock::setToday(QDate(2024, 3, 31));
        // These rights are globals. Setting them for each test also undoes the one test that
        // switches the cost right off.
        RightSeeCost = true;
        RightSeeSalePrice = true;
        // The class codes nest by prefix: 100101 lies below 1001, while 1002 stands apart. A
        // filter on 1001 must therefore find the first two goods and not the third.
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"), QStringLiteral("1001"));
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("100101"));
        addGoods(QStringLiteral("10000003"), QStringLiteral("旧本子"), QStringLiteral("1002"));
        // Disabled goods stay in the goods table, so a receipt for this code tests the flag and
        // not a missing goods row.
        db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = '10000003'"));
        // All three suppliers share the short code WJ, so typing it in a supplier field offers
        // several rows to pick from. Their full names differ, which lets a fragment such as 二厂
        // match exactly one.
        for (const auto &[sn, name] : {std::pair{"300001", "文具一厂"}, std::pair{"300002", "文具二厂"},
                                       std::pair{"300003", "纸品厂"}})
            db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), QString::fromLatin1(sn)},
                                                      {QStringLiteral("ghs_name"), QString::fromUtf8(name)},
                                                      {QStringLiteral("ghs_jm"), QStringLiteral("WJ")},
                                                      {QStringLiteral("ghs_forbid"), 0}});
        for (const auto &[sn, name] : {std::pair{"900001", "张三"}, std::pair{"900002", "李四"}})
            db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), QString::fromLatin1(sn)},
                                                     {QStringLiteral("u_name"), QString::fromUtf8(name)},
                                                     {QStringLiteral("u_cg"), 1},
                                                     {QStringLiteral("u_xs"), 0},
                                                     {QStringLiteral("u_kc"), 0},
                                                     {QStringLiteral("u_jy"), 0}});
    }
    void TearDown() override
    {
        // Order matters here: dialogs and window instances go while the registry and the database
        // still exist, and the base fixture is torn down last. The kept filters belong to the
        // class, not to a window, so destroying the instances leaves them in place and they need
        // their own reset before the next test. The null date undoes the pinned day.
        ui::forgetDialogs();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        TF_Ywycgtj::clearKeptFilters();
        Clock::setToday(QDate());
        StatisticsTest::TearDown();
    }
    // A receipt ("cj") or return ("ct", quantity and amounts negative) line.
    void line(const QString &flag, const QString &date, const QString &goods, const QString &supplier, double qty,
              double price, const QString &handler = QStringLiteral("张三"), const QString &number = {},
              const QString &warehouse = QStringLiteral("100001"))
    {
        // Callers always pass positive figures. A return of 4 at 8 is stored with quantity -4 and
        // amount -32, while its price stays 8, so plain sums over both flags give net figures.
        const double sign = flag == QLatin1String("ct") ? -1 : 1;
        // Without a given number the flag and a running counter make one, for example CJ1 and then
        // CT2; the counter is shared by both flags. Goods and supplier names are copied from their
        // tables as they stand at this moment, so those rows have to be stored first.
        db().insert(QStringLiteral("jxc_goodslist"),
                    {{QStringLiteral("gl_flag"), flag},
                     {QStringLiteral("gl_djh"), number.isEmpty() ? flag.toUpper() + QString::number(++m_count) : number},
                     {QStringLiteral("gl_kdrq"), date},
                     {QStringLiteral("g_sn"), goods},
                     {QStringLiteral("g_name"), db().text(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {goods})},
                     {QStringLiteral("ck_sn"), warehouse},
                     {QStringLiteral("ghs_sn"), supplier},
                     {QStringLiteral("ghs_name"),
                      db().text(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn = ?"), {supplier})},
                     {QStringLiteral("u_name"), handler},
                     {QStringLiteral("gl_sl"), sign * qty},
                     {QStringLiteral("gl_dj"), price},
                     {QStringLiteral("gl_je"), sign * qty * price},
                     {QStringLiteral("gl_zje"), sign * qty * price},
                     {QStringLiteral("gl_taxje"), 0}});
    }
    // The upper bound carries a time so that an entry on the last day falls inside with or without
    // a time of its own, while 2024-04-01 falls outside.
    statistics::PurchaseFilter march() const
    {
        statistics::PurchaseFilter f;
        f.from = QStringLiteral("2024-03-01");
        f.to = QStringLiteral("2024-03-31 23:59:59");
        return f;
    }
    // The statement builder fills the parameters while it composes the text, so it has to run
    // before the query, and both must come from the same call. Each call starts with empty
    // parameters, so one filter can be run repeatedly.
    Rows rows(const std::function<QString(Params &)> &statement)
    {
        Params params;
        const QString sql = statement(params);
        return db().query(sql, params);
    }
    // Keeps the row order, so one comparison with an expected list checks values, sorting and row
    // count together.
    QStringList column(const Rows &rs, const QString &field)
    {
        QStringList out;
        for (const Row &r : rs)
            out << r.text(field);
        return out;
    }
};

TEST_F(PurchaseStatisticsTest, ThePriceComparisonListsEachGoodsCheapestSupplierFirst)
{
    line("cj", "2024-03-02", "10000001", "300001", 10, 8);
    line("cj", "2024-03-03", "10000001", "300002", 10, 7.5);
    line("cj", "2024-03-20", "10000001", "300002", 10, 9); // a later rise: the lowest price stays
    line("cj", "2024-03-04", "10000002", "300003", 5, 2);
    line("cj", "2024-03-05", "10000002", "300001", 5, 2); // equal prices: by supplier code
    line("ct", "2024-03-06", "10000002", "300002", 1, 1); // returns are not compared
    line("cj", "2024-03-07", "10000003", "300001", 5, 1); // a disabled goods
    line("cj", "2024-03-07", "00000000", "300001", 1, 1); // the discount goods
    const Rows r = rows([&](Params &p) { return statistics::priceComparisonSql(march(), p); });
    // Supplier 300002 delivered the first goods at 7.5 and later at 9, yet has one row, at 7.5,
    // ahead of 300001 at 8. The return priced at 1 would lead the second goods if returns were
    // compared.
    EXPECT_EQ(column(r, "g_sn"), (QStringList{"10000001", "10000001", "10000002", "10000002"}));
    EXPECT_EQ(column(r, "ghs_sn"), (QStringList{"300002", "300001", "300001", "300003"}));
    EXPECT_EQ(column(r, "dj"), (QStringList{"7.5", "8", "2", "2"}));
}

// The goods and warehouses a receipt is compared under are looked up for each row: a goods or
// warehouse that does not exist keeps its rows out, a goods code listed twice counts its rows
// once, and the class and the operator's warehouses narrow the rows as they do everywhere.
TEST_F(PurchaseStatisticsTest, ThePriceComparisonTakesTheRowsOfGoodsAndWarehousesThatExist)
{
    addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"), QStringLiteral("100101")); // listed twice
    bindWarehouse(QStringLiteral("100001"), QStringLiteral("100001,"));
    bindWarehouse(QStringLiteral("100002"), QStringLiteral("100003,"));
    line("cj", "2024-03-02", "10000001", "300001", 10, 8);
    // The cheapest valid offer for this goods sits in the second warehouse, so the expected price
    // shows whether that warehouse was counted: 6 when it is, 8 when operator 100001 is limited to
    // the first.
    line("cj", "2024-03-03", "10000001", "300002", 10, 6, QStringLiteral("张三"), {}, QStringLiteral("100002"));
    line("cj", "2024-03-04", "10000002", "300001", 10, 3);
    line("cj", "2024-03-05", "10000004", "300001", 10, 1); // no such goods
    // nor such a warehouse
    line("cj", "2024-03-06", "10000001", "300003", 10, 5, QStringLiteral("张三"), {}, QStringLiteral("100009"));
    // Like the two rows before it, this one is cheaper than the valid offers. If it slipped
    // through, supplier 300003 would appear, which no case expects.
    line("cj", "2024-02-29", "10000001", "300003", 10, 1); // before the period
    struct Case {
        const char *classSn, *boundOperator;
        QStringList goods, suppliers, prices;
    };
    const Case cases[] = {
        {"", "", {"10000001", "10000001", "10000002"}, {"300002", "300001", "300001"}, {"6", "8", "3"}},
        {"", "100001", {"10000001", "10000002"}, {"300001", "300001"}, {"8", "3"}},
        {"100101", "", {"10000002"}, {"300001"}, {"3"}},
    };
    for (const Case &c : cases) {
        statistics::PurchaseFilter f = march();
        f.classSn = QLatin1String(c.classSn);
        f.boundOperator = QLatin1String(c.boundOperator);
        const Rows r = rows([&](Params &p) { return statistics::priceComparisonSql(f, p); });
        // Names the case in a failure message. The checks below do not abort, so one failing case
        // still lets the others run.
        SCOPED_TRACE(std::string("class ") + c.classSn + ", operator " + c.boundOperator);
        EXPECT_EQ(column(r, "g_sn"), c.goods);
        EXPECT_EQ(column(r, "ghs_sn"), c.suppliers);
        EXPECT_EQ(column(r, "dj"), c.prices);
    }
}

TEST_F(PurchaseStatisticsTest, TotalsNetReturnsAndClassesTakeTheirSubClasses)
{
    line("cj", "2024-03-31", "10000001", "300001", 10, 8); // the end day is inside the period
    line("ct", "2024-03-10", "10000001", "300001", 4, 8);
    line("cj", "2024-03-05", "10000002", "300002", 5, 2);
    line("cj", "2024-04-01", "10000002", "300002", 5, 2); // after the period
    statistics::PurchaseFilter f = march();
    Rows r = rows([&](Params &p) { return statistics::purchaseSummarySql(f, p); });
    ASSERT_EQ(r.size(), 2);
    // Goods 10000001 nets its return: 10 - 4 = 6 pieces and 80 - 32 = 48 in amount.
    EXPECT_EQ(r[0].num("gl_sl"), 6);
    EXPECT_EQ(r[0].num("gl_zje"), 48);
    // Narrowing to returns keeps the stored sign, so the total is -32, not 32.
    f.kind = QStringLiteral("退货单");
    r = rows([&](Params &p) { return statistics::purchaseSummarySql(f, p); });
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].num("gl_zje"), -32);

    f = march();
    f.classSn = QStringLiteral("1001"); // the class and the one below it, each on its own row
    r = rows([&](Params &p) { return statistics::purchaseClassSql(f, p); });
    EXPECT_EQ(column(r, "gc_sn"), (QStringList{"1001", "100101"}));
    r = rows([&](Params &p) { return statistics::purchaseDetailSql(f, p); });
    // The three March lines of both goods; the April line stays out although its class matches.
    EXPECT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].text("gl_kdrq"), QStringLiteral("2024-03-31")); // newest first

    // a typed supplier text matches by contains; a picked code exactly
    f = march();
    f.supplierText = QStringLiteral("二厂");
    EXPECT_EQ(rows([&](Params &p) { return statistics::purchaseDetailSql(f, p); }).size(), 1);
    // The typed text 二厂 is still set, and the picked code takes precedence over it. The result is
    // the receipt and the return of 300001; applying both conditions would find nothing.
    f.supplierSn = QStringLiteral("300001");
    EXPECT_EQ(rows([&](Params &p) { return statistics::purchaseDetailSql(f, p); }).size(), 2);
}

TEST_F(PurchaseStatisticsTest, TheSearchDialogsFiltersActOnOneSearchOnly)
{
    line("cj", "2024-03-02", "10000001", "300001", 10, 8);
    line("ct", "2024-03-03", "10000001", "300001", 4, 8);
    TF_Spcgtj w;
    w.show();
    ASSERT_EQ(w.gridMx->visibleRowCount(), 2);
    // The handler must be in place before the click that opens the dialog, because the checks
    // right after the click already read the filtered list.
    whenShown<TF_Spcgtj_Cx>([](TF_Spcgtj_Cx *d) {
        d->comDj->setCurrentIndex(d->comDj->findText(QStringLiteral("退货单")));
        QTest::keyClick(d, Qt::Key_F5);
    });
    ui::clickButton(&w, QStringLiteral("高级查找"));
    ASSERT_EQ(w.gridMx->visibleRowCount(), 1);
    EXPECT_EQ(w.gridMx->query()->field(QStringLiteral("gl_flag")), QStringLiteral("ct"));
    // A plain search from the window no longer carries the dialog's document kind, so the receipt
    // comes back beside the return.
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(w.gridMx->visibleRowCount(), 2);

    // a picked supplier on the summary, then a page change shows everything again
    w.PageControl1->setCurrentIndex(1);
    // Stored after the page was opened, so it can only appear through the search that follows.
    line("cj", "2024-03-04", "10000002", "300002", 5, 2);
    whenShown<TF_Spcgtj_Cx>([](TF_Spcgtj_Cx *d) {
        ui::typeText(d->tghs, QStringLiteral("WJ"));
        ASSERT_FALSE(d->RzPanel_Ghs->isHidden());
        d->RzPanel_Ghs->grid()->selectRow(1); // 文具二厂
        // F5 has two meanings in this dialog: with the supplier panel open it takes the selected
        // row, which the next check confirms, and only the second press starts the search.
        QTest::keyClick(d, Qt::Key_F5);
        EXPECT_EQ(d->supplierSn(), QStringLiteral("300002"));
        QTest::keyClick(d, Qt::Key_F5);
    });
    ui::clickButton(&w, QStringLiteral("高级查找"));
    ASSERT_EQ(w.gridHz->visibleRowCount(), 1);
    EXPECT_EQ(w.gridHz->query()->field(QStringLiteral("g_sn")), QStringLiteral("10000002"));
    // Going to another page and back is needed because selecting the page that is already current
    // signals no change.
    w.PageControl1->setCurrentIndex(4);
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.gridHz->visibleRowCount(), 2);

    // without the cost right: no prices or totals, no printing
    RightSeeCost = false;
    // The right changes while the window is open; hiding and showing it gives the window the
    // occasion to apply the new value.
    w.hide();
    w.show();
    EXPECT_FALSE(w.btn_Prin->isEnabled());
    for (const auto &c : w.gridMx->visibleColumns())
        EXPECT_TRUE(c.field != QLatin1String("gl_dj") && c.field != QLatin1String("gl_zje")) << c.field.toStdString();
}

TEST_F(PurchaseStatisticsTest, TheBuyersKeptFiltersOutliveTheWindowWhileTheSupplierDropsOnAPageChange)
{
    // Registration has to come first, since the window is checked and fetched by name below.
    registerStatisticsWindows();
    // Two settled receipts, one for each handler in different warehouses, and a pending one with
    // status 0.
    db().exec(QStringLiteral("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_status, a_name) "
                             "values ('CJ240302001', '300001', '100001', '2024-03-02', 80, 80, '900001', 1, 'admin'), "
                             "('CJ240303001', '300002', '100002', '2024-03-03', 20, 0, '900002', 1, 'admin'), "
                             "('CJ240304001', '300002', '100001', '2024-03-04', 50, 0, '900001', 0, 'admin')"));
    db().exec(QStringLiteral("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_status, a_name) "
                             "values ('CT240305001', '300001', '100001', '2024-03-05', -16, -16, '900001', 1, 'admin')"));
    db().exec(QStringLiteral("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_dj, jh_zje) values ('CJ240302001', '10000001', 10, 8, 80)"));
    // These ledger lines carry the same numbers, handlers and suppliers as the documents above, so
    // the document list and the summary page describe the same purchases.
    line("cj", "2024-03-02", "10000001", "300001", 10, 8, QStringLiteral("张三"), QStringLiteral("CJ240302001"));
    line("cj", "2024-03-03", "10000002", "300002", 10, 2, QStringLiteral("李四"), QStringLiteral("CJ240303001"),
         QStringLiteral("100002"));
    line("ct", "2024-03-05", "10000001", "300001", 2, 8, QStringLiteral("张三"), QStringLiteral("CT240305001"));

    // The handler is handed over through a global, set before the window is created and shown. The
    // window selects that name and empties the global, so a later opening does not inherit it.
    KeyFlag = QStringLiteral("李四");
    ASSERT_TRUE(WindowRegistry::checkRight(QStringLiteral("Ywycgtj")));
    auto *w = qobject_cast<TF_Ywycgtj *>(WindowRegistry::instance(QStringLiteral("Ywycgtj")));
    ASSERT_TRUE(w);
    w->show();
    EXPECT_EQ(w->comUser->currentText(), QStringLiteral("李四"));
    EXPECT_TRUE(KeyFlag.isEmpty());
    ASSERT_EQ(w->gridDj->visibleRowCount(), 1);
    w->comUser->setCurrentIndex(0); // 所有业务员
    QTest::keyClick(w, Qt::Key_F2);
    ASSERT_EQ(w->gridDj->visibleRowCount(), 3); // the pending receipt is not listed
    EXPECT_EQ(w->gridDj->query()->field(QStringLiteral("djh")), QStringLiteral("CT240305001")); // newest first
    // Rows count from zero and the newest comes first, so row 2 is the oldest document,
    // CJ240302001, the only one given a goods line in jxc_jhsp.
    w->gridDj->selectRow(2);
    EXPECT_EQ(w->gridDjmx->visibleRowCount(), 1);
    EXPECT_TRUE(w->labelDj->text().startsWith(QStringLiteral("CJ240302001  张三  文具一厂")));

    // the dialog: handler 张三, kind 进货单, supplier 文具一厂 picked
    whenShown<TF_Ywycgtj_Cx>([](TF_Ywycgtj_Cx *d) {
        d->comUser->setCurrentIndex(d->comUser->findText(QStringLiteral("张三")));
        d->comDj->setCurrentIndex(d->comDj->findText(QStringLiteral("进货单")));
        ui::commitText(d->tghs, QStringLiteral("一厂"));
        QTest::keyClick(d, Qt::Key_F5); // takes the panel's row
        QTest::keyClick(d, Qt::Key_F5);
    });
    ui::clickButton(w, QStringLiteral("查找"));
    // The handler chosen in the dialog is carried into the toolbar. Of his two listed documents
    // the kind drops the return, which leaves one.
    EXPECT_EQ(w->comUser->currentText(), QStringLiteral("张三"));
    ASSERT_EQ(w->gridDj->visibleRowCount(), 1);
    EXPECT_EQ(w->gridDj->query()->field(QStringLiteral("djh")), QStringLiteral("CJ240302001"));

    // another handler in the toolbar while the dialog holds 张三: nothing
    w->comUser->setCurrentIndex(w->comUser->findText(QStringLiteral("李四")));
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_EQ(w->gridDj->visibleRowCount(), 0);

    // closing and reopening keeps handler and kind; a page change drops the supplier
    w->hide();
    w->show();
    // The toolbar shows all handlers again, but the kept filters still act: without them three
    // documents would be listed, and with the handler alone two.
    EXPECT_EQ(w->comUser->currentText(), QStringLiteral("所有业务员"));
    EXPECT_EQ(w->gridDj->visibleRowCount(), 1); // 张三's receipt only
    w->PageControl1->setCurrentIndex(2);
    ASSERT_EQ(w->gridHz->visibleRowCount(), 1);
    EXPECT_EQ(w->gridHz->query()->field(QStringLiteral("u_name")), QStringLiteral("张三"));
    // Still 10 and not 10 - 2 = 8, because the kept kind limits the summary to receipts.
    EXPECT_EQ(w->gridHz->query()->rows().at(0).num(QStringLiteral("gl_sl")), 10); // the return is not a receipt
}

TEST_F(PurchaseStatisticsTest, TheBuyersWindowNeedsItsRight)
{
    registerStatisticsWindows();
    // The rights are a string with one character for each right. SQL counts characters from 1, so
    // this replaces the third with 0 and leaves the rest alone: 1111 would become 1101.
    db().exec(QStringLiteral("update jxc_role set tjgl = substr(tjgl, 1, 2) || '0' || substr(tjgl, 4) where r_sn = '100001'"));
    // The refusal comes from the check by name, before a window is created, and the message names
    // the window the operator was denied.
    EXPECT_FALSE(WindowRegistry::checkRight(QStringLiteral("Ywycgtj")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("业务员采购统计")));
}

} // namespace
