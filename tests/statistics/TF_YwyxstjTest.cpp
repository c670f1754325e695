// The salesperson sales statistics and the counter-sale commissions under the offscreen
// platform, driven as an operator would: the three sub-pages with their lines, the filter
// dialog whose warehouse and kind outlive the window, the salesperson handed in by the
// salesperson window through the registry, the commission page, and the counter-sale
// window. With STORLANE_SHOTS set the windows are also written there to look at.
#include "StatisticsFixture.h"
#include "UiDriver.h"
#include "WhenShown.h"

#include "common/MasterRecords.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/AppHome.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/Workbook.h"
#include "platform/WindowRegistry.h"
#include "statistics/StatisticsModules.h"
#include "statistics/TF_Posxs_Tc.h"
#include "statistics/TF_Ywyxstj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// Preloads four documents of March 2024, two per salesperson, from which the expected values of
// the tests below are worked out. A changed quantity, price or payment in SetUp shifts totals and
// commissions in several tests at once.
class YwyxstjWindowTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // The four documents fall in the month that ends on this day, so the tests list them
        // without touching the period; the print test looks for 2024-03-01 as its start.
        Clock::setToday(QDate(2024, 3, 31));
        RightSeeCost = true;
        RightSeeSalePrice = true;
        addGoods(QStringLiteral("10000001"), QStringLiteral("铅笔"));
        addGoods(QStringLiteral("10000002"), QStringLiteral("橡皮"));
        // Erasers carry their own commission of 0.5 per piece, which takes the place of the
        // salesperson's rate: 乙's 10 % on profit plays no part in the expected 4.
        db().exec(QStringLiteral("update jxc_goods set g_tclb = 1, g_tc = 0.5 where g_sn = '10000002'"));
        db().exec(QStringLiteral("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid) values ('200001', '张三', "
                                 "'ZS', 0)"));
        // Mode 0 pays on sales and mode 1 on profit. The rate is a percentage, so 甲 at 5 earns 1.5
        // on 30 received.
        staff(QStringLiteral("300001"), QStringLiteral("甲"), 0, 5);
        staff(QStringLiteral("300002"), QStringLiteral("乙"), 1, 10);
        // 甲 sells pencils from the first warehouse to 张三; 乙 takes erasers back from the
        // walk-in customer into the second and sells to both from there.
        document("XS2403050001", "2024-03-05 09:00:00", "300001", "200001", "100001", 30, 30,
                 {{"10000001", "甲", 3, 10, 6}});
        // A return is entered with a negative quantity and negative sums, -2 × 2 = -4, so plain
        // addition nets it off against the sales.
        document("XT2403060001", "2024-03-06 09:00:00", "300002", "100001", "100002", -4, -4,
                 {{"10000002", "乙", -2, 2, 1}});
        document("XS2403070001", "2024-03-07 09:00:00", "300002", "200001", "100002", 20, 20,
                 {{"10000002", "乙", 10, 2, 1}});
        // The one document with nothing paid; its 12 due gives 甲 the negative commission row on
        // the second page.
        document("XS2403080001", "2024-03-08 09:00:00", "300001", "100001", "100002", 12, 0,
                 {{"10000001", "甲", 1, 12, 6}});
    }
    void TearDown() override
    {
        // The window goes before the base class tears down its environment, and the registry's
        // instances are destroyed before its registrations are cleared.
        window.reset();
        ui::forgetDialogs();
        WindowRegistry::destroyInstances();
        WindowRegistry::clear();
        Clock::setToday(QDate());
        StatisticsTest::TearDown();
    }
    void staff(const QString &sn, const QString &name, int mode, double rate)
    {
        db().insert(QStringLiteral("jxc_user"), {{QStringLiteral("u_sn"), sn},
                                                 {QStringLiteral("u_name"), name},
                                                 {QStringLiteral("u_tcfs"), mode},
                                                 {QStringLiteral("u_tc"), rate},
                                                 {QStringLiteral("u_zdlr"), 0},
                                                 {QStringLiteral("u_xs"), 1},
                                                 {QStringLiteral("u_jy"), 0}});
    }
    // The staff field is the salesperson's name, not the number, because the ledger row is filled
    // by u_name; the header takes the number separately. For a return only qty is negative, while
    // price and cost stay positive.
    struct Line {
        const char *goods, *staff;
        double qty, price, cost;
    };
    // An audited sale or return with its account row and one ledger row per line.
    void document(const char *number, const char *date, const char *staffSn, const char *customer,
                  const char *warehouse, double due, double paid, const std::vector<Line> &lines)
    {
        // The number's prefix alone decides between sale and return, and with it the header table,
        // the account row's type and the ledger flag.
        const bool ret = QLatin1String(number).startsWith(QLatin1String("XT"));
        // Both statements list their columns in the same order of meaning, so one list of seven
        // values serves either; a column added to one needs its counterpart at the same place in
        // the other.
        db().exec(ret ? QStringLiteral("insert into jxc_xsthd (gl_djh, th_xsrq, th_status, u_sn, kh_sn, ck_sn, th_yfje, "
                                       "th_sfje) values (?, ?, 1, ?, ?, ?, ?, ?)")
                      : QStringLiteral("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status, u_sn, kh_sn, ck_sn, ls_yfje, "
                                       "ls_sfje) values (?, ?, 1, ?, ?, ?, ?, ?)"),
                  {QLatin1String(number), QLatin1String(date), QLatin1String(staffSn), QLatin1String(customer),
                   QLatin1String(warehouse), due, paid});
        // The account row repeats the header's number, date, customer and sums. The due sum is not
        // checked against the lines, so callers have to keep it equal to their total.
        db().exec(QStringLiteral("insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_type, k_djlx, u_sn, k_ghskh) "
                                 "values (?, ?, ?, ?, 'kh', ?, ?, ?)"),
                  {QLatin1String(number), QLatin1String(date), due, paid, ret ? "XT" : "XS", QLatin1String(staffSn),
                   QLatin1String(customer)});
        for (const Line &l : lines) {
            const QString goods = QLatin1String(l.goods);
            // Goods and warehouse names are read back from their tables, so the goods must be
            // added before the document. The amounts follow from the line: 3 pencils at 10 costing
            // 6 give a total of 30, a cost of 18 and a profit of 12; the eraser return gives -4,
            // -2 and -2.
            db().insert(QStringLiteral("jxc_goodslist"),
                        {{QStringLiteral("gl_flag"), ret ? "xt" : "xs"},
                         {QStringLiteral("gl_djh"), QLatin1String(number)},
                         {QStringLiteral("gl_kdrq"), QLatin1String(date)},
                         {QStringLiteral("g_sn"), goods},
                         {QStringLiteral("g_name"),
                          db().text(QStringLiteral("select g_name from jxc_goods where g_sn = ?"), {goods})},
                         {QStringLiteral("ck_sn"), QLatin1String(warehouse)},
                         {QStringLiteral("ck_name"),
                          db().text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ?"),
                                    {QLatin1String(warehouse)})},
                         {QStringLiteral("ghs_sn"), QLatin1String(customer)},
                         {QStringLiteral("u_name"), QString::fromUtf8(l.staff)},
                         {QStringLiteral("gl_sl"), l.qty},
                         {QStringLiteral("gl_dj"), l.price},
                         {QStringLiteral("gl_dzl"), 1},
                         {QStringLiteral("gl_cbj"), l.cost},
                         {QStringLiteral("gl_zcb"), l.cost * l.qty},
                         {QStringLiteral("gl_zje"), l.price * l.qty},
                         {QStringLiteral("gl_je"), l.price * l.qty},
                         {QStringLiteral("gl_lr"), (l.price - l.cost) * l.qty},
                         {QStringLiteral("a_name"), CurAdminName}});
        }
    }
    void open()
    {
        window = std::make_unique<TF_Ywyxstj>();
        window->resize(1280, 720);
        window->show();
        ui::settle();
    }
    // reject() hides the dialog without destroying it, so the same object is shown again and the
    // test can tell which filters survive a closing.
    void reopen()
    {
        window->reject();
        ui::settle();
        window->show();
        ui::settle();
    }
    // Texts come in the order of the view, so comparing the list checks sorting, filtering and row
    // count together.
    static QStringList column(const ListGrid *grid, const char *field)
    {
        QStringList out;
        for (const Row &r : grid->visibleRows())
            out << r.text(QLatin1String(field));
        return out;
    }
    static void clickTab(QTabWidget *tabs, int index)
    {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        ui::settle();
    }
    // Does nothing unless the variable is set. The directory it names must exist already, as
    // saving a pixmap does not create it, and the result of saving is ignored, so a failed picture
    // does not fail the test.
    void shoot(QWidget *w, const char *name)
    {
        const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
        if (!shots.isEmpty())
            w->grab().save(shots + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    std::unique_ptr<TF_Ywyxstj> window;
};

TEST_F(YwyxstjWindowTest, TheThreeSubPagesListDocumentsGoodsTotalsAndEveryLineWithTheirLines)
{
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("业务员销售统计"));
    EXPECT_EQ(window->subPages->currentIndex(), 0);
    EXPECT_TRUE(window->tkey->isHidden());
    // Documents, latest first, with the lines of the current one below.
    EXPECT_EQ(column(window->gridDj, "djh"),
              (QStringList{"XS2403080001", "XS2403070001", "XT2403060001", "XS2403050001"}));
    EXPECT_EQ(column(window->gridDj, "fktype").at(2), QStringLiteral("退货支出"));
    EXPECT_TRUE(window->lblDjmx->text().startsWith(QStringLiteral("XS2403080001  甲  ")));
    EXPECT_EQ(column(window->gridDjmx, "g_sn"), QStringList{QStringLiteral("10000001")});
    ui::clickRow(window->gridDj->view(), 1);
    EXPECT_EQ(column(window->gridDjmx, "g_sn"), QStringList{QStringLiteral("10000002")});
    EXPECT_EQ(window->lblDjmx->text(), QStringLiteral("XS2403070001  乙  张三"));
    shoot(window.get(), "ywyxstj-documents");

    // Totals per goods and salesperson, returns netted off, with the goods' lines below.
    clickTab(window->subPages, 1);
    EXPECT_EQ(column(window->gridHz, "g_sn"), (QStringList{"10000001", "10000002"}));
    // Pencils 3 + 1 = 4 and erasers 10 - 2 = 8, the return's negative quantity being added in.
    EXPECT_EQ(column(window->gridHz, "sl"), (QStringList{"4", "8"}));
    ui::clickRow(window->gridHz->view(), 1);
    EXPECT_EQ(window->lblHzmx->text(), QStringLiteral("橡皮"));
    EXPECT_EQ(column(window->gridHzmx, "gl_djh"), (QStringList{"XS2403070001", "XT2403060001"}));

    // Every line, with the goods text only here.
    clickTab(window->subPages, 2);
    EXPECT_FALSE(window->tkey->isHidden());
    EXPECT_EQ(window->gridMx->visibleRowCount(), 4);
    ui::typeText(window->tkey, QStringLiteral("10000002"));
    ui::pressKey(window->tkey, Qt::Key_F2);
    EXPECT_EQ(column(window->gridMx, "gl_djh"), (QStringList{"XS2403070001", "XT2403060001"}));
    // Profit as a percentage of the amount: 10 / 20 for the sale and -2 / -4 for the return. The
    // signs cancel, so the return shows the same 50.
    EXPECT_EQ(column(window->gridMx, "lrl"), (QStringList{"50", "50"}));
}

