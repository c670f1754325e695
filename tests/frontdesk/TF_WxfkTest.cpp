// The barcode payment dialog and the payment log window, driven by keys and clicks against
// a fake gateway.
#include "BarcodeFixture.h"
#include "UiDriver.h"

#include "common/TextUtil.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frontdesk/FrontdeskModules.h"
#include "frontdesk/TF_Wxcx.h"
#include "frontdesk/TF_Wxfk.h"
#include "platform/Clock.h"
#include "platform/ReportPreview.h"
#include "platform/WindowRegistry.h"
#include "platform/Workbook.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// Runs the payment dialog as its caller does, through shared globals: PayBillNo and PayAmount go
// in, and after closing, the dialog result tells whether PayAmount holds a paid sum. Each test
// gives the fake gateway its reply first and then presses the key that sends the request, since
// the request is over when the key press returns. The outcome is read from the last message, the
// query button and the logged rows.
class WxfkTest : public BarcodePaymentTest {
protected:
    void SetUp() override
    {
        BarcodePaymentTest::SetUp();
        PayBillNo = kOrder;
        // The amount is in yuan here, while the gateway's messages count in fen: 12.34 appears
        // there as 1234.
        PayAmount = QStringLiteral("12.34");
        PayCallerCode = QStringLiteral("spxs");
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        BarcodePaymentTest::TearDown();
    }
    // Opens the dialog as the slip does and scans the code (the scanner ends it with Enter).
    std::unique_ptr<TF_Wxfk> open()
    {
        auto w = std::make_unique<TF_Wxfk>();
        w->show();
        // Qt gives keyboard focus only within the active window, and the first test checks that
        // focus has left the code field.
        QApplication::setActiveWindow(w.get());
        ui::settle();
        ui::typeText(w->tsqm, QStringLiteral("134567890123456789\r"));
        return w;
    }
};

} // namespace

TEST_F(WxfkTest, AScannedCodeAndF5PayAndEscHandsBackThePaidAmount)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("微信支付宝付款"));
    // The query button stays hidden until there is a payment whose outcome has to be asked for.
    EXPECT_TRUE(w->btnCx->isHidden());
    EXPECT_EQ(w->tdjh->text(), kOrder);
    // The scanner's Enter moved on and paid nothing.
    EXPECT_FALSE(ui::holdsFocus(w->tsqm));
    EXPECT_TRUE(gateway->requests.isEmpty());
    gateway->answer(signedReply(paidReply(), kKey));
    ui::pressKey(w.get(), Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("支付成功"));
    EXPECT_TRUE(w->tfhxx->toPlainText().contains(QStringLiteral("7551000001202503150001")));
    EXPECT_EQ(rows(), 1);
    QDir().mkpath(buildPath(QStringLiteral("screenshots")));
    w->grab().save(buildPath(QStringLiteral("screenshots/barcode_payment.png")));
    ui::pressKey(w.get(), Qt::Key_Escape);
    // Escape normally rejects a QDialog. Accepted therefore comes from the successful payment; the
    // test of failed payments gets Rejected from the same key.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(PayAmount, QStringLiteral("12.34"));
}

TEST_F(WxfkTest, F6AsksAfterAWaitingPaymentAndClosingHandsBackTheQueriedAmount)
{
    auto w = open();
    ui::pressKey(w.get(), Qt::Key_F6); // hidden: nothing is asked
    EXPECT_TRUE(gateway->requests.isEmpty());
    // This reply means neither paid nor failed: the customer still has to enter a password. The
    // dialog then shows the query button, which also brings F6 to life.
    gateway->answer(signedReply(needsQueryReply(), kKey));
    QTest::mouseClick(w->btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("需要用户输入支付密码"));
    ASSERT_FALSE(w->btnCx->isHidden());
    // An unpaid answer does not end the waiting, so F6 can ask again until the state is SUCCESS.
    gateway->answer(signedReply(tradeStateReply(QStringLiteral("NOTPAY")), kKey));
    ui::pressKey(w.get(), Qt::Key_F6);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("NOTPAY—未支付 付款金额：1234 分"));
    gateway->answer(signedReply(tradeStateReply(QStringLiteral("SUCCESS")), kKey));
    ui::pressKey(w.get(), Qt::Key_F6);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("SUCCESS—支付成功 付款金额：1234 分"));
    // One payment and two queries for the same order leave a single row in the log.
    EXPECT_EQ(rows(), 1);
    w->close(); // by the window's close box
    // QDialog turns a click on the close box into a rejection, so Accepted shows that this way out
    // hands the amount back just as Escape does.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(PayAmount, QStringLiteral("12.34"));
}

