// The copy between suppliers and customers.
#include "masterdata/TF_PartnerCopy.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "masterdata/CustomerData.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// One picker window serves both directions of the copy; what differs between them (source query,
// statement, columns, search fields, copy function) arrives in the Config. FormActivate opens the
// source query afresh, typing in tkey filters the rows it holds, and btnOKClick hands the current
// row's id to the copy function. The query is fetched by name from F_DataModule and not created
// here, so done closes it when the window goes.
PartnerCopyWindow::PartnerCopyWindow(Config config, QWidget *parent) : MasterDialog(parent), m_config(std::move(config))
{
    // The parameter has been moved into m_config by now, so everything from here on must read the
    // member; config is left in a moved-from state.
    setWindowTitle(m_config.title);
    resize(760, 460);
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(m_config.keyLabel, this));
    search->addWidget(tkey, 1);
    m_grid = new ListGrid(F_DataModule->query(m_config.queryName), this);
    m_grid->setColumns(m_config.columns);
    m_grid->view()->setColumnWidth(0, 200);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("退出(Esc)")));
    connect(tkey, &QLineEdit::textChanged, this, &PartnerCopyWindow::tkeyChange);
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &PartnerCopyWindow::btnOKClick);
}

void PartnerCopyWindow::FormActivate()
{
    applyFontSize();
    {
        // Blocked so that clearing the box does not run tkeyChange on rows that are about to be
        // read again; the filter is dropped explicitly below.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    m_grid->clearFilter();
    SharedQuery *q = m_grid->query();
    q->setSQL(m_config.statement);
    q->open();
    tkey->setFocus();
}

void PartnerCopyWindow::tkeyChange()
{
    m_grid->setFilter(ListKit::fieldsContain(m_config.keyFields, tkey->text().trimmed()));
}

void PartnerCopyWindow::btnOKClick()
{
    // With no row left by the filter nothing is copied and the window still closes as accepted.
    if (m_grid->visibleRowCount() > 0) {
        const QString refusal = m_config.copy(m_grid->query()->current().integer(QStringLiteral("id")));
        // A refusal keeps the window open with its row and search text, so that another partner
        // can be picked.
        if (!refusal.isEmpty()) {
            Messages::info(refusal);
            return;
        }
    }
    accept();
}

void PartnerCopyWindow::done(int r)
{
    // accept and reject both end in done, so the query is closed whichever way the window is left.
    m_grid->query()->close();
    MasterDialog::done(r);
}

// Reads customers and writes a supplier. Disabled customers are kept out by the statement itself,
// so no search can bring them up.
TF_Ghsgl_Copy::TF_Ghsgl_Copy(QWidget *parent)
    : PartnerCopyWindow(
        {QStringLiteral("复制客户资料到供货商信息"),
         QStringLiteral("Q_Khxx"),
         QStringLiteral("select * from jxc_khxx where kh_forbid = 0 order by id"),
         {{QStringLiteral("kh_name"), QStringLiteral("客户名称")},
          {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
          {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
          {QStringLiteral("kh_address"), QStringLiteral("联系地址")},
          {QStringLiteral("kt_name"), QStringLiteral("客户类型")},
          {QStringLiteral("z_name"), QStringLiteral("所属地区")}},
         QStringLiteral("输入客户信息查找："),
         {QStringLiteral("kh_jm"), QStringLiteral("kh_name"), QStringLiteral("kh_lxr"), QStringLiteral("kh_tele")},
         [](qint64 id) { return customers::copyToSupplier(MainDb(), id); }},
        parent)
{
}

// The mirror of TF_Ghsgl_Copy: reads the enabled suppliers and writes a customer.
TF_Khgl_Copy::TF_Khgl_Copy(QWidget *parent)
    : PartnerCopyWindow(
        {QStringLiteral("复制供货商信息到客户资料"),
         QStringLiteral("Q_Ghsxx"),
         QStringLiteral("select * from jxc_ghsxx where ghs_forbid = 0 order by id"),
         {{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
          {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
          {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
          {QStringLiteral("ghs_address"), QStringLiteral("联系地址")},
          {QStringLiteral("gt_name"), QStringLiteral("供货商类型")},
          {QStringLiteral("z_name"), QStringLiteral("所属地区")}},
         QStringLiteral("输入供货商信息查找："),
         {QStringLiteral("ghs_jm"), QStringLiteral("ghs_name"), QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele")},
         [](qint64 id) { return customers::copyToCustomer(MainDb(), id); }},
        parent)
{
}