TEST_F(YwyxstjWindowTest, TheDialogsWarehouseAndKindOutliveTheWindowButTheCustomerDoesNot)
{
    open();
    // Opens the dialog with the query button, sets it and confirms with F5. The handler is
    // registered before the click, because the modal dialog keeps the click from returning until
    // it is closed; the captured references are still alive when it runs.
    const auto filter = [&](const char *warehouse, const char *kind, bool customer) {
        ui::onNextDialog([&](QDialog *d) {
            auto *cx = qobject_cast<TF_Ywyxstj_Cx *>(d);
            ASSERT_NE(cx, nullptr);
            // findText gives -1 for an unknown text, which would leave the box without a choice,
            // so the names must match the entries exactly.
            cx->comCk->setCurrentIndex(cx->comCk->findText(QString::fromUtf8(warehouse)));
            cx->comType->setCurrentIndex(cx->comType->findText(QString::fromUtf8(kind)));
            if (customer) {
                ui::typeText(cx->tkh, QStringLiteral("ZS"));
                ASSERT_FALSE(cx->RzPanel_Kh->isHidden());
                EXPECT_EQ(cx->RzPanel_Kh->grid->visibleRowCount(), 1);
                QTest::mouseClick(cx->RzPanel_Kh->btnOk, Qt::LeftButton);
                EXPECT_EQ(cx->tkh->text(), QStringLiteral("张三"));
            }
            ui::pressKey(cx, Qt::Key_F5);
        });
        QTest::mouseClick(window->btnQuery, Qt::LeftButton);
        ui::settle();
    };
    // The second warehouse leaves three documents, the sale kind drops the return among them, and
    // the customer drops XS2403080001, which went to the walk-in customer.
    filter("二号仓库", "销售单", true);
    EXPECT_EQ(column(window->gridDj, "djh"), QStringList{QStringLiteral("XS2403070001")});
    // The goods detail takes the same choices on the ledger's flags.
    clickTab(window->subPages, 2);
    EXPECT_EQ(column(window->gridMx, "gl_djh"), QStringList{QStringLiteral("XS2403070001")});
    // The goods totals take none of them, and "查询" does nothing there.
    clickTab(window->subPages, 1);
    EXPECT_EQ(window->gridHz->visibleRowCount(), 2);
    bool opened = false;
    // The handler only records that a dialog came up. None does, so it is still waiting afterwards
    // and forgetDialogs() has to drop it before the next filter dialog is opened.
    ui::onNextDialog([&](QDialog *d) {
        opened = true;
        d->reject();
    });
    QTest::mouseClick(window->btnQuery, Qt::LeftButton);
    ui::settle();
    EXPECT_FALSE(opened);
    ui::forgetDialogs();

    reopen();
    EXPECT_EQ(window->subPages->currentIndex(), 0);
    // Warehouse and sale kind still hold, but with the customer gone XS2403080001 is listed as
    // well.
    EXPECT_EQ(column(window->gridDj, "djh"), (QStringList{"XS2403080001", "XS2403070001"}));
    // Confirming again with the all choices lifts them.
    filter("所有仓库", "所有单据", false);
    EXPECT_EQ(window->gridDj->visibleRowCount(), 4);
}

