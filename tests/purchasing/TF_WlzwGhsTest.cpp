// "往来账务(供货商)" under the offscreen platform, on two suppliers: the document list with its
// pending receipts, the kind filter, the printed statement with its closing balance, the
// supplier each tab keeps against the global one, the goods supplied net of returns and
// the profit rate of goods whose net sales are 0.
#include "ReturnSupport.h"
#include "UiDriver.h"

#include "accounts/SettlementDialog.h"
#include "accounts/TF_LedgerWindows.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "frame/QueryFilters.h"
#include "platform/AppHome.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"
#include "purchasing/PurchasingModules.h"
#include "purchasing/SupplierStatement.h"
#include "purchasing/TF_WlzwGhs.h"
#include "purchasing/TF_WlzwGhs_GhsGh.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace purchasing;

namespace {

// The second supplier, added by the fixture; the base data's 100001 is the default one, so a test
// can tell a picked supplier from one filled in by default.
const QString X = QStringLiteral("100002");

// Adds a second supplier and helpers that save documents for either one, so the tests can check
// which supplier's rows a tab shows. Documents are saved first and the window is opened after
// them, apart from the rereads a test triggers itself. The supplier boxes share one picker panel,
// but a name in a box counts as a choice only after it was picked there. The global supplier and
// the payment switch outlive the window and are put back after each test.
class WlzwGhsTest : public ReturnTest {
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        QueryFilters::clear(QStringLiteral("WlzwGhs"));
        registerPurchasingWindows();
        // The short code lets the picker find the supplier by "WJ" as well as by its name, and
        // ghs_default 0 leaves 100001 as the one a tab fills in by itself.
        db().insert(QStringLiteral("jxc_ghsxx"), {{QStringLiteral("ghs_sn"), X},
                                                  {QStringLiteral("ghs_name"), QStringLiteral("文具批发")},
                                                  {QStringLiteral("ghs_jm"), QStringLiteral("WJPF")},
                                                  {QStringLiteral("ghs_forbid"), 0},
                                                  {QStringLiteral("ghs_default"), 0}});
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        window.reset();
        WindowRegistry::clear();
        QueryFilters::clear(QStringLiteral("WlzwGhs"));
        // The sales tab writes this global, so without the reset the next test would start with
        // its supplier.
        SelSupplierSn.clear();
        BillPaymentOn = QStringLiteral("0");
        ReturnTest::TearDown();
    }
    void open()
    {
        window = std::make_unique<TF_WlzwGhs>();
        window->resize(1200, 720);
        window->show();
        ui::settle();
    }
    // A receipt of the supplier saved and left waiting for audit: q at p, paid `paid`.
    QString pendingReceipt(const QString &supplier, const QString &goods, double q, double p, double paid,
                           const QString &date = {})
    {
        const QString n = newNumber();
        key(n, goods, q, p);
        // The header comes filled from the base fixture; the supplier and, when one is given, the
        // date are replaced before saving. Without a date the header keeps its own.
        auto h = header(n, paid);
        h.supplierSn = supplier;
        if (!date.isEmpty())
            h.date = date;
        // Hands back the number the save reports. No audit follows, so the receipt is listed but
        // has no posted lines.
        return saveReceipt(db(), h, settings()).billNo;
    }
    // Saves a return of q at p with the given refund. With audit false it stays pending and,
    // unlike a pending receipt, does not appear in the document list.
    QString returnOf(const QString &supplier, const QString &goods, double q, double p, double refund, bool audit)
    {
        const QString n = returnNumber();
        keyReturn(n, goods, q, p);
        auto h = returnHeader(n, refund);
        h.supplierSn = supplier;
        const QString saved = saveReturn(db(), h, returnSettings()).billNo;
        if (audit)
            EXPECT_TRUE(auditReturn(db(), saved, returnSettings()).ok());
        return saved;
    }
    // Document numbers in the order shown, so the tests compare the sorting too.
    QStringList listed() const
    {
        QStringList out;
        for (const Row &r : window->cxGrid1->visibleRows())
            out << r.text(QStringLiteral("djh"));
        return out;
    }
    void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        ui::settle();
    }
    // Clicks the middle of the tab instead of setting the index, so the switch takes the same way
    // as a user's.
    void chooseTab(int index)
    {
        QTabBar *bar = window->cxPage->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ui::settle();
    }
    // Types a supplier's name into the box and picks it with F5 in the picker.
    void pickSupplier(QLineEdit *box, const QString &typed)
    {
        ui::commitText(box, typed);
        ui::settle();
        // A fatal check leaves just this helper, not the test that called it. It makes sure the
        // panel is open, as F5 is meant for the picker and not for the window.
        ASSERT_FALSE(window->ghsPanel->isHidden());
        ui::pressKey(box, Qt::Key_F5);
        ui::settle();
    }
    // Unlike a picture made on request, this one is written on every run, into the build folder.
    void shot(const char *name)
    {
        QDir().mkpath(buildPath(QStringLiteral("screenshots")));
        window->grab().save(buildPath(QStringLiteral("screenshots/")) + QString::fromLatin1(name)
                            + QStringLiteral(".png"));
    }

    std::unique_ptr<TF_WlzwGhs> window;
};

} // namespace

