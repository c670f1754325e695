// The advanced query of the transfers.
#include "stock/TF_Kcdb_Cx.h"

#include "frame/Combos.h"
#include "frame/Panels.h"
#include "common/Session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

// Gathers the two warehouses and the handler that narrow the transfer query. FormActivate fills
// the three combos, the operator chooses, and confirming marks the dialog through ModeFlag and
// closes it, leaving the choices readable in the public combos.
TF_Kcdb_Cx::TF_Kcdb_Cx(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("库存调拨高级查询"));
    comCkOut = new QComboBox(this);
    comCkIn = new QComboBox(this);
    comUser = new QComboBox(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("调出仓库："), comCkOut);
    form->addRow(QStringLiteral("调入仓库："), comCkIn);
    form->addRow(QStringLiteral("经办人："), comUser);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    resize(320, 160);
}

void TF_Kcdb_Cx::FormActivate()
{
    applyFontSize();
    for (QComboBox *c : {comCkOut, comCkIn})
        FillQueryWarehouses(c);
    FillUserCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
    // An empty list gets index -1, as there is no first entry to select.
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
}

void TF_Kcdb_Cx::btnOKClick()
{
    // Set before accept(), so the mark already stands when the dialog closes.
    ModeFlag = QStringLiteral("1");
    accept();
}
