// The refund split of a counter return.
#include "pos/TF_Posxs_Thje.h"

#include "frame/ListWindow.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString money(double x) { return QString::number(x, 'f', 2); }

} // namespace

// The six tender boxes hold the state; split() reads them when the change is worked out and when
// the caller saves. The owner calls setRefund first, FormActivate resets the other tenders, and
// btnOKClick sets FormFlag once the split covers the refund.
TF_Posxs_Thje::TF_Posxs_Thje(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Thje"));
    setWindowTitle(QStringLiteral("退货金额"));
    posyfje = new QLabel(this);
    posyfje->setObjectName(QStringLiteral("posyfje"));
    posyfje->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    zlje = new QLabel(QStringLiteral("0"), this);
    zlje->setObjectName(QStringLiteral("zlje"));
    zlje->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    const auto box = [this](const char *name) {
        QLineEdit *e = moneyBox(this);
        e->setObjectName(QLatin1String(name));
        // recompute reads all six boxes, which are not all built yet at this point; m_activated is
        // still empty, so a change during construction is ignored.
        connect(e, &QLineEdit::textChanged, this, &TF_Posxs_Thje::recompute);
        return e;
    };
    tfkje = box("tfkje");
    tczk = box("tczk");
    tyhk = box("tyhk");
    tdjq = box("tdjq");
    tzfbje = box("tzfbje");
    twxje = box("twxje");
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    ListKit::limitTyping(tnote, 32);
    chkXp = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    chkXp->setObjectName(QStringLiteral("chkXp"));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("商品总额："), posyfje},
                             {QStringLiteral("现金金额："), tfkje},
                             {QStringLiteral("储值卡："), tczk},
                             {QStringLiteral("银行卡："), tyhk},
                             {QStringLiteral("代金券："), tdjq},
                             {QStringLiteral("支付宝："), tzfbje},
                             {QStringLiteral("微信："), twxje},
                             {QStringLiteral("单据备注："), tnote},
                             {QStringLiteral("找零金额："), zlje}},
                            this));
    lay->addWidget(chkXp);
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
    setEnterMovesFocus(true);
    bindKey(Qt::Key_F4, [this] { chkXp->setChecked(!chkXp->isChecked()); });
    resize(340, 400);
}

// Proposes the whole refund in cash. Without a member the stored-value box is disabled, and
// FormActivate puts it to 0.00 so that it adds nothing to the split.
void TF_Posxs_Thje::setRefund(double refund, bool memberCard)
{
    m_refund = refund;
    posyfje->setText(money(refund));
    tfkje->setText(money(refund));
    tczk->setEnabled(memberCard);
}

void TF_Posxs_Thje::FormActivate()
{
    applyFontSize();
    // Switches recompute off while the boxes are reset, so no change is worked out from half-reset
    // amounts; it is called once afterwards.
    m_activated.clear();
    for (QLineEdit *e : {tczk, tdjq, tyhk, twxje, tzfbje})
        e->setText(QStringLiteral("0.00"));
    tnote->clear();
    zlje->setText(QStringLiteral("0"));
    FormFlag.clear();
    m_activated = QStringLiteral("0");
    recompute();
    tfkje->setFocus();
    tfkje->selectAll();
}

Tenders::Split TF_Posxs_Thje::split() const
{
    return {.cash = tfkje->text().toDouble(),
            .storedValue = tczk->text().toDouble(),
            .bankCard = tyhk->text().toDouble(),
            .voucher = tdjq->text().toDouble(),
            .wechat = twxje->text().toDouble(),
            .alipay = tzfbje->text().toDouble()};
}

QString TF_Posxs_Thje::note() const { return tnote->text().trimmed(); }

bool TF_Posxs_Thje::printReceipt() const { return chkXp->isChecked(); }

void TF_Posxs_Thje::recompute()
{
    if (m_activated != QLatin1String("0"))
        return;
    // No more than the refund goes onto the card.
    if (tczk->text().toDouble() > m_refund) {
        // Without the blocker setText would fire textChanged and call recompute again. With a
        // refund of 80, a typed 100 becomes 80.00.
        const QSignalBlocker block(tczk);
        tczk->setText(money(m_refund));
    }
    zlje->setText(money(Tenders::change(m_refund, split())));
}

void TF_Posxs_Thje::btnOKClick()
{
    recompute();
    // Too little is refused: tenders of 50 against a refund of 80 give a negative change.
    if (Tenders::change(m_refund, split()) < 0) {
        Messages::info(QStringLiteral("付款金额不足，不能保存！"));
        tfkje->setFocus();
        return;
    }
    // Set before accept(), as the caller looks at it as soon as exec returns.
    FormFlag = QStringLiteral("1");
    accept();
}