// Three documents are saved and two are listed: the audited receipt of the other supplier and the
// pending one of X. The pending return is left out until it is audited.
TEST_F(WlzwGhsTest, PendingReceiptIsListedWithItsAmountsButNoLinesAndAPendingReturnIsNot)
{
    receive(QStringLiteral("10000001"), 10, 8); // the other supplier's audited receipt
    const QString pending = pendingReceipt(X, QStringLiteral("10000002"), 4, 2.5, 6);
    returnOf(X, QStringLiteral("10000002"), 1, 2.5, 0, false);
    open();
    EXPECT_EQ(listed().size(), 2); // every supplier while the box is empty
    // Picking reads the list again by itself; no search button is clicked in between.
    pickSupplier(window->tGhsName, QStringLiteral("文具"));
    EXPECT_EQ(window->tGhsName->text(), QStringLiteral("文具批发"));
    ASSERT_EQ(listed(), QStringList{pending});
    const Row r = window->cxGrid1->visibleRows().first();
    // 4 × 2.5 = 10 due, 6 paid at saving, 4 open.
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("yfje")), 10);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("sfje")), 6);
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("wfje")), 4);
    EXPECT_EQ(r.text(QStringLiteral("zflx")), QStringLiteral("进货支付"));
    EXPECT_TRUE(r.text(QStringLiteral("checker")).isEmpty());
    // The lower grid shows posted rows, and a receipt gets these with its audit.
    EXPECT_EQ(window->cxGrid2->visibleRowCount(), 0);
    EXPECT_TRUE(window->labLines->text().startsWith(pending + QStringLiteral(" 文具批发  入货仓库：")));
    const int owed = ui::columnOf(window->cxGrid1->view(), QStringLiteral("wfje"));
    EXPECT_EQ(window->cxGrid1->view()->model()->index(0, owed).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(window->cxGrid1->footerText(QStringLiteral("ghs_name")), QStringLiteral("记录数：1"));
}

