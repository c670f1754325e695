// The filter and supplier query dialogs of the sales statistics.
#include "statistics/TF_Spxstj_Cx.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "frame/StatisticsWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Builds two small modal query forms whose choices the calling window reads back from their public
// widgets after they close. Each constructor lays out the controls once, while FormActivate
// refills the combos and puts the choices back to their first entries, so nothing picked earlier
// survives an activation. The filter form also embeds a customer picker that writes the customer's
// name into a field closed to typing and the code into SelCustomerSn. The confirm button records
// its use in m_confirmed and ModeFlag; the supplier query form records nothing.
TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Spxstj_Cx"));
    setWindowTitle(QStringLiteral("过滤"));
    comCk = new QComboBox(this);
    comDj = new QComboBox(this);
    comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    comUser = new QComboBox(this);
    tKh = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tKh);
    btnKh = new QToolButton(this);
    btnKh->setText(QStringLiteral("..."));
    auto *customer = new QWidget(this);
    auto *row = new QHBoxLayout(customer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(tKh, 1);
    row->addWidget(btnKh);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(formGrid({{QStringLiteral("仓        库："), comCk},
                             {QStringLiteral("单      据："), comDj},
                             {QStringLiteral("经 办 人："), comUser},
                             {QStringLiteral("客户名称："), customer}},
                            this));
    lay->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"),
        [this] {
            // m_confirmed starts false and is set only by this button, so confirmed() lets the
            // caller tell this way out from the exit button. Both marks must be set before
            // accept() closes the form.
            m_confirmed = true;
            ModeFlag = QStringLiteral("1");
            accept();
        },
        QStringLiteral("退出(Esc)")));
    customerPanel = new PartnerPickPanel(PartnerKind::Customer, this);
    customerPanel->hide();
    // The panel serves both the field and its button; its picked signal is what fills the name and
    // the code together, so the two always belong to the same customer.
    customerPanel->attach(tKh, btnKh);
    connect(customerPanel, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        tKh->setText(name);
        SelCustomerSn = code;
    });
    resize(420, 240);
}

void TF_Spxstj_Cx::FormActivate()
{
    applyFontSize();
    // The code is cleared along with the visible name; otherwise an empty field could still stand
    // for the customer picked last time.
    SelCustomerSn.clear();
    tKh->clear();
    tKh->setFocus();
    FillStatisticsWarehouses(comCk, false); // as the window's own combo
    FillUserCombo(comUser, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
    // An empty list gets -1, no selection, since index 0 would not exist.
    comUser->setCurrentIndex(comUser->count() ? 0 : -1);
    comDj->setCurrentIndex(0);
    customerPanel->openList();
}

TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Spxstj_Ghs"));
    setWindowTitle(QStringLiteral("高级查询"));
    comDq = new QComboBox(this);
    comLx = new QComboBox(this);
    auto *group = new QGroupBox(QStringLiteral("选择查询条件"), this);
    group->setLayout(formGrid({{QStringLiteral("所属地区："), comDq}, {QStringLiteral("供货商类型："), comLx}}, group));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(group);
    // Both buttons only close: the window takes what the combos show.
    lay->addLayout(mainAndExitButtons(QStringLiteral("确定(F5)"), [this] { accept(); }, QStringLiteral("退出(Esc)")));
    resize(340, 160);
}

void TF_Spxstj_Ghs::FormActivate()
{
    applyFontSize();
    FillCxComboWithCodes(comLx, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("gt_sn"),
                         QStringLiteral("id"), QStringLiteral("所有类型"));
    FillCxComboWithCodes(comDq, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("z_sn"),
                         QStringLiteral("id"), QStringLiteral("所有地区"));
    comLx->setCurrentIndex(0);
    comDq->setCurrentIndex(0);
}