TEST_F(YwyxstjWindowTest, TheSalespersonWindowsNameComesThroughTheRegistryUnderTheMainWindowsRight)
{
    registerStatisticsWindows();
    // KeyFlag is a global that hands the name over: it is set before the window is shown and is
    // empty again afterwards, so a later showing does not reuse it.
    KeyFlag = QStringLiteral("乙");
    QString chosen;
    QStringList numbers;
    ui::onNextDialog([&](QDialog *d) {
        auto *w = qobject_cast<TF_Ywyxstj *>(d);
        ASSERT_NE(w, nullptr);
        chosen = w->comUser->currentText();
        numbers = column(w->gridDj, "djh");
        d->reject();
    });
    // True means that the window was permitted and shown; it is returned although the dialog ended
    // in reject().
    EXPECT_TRUE(WindowRegistry::showModal(QStringLiteral("Ywyxstj")));
    EXPECT_EQ(chosen, QStringLiteral("乙"));
    EXPECT_EQ(numbers, (QStringList{"XS2403070001", "XT2403060001"}));
    EXPECT_TRUE(KeyFlag.isEmpty());

    // An unknown name leaves everyone chosen.
    KeyFlag = QStringLiteral("无此人");
    ui::onNextDialog([&](QDialog *d) {
        chosen = qobject_cast<TF_Ywyxstj *>(d)->comUser->currentText();
        d->reject();
    });
    EXPECT_TRUE(WindowRegistry::showModal(QStringLiteral("Ywyxstj")));
    EXPECT_EQ(chosen, QStringLiteral("所有员工"));

    CurRoleSn = QStringLiteral("100002"); // a role with no rights
    // No dialog handler is set, since the missing right stops the call before a window opens and
    // leaves a message instead.
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Ywyxstj")));
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("您没有权限进行业务员销售统计！")));
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Posxs_Tc")));
    EXPECT_TRUE(Messages::lastText().startsWith(QStringLiteral("您没有权限进行POS销售提成！")));
}