// The refund still open counts as -24, so the filter has to keep amounts other than 0 and not just
// those above it. The receipt, paid in full, drops out.
TEST_F(WlzwGhsTest, OwedFilterKeepsAReturnWhoseRefundIsStillOpen)
{
    receive(QStringLiteral("10000001"), 10, 8); // paid in full: nothing owed
    const QString ret = returnOf(QStringLiteral("100001"), QStringLiteral("10000001"), 3, 8, 0, true);
    open();
    ASSERT_EQ(listed().size(), 2);
    ASSERT_TRUE(ui::pickPopupEntry(window->btn_GuoLv, QStringLiteral("欠款单据查询(Y)")));
    ASSERT_EQ(listed(), QStringList{ret});
    // 3 × 8 with nothing refunded, negative as for a return.
    EXPECT_DOUBLE_EQ(window->cxGrid1->visibleRows().first().num(QStringLiteral("wfje")), -24);
    // The lower grid follows the filtered list: the return's posted row.
    ASSERT_EQ(window->cxGrid2->visibleRowCount(), 1);
    EXPECT_EQ(window->cxGrid2->visibleRows().first().text(QStringLiteral("gl_djh")), ret);
    // "查看单据" previews the return in its bill template.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    // QFile::copy does not overwrite, so this also asserts that the test's folder held no earlier
    // template.
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/cgth.json")),
                            AppHome::path(QStringLiteral("report/cgth.json"))));
    // Filled while the preview is open and checked after it has closed; another kind of dialog
    // leaves it empty and the check fails.
    QStringList printed;
    ui::onNextDialog([&printed](QDialog *d) {
        if (auto *preview = qobject_cast<report::ReportPreview *>(d))
            printed = preview->document().texts();
        d->reject();
    });
    click(window->btn_ChaKan);
    EXPECT_TRUE(printed.join(QLatin1Char('|')).contains(ret)) << printed.join('|').toStdString();
    ASSERT_TRUE(ui::pickPopupEntry(window->btn_GuoLv, QStringLiteral("所有单据(V)")));
    EXPECT_EQ(listed().size(), 2);
}

// One row of the table below. The name becomes the end of the test's name, where GoogleTest takes
// letters, digits and underscores, and it must differ from the others.
struct ListCase {
    const char *name;
    const char *supplier, *key, *boundOperator;
    QStringList want; // receipts by position: 0 supplier 100001 in the main warehouse, 1 supplier X in 二号库
};
// Takes over the window fixture for its supplier X and its helpers; the window itself is never
// opened, as the SQL is run directly.
class StatementListTest : public WlzwGhsTest, public ::testing::WithParamInterface<ListCase> {};

// Two receipts differ in supplier and warehouse, so a filter that works leaves one of them, both
// or none. The statement's SQL is built and run without the window, which lets the bound operator
// be set freely.
TEST_P(StatementListTest, SupplierNumberAndWarehouseBindingNarrowTheList)
{
    db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), QStringLiteral("100002")},
                                             {QStringLiteral("ck_name"), QStringLiteral("二号库")},
                                             {QStringLiteral("ck_asn"), QStringLiteral("100009,")},
                                             {QStringLiteral("ck_default"), 0}});
    // Created first, so it comes first in the unfiltered case, where the order is compared as
    // well.
    const QString a = pendingReceipt(QStringLiteral("100001"), QStringLiteral("10000001"), 1, 8, 8);
    const QString b = pendingReceipt(X, QStringLiteral("10000002"), 2, 2.5, 0);
    // Moved by an update, because the helper saves into the header's warehouse. Operator 100009 is
    // bound to the new one and 100008 to none, so the latter sees nothing.
    db().exec(QStringLiteral("update jxc_jhd set ck_sn = '100002' where j_sn = ?"), {b});
    const ListCase &c = GetParam();
    StatementFilter f;
    // Wide enough that the dates exclude nothing and the filters under test decide alone.
    f.from = QStringLiteral("2000-01-01");
    f.to = QStringLiteral("9999-12-31 23:59:59");
    f.supplierSn = QString::fromLatin1(c.supplier);
    f.key = QString::fromLatin1(c.key);
    f.boundOperatorSn = QString::fromLatin1(c.boundOperator);
    Params p;
    // Fills p with the values the SQL refers to, so the two must be passed on together.
    const QString sql = statementDocumentsSql(f, p);
    QStringList got;
    // Bill numbers are made at run time, so they are turned into the positions used in the table.
    for (const Row &r : db().query(sql, p))
        got << (r.text(QStringLiteral("djh")) == a ? QStringLiteral("0") : QStringLiteral("1"));
    EXPECT_EQ(got, c.want);
}

// The filters are tried one at a time. The "%" case expects no row: the key is matched as plain
// text, while a wildcard would bring both receipts.
INSTANTIATE_TEST_SUITE_P(Documents, StatementListTest,
                         ::testing::Values(ListCase{"Everyone", "", "", "", {"0", "1"}},
                                           ListCase{"OneSupplier", "100002", "", "", {"1"}},
                                           ListCase{"NumberPart", "", "0002", "", {"1"}},
                                           ListCase{"PercentIsNoWildcard", "", "%", "", {}},
                                           ListCase{"BoundToTheSecondWarehouse", "", "", "100009", {"1"}},
                                           ListCase{"BoundToNone", "", "", "100008", {}}),
                         [](const ::testing::TestParamInfo<ListCase> &i) { return std::string(i.param.name); });

