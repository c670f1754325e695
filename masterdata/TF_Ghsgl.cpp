// The supplier list.
#include "masterdata/TF_Ghsgl.h"

#include "common/Combos.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "masterdata/SupplierData.h"
#include "masterdata/TF_Ghsgl_Add.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TF_Ghsgl *F_Ghsgl = nullptr;

namespace {
const QStringList QuickFields{QStringLiteral("ghs_sn"),  QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                              QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
}

TF_Ghsgl::TF_Ghsgl(QWidget *parent) : MasterDialog(parent)
{
    F_Ghsgl = this;
    setWindowTitle(QStringLiteral("供货商信息"));
    resize(1000, 600);

    auto *tools = new QHBoxLayout;
    const QVector<QPair<QString, std::function<void()>>> buttons{
        {QStringLiteral("增加"), [this] { btnAddClick(); }},    {QStringLiteral("修改"), [this] { btnModiClick(); }},
        {QStringLiteral("删除"), [this] { btnDeleClick(); }},   {QStringLiteral("退出"), [this] { reject(); }},
        {QStringLiteral("打印"), [this] { btnPrinClick(); }},   {QStringLiteral("导入"), [this] { btnImportClick(); }},
        {QStringLiteral("查找"), [this] { btnSearchClick(); }}, {QStringLiteral("复制"), [this] { btnCopyClick(); }},
        {QStringLiteral("导出"), [this] { btnExportClick(); }}};
    for (const auto &b : buttons) {
        QPushButton *button = makeButton(b.first, b.second);
        button->setMinimumWidth(64);
        tools->addWidget(button);
    }
    tools->addStretch();

    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入供货商的相关信息进行查询："), this));
    search->addWidget(tkey, 1);
    search->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { searchKeys(); }));
    auto *note = new QLabel(QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"), this);
    note->setStyleSheet(QStringLiteral("color: #c83232;"));
    search->addWidget(note);

    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Ghsxx")), this);
    m_grid->setColumns({{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
                        {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                        {QStringLiteral("ghs_lxr"), QStringLiteral("联系人")},
                        {QStringLiteral("ghs_tele"), QStringLiteral("联系电话")},
                        {QStringLiteral("gt_name"), QStringLiteral("供货商类型")},
                        {QStringLiteral("z_name"), QStringLiteral("所属地区")},
                        {QStringLiteral("ghs_lwje"), QStringLiteral("我方应付金额"), 2},
                        {QStringLiteral("ghs_address"), QStringLiteral("联系地址")},
                        {QStringLiteral("ghs_default"), QStringLiteral("默认供货商")},
                        {QStringLiteral("ghs_forbid"), QStringLiteral("禁用")},
                        {QStringLiteral("ghs_jm"), QStringLiteral("简码")},
                        {QStringLiteral("ghs_note"), QStringLiteral("备注")}});
    m_grid->setFooter(QStringLiteral("ghs_sn"), [](const ListGrid &) { return QStringLiteral("记录数"); });
    m_grid->setFooter(QStringLiteral("ghs_name"),
                      [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    const QVector<int> widths{70, 200, 80, 110, 90, 80, 100, 200, 80, 50, 80, 200};
    for (int i = 0; i < widths.size(); ++i)
        m_grid->view()->setColumnWidth(i, widths.at(i));
    connect(m_grid, &ListGrid::rowDoubleClicked, this, &TF_Ghsgl::btnModiClick);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("增加(&S)"), this, &TF_Ghsgl::btnAddClick);
    m_popup->addAction(QStringLiteral("修改(&T)"), this, &TF_Ghsgl::btnModiClick);
    m_popup->addAction(QStringLiteral("删除(&U)"), this, &TF_Ghsgl::btnDeleClick);
    actForbid = m_popup->addAction(QStringLiteral("禁用(&V)"));
    actForbid->setCheckable(true);
    connect(actForbid, &QAction::triggered, this, &TF_Ghsgl::btnForbidClick);
    m_popup->addAction(QStringLiteral("查找(&X)"), this, &TF_Ghsgl::btnSearchClick);
    m_popup->addAction(QStringLiteral("全部(&Y)"), this, &TF_Ghsgl::btnAllClick);
    m_popup->addAction(QStringLiteral("打印(&Z)"), this, &TF_Ghsgl::btnPrinClick);
    m_popup->addAction(QStringLiteral("修改简码(&W)"), this, &TF_Ghsgl::btnJmClick);
    connect(m_popup, &QMenu::aboutToShow, this,
            [this] { actForbid->setChecked(m_grid->query()->current().yes(QStringLiteral("ghs_forbid"))); });
    connect(m_grid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { m_popup->exec(at); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addWidget(m_grid, 1);
    bindKey(Qt::Key_F2, [this] { searchKeys(); });
}

TF_Ghsgl::~TF_Ghsgl()
{
    if (F_Ghsgl == this)
        F_Ghsgl = nullptr;
}

void TF_Ghsgl::FormActivate()
{
    applyFontSize();
    SharedQuery *q = m_grid->query();
    q->setSQL(QStringLiteral("select * from jxc_ghsxx order by id"));
    q->open();
}

void TF_Ghsgl::reload()
{
    SharedQuery *q = m_grid->query();
    q->setSQL(QStringLiteral("select * from jxc_ghsxx order by id"));
    q->open();
}

void TF_Ghsgl::searchKeys()
{
    const QString key = SafeSQLText(tkey->text().trimmed());
    m_grid->setFilter([key](const Row &r) { return ListKit::anyFieldContains(r, QuickFields, key); });
}

void TF_Ghsgl::filterData()
{
    if (ghsname.isEmpty() && ghslxr.isEmpty() && ghstele.isEmpty() && ghsaddress.isEmpty() && ghstype.isEmpty()
        && ghszone.isEmpty()) {
        tkey->clear();
        searchKeys();
        return;
    }
    const QVector<QPair<QString, QString>> conditions{
        {QStringLiteral("ghs_name"), ghsname}, {QStringLiteral("ghs_lxr"), ghslxr},
        {QStringLiteral("ghs_tele"), ghstele}, {QStringLiteral("ghs_address"), ghsaddress},
        {QStringLiteral("gt_name"), ghstype},  {QStringLiteral("z_name"), ghszone}};
    m_grid->setFilter([conditions](const Row &r) {
        for (const auto &c : conditions)
            if (!c.second.isEmpty() && !r.text(c.first).contains(c.second, Qt::CaseInsensitive))
                return false;
        return true;
    });
}

void TF_Ghsgl::btnAddClick()
{
    {
        TF_Ghsgl_Add dialog(this);
        dialog.exec();
    }
    reload();
}

void TF_Ghsgl::btnModiClick()
{
    if (m_grid->visibleRowCount() == 0)
        return;
    {
        TF_Ghsgl_Modi dialog(this);
        dialog.exec();
    }
    reload();
}

void TF_Ghsgl::btnDeleClick()
{
    SharedQuery *q = m_grid->query();
    if (m_grid->visibleRowCount() == 0)
        return;
    const QString sn = q->field(QStringLiteral("ghs_sn"));
    const QString refusal = suppliers::deleteRefusal(MainDb(), sn);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您确定要删除当前供货商吗！")))
        return;
    suppliers::deleteSupplier(MainDb(), sn);
    q->refresh();
}

void TF_Ghsgl::btnForbidClick()
{
    SharedQuery *q = m_grid->query();
    if (m_grid->visibleRowCount() == 0)
        return;
    suppliers::setForbidden(MainDb(), q->current().integer(QStringLiteral("id")), actForbid->isChecked());
    q->refresh();
}

void TF_Ghsgl::btnSearchClick()
{
    TF_Ghsgl_Search dialog(this, this);
    dialog.exec();
}

void TF_Ghsgl::btnAllClick()
{
    tkey->clear();
    searchKeys();
}

void TF_Ghsgl::btnPrinClick() { ListKit::printList(*m_grid, QStringLiteral("ghsgl.fr3"), this); }

void TF_Ghsgl::btnExportClick() { ListKit::exportWithDialog(*m_grid, this); }

void TF_Ghsgl::btnImportClick()
{
    // The supplier import is its own window; it is opened by name when it is built in.
    if (WindowRegistry::hasWindow(QStringLiteral("Ghsgl_Import")))
        WindowRegistry::showModal(QStringLiteral("Ghsgl_Import"), this);
    reload();
}

void TF_Ghsgl::btnCopyClick()
{
    if (WindowRegistry::hasWindow(QStringLiteral("Ghsgl_Copy")))
        WindowRegistry::showModal(QStringLiteral("Ghsgl_Copy"), this);
    reload();
}

void TF_Ghsgl::btnJmClick()
{
    SharedQuery *q = m_grid->query();
    if (m_grid->visibleRowCount() == 0)
        return;
    SeleSn.clear();
    const qint64 id = q->current().integer(QStringLiteral("id"));
    {
        TF_Ghsgl_Jm dialog(q->field(QStringLiteral("ghs_name")), q->field(QStringLiteral("ghs_jm")), this);
        dialog.exec();
        if (!SeleSn.isEmpty()) {
            suppliers::setShortCode(MainDb(), id, dialog.tjm->text());
            reload();
        }
    }
    SeleSn.clear();
}

void TF_Ghsgl::done(int r)
{
    m_grid->query()->close();
    MasterDialog::done(r);
}

// ---------------------------------------------------------------- advanced search

TF_Ghsgl_Search::TF_Ghsgl_Search(TF_Ghsgl *list, QWidget *parent) : MasterDialog(parent), m_list(list)
{
    setWindowTitle(QStringLiteral("供货商查找"));
    ghs_name = new QLineEdit(this);
    ghs_name->setMaxLength(64);
    ghs_lxr = new QLineEdit(this);
    ghs_lxr->setMaxLength(16);
    ghs_tele = new QLineEdit(this);
    ghs_tele->setMaxLength(32);
    ghs_address = new QLineEdit(this);
    ghs_address->setMaxLength(64);
    comType = new QComboBox(this);
    comZone = new QComboBox(this);
    auto *form = new QGridLayout;
    const QVector<QPair<QString, QWidget *>> rows{
        {QStringLiteral("供货商名称："), ghs_name}, {QStringLiteral("联系人："), ghs_lxr},
        {QStringLiteral("联系电话："), ghs_tele},   {QStringLiteral("联系地址："), ghs_address},
        {QStringLiteral("供货商类型："), comType},  {QStringLiteral("所属地区："), comZone}};
    for (int i = 0; i < rows.size(); ++i) {
        form->addWidget(formLabel(rows.at(i).first, this), i, 0);
        form->addWidget(rows.at(i).second, i, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("确定(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消(Esc)"), [this] { reject(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

void TF_Ghsgl_Search::FormActivate()
{
    applyFontSize();
    for (QLineEdit *e : {ghs_name, ghs_lxr, ghs_tele, ghs_address})
        e->clear();
    FillCxComboFromTable(comType, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"),
                         QStringLiteral("1"), QString());
    FillCxComboFromTable(comZone, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"),
                         QStringLiteral("1"), QString());
    comType->setCurrentIndex(0);
    comZone->setCurrentIndex(0);
    ghs_name->setFocus();
}

void TF_Ghsgl_Search::btnOKClick()
{
    m_list->ghsname = ghs_name->text().trimmed();
    m_list->ghslxr = ghs_lxr->text().trimmed();
    m_list->ghstele = ghs_tele->text().trimmed();
    m_list->ghsaddress = ghs_address->text().trimmed();
    m_list->ghstype = comType->currentText().trimmed();
    m_list->ghszone = comZone->currentText().trimmed();
    m_list->filterData();
    accept();
}

// ---------------------------------------------------------------- short code

TF_Ghsgl_Jm::TF_Ghsgl_Jm(const QString &name, const QString &code, QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("修改简码"));
    lName = new QLabel(name, this);
    tjm = new QLineEdit(code, this);
    tjm->setMaxLength(20);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lName);
    layout->addWidget(tjm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("保存(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("退出(Esc)"), [this] { reject(); }));
    layout->addLayout(buttons);
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
}

void TF_Ghsgl_Jm::btnOKClick()
{
    SeleSn = QStringLiteral("1");
    accept();
}