// Neither a failed payment nor a waiting one may change PayAmount. The typed 5 differs from the
// 12.34 handed in, so an amount passed back by mistake would show.
TEST_F(WxfkTest, AfterAFailureOrAWaitingPaymentNothingIsHandedBack)
{
    for (const QByteArray &reply : {signedReply(paidReply(), kKey, true), signedReply(needsQueryReply(), kKey)}) {
        auto w = open();
        w->tfkje->selectAll();
        ui::typeText(w->tfkje, QStringLiteral("5"));
        gateway->answer(reply);
        ui::pressKey(w.get(), Qt::Key_F5);
        ui::pressKey(w.get(), Qt::Key_Escape);
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(PayAmount, QStringLiteral("12.34"));
    }
    // Each pass adds one message, so the last but one belongs to the first reply, and the last is
    // the waiting message of the second.
    EXPECT_EQ(Messages::history().at(Messages::history().size() - 2).text, QStringLiteral("支付失败"));
    // The waiting order can be finished when the dialog is opened for it again.
    barpay::pendingQuery() = false;
    auto again = open();
    EXPECT_FALSE(again->btnCx->isHidden());
    // Another bill number gets no query button, so the offer is tied to the order that is waiting.
    PayBillNo = QStringLiteral("XS25031510002");
    auto other = open();
    EXPECT_TRUE(other->btnCx->isHidden());
}

TEST_F(WxfkTest, WhileTheGatewayIsAskedTheDialogWaitsAndATimeOutOffersTheQuery)
{
    auto w = open();
    gateway->delayMs = 300;
    gateway->fail(QStringLiteral("Operation timed out: no reply within 400 milliseconds"), true);
    bool waited = false;
    // Fires at 100 ms, inside the 300 ms the gateway takes. If the request blocked the event loop,
    // the timer could not run before pressKey returns, and `waited` would still be false at the
    // check.
    QTimer::singleShot(100, w.get(), [&] {
        // The dialog is still painted and processing events, with its buttons off.
        waited = !w->lblWait->isHidden() && !w->btnOK->isEnabled() && !w->btnExit->isEnabled();
    });
    ui::pressKey(w.get(), Qt::Key_F5);
    EXPECT_TRUE(waited);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("错误提示: Operation timed out: no reply within 400 milliseconds"));
    EXPECT_EQ(Messages::history().size(), 1);
    EXPECT_TRUE(w->lblWait->isHidden());
    EXPECT_TRUE(w->btnOK->isEnabled());
    // After a time-out nobody knows whether the customer was charged, so the dialog offers the
    // query instead of only reporting an error.
    EXPECT_FALSE(w->btnCx->isHidden());
    // Nothing is logged as long as no payment is confirmed.
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(tmpFiles().isEmpty());
}

TEST_F(WxfkTest, AnAmountOfTwoDecimalsAtMostAndAnEmptyCodeAreRefusedBeforeSending)
{
    // Built without open(), which would scan a code; the first check needs the field empty.
    auto w = std::make_unique<TF_Wxfk>();
    w->show();
    ui::pressKey(w.get(), Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("授权码不能为空！"));
    ui::typeText(w->tsqm, QStringLiteral("134567890123456789"));
    w->tfkje->selectAll();
    ui::typeText(w->tfkje, QStringLiteral("1.239"));
    // The field itself refuses the third decimal during typing, so 1.239 stops at 1.23 and no
    // rounding takes place.
    EXPECT_EQ(w->tfkje->text(), QStringLiteral("1.23"));
    w->tfkje->selectAll();
    // The code is filled in by now, so F5 gets past the check for an empty code and reaches the
    // one for the amount.
    ui::typeText(w->tfkje, QStringLiteral("0"));
    ui::pressKey(w.get(), Qt::Key_F5);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("付款金额必须大于0！"));
    EXPECT_TRUE(gateway->requests.isEmpty());
}

// ------------------------------------------------------------------ the log window