// The last day is given with its time up to 23:59:59, so entries made during that day belong to
// it.
struct BalanceCase {
    const char *name;
    const char *supplier, *to;
    double want;
};
// Needs the database alone, so it does without the purchasing fixtures and their documents.
class ClosingBalanceTest : public DbTest, public ::testing::WithParamInterface<BalanceCase> {};

// The balance is a running one, so it is read from the last row in time and not summed over rows;
// the sum is formed across suppliers. Rows of the same time are told apart by the order in which
// they were entered.
TEST_P(ClosingBalanceTest, LatestRowUpToTheDayOfOneOrEverySupplier)
{
    // Supplier 100001: 100 on the 5th, then 150 and 170 on the 20th (the later entry
    // counts), 999 after the period; 100002: 40 before it; a customer's row never counts.
    const struct {
        const char *type, *partner, *date;
        double balance;
    } rows[] = {{"ghs", "100001", "2026-11-05", 100},          {"ghs", "100001", "2026-11-20 10:00:00", 150},
                {"ghs", "100001", "2026-11-20 10:00:00", 170}, {"ghs", "100001", "2026-12-05", 999},
                {"ghs", "100002", "2026-10-01", 40},           {"kh", "100003", "2026-11-01", 500}};
    // Inserted in the order of the table, which is what makes 170 the later of the two entries of
    // 10:00:00.
    for (const auto &r : rows)
        db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), QString::fromLatin1(r.type)},
                                                  {QStringLiteral("k_ghskh"), QString::fromLatin1(r.partner)},
                                                  {QStringLiteral("k_rq"), QString::fromLatin1(r.date)},
                                                  {QStringLiteral("k_ljje"), r.balance}});
    const BalanceCase &c = GetParam();
    EXPECT_DOUBLE_EQ(supplierClosingBalance(db(), QString::fromLatin1(c.supplier), QString::fromLatin1(c.to)), c.want);
}

// Up to 30 November the total is 170 + 40 = 210: the 999 of December is too late and the
// customer's 500 is of another kind. Up to the 19th supplier 100001 stands at 100, and with no row
// yet the balance is 0.
INSTANTIATE_TEST_SUITE_P(Account, ClosingBalanceTest,
                         ::testing::Values(BalanceCase{"AllSuppliers", "", "2026-11-30 23:59:59", 210},
                                           BalanceCase{"OneSupplierSameDayLaterEntry", "100001", "2026-11-30 23:59:59",
                                                       170},
                                           BalanceCase{"WholeLastDayCounts", "100001", "2026-11-20 23:59:59", 170},
                                           BalanceCase{"BeforeTheLaterDay", "100001", "2026-11-19 23:59:59", 100},
                                           BalanceCase{"AllBeforeAnyRow", "", "2026-09-30 23:59:59", 0}),
                         [](const ::testing::TestParamInfo<BalanceCase> &i) { return std::string(i.param.name); });

