// The advanced query of the losses and overflows.
#include "stock/TF_Bsby_Cx.h"

#include "frame/Combos.h"
#include "frame/Panels.h"
#include "common/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

// The overflow flag picks only captions here; the widgets and their order are the same for both
// kinds. The combos stay empty until FormActivate fills them.
TF_Bsby_Cx::TF_Bsby_Cx(bool overflow, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(overflow ? QStringLiteral("库存报溢查询") : QStringLiteral("库存报损查询"));
    comCk = new QComboBox(this);
    comUser = new QComboBox(this);
    chkPd = new QCheckBox(overflow ? QStringLiteral("只查询盘点报溢商品") : QStringLiteral("只查询盘点报损商品"), this);
    auto *form = new QFormLayout;
    form->addRow(overflow ? QStringLiteral("报溢仓库：") : QStringLiteral("报损仓库："), comCk);
    form->addRow(QStringLiteral("经 办 人："), comUser);
    form->addRow(chkPd);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    resize(320, 160);
}

void TF_Bsby_Cx::FormActivate()
{
    applyFontSize();
    FillQueryWarehouses(comCk);
    FillUserCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    // Selects the first entry, or -1 when the list came back empty.
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
}

void TF_Bsby_Cx::btnOKClick()
{
    // ModeFlag must be set before accept() closes the dialog, so the caller finds it when exec()
    // returns. Leaving through 退出 does not set it here.
    ModeFlag = QStringLiteral("1");
    accept();
}
