// Payment dialog of the front-desk checkout.
#include "frontdesk/TF_Qtxs_Fk.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "platform/Messages.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Fixed two decimals for the amount boxes, so 12.5 shows as "12.50".
QString money(double x) { return QString::number(x, 'f', 2); }

} // namespace

// Builds two read-only boxes for the amount due and the balance, seven entry boxes and the label
// for the change. The amounts are filled in by FormActivate.
TF_Qtxs_Fk::TF_Qtxs_Fk(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("付款"));
    auto *form = new QFormLayout;
    auto box = [this](bool readOnly) {
        auto *e = new QLineEdit(this);
        e->setMaxLength(10);
        e->setReadOnly(readOnly);
        auto *v = new QDoubleValidator(-1e9, 1e9, 2, e);
        // Standard notation keeps exponents such as "1e5" out of typed amounts. The validator acts
        // on typing only, not on texts set by the program.
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        return e;
    };
    tyfje = box(true);
    zhje = box(true);
    txj = box(false);
    tczk = box(false);
    tyhk = box(false);
    tdjq = box(false);
    twxje = box(false);
    tzfbje = box(false);
    tmlje = box(false);
    zlje = new QLabel(QStringLiteral("0"), this);
    form->addRow(QStringLiteral("应付金额："), tyfje);
    form->addRow(QStringLiteral("账户余额："), zhje);
    form->addRow(QStringLiteral("现金金额："), txj);
    form->addRow(QStringLiteral("储值卡："), tczk);
    form->addRow(QStringLiteral("银行卡："), tyhk);
    form->addRow(QStringLiteral("代金券："), tdjq);
    form->addRow(QStringLiteral("微信："), twxje);
    form->addRow(QStringLiteral("支付宝："), tzfbje);
    form->addRow(QStringLiteral("抹零金额："), tmlje);
    form->addRow(QStringLiteral("找零金额："), zlje);
    // The read-only boxes are left out; a change in one of the seven entry boxes recalculates the
    // change at once.
    for (QLineEdit *e : {txj, tczk, tyhk, tdjq, twxje, tzfbje, tmlje})
        connect(e, &QLineEdit::textChanged, this, [this] { recalcChange(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    setEnterMovesFocus(true);
}

// Only stores the values. FormActivate copies them to the boxes, so a call while the dialog is
// open would affect the next calculation but not the amount displayed.
void TF_Qtxs_Fk::setPayment(double due, const QString &balanceText, bool memberShown)
{
    m_due = due;
    m_balance = balanceText;
    m_memberShown = memberShown;
}

void TF_Qtxs_Fk::FormActivate()
{
    applyFontSize();
    // Each setText below emits textChanged; without the flag the change would be worked out from a
    // half-filled split.
    m_suspended = true;
    // An empty value means not confirmed. Only btnOKClick sets it to "1", so leaving by the exit
    // button keeps it empty.
    CallerFlag.clear();
    tyfje->setText(money(m_due));
    zhje->setText(m_balance);
    // The proposal divides the amount due between cash and stored value and says whether the
    // stored-value box may be used. The other tenders and the rounding-off start at zero.
    const Tenders::Proposal p = Tenders::propose(m_due, m_balance);
    for (QLineEdit *e : {txj, tyhk, tdjq, twxje, tzfbje})
        e->setEnabled(true);
    tczk->setEnabled(p.storedValueEnabled);
    txj->setText(money(p.split.cash));
    tczk->setText(money(p.split.storedValue));
    for (QLineEdit *e : {tyhk, tdjq, twxje, tzfbje, tmlje})
        e->setText(money(0));
    zlje->setText(QStringLiteral("0"));
    // The limit belongs to the logged-in operator and is read at each showing; a null limit counts
    // as 0.
    m_limit = MainDb().number(
        QStringLiteral("select coalesce(a_zreoje, 0) from jxc_admin where a_name = ? order by id"), {CurAdminName});
    // The boxes are complete now, so the change is calculated once from the whole split.
    m_suspended = false;
    recalcChange();
    txj->setFocus();
    txj->selectAll();
}

// Reads the amounts from the boxes each time. An empty box or a lone minus sign is not a number
// and counts as 0.
Tenders::Split TF_Qtxs_Fk::split() const
{
    return {.cash = txj->text().toDouble(),
            .storedValue = tczk->text().toDouble(),
            .bankCard = tyhk->text().toDouble(),
            .voucher = tdjq->text().toDouble(),
            .wechat = twxje->text().toDouble(),
            .alipay = tzfbje->text().toDouble(),
            .roundOff = tmlje->text().toDouble()};
}

// Returns the displayed figure, so it is already rounded to two decimals and as current as the
// last recalcChange.
double TF_Qtxs_Fk::change() const { return zlje->text().toDouble(); }

void TF_Qtxs_Fk::recalcChange()
{
    if (m_suspended)
        return;
    zlje->setText(money(Tenders::change(m_due, split())));
}

// Returns true only when the payment is confirmed. A refusal is shown and leaves the dialog open;
// a question is put only if nothing was refused, and a "no" also leaves it open.
bool TF_Qtxs_Fk::btnOKClick()
{
    // The balance arrives as text; if it is not a number, it enters the check as 0. The enabled
    // state of the stored-value box carries the proposal's decision over to the check.
    const Tenders::Check check = Tenders::check({.due = m_due,
                                                 .balance = m_balance.toDouble(),
                                                 .storedValueEnabled = tczk->isEnabled(),
                                                 .memberShown = m_memberShown,
                                                 .roundOffLimit = m_limit},
                                                split());
    if (!check.ok()) {
        Messages::info(check.refusal);
        return false;
    }
    if (!check.question.isEmpty() && !Messages::ask(check.question))
        return false;
    CallerFlag = QStringLiteral("1");
    accept();
    return true;
}
