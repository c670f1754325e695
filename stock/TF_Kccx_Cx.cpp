// The search conditions of the stock query.
#include "stock/TF_Kccx_Cx.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// Gathers the conditions for a stock search and hands them back through its controls and two
// shared strings, SelSupplierSn and KeyFlag. FormActivate resets the conditions, typing in the
// supplier box opens a filtered list under it, and taking an entry there stores the supplier's
// code. btnOKClick then sets KeyFlag and accepts the dialog.
TF_Kccx_Cx::TF_Kccx_Cx(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("查找"));
    cbCk = new QComboBox(this);
    edtGhs = new QLineEdit(this);
    ListKit::refuseTypedCharacters(edtGhs);
    cbBj = new QComboBox(this);
    cbBj->addItems({QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>"),
                    QStringLiteral(">"), QStringLiteral("<")});
    edtSl = new QLineEdit(this);
    edtSl->setValidator(new QDoubleValidator(edtSl));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("仓库名称："), cbCk);
    auto *group = new QGroupBox(QStringLiteral("查询此供货商所供商品的供货情况"), this);
    auto *groupForm = new QFormLayout(group);
    groupForm->addRow(QStringLiteral("供货商："), edtGhs);
    auto *stock = new QHBoxLayout;
    stock->addWidget(cbBj);
    stock->addWidget(edtSl, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(group);
    auto *stockForm = new QFormLayout;
    stockForm->addRow(QStringLiteral("库存量："), stock);
    lay->addLayout(stockForm);
    lay->addStretch(); // room for the supplier list under the box
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    // The supplier list floats under the box while a name is typed.
    pnlGhs = new PartnerPanel(PartnerKind::Supplier, false, this);
    pnlGhs->hide();
    // textEdited reports typing only, so the setText made when a supplier is taken does not open
    // the list again. The position goes through global coordinates because the box and the panel
    // need not share a parent.
    connect(edtGhs, &QLineEdit::textEdited, this, [this](const QString &t) {
        pnlGhs->openFiltered(t.trimmed());
        pnlGhs->move(mapFromGlobal(edtGhs->mapToGlobal(QPoint(0, edtGhs->height()))));
        pnlGhs->raise();
    });
    connect(pnlGhs, &PartnerPanel::taken, this, [this](const QString &code, const QString &name) {
        edtGhs->setText(name);
        SelSupplierSn = code;
    });
    resize(460, 380);
}

// Empties the supplier's name and code together, so a code from an earlier search cannot outlive
// its name.
void TF_Kccx_Cx::FormActivate()
{
    applyFontSize();
    FillQueryWarehouses(cbCk);
    edtGhs->clear();
    SelSupplierSn.clear();
    cbBj->setCurrentIndex(0);
    edtSl->clear();
    pnlGhs->reload();
    pnlGhs->hide();
}

void TF_Kccx_Cx::btnOKClick()
{
    // With the supplier list open, confirming takes its entry and returns; the dialog stays open
    // and KeyFlag is untouched until a later press finds the list hidden.
    if (!pnlGhs->isHidden()) {
        pnlGhs->take();
        return;
    }
    KeyFlag = QStringLiteral("1");
    accept();
}
