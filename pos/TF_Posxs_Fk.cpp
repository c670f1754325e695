// Payment dialog of the checkout.
#include "pos/TF_Posxs_Fk.h"

#include "common/PostingRefused.h"
#include "common/Receipt.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "platform/Application.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Takes the payment for one sale: proposes a split over the tenders, keeps the boxes consistent
// while the cashier edits them, then checks and saves. The checkout calls setSale and fills the
// form flags first; FormActivate turns them into m_due and the first split. Entering or typing in
// a box rewrites others under m_busy and ends in setJeChg, which works out the change from
// split(). btnSaveClick hands one such split to both Tenders::check and pos::saveSale and keeps
// the outcome in m_result.
QString money(double x) { return QString::number(x, 'f', 2); }

} // namespace

TF_Posxs_Fk::TF_Posxs_Fk(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("付款"));
    // The event filter lets the dialog see when a money box receives focus; eventFilter relies on
    // it.
    auto edit = [this](int maxLength) {
        CurrencyEdit *e = formattedMoneyBox(this, maxLength, -1e9);
        e->installEventFilter(this);
        return e;
    };
    yfje = new QLabel(this);
    zhje = new QLabel(this);
    zlje = new QLabel(QStringLiteral("0"), this);
    QFont big = yfje->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    for (QLabel *l : {yfje, zlje})
        l->setFont(big);
    zlje->setStyleSheet(QStringLiteral("color: red"));
    tfkje = edit(10);
    tczk = edit(10);
    tyhk = edit(10);
    tdjq = edit(10);
    twxje = edit(10);
    tzfbje = edit(10);
    tmlje = edit(6);
    tmlje2 = edit(10);
    // Stays hidden: it holds the operator's round-off limit, which tmljeKeyUp and btnSaveClick
    // read.
    tmlje2->hide();
    tnote = new QLineEdit(this);
    tnote->setMaxLength(32);
    tnote->installEventFilter(this);
    txp = new QLineEdit(this);
    // One digit, so at most 9 copies; an empty box makes copies() return 0.
    txp->setMaxLength(1);
    txp->setValidator(new QIntValidator(0, 9, txp));
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    chkLh = new QCheckBox(QStringLiteral("使用联合结账(F8)"), this);
    // Tab skips the check boxes, so keyboard entry runs through the fields; F4 and F8 toggle them
    // instead.
    for (QWidget *w : {static_cast<QWidget *>(chkXp), static_cast<QWidget *>(chkLh)})
        w->setFocusPolicy(Qt::ClickFocus);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("应付金额："), yfje);
    form->addRow(QStringLiteral("现金金额："), tfkje);
    form->addRow(QStringLiteral("储值卡："), tczk);
    form->addRow(QStringLiteral("银行卡："), tyhk);
    form->addRow(QStringLiteral("代金券："), tdjq);
    form->addRow(QStringLiteral("微信："), twxje);
    form->addRow(QStringLiteral("支付宝："), tzfbje);
    form->addRow(QStringLiteral("抹零金额："), tmlje);
    form->addRow(QStringLiteral("账户余额："), zhje);
    form->addRow(QStringLiteral("找零金额："), zlje);
    form->addRow(QStringLiteral("单据备注："), tnote);
    auto *printRow = new QHBoxLayout;
    printRow->addWidget(chkXp);
    printRow->addWidget(txp);
    printRow->addWidget(new QLabel(QStringLiteral("份"), this));
    printRow->addStretch();
    printRow->addWidget(chkLh);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = makeButton(QStringLiteral("确定(F5)"), [this] { btnSaveClick(); });
    buttons->addWidget(btnSave);
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { btnExitClick(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(printRow);
    layout->addLayout(buttons);

    // textEdited is sent for the user's typing and not for setText, unlike textChanged.
    for (CurrencyEdit *e : tenders())
        connect(e, &QLineEdit::textEdited, this, [this, e] { tenderTyped(e); });
    connect(tmlje, &QLineEdit::textEdited, this, [this] { tmljeKeyUp(); });
    bindKey(Qt::Key_F5, [this] { btnSaveClick(); });
    bindKey(Qt::Key_F4, [this] {
        chkXp->setChecked(!chkXp->isChecked());
        txp->setFocus();
        txp->selectAll();
    });
    bindKey(Qt::Key_F8, [this] { chkLh->setChecked(!chkLh->isChecked()); });
    setEnterMovesFocus(true);
}

void TF_Posxs_Fk::setSale(const pos::Sale &sale, const QString &handlerSn, const QString &totalText)
{
    m_sale = sale;
    m_handlerSn = handlerSn;
    m_total = totalText;
}

// The order matters to tmljeKeyUp, which adjusts the first box here that holds a positive amount.
// The round-off box is not a tender and is not cleared with them.
QList<CurrencyEdit *> TF_Posxs_Fk::tenders() const { return {tfkje, tczk, tyhk, tdjq, twxje, tzfbje}; }

double TF_Posxs_Fk::value(const CurrencyEdit *e) const { return e->value(); }

void TF_Posxs_Fk::setValue(CurrencyEdit *e, double v) { e->setValue(v); }

void TF_Posxs_Fk::FormActivate()
{
    applyFontSize();
    // Stops eventFilter from treating focus changes as the cashier's while the proposal is being
    // filled in.
    m_busy = true;
    m_result = {};
    btnSave->setEnabled(true);
    chkLh->setChecked(false);
    // The total is cut to PosPayDecimals as text and becomes a double afterwards.
    m_due = pos::amountDue(m_total, PosPayDecimals).toDouble();
    const QString balanceText = FormFlag.isEmpty() ? QStringLiteral("0") : FormFlag;
    const double balance = balanceText.toDouble();
    zhje->setText(balanceText);
    yfje->setText(money(m_due));
    for (CurrencyEdit *e : tenders() + QList<CurrencyEdit *>{tmlje})
        setValue(e, 0);
    zlje->setText(QStringLiteral("0"));
    tnote->clear();
    setValue(tfkje, m_due);
    // The comparison is on the text: an empty FormFlag has become "0" above, and exactly "0" turns
    // the stored-value box off.
    tczk->setEnabled(balanceText != QLatin1String("0"));
    // The stored value is used first and cash covers the rest. For 80 due, a balance of 100
    // proposes card 80 and cash 0; a balance of 30 proposes card 30 and cash 50; no balance leaves
    // cash 80.
    if (balance >= m_due && tczk->isEnabled()) {
        setValue(tfkje, 0);
        setValue(tczk, m_due);
    } else if (balance > 0) {
        setValue(tczk, balance);
        setValue(tfkje, m_due - balance);
    }
    // coalesce turns an operator's unset limit into 0, which allows no round-off.
    tmlje2->setValue(MainDb().number(
        QStringLiteral("select coalesce(a_zreoje, 0) from jxc_admin where a_name = ? order by id"), {CurAdminName}));
    const Receipt::PrinterSettings printer = Receipt::loadPrinterSettings(MainDb());
    chkXp->setChecked(printer.printAfterSale);
    txp->setText(QString::number(printer.copies.toInt()));
    txp->setEnabled(true);
    tfkje->setFocus();
    tfkje->selectAll();
    // Showing the dialog hands the cash field its focus as if tabbed into: that is not the
    // cashier entering it, so the fields stay as proposed until the dialog is up.
    QTimer::singleShot(0, this, [this] { m_busy = false; });
}

bool TF_Posxs_Fk::eventFilter(QObject *watched, QEvent *event)
{
    // Only the cashier entering a field (Tab, Enter, the mouse) makes it the one tender.
    if (event->type() == QEvent::FocusIn && !m_busy) {
        // Focus given by code or by the window becoming active has other reasons, and must not
        // overwrite the split.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
            return MasterDialog::eventFilter(watched, event);
        auto *field = qobject_cast<CurrencyEdit *>(watched);
        // The round-off and note boxes are watched too, but entering them moves no money.
        if (field && tenders().contains(field))
            tenderEntered(field);
    }
    return MasterDialog::eventFilter(watched, event);
}

void TF_Posxs_Fk::tenderEntered(CurrencyEdit *field)
{
    // In combined payment the cashier sets each amount, so merely entering a box changes nothing.
    if (chkLh->isChecked())
        return;
    m_busy = true;
    for (CurrencyEdit *e : tenders())
        setValue(e, 0);
    setValue(field, m_due);
    field->selectAll();
    m_busy = false;
    setJeChg();
}

void TF_Posxs_Fk::tenderTyped(CurrencyEdit *field)
{
    if (m_busy)
        return;
    m_busy = true;
    // A stored-value amount above the balance is cut to it at once: 50 typed against a balance of
    // 30 becomes 30.
    if (field == tczk && value(tczk) > zhje->text().toDouble()) {
        setValue(tczk, zhje->text().toDouble());
    }
    // Without combined payment a positive amount clears the other tenders. A box emptied or set to
    // 0 leaves them as they are.
    if (!chkLh->isChecked() && value(field) > 0)
        for (CurrencyEdit *e : tenders())
            if (e != field)
                setValue(e, 0);
    m_busy = false;
    setJeChg();
}

void TF_Posxs_Fk::tmljeKeyUp()
{
    if (m_busy)
        return;
    m_busy = true;
    const double limit = value(tmlje2);
    if (value(tmlje) > limit)
        setValue(tmlje, limit);
    // The round-off is taken from the first tender in use. It is worked out from m_due, not
    // subtracted from the box, so repeated keystrokes don't add up: for 80.50 due with cash 30.50
    // and card 50, a round-off of 0.50 gives cash 80.50 - 0.50 - 50 = 30.
    for (CurrencyEdit *e : tenders()) {
        if (value(e) <= 0)
            continue;
        double others = 0;
        for (CurrencyEdit *o : tenders())
            if (o != e)
                others += value(o);
        setValue(e, m_due - value(tmlje) - others);
        break;
    }
    m_busy = false;
    setJeChg();
}

void TF_Posxs_Fk::setJeChg() { zlje->setText(money(Tenders::change(m_due, split()))); }

Tenders::Split TF_Posxs_Fk::split() const
{
    return {.cash = value(tfkje),
            .storedValue = value(tczk),
            .bankCard = value(tyhk),
            .voucher = value(tdjq),
            .wechat = value(twxje),
            .alipay = value(tzfbje),
            .roundOff = value(tmlje)};
}

bool TF_Posxs_Fk::printWanted() const { return chkXp->isEnabled() && chkXp->isChecked(); }

int TF_Posxs_Fk::copies() const { return txp->text().toInt(); }

void TF_Posxs_Fk::btnSaveClick()
{
    // F5 arrives here even when the button is disabled, so both the flag and the button are
    // tested.
    if (KeyFlag != QLatin1String("1") || !btnSave->isEnabled())
        return;
    const Tenders::Split s = split();
    if (s.cash < 0 || s.bankCard < 0 || s.voucher < 0 || s.storedValue < 0 || s.wechat < 0 || s.alipay < 0) {
        Messages::info(QStringLiteral("付款金额不能为负数，不能保存！"));
        return;
    }
    // The walk-in member's number counts as no member for the check.
    const bool realMember = !CallerFlag.isEmpty() && CallerFlag != WalkInMemberSn;
    const Tenders::Check check = Tenders::check({.due = m_due,
                                                 .balance = FormFlag.toDouble(),
                                                 .storedValueEnabled = tczk->isEnabled(),
                                                 .memberShown = realMember,
                                                 .roundOffLimit = value(tmlje2)},
                                                s);
    if (!check.ok()) {
        Messages::info(check.refusal);
        return;
    }
    // A question, unlike a refusal, may be answered with yes. The check's own text just signals
    // that one is needed; the wording shown is the one below.
    if (!check.question.isEmpty()
        && !Messages::ask(
            QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？")))
        return;
    // The button and KeyFlag are switched off before saving, so a second click or F5 returns at
    // the first test. processEvents lets the disabled button be drawn before the save blocks the
    // window.
    btnSave->setEnabled(false);
    QApplication::processEvents();
    KeyFlag.clear();
    CallerFlag.clear();
    try {
        // Uses the split taken before the check, so what is saved is what was checked.
        m_result = pos::saveSale(MainDb(), m_sale,
                                 {.due = m_due,
                                  .split = s,
                                  .change = Tenders::change(m_due, s),
                                  .note = tnote->text(),
                                  .handlerSn = m_handlerSn});
    } catch (const PostingRefused &refused) {
        // Nothing was saved; the dialog can only be cancelled now.
        Messages::info(refused.text());
        return;
    } catch (...) {
        // Other failures are reported with the dialog left open, but KeyFlag stays cleared, so
        // this payment can't be confirmed again from here.
        Application::reportError(std::current_exception());
        return;
    }
    accept();
}

void TF_Posxs_Fk::btnExitClick() { reject(); }
