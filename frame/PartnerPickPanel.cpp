// Partner pick panel over the member look-up and the supplier list.
#include "frame/PartnerPickPanel.h"

#include "common/MasterRecords.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "frame/MemberPickPanel.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a list of members, customers or suppliers beside a name box and hands over the code and
// name of the row chosen. The constructor settles the kind: members bring their own
// MemberPickPanel with grid and buttons, the other kinds get a grid over a shared query plus the
// base class's buttons. Either way m_grid points at the grid in use, so showFiltered and confirm
// work on that one pointer. showFiltered sees to it that the list is open before it filters, and
// confirm emits picked.
PartnerPickPanel::PartnerPickPanel(PartnerKind kind, QWidget *parent) : PickPanel(parent), m_kind(kind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (kind == PartnerKind::Member) {
        m_members = new MemberPickPanel(F_DataModule->query(QStringLiteral("Q_Hyxx_Partner")),
                                        MemberLookup::Scope::Partner, this);
        m_members->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                               {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                               {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                               {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                               {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), 2},
                               {QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), 2},
                               {QStringLiteral("hl_zk"), QStringLiteral("会员折扣")}});
        m_members->addButton(QStringLiteral("确定(F5)"), [this] { confirm(); });
        m_members->addButton(QStringLiteral("退出(Esc)"), [this] { hide(); });
        connect(m_members, &MemberPickPanel::confirmed, this, [this] { confirm(); });
        m_grid = m_members->grid();
        layout->addWidget(m_members);
        // Leaving here keeps the double-click connection and the base class's buttons away from
        // the member grid: MemberPickPanel reports confirmed itself, and the two buttons above
        // were added to it.
        return;
    }
    if (kind == PartnerKind::Customer) {
        m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Khxx")), this);
        m_grid->setColumns({{QStringLiteral("kh_sn"), QStringLiteral("客户编号")},
                            {QStringLiteral("kh_name"), QStringLiteral("客户名称")}});
    } else {
        m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghsxx")), this);
        m_grid->setColumns({{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                            {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                            {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                            {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                            {QStringLiteral("ghs_address"), QStringLiteral("联系地址")}});
    }
    connect(m_grid, &ListGrid::rowDoubleClicked, this, [this] { confirm(); });
    QHBoxLayout *buttons = confirmButtons();
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void PartnerPickPanel::openList()
{
    if (m_members)
        m_members->openList();
    else if (m_kind == PartnerKind::Customer)
        OpenCustomerQuery(QStringLiteral("0"));
    else
        OpenSupplierQuery(QStringLiteral("0"));
}

void PartnerPickPanel::showFiltered(const QString &typed)
{
    if (m_members) {
        m_members->ensureOpen();
        m_members->filter(typed);
        showWithFirstRow(m_grid);
        return;
    }
    // A list already open is not read again, so typing costs no query; openList brings in partners
    // changed since.
    if (!m_grid->query()->isOpen())
        openList();
    const PartnerTable &t = PartnerTableOf(m_kind);
    showListFiltered(m_grid, {t.name, t.shortCode, t.code}, typed);
}

bool PartnerPickPanel::confirm()
{
    // Both tests are needed: the filter may leave no visible row, and visible rows do not mean
    // that one of them is current.
    if (m_grid->visibleRowCount() == 0 || m_grid->query()->currentIndex() < 0)
        return false;
    // The row is kept in a copy, so a slot of picked may read the list afresh without changing
    // what is handed over.
    const Row row = m_grid->query()->current();
    const PartnerTable &t = PartnerTableOf(m_kind);
    hide();
    emit picked(row.text(t.code), row.text(t.name));
    return true;
}