// The closing balance comes from the account rows and not from the receipts listed: these leave 16
// and 0 open, while the statement must print 170 + 40 = 210.
TEST_F(WlzwGhsTest, EmptyBoxPrintsTheStatementOfAllSuppliersWithTheirSummedBalances)
{
    pendingReceipt(QStringLiteral("100001"), QStringLiteral("10000001"), 2, 8, 0, QStringLiteral("2026-11-10"));
    pendingReceipt(X, QStringLiteral("10000002"), 4, 2.5, 10, QStringLiteral("2026-11-12"));
    // The row of December lies after the period and must not count; the one of October lies before
    // it and still does, being the supplier's last balance.
    for (const auto &[partner, date, balance] :
         {std::tuple{"100001", "2026-11-20", 170.0}, std::tuple{"100001", "2026-12-05", 999.0},
          std::tuple{"100002", "2026-10-01", 40.0}})
        db().insert(QStringLiteral("jxc_ysyfk"), {{QStringLiteral("k_type"), QStringLiteral("ghs")},
                                                  {QStringLiteral("k_ghskh"), QString::fromLatin1(partner)},
                                                  {QStringLiteral("k_rq"), QString::fromLatin1(date)},
                                                  {QStringLiteral("k_ljje"), balance}});
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/ghsdzd.json")),
                            AppHome::path(QStringLiteral("report/ghsdzd.json"))));
    open();
    // Covers both receipts' dates. Setting the range is followed by a click on search, which reads
    // the list for it.
    window->dates1->setRange(QDate(2026, 11, 1), QDate(2026, 11, 30));
    click(window->btnSearch2);
    ASSERT_EQ(listed().size(), 2);
    shot("wlzwghs-documents");
    QStringList printed;
    ui::onNextDialog([&printed](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        ASSERT_NE(preview, nullptr);
        // Texts and PDF are taken before the dialog is rejected, as the preview is not available
        // once the click returns.
        printed = preview->document().texts();
        QDir().mkpath(buildPath(QStringLiteral("screenshots")));
        preview->exportPdfTo(buildPath(QStringLiteral("screenshots/ghsdzd.pdf")));
        d->reject();
    });
    click(window->btn_Prin);
    EXPECT_TRUE(printed.contains(QStringLiteral("所有供货商对账单"))) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("期末应付余额：210.00"))) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("往来时间：2026-11-01 至 2026-11-30")));
    EXPECT_TRUE(printed.contains(QStringLiteral("文具批发")));
}

// Each tab has its own choice of supplier. Opening the sales tab changes the global one to 100001,
// and a search back on the first tab must still use X, not the global.
TEST_F(WlzwGhsTest, FirstTabKeepsItsPickedSupplierAfterTheSalesTabAndRefusesATypedName)
{
    const QString mine = pendingReceipt(X, QStringLiteral("10000002"), 4, 2.5, 10);
    pendingReceipt(QStringLiteral("100001"), QStringLiteral("10000001"), 1, 8, 8);
    open();
    pickSupplier(window->tGhsName, QStringLiteral("WJ"));
    // One of two pending receipts, so a lost supplier choice would show up as a second row or as
    // the wrong one.
    ASSERT_EQ(listed(), QStringList{mine});
    chooseTab(2); // the sales tab puts the default supplier into the global
    EXPECT_EQ(SelSupplierSn, QStringLiteral("100001"));
    EXPECT_EQ(window->tGhsName3->text(), QStringLiteral("普通供货商"));
    chooseTab(0);
    click(window->btnSearch2);
    EXPECT_EQ(listed(), QStringList{mine});
    clearMessages();
    // Another supplier's name typed by hand is not a choice.
    window->tGhsName->clear();
    ui::commitText(window->tGhsName, QStringLiteral("普通供货商"));
    shot("wlzwghs-picker");
    click(window->btnSearch2);
    // The name exists, yet it was typed and not picked in the panel, so the search is refused.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请选择供货商！")});
    // A refused search leaves the rows of the last valid one in place.
    EXPECT_EQ(listed(), QStringList{mine});
}

// The summary nets receipt and return of a goods in one row, while the detail keeps both movements
// with their signs.
TEST_F(WlzwGhsTest, GoodsSuppliedAreNetOfAPartialReturnInTheSummaryAndBothRowsInTheDetail)
{
    receive(QStringLiteral("10000001"), 10, 8);
    returnOf(QStringLiteral("100001"), QStringLiteral("10000001"), 3, 8, 24, true);
    open();
    chooseTab(1); // an empty box takes the default supplier
    EXPECT_EQ(window->tghsname1->text(), QStringLiteral("普通供货商"));
    ASSERT_EQ(window->cxGrid21->visibleRowCount(), 1);
    const Row r = window->cxGrid21->visibleRows().first();
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("sl")), 7);
    // 10 × 8 = 80 less 3 × 8 = 24.
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("zje")), 56);
    EXPECT_EQ(window->cxGrid21->footerText(QStringLiteral("g_name")), QStringLiteral("1"));
    shot("wlzwghs-supplied");
    click(window->rLsb);
    ASSERT_EQ(window->cxGrid22->visibleRowCount(), 2);
    // The return is the second row and carries its quantity as a negative number.
    EXPECT_DOUBLE_EQ(window->cxGrid22->visibleRows().at(1).num(QStringLiteral("gl_sl")), -3);
    // The supplier X delivered nothing.
    window->tghsname1->clear();
    pickSupplier(window->tghsname1, QStringLiteral("文具"));
    // The box was emptied of the default supplier before the new name was typed, and the pick
    // alone refreshed the detail view that was still chosen.
    EXPECT_EQ(window->cxGrid22->visibleRowCount(), 0);
}

