// The search dialog of the purchase statistics.
#include "statistics/TF_Spcgtj_Cx.h"

#include "frame/Combos.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "frame/PartnerPickPanel.h"
#include "frame/StatisticsWindow.h"
#include "frame/ListWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for warehouse, document kind, handler and supplier and keeps the answers for the caller to
// read after the dialog closes. FormActivate refills the lists and clears the earlier choice,
// btnOKClick marks the dialog as confirmed, and the getters turn the "all" entries into empty
// strings. The supplier comes from a pick panel that sets both the code and the visible name.
TF_Spcgtj_Cx::TF_Spcgtj_Cx(const QString &handlerCaption, QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Spcgtj_Cx"));
    setWindowTitle(QStringLiteral("查找"));
    comCk = new QComboBox(this);
    comCk->setObjectName(QStringLiteral("comCk"));
    comDj = new QComboBox(this);
    comDj->setObjectName(QStringLiteral("comDj"));
    comUser = new QComboBox(this);
    comUser->setObjectName(QStringLiteral("comUser"));
    tghs = new QLineEdit(this);
    tghs->setObjectName(QStringLiteral("tghs"));
    ListKit::refuseTypedCharacters(tghs);
    btnGhs = new QPushButton(QStringLiteral("…"), this);
    btnGhs->setAutoDefault(false);
    btnGhs->setMaximumWidth(28);
    auto *supplier = new QWidget(this);
    auto *supplierLay = new QHBoxLayout(supplier);
    supplierLay->setContentsMargins(0, 0, 0, 0);
    supplierLay->addWidget(tghs, 1);
    supplierLay->addWidget(btnGhs);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("仓        库："), comCk},
                             {QStringLiteral("单      据："), comDj},
                             {handlerCaption, comUser},
                             {QStringLiteral("供 货 商："), supplier}},
                            this));
    lay->addStretch();
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    RzPanel_Ghs = new PartnerPickPanel(PartnerKind::Supplier, this);
    RzPanel_Ghs->attach(tghs, btnGhs);
    connect(RzPanel_Ghs, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        m_supplierSn = code;
        tghs->setText(name);
    });
    resize(380, 230);
}

void TF_Spcgtj_Cx::FormActivate()
{
    applyFontSize();
    m_confirmed = false;
    m_supplierSn.clear();
    tghs->clear();
    const QString bound = StatisticsWindow::boundOperator();
    // Without a bound operator every warehouse is offered, led by "所有仓库". With one, the list holds
    // the warehouses whose ck_asn contains the operator's code followed by a comma, and no caption
    // for an "all" entry is passed.
    if (bound.isEmpty())
        FillCxComboWithCodes(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                             QStringLiteral("id"), QStringLiteral("所有仓库"));
    else
        FillWarehouseCombo(comCk, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                           QStringLiteral("id"), QStringLiteral("where ck_asn like ? escape '\\'"),
                           {LikeContains(bound + QLatin1Char(','))}, QString());
    // Index -1 is Qt's value for no selection and is used when the list came out empty.
    comCk->setCurrentIndex(comCk->count() ? 0 : -1);
    comDj->clear();
    // kind() returns these texts themselves as the filter value and compares with the first one,
    // so a change of wording here must be made there too.
    comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")});
    FillUserCombo(comUser, QStringLiteral("u_cg"), QStringLiteral("所有业务员"));
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    // The panel has to end up hidden, because btnOKClick refuses to confirm while it is open.
    RzPanel_Ghs->openList();
    RzPanel_Ghs->hide();
    tghs->setFocus();
}

// While the supplier panel is open the call does nothing, so the dialog cannot close in the middle
// of a pick. m_confirmed is set before accept() because the caller reads it once exec has
// returned.
void TF_Spcgtj_Cx::btnOKClick()
{
    if (!RzPanel_Ghs->isHidden())
        return;
    m_confirmed = true;
    accept();
}

QString TF_Spcgtj_Cx::supplierText() const { return SafeSQLText(tghs->text().trimmed()); }

// The "all" entry is recognised by its text, which must equal the caption given to FillUserCombo
// in FormActivate.
QString TF_Spcgtj_Cx::handler() const
{
    return comUser->currentText() == QStringLiteral("所有业务员") ? QString() : comUser->currentText();
}

QString TF_Spcgtj_Cx::kind() const
{
    return comDj->currentText() == QStringLiteral("所有单据") ? QString() : comDj->currentText();
}

// Code -1 is turned into an empty string, which stands for no limit on the warehouse.
QString TF_Spcgtj_Cx::warehouseSn() const
{
    const QString code = GetCxComboCode(comCk, comCk->currentIndex());
    return code == QLatin1String("-1") ? QString() : code;
}
