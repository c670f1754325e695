// The supplier list.
#include "masterdata/TF_Ghsgl.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "masterdata/SupplierData.h"
#include "masterdata/TF_Ghsgl_Add.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// Runs the supplier list as a PartnerListWindow set up by a configuration, and adds an advanced
// search and a short code dialog. supplierList names the table, columns, texts and supplier
// operations that the base class works with. The search dialog writes its six texts into the
// list's public fields and then calls filterData, which turns them into a filter. The short code
// dialog reports its confirmation through the shared SeleSn, and the list does the storing.
// F_Ghsgl points to the list window while one exists.
TF_Ghsgl *F_Ghsgl = nullptr;

namespace {
// Collects what sets the supplier list apart from other partner lists. It is a free function
// because the result is needed as an argument of the base constructor, before the window itself
// exists.
PartnerListWindow::Config supplierList()
{
    PartnerListWindow::Config c;
    c.title = QStringLiteral("供货商信息");
    c.queryName = QStringLiteral("Q_Ghsxx");
    c.table = QStringLiteral("jxc_ghsxx");
    c.snColumn = QStringLiteral("ghs_sn");
    c.forbidColumn = QStringLiteral("ghs_forbid");
    c.searchLabel = QStringLiteral("请输入供货商的相关信息进行查询：");
    c.forbidNote = QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)");
    c.quickFields = {QStringLiteral("ghs_sn"),  QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                     QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    c.columns = {{QStringLiteral("ghs_sn"), QStringLiteral("编号")},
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
                 {QStringLiteral("ghs_note"), QStringLiteral("备注")}};
    // Widths go by position, twelve for the twelve columns above: the seventh, 100, belongs to
    // ghs_lwje. A column inserted above needs its width at the same place here.
    c.widths = {70, 200, 80, 110, 90, 80, 100, 200, 80, 50, 80, 200};
    c.footerField = QStringLiteral("ghs_name");
    c.popup = {QStringLiteral("增加(&S)"), QStringLiteral("修改(&T)"), QStringLiteral("删除(&U)"),
               QStringLiteral("禁用(&V)")};
    c.deleteQuestion = QStringLiteral("您确定要删除当前供货商吗！");
    c.reportTemplate = QStringLiteral("ghsgl.fr3");
    c.importWindow = QStringLiteral("Ghsgl_Import");
    c.copyWindow = QStringLiteral("Ghsgl_Copy");
    // The rules for refusing, deleting and disabling are handed over as functions of the suppliers
    // namespace, so the window code holds none of them.
    c.deleteRefusal = suppliers::deleteRefusal;
    c.deleteRow = suppliers::deleteSupplier;
    c.setForbidden = suppliers::setForbidden;
    return c;
}
} // namespace

TF_Ghsgl::TF_Ghsgl(QWidget *parent) : PartnerListWindow(supplierList(), parent)
{
    F_Ghsgl = this;
    // A fixed caption that ignores the grid's content. It stands just left of ghs_name, which the
    // configuration names as the footer field.
    m_grid->setFooter(QStringLiteral("ghs_sn"), [](const ListGrid &) { return QStringLiteral("记录数"); });
    m_popup->addAction(QStringLiteral("修改简码(&W)"), this, &TF_Ghsgl::btnJmClick);
}

TF_Ghsgl::~TF_Ghsgl()
{
    // The pointer follows the window built last. If a second list has taken it over, destroying
    // the first must not clear it.
    if (F_Ghsgl == this)
        F_Ghsgl = nullptr;
}

// Pairs the six search texts with their columns. Type and region are matched through gt_name and
// z_name, the names shown in the list, and not through ids.
void TF_Ghsgl::filterData()
{
    filterBy({{QStringLiteral("ghs_name"), ghsname},
              {QStringLiteral("ghs_lxr"), ghslxr},
              {QStringLiteral("ghs_tele"), ghstele},
              {QStringLiteral("ghs_address"), ghsaddress},
              {QStringLiteral("gt_name"), ghstype},
              {QStringLiteral("z_name"), ghszone}});
}

void TF_Ghsgl::addDialog()
{
    TF_Ghsgl_Add dialog(this);
    dialog.exec();
}

void TF_Ghsgl::modifyDialog()
{
    // No row is passed on: the dialog reads the current row of Q_Ghsxx, the query behind this
    // list, so that row must be the supplier meant.
    TF_Ghsgl_Modi dialog(this);
    dialog.exec();
}

void TF_Ghsgl::searchDialog()
{
    // The list goes in twice, first as the target of the search texts and then as the dialog's
    // parent.
    TF_Ghsgl_Search dialog(this, this);
    dialog.exec();
}

// Lets the user edit the short code of the current supplier. SeleSn serves as the answer flag: it
// is emptied first, the dialog fills it on confirmation, and an empty value after exec means
// cancelled.
void TF_Ghsgl::btnJmClick()
{
    SharedQuery *q = m_grid->query();
    // Counts the visible rows, so a filter that hides the whole list also stops here.
    if (m_grid->visibleRowCount() == 0)
        return;
    SeleSn.clear();
    // Taken before the dialog opens, so the new code goes to the supplier whose name was shown,
    // even if the current row moves meanwhile.
    const qint64 id = q->current().integer(QStringLiteral("id"));
    {
        TF_Ghsgl_Jm dialog(q->field(QStringLiteral("ghs_name")), q->field(QStringLiteral("ghs_jm")), this);
        dialog.exec();
        if (!SeleSn.isEmpty()) {
            // The text is read from the dialog's own field, so this must happen while the dialog
            // object still exists.
            suppliers::setShortCode(MainDb(), id, dialog.tjm->text());
            reload();
        }
    }
    // Emptied again because the variable is shared and a leftover value could pass for an answer
    // elsewhere.
    SeleSn.clear();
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
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(formGrid({{QStringLiteral("供货商名称："), ghs_name},
                                {QStringLiteral("联系人："), ghs_lxr},
                                {QStringLiteral("联系电话："), ghs_tele},
                                {QStringLiteral("联系地址："), ghs_address},
                                {QStringLiteral("供货商类型："), comType},
                                {QStringLiteral("所属地区："), comZone}},
                               this));
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { btnOKClick(); }, QStringLiteral("取消(Esc)")));
}

// The search starts blank on activation. The texts of the previous search stay in the list until
// btnOKClick overwrites them, so cancelling changes no filter.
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
    // The six fields are written together, so one left blank also removes its text from an earlier
    // search. Outer blanks are cut: " ABC " is passed on as "ABC".
    m_list->ghsname = ghs_name->text().trimmed();
    m_list->ghslxr = ghs_lxr->text().trimmed();
    m_list->ghstele = ghs_tele->text().trimmed();
    m_list->ghsaddress = ghs_address->text().trimmed();
    m_list->ghstype = comType->currentText().trimmed();
    m_list->ghszone = comZone->currentText().trimmed();
    // Must follow the assignments, since filterData reads the list's fields and takes no
    // arguments.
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
    // Just a mark that the dialog was confirmed; btnJmClick tests whether it is empty and fetches
    // the code from tjm itself. An empty short code is therefore accepted too.
    SeleSn = QStringLiteral("1");
    accept();
}
