// Front-desk return window and its goods picker.
#include "frontdesk/TF_Qtxs_Th.h"

#include "frame/Combos.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "frame/ListWindow.h"
#include "frame/ReceiptPrint.h"
#include "frontdesk/CounterReturn.h"
#include "frontdesk/CounterSale.h"
#include "platform/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

// Adapts the checkout's cart window and its goods picker to returns. Both constructors set a flag
// of their base class, and the overrides replace the picker, the points label and the posting.
// FormActivate resets the tender choice, and btnOkClick checks the input, posts it through
// counter::postReturn, then prints and closes. The total is read from the text of the inherited
// field, so the figure on screen is the one handed to the posting.
TF_Qtxs_Th_Add::TF_Qtxs_Th_Add(QWidget *parent) : TF_Qtxs_Add2(parent)
{
    setWindowTitle(QStringLiteral("前台销售退货(增加商品)"));
    m_returnPicker = true;
    chkKh->hide();
    // The return picker works by its buttons only.
    for (int key : {Qt::Key_Delete, Qt::Key_F9, Qt::Key_F5})
        bindKey(key, [] {});
}

TF_Qtxs_Th::TF_Qtxs_Th(QWidget *parent) : TF_Qtxs_Add(parent)
{
    setWindowTitle(QStringLiteral(" 会员退货"));
    m_returnCart = true;
    setNoteCaller(QStringLiteral("qtxs_th"));
    rXj = new QRadioButton(QStringLiteral("现金结账"), this);
    rCzk = new QRadioButton(QStringLiteral("储值卡结账"), this);
    // The group makes the two tenders exclude each other.
    auto *group = new QButtonGroup(this);
    group->addButton(rXj);
    group->addButton(rCzk);
    auto *tenders = new QHBoxLayout;
    tenders->addWidget(rXj);
    tenders->addWidget(rCzk);
    tenders->addStretch();
    m_saleGrid->addWidget(formLabel(QStringLiteral("结账方式："), this), 4, 0);
    m_saleGrid->addLayout(tenders, 4, 1, 1, 3);
}

void TF_Qtxs_Th::FormActivate()
{
    TF_Qtxs_Add::FormActivate();
    labelJf->setText(QStringLiteral("本次退货共退0分"));
    // The walk-in member has no card to refund onto.
    rCzk->setEnabled(memberSn() != WalkInMemberSn);
    // Checking cash unchecks stored value through the group, so each activation starts from cash.
    rXj->setChecked(true);
}

void TF_Qtxs_Th::openPicker()
{
    TF_Qtxs_Th_Add picker(this);
    picker.exec();
}

// An empty text leaves the label as it was.
void TF_Qtxs_Th::updatePointsPreview()
{
    const QString text = counter::returnPointsText(thjje->text().toDouble(), tjf->text().toDouble());
    if (!text.isEmpty())
        labelJf->setText(text);
}

// Returns true only after the return is posted; each false leaves the window open with the entries
// still in place.
bool TF_Qtxs_Th::btnOkClick()
{
    Database &db = MainDb();
    if (counter::cartLineCount(db) == 0)
        return false;
    if (comCk->currentIndex() < 0 || comCk->currentText().isEmpty()) {
        Messages::info(QStringLiteral("请选择仓库！"));
        return false;
    }
    // An empty or unreadable total clears ok and is refused, where the bare conversion would have
    // yielded 0.
    bool ok = false;
    const double total = thjje->text().toDouble(&ok);
    if (!ok || !FitsNumericColumn(total)) {
        Messages::info(QStringLiteral("金额合计不是有效的数字！"));
        return false;
    }
    CallerFlag.clear();
    const counter::ReturnInput input{.memberSn = memberSn(),
                                     .warehouseSn = GetComboCode(comCk, comCk->currentIndex()),
                                     .handlerSn = GetComboCode(comUser, comUser->currentIndex()),
                                     .note = comNote->currentText(),
                                     .total = total,
                                     .toStoredValue = rCzk->isChecked() && rCzk->isEnabled()};
    QString number;
    // A refusal or database error leaves before the bill number is stored, a receipt is printed or
    // the window closes.
    try {
        number = counter::postReturn(db, input);
    } catch (const PostingRefused &e) {
        Messages::info(e.text());
        return false;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    // The posted bill holds the amount with the opposite sign, so a stored -12.50 is shown as
    // 12.50.
    if (IsTrue(TotalDecimalsOn))
        thjje->setText(db.text(QStringLiteral("select -th_yfje from jxc_xsthd where gl_djh = ?"), {number}));
    setLastBillNo(number);
    if (chkXp->isChecked())
        PrintPosReceipt(number, txp->text().toInt(), this);
    accept();
    return true;
}