// The rate is the profit as a percentage of the sales amount. A sale and its full return leave 0
// to divide by, for which the summary must give 0; in the detail each row has an amount of its
// own.
TEST_F(WlzwGhsTest, ProfitRateIsZeroForGoodsWhoseNetSalesAreZero)
{
    // The test sets no date range, so the sales are dated today to fall into the one the tab opens
    // with.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const struct {
        const char *flag, *goods;
        double qty, amount, profit;
    } sales[] = {{"xs", "10000001", 2, 20, 5}, {"xt", "10000001", -2, -20, -5}, {"xs", "10000002", 1, 10, 3}};
    // Written directly as posted rows, which saves making sales documents for a purchasing test.
    for (const auto &s : sales)
        db().insert(QStringLiteral("jxc_goodslist"), {{QStringLiteral("gl_flag"), QString::fromLatin1(s.flag)},
                                                      {QStringLiteral("gl_djh"), QStringLiteral("XS2612160001")},
                                                      {QStringLiteral("gl_kdrq"), today},
                                                      {QStringLiteral("g_sn"), QString::fromLatin1(s.goods)},
                                                      {QStringLiteral("ck_sn"), QStringLiteral("100001")},
                                                      {QStringLiteral("gl_sl"), s.qty},
                                                      {QStringLiteral("gl_je"), s.amount},
                                                      {QStringLiteral("gl_zje"), s.amount},
                                                      {QStringLiteral("gl_lr"), s.profit}});
    open();
    chooseTab(2);
    ASSERT_EQ(window->cxGrid31->visibleRowCount(), 2);
    QHash<QString, double> rate;
    for (const Row &r : window->cxGrid31->visibleRows())
        rate.insert(r.text(QStringLiteral("g_sn")), r.num(QStringLiteral("lrl")));
    // Amount 20 - 20 and profit 5 - 5. The fallback of -1 makes a goods missing from the grid fail
    // instead of passing as 0.
    EXPECT_DOUBLE_EQ(rate.value(QStringLiteral("10000001"), -1), 0);
    // 3 of 10.
    EXPECT_DOUBLE_EQ(rate.value(QStringLiteral("10000002"), -1), 30);
    shot("wlzwghs-sales");
    click(window->rLsb3);
    ASSERT_EQ(window->cxGrid32->visibleRowCount(), 3);
    // The sale gives 5 of 20 and its return -5 of -20, both 25; the signs cancel out, so a return
    // shows the same rate as its sale.
    for (const Row &r : window->cxGrid32->visibleRows())
        EXPECT_DOUBLE_EQ(r.num(QStringLiteral("lrl")),
                         r.text(QStringLiteral("g_sn")) == QLatin1String("10000001") ? 25 : 30);
    // An empty supplier box is refused.
    window->tGhsName3->clear();
    clearMessages();
    click(window->btnSearch3);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("请选择供货商！")});
}

