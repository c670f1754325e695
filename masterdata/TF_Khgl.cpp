// The customer list.
#include "masterdata/TF_Khgl.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "masterdata/CustomerData.h"
#include "masterdata/TF_Khgl_Add.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Sets up the customer list on top of the general PartnerListWindow and adds an advanced search.
// customerList describes the window as data: texts, columns and the functions that delete or
// forbid a customer. The search dialog writes its four terms into the list's public strings and
// calls filterData, which pairs each with its column. F_Khgl points to the window constructed last
// and returns to null when that window is destroyed.
TF_Khgl *F_Khgl = nullptr;

namespace {
PartnerListWindow::Config customerList()
{
    PartnerListWindow::Config c;
    c.title = QStringLiteral("客户信息");
    // TF_Khgl_Modi takes the customer to edit from this same query, by the same name, so a change
    // here has to be made there too.
    c.queryName = QStringLiteral("Q_Khxx");
    c.table = QStringLiteral("jxc_khxx");
    c.snColumn = QStringLiteral("kh_sn");
    c.forbidColumn = QStringLiteral("kh_forbid");
    c.searchLabel = QStringLiteral("请输入客户的相关信息进行查询：");
    c.forbidNote = QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)");
    c.quickFields = {QStringLiteral("kh_sn"),  QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
                     QStringLiteral("kh_lxr"), QStringLiteral("kh_tele"), QStringLiteral("kh_address")};
    c.columns = {{QStringLiteral("kh_name"), QStringLiteral("客户名称")},
                 {QStringLiteral("kh_lxr"), QStringLiteral("联系人")},
                 {QStringLiteral("kh_tele"), QStringLiteral("联系电话")},
                 {QStringLiteral("kt_name"), QStringLiteral("客户类型")},
                 {QStringLiteral("z_name"), QStringLiteral("所属地区")},
                 {QStringLiteral("kh_address"), QStringLiteral("联系地址")},
                 {QStringLiteral("kh_default"), QStringLiteral("默认客户")},
                 {QStringLiteral("kh_forbid"), QStringLiteral("禁用")},
                 {QStringLiteral("kh_note"), QStringLiteral("备注")},
                 {QStringLiteral("kh_uname"), QStringLiteral("业务员")},
                 {QStringLiteral("kh_sn"), QStringLiteral("编号"), -1, false},
                 {QStringLiteral("kh_jm"), QStringLiteral("简码"), -1, false},
                 {QStringLiteral("kh_lwje"), QStringLiteral("我方应收金额"), 2, false}};
    // Ten widths for the first ten of the thirteen columns, in the same order: kh_name gets 200
    // and kh_uname 140. A column inserted among those ten needs its width at the same position.
    c.widths = {200, 80, 110, 90, 80, 200, 70, 50, 180, 140};
    c.footerField = QStringLiteral("kh_name");
    c.footerPrefix = QStringLiteral("合计：");
    c.popup = {QStringLiteral("增加(&T)"), QStringLiteral("修改(&U)"), QStringLiteral("删除(&V)"),
               QStringLiteral("禁用(&W)")};
    c.deleteQuestion = QStringLiteral("您确定要删除当前客户吗！");
    c.reportTemplate = QStringLiteral("khgl.fr3");
    c.importWindow = QStringLiteral("Khgl_Import");
    c.copyWindow = QStringLiteral("Khgl_Copy");
    // These three are stored as functions for the general window to call; nothing is run while the
    // configuration is built.
    c.deleteRefusal = customers::deleteRefusal;
    c.deleteRow = customers::deleteCustomer;
    c.setForbidden = customers::setForbidden;
    return c;
}
} // namespace

TF_Khgl::TF_Khgl(QWidget *parent) : PartnerListWindow(customerList(), parent) { F_Khgl = this; }

TF_Khgl::~TF_Khgl()
{
    // If a second window has been constructed meanwhile, F_Khgl belongs to that one and must be
    // left alone.
    if (F_Khgl == this)
        F_Khgl = nullptr;
}

void TF_Khgl::filterData()
{
    filterBy({{QStringLiteral("kh_name"), strname},
              {QStringLiteral("kh_lxr"), strlxr},
              {QStringLiteral("kh_tele"), strtele},
              {QStringLiteral("kh_address"), straddress}});
}

void TF_Khgl::addDialog()
{
    TF_Khgl_Add dialog(this);
    dialog.exec();
}

void TF_Khgl::modifyDialog()
{
    // No customer is passed along: the dialog reads the current row of Q_Khxx in its FormActivate.
    TF_Khgl_Modi dialog(this);
    dialog.exec();
}

void TF_Khgl::searchDialog()
{
    // The list serves twice here, first as the target of the search terms and then as the parent
    // widget.
    TF_Khgl_Search dialog(this, this);
    dialog.exec();
}

// ---------------------------------------------------------------- advanced search

TF_Khgl_Search::TF_Khgl_Search(TF_Khgl *list, QWidget *parent) : MasterDialog(parent), m_list(list)
{
    setWindowTitle(QStringLiteral("客户查找"));
    // Holds the addresses of the member pointers, so the loop can create each box and store it in
    // its member. This has to happen before formGrid uses them.
    const QVector<QPair<QLineEdit **, int>> boxes{{&tname, 64}, {&tlxr, 16}, {&ttele, 32}, {&taddress, 64}};
    for (const auto &[box, length] : boxes) {
        *box = new QLineEdit(this);
        (*box)->setMaxLength(length);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(formGrid({{QStringLiteral("客户名称："), tname},
                                {QStringLiteral("联系人："), tlxr},
                                {QStringLiteral("联系电话："), ttele},
                                {QStringLiteral("联系地址："), taddress}},
                               this));
    layout->addLayout(mainAndExitButtons(
        QStringLiteral("确定(F5)"), [this] { searchData(); }, QStringLiteral("取消(Esc)")));
}

void TF_Khgl_Search::FormActivate()
{
    applyFontSize();
    for (QLineEdit *e : {tname, tlxr, ttele, taddress})
        e->clear();
    tname->setFocus();
}

void TF_Khgl_Search::searchData()
{
    // The terms must be in place before filterData runs, since it reads them from the list.
    // Cancelling skips this method and leaves the list's terms as they were.
    m_list->strname = tname->text().trimmed();
    m_list->strlxr = tlxr->text().trimmed();
    m_list->strtele = ttele->text().trimmed();
    m_list->straddress = taddress->text().trimmed();
    m_list->filterData();
    accept();
}
