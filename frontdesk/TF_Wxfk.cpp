// The barcode payment dialog.
#include "frontdesk/TF_Wxfk.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "frontdesk/BarcodePayment.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <thread>

namespace {

// The post runs beside the window so that it stays painted; the operator's input waits.
barpay::Exchange runBeside(const std::function<barpay::Exchange()> &post)
{
    // The worker writes result and this thread reads it only after join(), so no lock is needed.
    // The lambda holds post, result and loop by reference, which is why this function must not
    // return before the join.
    barpay::Exchange result;
    QEventLoop loop;
    std::thread worker([&] {
        result = post();
        // The quit is queued to the loop's own thread. If the post ends before exec() has started,
        // the event waits and stops the loop once it runs; a direct call at that moment would be
        // lost and the loop would never end.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The quit is the worker's last act, so this wait is short. It can't be dropped: destroying a
    // std::thread that is still joinable ends the program.
    worker.join();
    return result;
}

} // namespace

TF_Wxfk::TF_Wxfk(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("微信支付宝付款"));
    setEnterMovesFocus(true);
    tsqm = new QLineEdit(this);
    tsqm->setMaxLength(64);
    tdjh = new QLineEdit(this);
    tdjh->setMaxLength(32);
    tfkje = moneyBox(this);
    tfhxx = new QPlainTextEdit(this);
    tfhxx->setReadOnly(true);
    tfhxx->setMinimumHeight(120);
    lblWait = new QLabel(QStringLiteral("正在等待支付网关的回复，请稍候…"), this);
    lblWait->setStyleSheet(QStringLiteral("color: #c00000;"));
    lblWait->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(formLabel(QStringLiteral("授权码："), this), 0, 0);
    grid->addWidget(tsqm, 0, 1, 1, 2);
    auto *hint = new QLabel(QStringLiteral("手机微信钱包或支付宝付款的二维码"), this);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    grid->addWidget(hint, 1, 1, 1, 2);
    grid->addWidget(formLabel(QStringLiteral("销售单号："), this), 2, 0);
    grid->addWidget(tdjh, 2, 1, 1, 2);
    grid->addWidget(formLabel(QStringLiteral("付款金额："), this), 3, 0);
    grid->addWidget(tfkje, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), this), 3, 2);
    grid->addWidget(formLabel(QStringLiteral("返回信息："), this), 4, 0, Qt::AlignTop);
    grid->addWidget(tfhxx, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    btnOK = makeButton(QStringLiteral("付款(F5)"), [this] { btnOKClick(); });
    btnCx = makeButton(QStringLiteral("付款查询(F6)"), [this] { btnCxClick(); });
    btnExit = makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    // The key is bound even while the button is hidden, so it has to test for that itself;
    // otherwise F6 would start a query where the dialog offers none.
    bindKey(Qt::Key_F6, [this] {
        if (!btnCx->isHidden())
            btnCxClick();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblWait);
    buttons->addStretch();
    buttons->addWidget(btnCx);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);

    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    resize(460, 340);
}

// Adds one amount per order number, so orders confirmed at 12.50 and 7.30 during one opening give
// 19.80. Rounding to two places removes the binary remainder that adding doubles can leave.
double TF_Wxfk::confirmedAmount() const
{
    double sum = 0;
    for (const double v : m_confirmed)
        sum += v;
    return R(sum, 2);
}

void TF_Wxfk::FormActivate()
{
    applyFontSize();
    // Amounts confirmed in an earlier opening must go first, or done() would report them to the
    // next caller as well.
    m_confirmed.clear();
    tfhxx->clear();
    tsqm->clear();
    tdjh->setText(PayBillNo);
    tfkje->setText(PayAmount);
    // An order still waiting for a query can be finished from here.
    btnCx->setVisible(barpay::pendingQuery() || (!PayBillNo.isEmpty() && barpay::hasPendingRow(MainDb(), PayBillNo)));
    setBusy(false);
    tsqm->setFocus();
}

