// The stock alarm window on one fixture: both views, the four-kind history of the focused
// goods with its sums, and the change of the minimum.
#include "StockFixture.h"
#include "UiDriver.h"

#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "stock/StockAlarmHistory.h"
#include "stock/TF_Kcbj.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Builds one small set of goods, stock and documents before each test, then checks it from two
// sides. The first test calls the movement query directly and compares whole result lines; the
// second drives the window with clicks and keys and reads back its grids, footers and the
// database. The steps of the second test build on one another: the minimum it changes through the
// dialog has to be put back before the single-warehouse view can list the same goods again.
const QString W1 = QStringLiteral("100001"), W2 = QStringLiteral("100002");
const QString Low = QStringLiteral("10000001"), Off = QStringLiteral("10000002"), Minus = QStringLiteral("10000003");

// The expected figures in both tests follow from the quantities entered here, so a new document or
// stock row for Low changes row counts and sums in each of them.
class KcbjTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        RightSeeCost = true;
        addGoods(Low, QStringLiteral("铅笔"), 5, 9);
        addStock(Low, W1, 2, 5, 2);
        addGoods(Off, QStringLiteral("墨水"), 3, 6);
        addStock(Off, W1, 1, 3, 1);
        // Off holds 1 against a minimum of 5, so only this flag keeps it out of the list of all
        // warehouses.
        db().exec(QStringLiteral("update jxc_goods set g_jy = 1 where g_sn = ?"), {Off});
        addGoods(Minus, QStringLiteral("杯子"), 7, 12); // minimum 0, stock below it
        addStock(Minus, W2, -1, 7, -1);
        db().exec(QStringLiteral("update jxc_goods set g_zdkc = 5 where g_sn in (?, ?)"), {Low, Off});
        db().insert(QStringLiteral("jxc_ghsxx"), {{"ghs_sn", "S9"}, {"ghs_name", "文具厂"}});
        db().insert(QStringLiteral("jxc_hyxx"), {{"hy_sn", "M9"}, {"hy_name", "张三"}});
        db().insert(QStringLiteral("jxc_user"), {{"u_sn", "U9"}, {"u_name", "李四"}});
        // Half a minute before midnight: a range ending at today's 00:00:00 would miss all of
        // these documents.
        const QString d = today() + QStringLiteral(" 23:59:30");
        document("jxc_jhd", "jxc_jhsp", "j_sn", "JH1", "j_jhrq", d, "j_status", 1, "ghs_sn", "S9", "jh_sl", 3);
        // Status 0 with a quantity of 50: if such a document were counted, the incoming sum would
        // be 54 instead of 4.
        document("jxc_jhd", "jxc_jhsp", "j_sn", "JH2", "j_jhrq", d, "j_status", 0, "ghs_sn", "S9", "jh_sl", 50);
        document("jxc_thd", "jxc_thsp", "gl_djh", "TH1", "th_thrq", d, "th_status", 1, "ghs_sn", "S9", "th_sl", 1);
        document("jxc_lsxsd", "jxc_lsxssp", "gl_djh", "XS1", "ls_xsrq", d, "ls_status", 1, "kh_sn", "M9", "ls_sl", 2);
        document("jxc_xsthd", "jxc_xsthsp", "gl_djh", "XT1", "th_xsrq", d, "th_status", 1, "kh_sn", "M9", "th_sl", 1);
        // A document of the second warehouse is not among the first's.
        document("jxc_lsxsd", "jxc_lsxssp", "gl_djh", "XS2", "ls_xsrq", d, "ls_status", 1, "kh_sn", "M9", "ls_sl", 4,
                 W2);
    }
    // Writes a head row and a single goods line joined by the same number. The column names are
    // parameters because they differ between the kinds of document. The line is always for Low and
    // the handler always U9, which is why removing that one user empties the whole history.
    void document(const char *head, const char *lines, const char *number, const char *no, const char *dateField,
                  const QString &date, const char *status, int state, const char *partner, const char *partnerSn,
                  const char *qty, double q, const QString &warehouse = W1)
    {
        db().insert(QLatin1String(head), {{number, no},
                                          {dateField, date},
                                          {status, state},
                                          {partner, partnerSn},
                                          {"ck_sn", warehouse},
                                          {"u_sn", "U9"},
                                          {"a_name", "admin"}});
        db().insert(QLatin1String(lines), {{number, no}, {"g_sn", Low}, {qty, q}});
    }
    // Keeps the order of the rows on screen, so comparing the result checks the sorting as well as
    // the content.
    QStringList codes(const ListGrid *grid) const
    {
        QStringList out;
        for (const Row &r : grid->visibleRows())
            out << r.text(QStringLiteral("g_sn"));
        return out;
    }
};