namespace {

// Seeds the payment log with rows placed around the edges of a month, so that the opening period,
// the totals and the filters each have a row to take and a row to leave out. The rows go straight
// into the table, without the payment dialog or the gateway.
class WxcxTest : public BarcodePaymentTest {
protected:
    void SetUp() override
    {
        BarcodePaymentTest::SetUp();
        // Pins today to the last day of March, which makes the opening period 2025-03-01 to
        // 2025-03-31. XS1 and XS2 fall inside it; XS3, from 28 February, does not.
        Clock::setToday(QDate(2025, 3, 31));
        add(QStringLiteral("XS1"), 1234, QStringLiteral("pay.weixin.micropay"), QStringLiteral("2025-03-02 08:00:00"));
        add(QStringLiteral("XS2"), 500, QStringLiteral("pay.alipay.micropay"), QStringLiteral("2025-03-31 23:59:30"));
        add(QStringLiteral("XS3"), 99, QStringLiteral("pay.alipay.micropay"), QStringLiteral("2025-02-28 10:00:00"));
    }
    void TearDown() override
    {
        ui::forgetDialogs();
        Clock::setToday(QDate());
        BarcodePaymentTest::TearDown();
    }
    // The fee is given in fen, as the table stores it. The transaction id is "T" plus the order
    // number, so XS1 can be found on the printed list as TXS1.
    void add(const QString &order, double fee, const QString &type, const QString &time)
    {
        db().insert(QStringLiteral("jxc_wxfk"), {{QStringLiteral("gl_djh"), order},
                                                 {QStringLiteral("out_trade_no"), order},
                                                 {QStringLiteral("auth_code"), QStringLiteral("134567890123456789")},
                                                 {QStringLiteral("total_fee"), fee},
                                                 {QStringLiteral("trade_type"), type},
                                                 {QStringLiteral("wx_flag"), QStringLiteral("spxs")},
                                                 {QStringLiteral("transaction_id"), QStringLiteral("T") + order},
                                                 {QStringLiteral("wx_time"), time},
                                                 {QStringLiteral("a_name"), QStringLiteral("admin")}});
    }
    // Returns the bill numbers in the order shown, so comparing with a list checks the sorting as
    // well: the newest payment comes first.
    static QStringList orders(const TF_Wxcx &w)
    {
        QStringList out;
        for (const Row &r : w.cxGrid->visibleRows())
            out << r.text(QStringLiteral("gl_djh"));
        return out;
    }
};

} // namespace

TEST_F(WxcxTest, OpensOnThisMonthWithTotalsAndFiltersByKindAndNumber)
{
    registerFrontdeskWindows();
    ASSERT_TRUE(WindowRegistry::hasWindow(QStringLiteral("Wxcx")));
    ASSERT_TRUE(WindowRegistry::hasWindow(QStringLiteral("Wxfk")));
    TF_Wxcx w;
    w.show();
    EXPECT_EQ(orders(w), (QStringList{"XS2", "XS1"})); // 23:59:30 on the last day is listed
    EXPECT_EQ(w.cxGrid->footerText(QStringLiteral("gl_djh")), QStringLiteral("记录数：2"));
    // 1234 + 500 fen is 17.34 yuan. The list converts fen to yuan both in the footer and in the
    // cells, where 500 reads 5.00.
    EXPECT_EQ(w.cxGrid->footerText(QStringLiteral("xsje")), QStringLiteral("17.34"));
    EXPECT_EQ(w.cxGrid->cellText(0, ui::columnOf(w.cxGrid->view(), QStringLiteral("xsje"))), QStringLiteral("5.00"));
    // The second entry keeps the WeChat row and drops the Alipay one. The box goes back to the
    // first entry below, because XS3 is an Alipay payment.
    w.comType->setCurrentIndex(1);
    ui::pressKey(&w, Qt::Key_F2);
    EXPECT_EQ(orders(w), QStringList{"XS1"});
    w.comType->setCurrentIndex(0);
    // XS3 needs both steps: the earlier start date brings it into the period, and the number then
    // narrows the list to it alone.
    w.dateRange->dateFrom->setDate(QDate(2025, 2, 1));
    ui::typeText(w.tkey, QStringLiteral("XS3"));
    QTest::mouseClick(w.btnSearch, Qt::LeftButton);
    EXPECT_EQ(orders(w), QStringList{"XS3"});
    w.tkey->clear();
    QTest::mouseClick(w.btnSearch, Qt::LeftButton);
    w.resize(1200, 420);
    w.grab().save(buildPath(QStringLiteral("screenshots/barcode_payment_log.png")));
}