TEST_F(YwyxstjWindowTest, TheSecondPageComputesTheSummaryOrTheDetailOfTheChosenRules)
{
    open();
    EXPECT_EQ(window->gridTc->query()->recordCount(), 0); // not computed on activation
    clickTab(window->pages, 1);
    EXPECT_TRUE(window->dateRange->isHidden());
    EXPECT_TRUE(window->rHzb->isChecked());
    // 甲: 30 + 12 due, 30 received at 5 %, 12 owed; 乙 (on profit) sold only erasers, which
    // earn by their per-piece rule: (10 − 2) × 0.5.
    QStringList rows;
    // Name, rule code and amount are joined into one text per row, so a single comparison covers
    // grouping, order and figures.
    for (const Row &r : window->gridTc->visibleRows())
        rows << r.text(QStringLiteral("hz_txt1")) + r.text(QStringLiteral("hz_flag")) + QLatin1Char('=')
                    + r.text(QStringLiteral("hz_ckzje"));
    // 30 × 5 % = 1.5 under 1001 for the money received, -12 × 5 % = -0.6 under 1002 for the money
    // owed, and 8 × 0.5 = 4 under 3001 for the pieces.
    EXPECT_EQ(rows, (QStringList{"甲1001=1.5", "甲1002=-0.6", "乙3001=4"}));
    shoot(window.get(), "ywyxstj-commission");

    QTest::mouseClick(window->rMxb, Qt::LeftButton);
    ui::settle();
    // The detail keeps the sources apart: 甲's paid and unpaid sales, then the two eraser documents
    // of 乙, which the summary had merged into one 3001 row.
    EXPECT_EQ(column(window->gridTcmx, "dsort"), (QStringList{"1001", "1002", "3001", "3001"}));
    // Index 3 stands for the per-piece rule 3001; the search button then recomputes the detail
    // with it.
    window->comTcfs->setCurrentIndex(3);
    QTest::mouseClick(window->btnSearch2, Qt::LeftButton);
    EXPECT_EQ(column(window->gridTcmx, "dsort"), (QStringList{"3001", "3001"}));
    shoot(window.get(), "ywyxstj-commission-detail");

    // "查看单据" here only goes to the documents.
    QTest::mouseClick(window->btnChakan2, Qt::LeftButton);
    EXPECT_EQ(window->pages->currentIndex(), 0);
    EXPECT_EQ(window->subPages->currentIndex(), 0);
    EXPECT_FALSE(window->dateRange->isHidden());
}