// Locks or frees the buttons and the input fields together. The m_busy flag is needed besides the
// disabled buttons, because the bound keys and done() don't pass through them.
void TF_Wxfk::setBusy(bool busy)
{
    m_busy = busy;
    lblWait->setVisible(busy);
    for (QPushButton *b : {btnOK, btnCx, btnExit})
        b->setEnabled(!busy);
    tsqm->setReadOnly(busy);
    tdjh->setReadOnly(busy);
    tfkje->setReadOnly(busy);
    // One round of events shows the waiting label before the exchange begins; work done ahead of
    // the loop in runBeside would otherwise hold up the painting.
    if (busy)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Wxfk::btnOKClick()
{
    if (m_busy)
        return;
    bool number = false;
    const double amount = tfkje->text().trimmed().toDouble(&number);
    barpay::PaymentContext c{.authCode = tsqm->text(),
                             .orderNo = tdjh->text(),
                             .totalFee = number && std::isfinite(amount) ? barpay::yuanToFen(amount) : 0,
                             .localIp = LocalIP,
                             .merchantId = MerchantId,
                             .caller = PayCallerCode,
                             .operatorName = CurAdminName};
    // Capturing c by reference works because exchange() runs the function before it returns.
    exchange([&c] { return barpay::pay(MainDb(), barpay::gatewayTransport(), c, runBeside); });
}

void TF_Wxfk::btnCxClick()
{
    if (m_busy)
        return;
    // A query takes no amount from the dialog, so totalFee keeps its default and the text in tfkje
    // is not read.
    barpay::PaymentContext c{.authCode = tsqm->text().trimmed(),
                             .orderNo = tdjh->text(),
                             .localIp = LocalIP,
                             .merchantId = MerchantId,
                             .caller = PayCallerCode,
                             .operatorName = CurAdminName};
    exchange([&c] { return barpay::query(MainDb(), barpay::gatewayTransport(), c, runBeside); });
}

// Payment and query share this path, and both leave the busy state whether ask returns or throws.
// After an exception no outcome is shown and m_confirmed stays as it was, so amounts confirmed
// earlier still count.
void TF_Wxfk::exchange(const std::function<barpay::Attempt()> &ask)
{
    setBusy(true);
    barpay::Attempt a;
    try {
        a = ask();
    } catch (const std::exception &e) {
        // Busy ends before the message appears; while it is set, done() refuses to close the
        // dialog.
        setBusy(false);
        Messages::error(ErrorText(e));
        return;
    }
    setBusy(false);
    showOutcome(a);
}

void TF_Wxfk::showOutcome(const barpay::Attempt &a)
{
    // An attempt that was not sent leaves the previous reply on view.
    if (a.sent)
        tfhxx->setPlainText(a.replyText);
    // The amount is set, not added: a payment of 50.00 that a later query confirms again counts as
    // 50.00, not 100.00. The order field is read-only during the exchange, so its text is still
    // the number that was asked about.
    if (a.confirmed > 0)
        m_confirmed[tdjh->text()] = a.confirmed;
    if (a.showQuery)
        btnCx->show();
    Messages::info(a.message);
}

// The result passed in is ignored, and the confirmed sum alone decides between accepted and
// rejected. During an exchange the call does nothing, which keeps the dialog alive under the
// running loop.
void TF_Wxfk::done(int result)
{
    (void)result;
    if (m_busy)
        return;
    // Only an amount the gateway confirmed reaches the caller, however the dialog is left.
    const double paid = confirmedAmount();
    // With nothing confirmed, PayAmount keeps the value the caller set. Otherwise it is replaced
    // by text with two decimals, such as "19.80".
    if (paid > 0) {
        PayAmount = QString::number(paid, 'f', 2);
        MasterDialog::done(QDialog::Accepted);
    } else {
        MasterDialog::done(QDialog::Rejected);
    }
}
