// The header change of pending sales and customer returns: the data functions on a fresh
// database (new number and lines, the stock test of another warehouse, the refusal of a
// return, the spreading of paid ≠ due), then the dialog opened from each window's pending
// tab as an operator opens it.
#include "ReturnFixture.h"
#include "UiDriver.h"

#include "common/DocumentData.h"
#include "common/DocumentKind.h"
#include "platform/WindowRegistry.h"
#include "sales/SalesHeaderChange.h"
#include "sales/TF_ModiDateXs.h"
#include "sales/TF_Spxs.h"
#include "sales/TF_Xsth.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace sales;

namespace {

const QString Pencil = QStringLiteral("10000001");
const QString Rubber = QStringLiteral("10000002");
const QString Plenty = QStringLiteral("100002"); // ten pencils, no rubber row
const QString Scant = QStringLiteral("100003");  // one pencil

class HeaderChangeTest : public ReturnTest {
protected:
    void SetUp() override
    {
        ReturnTest::SetUp();
        for (const auto &[sn, name] : {std::pair{Plenty, "分仓库"}, std::pair{Scant, "小仓库"}})
            db().insert(QStringLiteral("jxc_ckxx"), {{QStringLiteral("ck_sn"), sn},
                                                     {QStringLiteral("ck_name"), QString::fromUtf8(name)},
                                                     {QStringLiteral("ck_default"), 0},
                                                     {QStringLiteral("ck_pos"), 0}});
        stockRow(Pencil, Plenty, 10);
        stockRow(Pencil, Scant, 1);
    }
    void stockRow(const QString &goods, const QString &warehouse, double qty)
    {
        db().insert(QStringLiteral("jxc_kcsp"), {{QStringLiteral("g_sn"), goods},
                                                 {QStringLiteral("ck_sn"), warehouse},
                                                 {QStringLiteral("kc_sl"), qty},
                                                 {QStringLiteral("kc_zsl"), qty},
                                                 {QStringLiteral("kc_cbj"), 6},
                                                 {QStringLiteral("kc_xssl"), 0}});
    }
    // A pending sale of three pencils at 10 (and a rubber at 4), left on account.
    QString pendingSale(bool withRubber = false)
    {
        const QString n = newNumber();
        key(n, Pencil, 3, 10, 6);
        if (withRubber)
            key(n, Rubber, 1, 4, 2.5);
        return saveSlip(db(), header(n, 0, 1), settings()).number;
    }
    QString pendingRubberReturn()
    {
        const QString n = returnNumber();
        keyReturn(n, Pencil, 1, 10);
        keyReturn(n, Rubber, 1, 4);
        return saveReturn(db(), returnHeader(n, 14), settings()).number;
    }
    SalesHeaderChange unchanged(const QString &number, const QString &date)
    {
        SalesHeaderChange c;
        c.loadedBillNo = c.billNo = number;
        c.loadedDate = c.date = date;
        c.warehouseSn = QStringLiteral("100001");
        c.handlerSn = QStringLiteral("100001");
        c.settlement = 1;
        c.account = QStringLiteral("现金");
        return c;
    }
    QString saleHead(const QString &number, const char *column)
    {
        return db().text(QStringLiteral("select ") + QLatin1String(column)
                             + QStringLiteral(" from jxc_lsxsd where gl_djh = ?"),
                         {number});
    }
    int lineCount(const char *table, const QString &number)
    {
        return int(value(QStringLiteral("select count(*) from ") + QLatin1String(table)
                             + QStringLiteral(" where gl_djh = ?"),
                         {number}));
    }
};

// A new date: the number of that day, drawn over the lines, and every line follows it.
struct DateCase {
    const char *name;
    bool sale;
};
class HeaderChangeDateTest : public HeaderChangeTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(HeaderChangeDateTest, NewDateRenumbersAndTheLinesFollow)
{
    const bool sale = GetParam().sale;
    const QString number = sale ? pendingSale(true) : pendingRubberReturn();
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const DocumentKind &k = sale ? SalesSlipKind() : SalesReturnKind();
    SalesHeaderChange c = unchanged(number, today());
    c.date = yesterday;
    c.billNo = documents::numberForDate(db(), k, yesterday);
    c.note = QStringLiteral(" 改日期 ");
    const QString renewed = sale ? changePendingSale(db(), c, settings()) : changePendingReturn(db(), c);
    EXPECT_EQ(renewed, c.billNo);
    EXPECT_EQ(renewed.left(8), k.prefix + QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd")));
    const char *lines = sale ? "jxc_lsxssp" : "jxc_xsthsp";
    EXPECT_EQ(lineCount(lines, number), 0);
    EXPECT_EQ(lineCount(lines, renewed), 2);
    const auto head = db().one(QStringLiteral("select * from ") + k.headerTable + QStringLiteral(" where gl_djh = ?"),
                               {renewed});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->text(k.dateColumn), yesterday);
    EXPECT_EQ(head->text(k.columnPrefix + QStringLiteral("note")), QStringLiteral("改日期"));
    EXPECT_EQ(head->integer(k.status()), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeaderChangeDateTest,
                         ::testing::Values(DateCase{"Sale", true}, DateCase{"Return", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A sale moved to another warehouse: a goods short there, or without a stock row there, is
// refused without negative stock and asked with it.
struct MoveCase {
    const char *name;
    bool withRubber;     // the rubber has no stock row in the plenty warehouse
    bool negativeStock;  // cs_kc
    bool answer;
    bool moved;
    const char *message; // the start of the last message
};
class SaleMoveTest : public HeaderChangeTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SaleMoveTest, StockOfTheNewWarehouseIsTestedFirst)
{
    const MoveCase &m = GetParam();
    const QString number = pendingSale(m.withRubber);
    AllowNegativeStock = m.negativeStock ? QStringLiteral("True") : QStringLiteral("False");
    answerQuestions(m.answer);
    clearMessages();
    SalesHeaderChange c = unchanged(number, today());
    c.warehouseSn = m.withRubber ? Plenty : Scant;
    const QString result = changePendingSale(db(), c, settings());
    EXPECT_EQ(result.isEmpty(), !m.moved);
    EXPECT_EQ(saleHead(number, "ck_sn"), m.moved ? c.warehouseSn : QStringLiteral("100001"));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(QString::fromUtf8(m.message))) << messages().last().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Warehouses, SaleMoveTest,
    ::testing::Values(MoveCase{"ShortRefused", false, false, true, false, ""},
                      MoveCase{"ShortAskedYes", false, true, true, true, ""},
                      MoveCase{"ShortAskedNo", false, true, false, false, ""},
                      MoveCase{"NoRowRefused", true, false, true, false, "当前仓库中商品‘橡皮’库存不足"},
                      MoveCase{"NoRowAskedYes", true, true, true, true, "当前仓库中商品‘橡皮’不存在"},
                      MoveCase{"NoRowAskedNo", true, true, false, false, "当前仓库中商品‘橡皮’不存在"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HeaderChangeTest, ReturnRefusedWhereAGoodsHasNoStockRow)
{
    const QString number = pendingRubberReturn();
    SalesHeaderChange c = unchanged(number, today());
    c.warehouseSn = Plenty;
    c.paid = head(number, "th_sfje");
    EXPECT_TRUE(changePendingReturn(db(), c).isEmpty());
    EXPECT_EQ(messages().last(), QStringLiteral("当前仓库中不存在商品：“10000002”，不能更换仓库！"));
    EXPECT_EQ(db().text(QStringLiteral("select ck_sn from jxc_xsthd where gl_djh = ?"), {number}),
              QStringLiteral("100001"));
}

// "按实付款结算" with less paid than due: the difference goes onto the discount goods line.
TEST_F(HeaderChangeTest, SettlingByPaidSpreadsTheDifference)
{
    const QString number = pendingSale();
    SalesHeaderChange c = unchanged(number, today());
    c.settlement = 0;
    c.paid = 25;
    c.cardPaid = 40; // more than paid: it comes down to the paid amount
    ASSERT_EQ(changePendingSale(db(), c, settings()), number);
    EXPECT_DOUBLE_EQ(linesTotal(db(), number, settings()), 25);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select ls_zje from jxc_lsxssp where gl_djh = ? and g_sn = '00000000'"),
                           {number}),
                     -5);
    EXPECT_EQ(saleHead(number, "ls_jsfs"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(saleHead(number, "ls_sfje").toDouble(), 25);
    EXPECT_DOUBLE_EQ(saleHead(number, "pos_czk").toDouble(), 25);
}

// The dialog from the sale's pending tab: a new date shows that day's number, going back to
// the date as opened shows the number as opened; with sale times kept the stored date
// carries the time; the list shows the document under its new number.
TEST_F(HeaderChangeTest, SaleDialogFromThePendingTab)
{
    const QString number = pendingSale();
    RightChangeBillDate = true;
    RightSeeSalePrice = true;
    SaleDateWithTime = QStringLiteral("1");
    TF_Spxs window;
    window.resize(1180, 700);
    window.show();
    ui::settle();
    window.tabs()->setCurrentIndex(1);
    ASSERT_EQ(window.cxGrid2View->rowCount(), 1);
    ASSERT_FALSE(window.btnChangeHeader->isHidden());
    EXPECT_EQ(window.btnChangeHeader->text(), QStringLiteral("更改日期"));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    QString drawn;
    ui::onNextDialog([&](QDialog *d) {
        auto *changer = qobject_cast<TF_ModiDateXs *>(d);
        ASSERT_NE(changer, nullptr);
        EXPECT_EQ(changer->windowTitle(), QStringLiteral("修改开单日期"));
        EXPECT_EQ(changer->gldjh->text(), number);
        EXPECT_FALSE(changer->comJsfs->isHidden());
        EXPECT_EQ(changer->comJsfs->currentIndex(), 1);
        EXPECT_TRUE(changer->comGhs->isHidden());
        changer->dateCg->setDate(yesterday);
        drawn = changer->gldjh->text();
        EXPECT_EQ(drawn.mid(2, 6), yesterday.toString(QStringLiteral("yyMMdd")));
        changer->dateCg->setDate(QDate::currentDate());
        EXPECT_EQ(changer->gldjh->text(), number);
        changer->dateCg->setDate(yesterday);
        changer->grab().save(buildPath(QStringLiteral("modidatexs.png")));
        QTest::keyClick(changer, Qt::Key_F5);
    });
    QTest::mouseClick(window.btnChangeHeader, Qt::LeftButton);
    ASSERT_FALSE(drawn.isEmpty());
    const QString stored = saleHead(drawn, "ls_xsrq");
    EXPECT_EQ(stored.left(10), yesterday.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(stored.size(), 19); // "yyyy-MM-dd HH:mm:ss"
    EXPECT_EQ(lineCount("jxc_lsxssp", drawn), 1);
    ASSERT_EQ(window.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(window.cxGrid2View->query()->current().text(QStringLiteral("gl_djh")), drawn);
    ui::forgetDialogs();
    WindowRegistry::clear();
}

// The return's dialog from its pending list's menu: the settlement row is not its own, and
// saving unchanged keeps the stored amounts with their sign.
TEST_F(HeaderChangeTest, ReturnDialogKeepsTheStoredAmounts)
{
    const QString number = pendingReturn(2, 20);
    ASSERT_DOUBLE_EQ(head(number, "th_sfje"), -20);
    RightChangeBillDate = true;
    RightSeeSalePrice = true;
    TF_Xsth window;
    window.resize(1180, 700);
    window.show();
    ui::settle();
    window.tabs()->setCurrentIndex(1);
    ASSERT_EQ(window.cxGrid2View->rowCount(), 1);
    bool seen = false;
    ui::onNextDialog([&](QDialog *d) {
        auto *changer = qobject_cast<TF_ModiDateXs *>(d);
        ASSERT_NE(changer, nullptr);
        seen = true;
        EXPECT_TRUE(changer->comJsfs->isHidden());
        EXPECT_DOUBLE_EQ(changer->tsfje->text().toDouble(), -20);
        ui::clickButton(changer, QStringLiteral("保存(F5)"));
    });
    EXPECT_TRUE(ui::pickContextMenuEntry(window.cxGrid2View->view(), 0, QStringLiteral("更改日期(Z)")));
    EXPECT_TRUE(seen);
    EXPECT_DOUBLE_EQ(head(number, "th_sfje"), -20);
    EXPECT_DOUBLE_EQ(head(number, "th_yfje"), -20);
    EXPECT_EQ(lineCount("jxc_xsthsp", number), 1);
    ui::forgetDialogs();
    WindowRegistry::clear();
}

} // namespace