// The right is looked up at each opening: changing the role in the database between two calls is
// enough to turn the refusal into an open window.
TEST_F(WxcxTest, TheStatisticsButtonNeedsRightThirteenOfTheStatisticsGroup)
{
    registerFrontdeskWindows();
    QString flags = db().text(QStringLiteral("select tjgl from jxc_role where r_sn = ?"), {CurRoleSn});
    // Right thirteen is the character at index 12, so the string must have at least 13 characters
    // before it is written to.
    ASSERT_GE(flags.size(), 13);
    flags[12] = QLatin1Char('0');
    db().exec(QStringLiteral("update jxc_role set tjgl = ? where r_sn = ?"), {flags, CurRoleSn});
    EXPECT_FALSE(WindowRegistry::showModal(QStringLiteral("Wxcx")));
    EXPECT_TRUE(Messages::lastText().contains(QStringLiteral("微信支付宝查询！"))) << Messages::lastText().toStdString();
    flags[12] = QLatin1Char('1');
    db().exec(QStringLiteral("update jxc_role set tjgl = ? where r_sn = ?"), {flags, CurRoleSn});
    QString caption;
    // The handler has to close the dialog, or showModal would not return. The caption is copied
    // out while the window still exists.
    ui::onNextDialog([&caption](QDialog *d) {
        caption = d->windowTitle();
        d->reject();
    });
    // True means that the window was opened, not that it was accepted: the handler rejected it.
    EXPECT_TRUE(WindowRegistry::showModal(QStringLiteral("Wxcx")));
    EXPECT_EQ(caption, QStringLiteral("微信支付宝业务查询"));
}

TEST_F(WxcxTest, DeletesTheCurrentRowOnlyOnYes)
{
    TF_Wxcx w;
    w.show();
    // Row 1 is XS1, since the newest payment, XS2, stands in row 0.
    ui::clickRow(w.cxGrid->view(), 1);
    answerQuestions(false);
    QTest::mouseClick(w.btnDele, Qt::LeftButton);
    EXPECT_EQ(Messages::lastText(), QStringLiteral("您确定要删除该信息吗！"));
    // rows() counts the whole table, so XS3 is included although the list does not show it.
    EXPECT_EQ(rows(), 3);
    answerQuestions(true);
    QTest::mouseClick(w.btnDele, Qt::LeftButton);
    EXPECT_EQ(orders(w), QStringList{"XS2"});
    // XS2 and XS3 remain: only the clicked row was deleted.
    EXPECT_EQ(rows(), 2);
    // An empty list asks nothing.
    w.dateRange->choose(DatePreset::Yesterday);
    // The two questions asked above would otherwise still be in the list and spoil the check that
    // nothing is asked.
    clearMessages();
    QTest::mouseClick(w.btnDele, Qt::LeftButton);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(WxcxTest, PrintsTheListWithItsTotalAndExportsTheVisibleColumns)
{
    TF_Wxcx w;
    w.show();
    QStringList printed;
    // Set before the click because the preview runs inside it. The texts are copied out for the
    // checks that follow, and the reject lets the click return.
    ui::onNextDialog([&printed](QDialog *d) {
        auto *preview = qobject_cast<report::ReportPreview *>(d);
        ASSERT_NE(preview, nullptr);
        printed = preview->document().texts();
        preview->exportPdfTo(buildPath(QStringLiteral("screenshots/barcode_payment_list.pdf")));
        d->reject();
    });
    QTest::mouseClick(w.btnPrin, Qt::LeftButton);
    EXPECT_TRUE(printed.contains(QStringLiteral("微信支付宝付款信息表"))) << printed.join('|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("金额合计：")));
    EXPECT_TRUE(printed.contains(QStringLiteral("17.34")));
    EXPECT_TRUE(printed.contains(QStringLiteral("查询日期：2025-03-01 至 2025-03-31")));
    EXPECT_TRUE(printed.contains(QStringLiteral("TXS1")));

    const QString file = homePath() + QStringLiteral("/微信支付宝.xlsx");
    ui::onNextDialog([file](QDialog *d) {
        auto *chooser = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(chooser, nullptr);
        // "fileNameEdit" is the name Qt gives the input line in its own file dialog. A native
        // system dialog has no such child, so this works only with Qt's version.
        auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(w.btnExport, Qt::LeftButton);
    const auto sheet = workbook::readFirstSheet(file);
    ASSERT_TRUE(sheet);
    // One heading row plus the two March payments. The total shown under the list is not exported
    // as a row.
    ASSERT_EQ(sheet->rows.size(), 3);
    EXPECT_EQ(sheet->rows.first(), (QStringList{"单据号", "授权码", "交易额", "交易类型", "业务类型", "操作员IP", "时间",
                                                "操作员", "提示信息", "机器订单号", "第三方订单号"}));
}
