// "供货商供货情况高级查询".
#include "purchasing/TF_WlzwGhs_GhsGh.h"

#include "common/Session.h"
#include "frame/ListWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Shows a period and a supplier as labels and takes one goods keyword in a box that refuses
// certain typed characters. Each activation empties and focuses that box, so an earlier keyword
// does not carry over, while both labels keep their text. Confirming sets ModeFlag to "1" before
// closing; cancelling closes with ModeFlag untouched.
TF_WlzwGhs_GhsGh::TF_WlzwGhs_GhsGh(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("供货商供货情况高级查询"));
    LCxsj = new QLabel(this);
    LGhsName = new QLabel(this);
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *form = formGrid({{QStringLiteral("查询时间："), LCxsj},
                           {QStringLiteral("供货商名称："), LGhsName},
                           {QStringLiteral("商品信息："), tkey}},
                          this);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
    resize(420, 160);
}

void TF_WlzwGhs_GhsGh::FormActivate()
{
    applyFontSize();
    tkey->clear();
    tkey->setFocus();
}

void TF_WlzwGhs_GhsGh::btnOKClick()
{
    ModeFlag = QStringLiteral("1");
    accept();
}

void TF_WlzwGhs_GhsGh::btnCancelClick() { reject(); }