// The summary prints its own template with the second page's period; the documents print
// by salesperson under the combo's title; an empty commission detail still exports.
TEST_F(YwyxstjWindowTest, PrintingAndExportFollowThePageInView)
{
    // QFile::copy neither creates directories nor overwrites, so the directory is made first and
    // the asserted copies rely on a home without these templates.
    QDir().mkpath(AppHome::path(QStringLiteral("report")));
    for (const char *t : {"ywyxstc.json", "ywylrtc.json", "ywyxsdjb.json", "ywyxshzb.json", "ywyxsmxb.json"})
        ASSERT_TRUE(QFile::copy(sourcePath(QStringLiteral("resources/report/") + QLatin1String(t)),
                                AppHome::path(QStringLiteral("report/") + QLatin1String(t))));
    open();
    const QString shots = qEnvironmentVariable("STORLANE_SHOTS");
    // Prints the page in view and returns the preview's texts joined by a bar, so that a
    // contains() check does not match across two items. The preview is rejected inside the
    // handler, so the texts are filled in when the click returns.
    const auto print = [&](const char *name) {
        QStringList texts;
        ui::onNextDialog([&](QDialog *d) {
            auto *preview = qobject_cast<report::ReportPreview *>(d);
            ASSERT_NE(preview, nullptr);
            texts = preview->document().texts();
            if (!shots.isEmpty())
                preview->exportPdfTo(shots + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".pdf"));
            d->reject();
        });
        QTest::mouseClick(window->btn_Prin, Qt::LeftButton);
        ui::settle();
        return texts.join(QLatin1Char('|'));
    };
    QString printed = print("ywyxsdjb");
    EXPECT_TRUE(printed.contains(QStringLiteral("所有员工销售明细单据表")));
    // By salesperson, each one's documents together.
    EXPECT_EQ(column(window->gridDj, "uname"), (QStringList{"乙", "乙", "甲", "甲"}));
    clickTab(window->pages, 1);
    printed = print("ywyxstc");
    EXPECT_TRUE(printed.contains(QStringLiteral("业务员提成汇总表")));
    EXPECT_TRUE(printed.contains(QStringLiteral("商品按件提成")));
    EXPECT_TRUE(printed.contains(QStringLiteral("2024-03-01")));

    window->comTcfs->setCurrentIndex(5); // goods by profit: nothing sold
    // Switching to the detail also computes it, with the rule just chosen in the combo.
    QTest::mouseClick(window->rMxb, Qt::LeftButton);
    ui::settle();
    ASSERT_EQ(window->gridTcmx->visibleRowCount(), 0);
    const QString path = homePath() + QStringLiteral("/提成.xlsx");
    // The handler takes the path by value and finds the name box by the object name that Qt's own
    // file dialog gives it, which a native dialog would not offer.
    whenShown<QFileDialog>([path](QFileDialog *d) {
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(window->btn_Export, Qt::LeftButton);
    ui::settle();
    QString error;
    const auto sheet = workbook::readFirstSheet(path, &error);
    ASSERT_TRUE(sheet.has_value()) << error.toStdString();
    ASSERT_EQ(sheet->rows.size(), 1); // the captions only
    EXPECT_EQ(sheet->rows[0].value(0), QStringLiteral("业务员编号"));
}

TEST_F(YwyxstjWindowTest, TheCounterSaleWindowComputesOnShowingWithoutTheProfitColumns)
{
    TF_Posxs_Tc w;
    w.resize(1100, 560);
    w.show();
    ui::settle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("POS销售提成"));
    EXPECT_TRUE(w.btn_Prin->isHidden());
    EXPECT_EQ(w.gridTc->visibleRowCount(), 3);
    QStringList shownColumns;
    for (const auto &c : w.gridTc->visibleColumns())
        shownColumns << c.caption;
    // SetUp grants the right to see costs, so it is this window itself that leaves the profit
    // columns out, not a missing right.
    EXPECT_FALSE(shownColumns.contains(QStringLiteral("销售毛利")));
    EXPECT_FALSE(shownColumns.contains(QStringLiteral("可提成毛利")));
    EXPECT_TRUE(shownColumns.contains(QStringLiteral("提成比例")));
    shoot(&w, "posxs-tc");
    w.comTcfs->setCurrentIndex(3);
    ui::pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(column(w.gridTc, "hz_flag"), QStringList{QStringLiteral("3001")});
    // The three rows of the first computation have given way to the one of the second, so results
    // do not pile up in jxc_jxchz.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_jxchz where a_name = 'admin'")), 1);
}

} // namespace