// The keyword belongs to the goods view and survives searches and a cancelled dialog, but not a
// visit to the sales tab. Disabling a goods hides it from the summary, while its movements stay in
// the detail.
TEST_F(WlzwGhsTest, GoodsFilterHoldsUntilTheSalesTabAndDisabledGoodsStayOutOfTheSummaryOnly)
{
    receive(QStringLiteral("10000001"), 10, 8);
    receive(QStringLiteral("10000003"), 2, 4);
    // Done after the receipt, so the goods has a posted row from the time before it was disabled.
    db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = '10000003'"));
    open();
    chooseTab(1);
    EXPECT_EQ(window->cxGrid21->visibleRowCount(), 1);
    click(window->rLsb);
    EXPECT_EQ(window->cxGrid22->visibleRowCount(), 2); // the disabled goods' row too
    // Queues the handler and then opens the dialog. F5 takes the typed keyword over and Escape
    // leaves the former one.
    const auto filterBy = [this](const QString &typed, bool confirm) {
        ui::onNextDialog([typed, confirm](QDialog *d) {
            auto *dialog = qobject_cast<TF_WlzwGhs_GhsGh *>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->LGhsName->text(), QStringLiteral("普通供货商"));
            ui::typeText(dialog->tkey, typed);
            ui::pressKey(dialog, confirm ? Qt::Key_F5 : Qt::Key_Escape);
        });
        click(window->btn_Search1);
    };
    filterBy(QStringLiteral("0003"), true);
    ASSERT_EQ(window->cxGrid22->visibleRowCount(), 1);
    EXPECT_EQ(window->cxGrid22->visibleRows().first().text(QStringLiteral("g_sn")), QStringLiteral("10000003"));
    filterBy(QStringLiteral("0001"), false); // cancelled: the keyword stays
    EXPECT_EQ(TF_WlzwGhs::goodsKeyword(), QStringLiteral("0003"));
    // Searching again keeps the keyword too: still the one row of 10000003.
    click(window->btnSearch11);
    EXPECT_EQ(window->cxGrid22->visibleRowCount(), 1);
    chooseTab(2); // the sales tab forgets it
    EXPECT_TRUE(TF_WlzwGhs::goodsKeyword().isEmpty());
    chooseTab(1);
    // The detail view is still the chosen one after coming back, and without the keyword both
    // goods are listed.
    EXPECT_EQ(window->cxGrid22->visibleRowCount(), 2);
}

// Follows one receipt from partly paid to settled: 80 due, 50 paid at saving, 30 paid through the
// dialog. The later payment goes into a column of its own, hkje.
TEST_F(WlzwGhsTest, PayingTheRestOfAReceiptShowsInPaidLaterAndClearsWhatIsOwed)
{
    registerLedgerWindows();
    // Needed before the window opens, or the payment button checked below stays hidden.
    BillPaymentOn = QStringLiteral("1");
    const QString n = newNumber();
    key(n, QStringLiteral("10000001"), 10, 8);
    saveReceipt(db(), header(n, 50, 1), settings()); // the rest booked as owed
    ASSERT_TRUE(auditReceipt(db(), n, settings()).ok);
    open();
    ASSERT_FALSE(window->btn_Fukuan->isHidden());
    ASSERT_EQ(listed(), QStringList{n});
    EXPECT_DOUBLE_EQ(window->cxGrid1->visibleRows().first().num(QStringLiteral("wfje")), 30);
    ui::onNextDialog([](QDialog *d) {
        auto *pay = qobject_cast<SettlementDialog *>(d);
        ASSERT_NE(pay, nullptr);
        // The box may already hold a proposed amount; selecting it makes the typed 30 replace it
        // instead of being added to it.
        pay->edtAmount->selectAll();
        ui::typeText(pay->edtAmount, QStringLiteral("30"));
        pay->comAccount->setCurrentIndex(pay->comAccount->findText(QStringLiteral("现金")));
        ui::pressKey(pay, Qt::Key_F5);
    });
    click(window->btn_Fukuan);
    // The list was read again by the payment itself, and the settled receipt stays in it.
    ASSERT_EQ(listed(), QStringList{n});
    const Row r = window->cxGrid1->visibleRows().first();
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("hkje")), 30);
    // 80 - 50 - 30.
    EXPECT_DOUBLE_EQ(r.num(QStringLiteral("wfje")), 0);
    const int later = ui::columnOf(window->cxGrid1->view(), QStringLiteral("hkje"));
    EXPECT_EQ(window->cxGrid1->view()->model()->index(0, later).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::blue));
}
