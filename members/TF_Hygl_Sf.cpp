// Charging window of member-card payments.
#include "members/TF_Hygl_Sf.h"

#include "common/Session.h"
#include "common/Tenders.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Collects how an amount due is split over four means of payment and works out the change. Each
// edit of a payment field runs recalcChange, which compares the split with m_due and writes the
// result into zlje. That label is more than display: btnOKClick tests it and tendered() returns
// it. The opener calls setDue before the window is shown, because FormActivate resets the other
// three fields but keeps the cash amount.
QString money(double x) { return QString::number(x, 'f', 2); }

} // namespace

TF_Hygl_Sf::TF_Hygl_Sf(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("收费窗口"));
    yfje = new QLabel(this);
    // Makes one payment field. textChanged fires for setText as well as for typing, so amounts set
    // by code also update the change.
    auto box = [this] {
        auto *e = new QLineEdit(this);
        e->setMaxLength(10);
        auto *v = new QDoubleValidator(-1e9, 1e9, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
        connect(e, &QLineEdit::textChanged, this, [this] { recalcChange(); });
        return e;
    };
    tfkje = box();
    tyhk = box();
    twx = box();
    tzfb = box();
    zlje = new QLabel(QStringLiteral("0"), this);
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    txp = new QLineEdit(QStringLiteral("1"), this);
    txp->setMaxLength(1);
    txp->setValidator(new QIntValidator(0, 9, txp));
    txp->setMaximumWidth(40);
    m_copiesLabel = new QLabel(QStringLiteral("份"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("应收金额："), yfje);
    form->addRow(QStringLiteral("现金金额："), tfkje);
    form->addRow(QStringLiteral("信用卡："), tyhk);
    form->addRow(QStringLiteral("微信："), twx);
    form->addRow(QStringLiteral("支付宝："), tzfb);
    form->addRow(QStringLiteral("找零金额："), zlje);
    auto *print = new QHBoxLayout;
    print->addWidget(chkXp);
    print->addWidget(txp);
    print->addWidget(m_copiesLabel);
    print->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(print);
    layout->addLayout(buttons);
    // F5 takes the same path as the button, including the check for too small a payment.
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    bindKey(Qt::Key_F4, [this] {
        chkXp->setChecked(!chkXp->isChecked());
        txp->setFocus();
    });
    setEnterMovesFocus(true);
}

void TF_Hygl_Sf::setDue(double due)
{
    // m_due and yfje are set before the cash field, whose signal runs recalcChange at once: that
    // needs the new amount and returns early while yfje is empty.
    m_due = due;
    yfje->setText(money(due));
    tfkje->setText(money(due));
}

void TF_Hygl_Sf::setPrintControlsShown(bool shown)
{
    chkXp->setHidden(!shown);
    txp->setHidden(!shown);
    m_copiesLabel->setHidden(!shown);
}

void TF_Hygl_Sf::FormActivate()
{
    applyFontSize();
    // Holds back recalculation while the fields are reset one by one; a single call follows once
    // they are all consistent.
    m_activating = true;
    tyhk->setText(money(0));
    twx->setText(money(0));
    tzfb->setText(money(0));
    zlje->setText(QStringLiteral("0"));
    m_activating = false;
    recalcChange();
    tfkje->setFocus();
    tfkje->selectAll();
}

void TF_Hygl_Sf::recalcChange()
{
    if (m_activating || yfje->text().isEmpty())
        return;
    // Designated initializers must keep the order in which Split declares its fields.
    const Tenders::Split s{.cash = tfkje->text().toDouble(),
                           .bankCard = tyhk->text().toDouble(),
                           .wechat = twx->text().toDouble(),
                           .alipay = tzfb->text().toDouble()};
    zlje->setText(money(Tenders::change(m_due, s)));
}

storedvalue::Tendered TF_Hygl_Sf::tendered() const
{
    // The change is read back from the label, so it is the amount shown, rounded to two decimals.
    return {.cash = tfkje->text().toDouble(),
            .bankCard = tyhk->text().toDouble(),
            .wechat = twx->text().toDouble(),
            .alipay = tzfb->text().toDouble(),
            .change = zlje->text().toDouble()};
}

// isHidden() tells whether the box itself was hidden, so the answer still holds after the window
// has closed, when isVisible() would be false. The test is needed because F4 toggles the tick even
// when the box is hidden.
bool TF_Hygl_Sf::printReceipt() const { return !chkXp->isHidden() && chkXp->isChecked(); }

// An empty field or "0" still gives one copy.
int TF_Hygl_Sf::copies() const { return std::max(1, txp->text().toInt()); }

bool TF_Hygl_Sf::btnOKClick()
{
    if (zlje->text().isEmpty())
        zlje->setText(QStringLiteral("0"));
    // The rounded text decides: a shortfall of 0.004 shows as "-0.00", which is not below zero and
    // passes, while 0.01 is refused.
    if (zlje->text().toDouble() < 0) {
        Messages::info(QStringLiteral("付款金额不足，不能保存！"));
        tfkje->setFocus();
        tfkje->selectAll();
        return false;
    }
    EditFlag = QStringLiteral("1");
    accept();
    return true;
}