TEST_F(KcbjTest, TheHistoryListsFourKindsInOrderWithTheWholeLastDay)
{
    const Rows rows = stock::goodsMovements(db(), Low, today(), rangeEndText(QDate::currentDate()), W1);
    QStringList seen;
    for (const Row &r : rows)
        seen << r.text(QStringLiteral("djh")) + QLatin1Char(' ') + r.text(QStringLiteral("sm")) + QLatin1Char(' ')
                    + r.text(QStringLiteral("dw")) + QLatin1Char(' ') + r.text(QStringLiteral("rks"))
                    + QLatin1Char('/') + r.text(QStringLiteral("cks"));
    // Purchases and customer returns fill rks, supplier returns and sales fill cks. The four share
    // one timestamp, so their order here cannot come from the dates. JH2 is absent for its status,
    // XS2 for its warehouse.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("JH1 进货入库 文具厂 3/0"), QStringLiteral("TH1 退货出库 文具厂 0/1"),
                                 QStringLiteral("XS1 销售出库 张三 0/2"), QStringLiteral("XT1 退货入库 张三 1/0")}));
    // "-1" stands for all warehouses and adds XS2 to the four above.
    EXPECT_EQ(stock::goodsMovements(db(), Low, today(), rangeEndText(QDate::currentDate()), QStringLiteral("-1")).size(),
              5);
    // A handler without a master row hides the document.
    db().exec(QStringLiteral("delete from jxc_user where u_sn = 'U9'"));
    EXPECT_TRUE(stock::goodsMovements(db(), Low, today(), rangeEndText(QDate::currentDate()), W1).isEmpty());
}

TEST_F(KcbjTest, BothViewsHistorySumsAndTheMinimumChange)
{
    TF_Kcbj window;
    window.show();
    ui::settle();
    ASSERT_EQ(window.cbCk->currentText(), QStringLiteral("所有仓库"));
    EXPECT_EQ(codes(window.cxGrid), (QStringList{Minus, Low})); // lowest stock first, the disabled goods left out
    EXPECT_EQ(window.cxGrid->footerText(QStringLiteral("g_name")), QStringLiteral("2"));

    // Rows count from 0, so this is Low, after Minus with its stock of -1.
    ui::clickRow(window.cxGrid->view(), 1);
    EXPECT_EQ(window.lblName->text(), QStringLiteral("进货销售明细：铅笔"));
    EXPECT_EQ(window.mxGrid->visibleRowCount(), 5);
    // JH1 with 3 and XT1 with 1.
    EXPECT_EQ(window.mxGrid->footerText(QStringLiteral("rks")), QStringLiteral("4.00"));
    // TH1 with 1, XS1 with 2 and XS2 with 4, as all warehouses are chosen.
    EXPECT_EQ(window.mxGrid->footerText(QStringLiteral("cks")), QStringLiteral("7.00"));
    window.grab().save(buildPath(QStringLiteral("kcbj-window.png")));

    // "修改数量" under all warehouses writes the typed minimum; the goods then leaves the list.
    bool shown = false;
    // Registered before the click, because the dialog is answered while the click is still being
    // handled.
    ui::onNextDialog([&shown](QDialog *d) {
        shown = true;
        auto *modi = qobject_cast<TF_Kcbj_Modi *>(d);
        ASSERT_TRUE(modi);
        // Selects the old minimum so that the typed 2 replaces it rather than being added to its
        // digits.
        modi->edtXx->selectAll();
        ui::typeText(modi->edtXx, QStringLiteral("2"));
        QApplication::setActiveWindow(modi);
        ui::pressKey(modi->edtXx, Qt::Key_F5);
    });
    QTest::mouseClick(window.btnModi, Qt::LeftButton);
    ASSERT_TRUE(shown) << messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_zdkc from jxc_goods where g_sn = ?"), {Low}), 2);
    // Low has 2 in stock and now a minimum of 2: the list takes only stock strictly below the
    // minimum. Minus stays, with -1 below 0.
    EXPECT_EQ(codes(window.cxGrid), QStringList{Minus});

    // One warehouse: its stock rows only, the disabled goods among them; "修改数量" does nothing.
    db().exec(QStringLiteral("update jxc_goods set g_zdkc = 5 where g_sn = ?"), {Low});
    window.cbCk->setCurrentIndex(1); // the first warehouse
    EXPECT_EQ(codes(window.cxGrid), (QStringList{Off, Low}));
    ui::clickRow(window.cxGrid->view(), 1);
    // XS2 belongs to the other warehouse and drops out of the five.
    EXPECT_EQ(window.mxGrid->visibleRowCount(), 4);
    bool opened = false;
    ui::onNextDialog([&](QDialog *d) {
        opened = true;
        d->reject();
    });
    QTest::mouseClick(window.btnModi, Qt::LeftButton);
    // No dialog came to use up the handler, and it refers to the local variable opened, so it must
    // not outlive this test.
    ui::forgetDialogs();
    EXPECT_FALSE(opened);
    EXPECT_DOUBLE_EQ(db().number(QStringLiteral("select g_zdkc from jxc_goods where g_sn = ?"), {Low}), 5);
}

} // namespace
