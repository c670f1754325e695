// The member management window.
#include "members/TF_Hygl.h"

#include "frame/Combos.h"
#include "frame/GridLayout.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/DateRange.h"
#include "members/MemberHistory.h"
#include "members/PeriodTab.h"
#include "members/TF_Hygl_Gjcx.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The custom-field columns, renamed by the jxc_hyzdy rows "100001" to "100006".
const char *const CustomFields[] = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};

// The caption names what a click will do, so it is the opposite of the present state: a usable
// member gets the text that sets "不可用". The key follows the ampersand and becomes the menu letter,
// for example "(&V)", because the two menus need different letters.
QString statusCaption(bool usable, const QString &key)
{
    return (usable ? QStringLiteral("设置会员状态为“不可用”(&") : QStringLiteral("设置会员状态为“可用”(&")) + key
           + QLatin1Char(')');
}

} // namespace

// Builds the four tabs and connects them, but opens no query. The first search runs in
// FormActivate, and the other three tabs load when they are selected.
TF_Hygl::TF_Hygl(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Hygl"));
    setWindowTitle(QStringLiteral("会员管理"));
    resize(1100, 680);
    // The queries are obtained from F_DataModule rather than created here, so this window closes
    // them in its destructor and does not delete them.
    m_list = F_DataModule->query(QStringLiteral("Q_Hyxx"));

    auto *toolbar = new QHBoxLayout;
    // Takes a member function so that each button is one line. The click handler copies the slot
    // pointer because it outlives this call; the button is returned for the one case, btnSms, that
    // is needed later.
    const auto tool = [&](const QString &text, void (TF_Hygl::*slot)()) {
        QPushButton *b = makeButton(text, [this, slot] { (this->*slot)(); });
        toolbar->addWidget(b);
        return b;
    };
    tool(QStringLiteral("打印"), &TF_Hygl::btnPrintClick);
    tool(QStringLiteral("删除会员"), &TF_Hygl::btnDeleClick);
    toolbar->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    tool(QStringLiteral("导入会员"), &TF_Hygl::btnImportClick);
    tool(QStringLiteral("增加会员"), &TF_Hygl::btnAddClick);
    tool(QStringLiteral("修改会员"), &TF_Hygl::btnModiClick);
    tool(QStringLiteral("批量续费"), &TF_Hygl::btnPlxfClick);
    tool(QStringLiteral("会员设置"), &TF_Hygl::btnHykszClick);
    tool(QStringLiteral("储值续费"), &TF_Hygl::btnXfClick);
    tool(QStringLiteral("计次续费"), &TF_Hygl::btnJcClick);
    tool(QStringLiteral("高级查询"), &TF_Hygl::btnGjcxClick);
    btnQtsz = new QToolButton(this);
    btnQtsz->setText(QStringLiteral("其他设置"));
    btnQtsz->setPopupMode(QToolButton::InstantPopup);
    popQtsz = new QMenu(btnQtsz);
    popQtsz->addAction(QStringLiteral("导出会员信息(&Z)"), this, &TF_Hygl::btnExportClick);
    popQtsz->addAction(QStringLiteral("会员换卡(&T)"), this, &TF_Hygl::btnHkClick);
    popQtsz->addAction(QStringLiteral("会员转账(&U)"), this, &TF_Hygl::btnZzClick);
    // The text given here is only a starting value. setStatusCaptions replaces it each time the
    // menu is about to open.
    actStatusQ = popQtsz->addAction(statusCaption(true, QStringLiteral("V")), this, &TF_Hygl::btnStatusClick);
    popQtsz->addAction(QStringLiteral("修改会员密码(&W)"), this, &TF_Hygl::btnPwdClick);
    QMenu *points = popQtsz->addMenu(QStringLiteral("调整会员积分(&X)"));
    points->addAction(QStringLiteral("调整当前会员的积分(&Y)"), this, &TF_Hygl::btnJfClick);
    points->addAction(QStringLiteral("清除所有会员的积分(&Z)"), this, &TF_Hygl::btnClearJfClick);
    popQtsz->addAction(QStringLiteral("导出会员手机号(&Y)"), this, &TF_Hygl::btnMobileClick);
    connect(popQtsz, &QMenu::aboutToShow, this, &TF_Hygl::setStatusCaptions);
    btnQtsz->setMenu(popQtsz);
    toolbar->addWidget(btnQtsz);
    tool(QStringLiteral("导出会员"), &TF_Hygl::btnExportClick);
    btnSms = tool(QStringLiteral("发送短信"), &TF_Hygl::btnSmsClick);
    toolbar->addStretch();

    comDj = new QComboBox(this);
    comDj->setMinimumWidth(110);
    comZt = new QComboBox(this);
    // The order matters: searchBar passes the index on as the status filter, so 0 is every state,
    // 1 usable and 2 unusable.
    comZt->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("会员等级："), this));
    bar->addWidget(comDj);
    bar->addWidget(new QLabel(QStringLiteral("会员状态："), this));
    bar->addWidget(comZt);
    bar->addWidget(new QLabel(QStringLiteral("会员卡号或姓名或电话："), this));
    bar->addWidget(tkey, 1);
    bar->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });

    // The grid displays m_list, so opening or refreshing that query is what changes its rows.
    cxGrid = new ListGrid(m_list, this);
    // Several rows can be selected, but deleting, modifying and the status change still read
    // current() and act on one member.
    cxGrid->setMultiSelect(true);
    popList = new QMenu(this);
    actStatusL = popList->addAction(statusCaption(true, QStringLiteral("U")), this, &TF_Hygl::btnStatusClick);
    popList->addAction(QStringLiteral("修改会员密码(&V)"), this, &TF_Hygl::btnPwdClick);
    QMenu *topup = popList->addMenu(QStringLiteral("会员续费(&W)"));
    topup->addAction(QStringLiteral("储值续费(&X)"), this, &TF_Hygl::btnXfClick);
    topup->addAction(QStringLiteral("计次续费(&Y)"), this, &TF_Hygl::btnJcClick);
    topup->addAction(QStringLiteral("批量续费(&Z)"), this, &TF_Hygl::btnPlxfClick);
    QMenu *listPoints = popList->addMenu(QStringLiteral("调整会员积分(&X)"));
    listPoints->addAction(QStringLiteral("调整当前会员积分(&Y)"), this, &TF_Hygl::btnJfClick);
    listPoints->addAction(QStringLiteral("清除所有会员积分(&Z)"), this, &TF_Hygl::btnClearJfClick);
    QMenu *spend = popList->addMenu(QStringLiteral("调整累计消费(&R)"));
    spend->addAction(QStringLiteral("调整当前会员消费金额(&X)"), this, &TF_Hygl::btnJeClick);
    spend->addAction(QStringLiteral("清除无卡客户消费金额(&Y)"), this, &TF_Hygl::btnClearWalkInClick);
    spend->addAction(QStringLiteral("清除所有会员消费金额(&Z)"), this, &TF_Hygl::btnClearJeClick);
    popList->addSeparator();
    popList->addAction(QStringLiteral("修改会员信息(&Y)"), this, &TF_Hygl::btnModiClick);
    popList->addAction(QStringLiteral("删除会员信息(&Z)"), this, &TF_Hygl::btnDeleClick);
    popList->addAction(QStringLiteral("查看照片(&D)"), this, &TF_Hygl::btnPhotoClick);
    actLayout = popList->addAction(LayoutMenuText(), this, &TF_Hygl::btnLayoutClick);
    // The menu opens only on a list with a current row, since most of its entries work on that
    // member. Both changing captions are set before exec, which blocks until the menu closes.
    connect(cxGrid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        if (!hasRow())
            return;
        setStatusCaptions();
        actLayout->setText(LayoutMenuText());
        popList->exec(at);
    });
    // Double-clicking takes the same path as the modify button, including its refusal for the
    // default member.
    connect(cxGrid, &ListGrid::rowDoubleClicked, this, &TF_Hygl::btnModiClick);

    tabs = new QTabWidget(this);
    auto *listTab = new QWidget(tabs);
    auto *listLay = new QVBoxLayout(listTab);
    listLay->addLayout(toolbar);
    listLay->addLayout(bar);
    listLay->addWidget(cxGrid, 1);
    tabs->addTab(listTab, QStringLiteral("会员基本信息"));

    m_xs = F_DataModule->query(QStringLiteral("Q_HyglXs"));
    m_xf = F_DataModule->query(QStringLiteral("Q_HyglXf"));
    m_tree = F_DataModule->query(QStringLiteral("Q_HyglTree"));
    // historyTab fills in the date bar, key field and grid through its reference parameters. The
    // lambdas read those members when they run, by which time they are set.
    tabs->addTab(historyTab(xsDate, xsKey, xsGrid, m_xs, [this] { btnXsClick(); }, [this] { printConsumption(); }),
                 QStringLiteral("会员消费情况"));
    tabs->addTab(historyTab(xfDate, xfKey, xfGrid, m_xf, [this] { btnXfCxClick(); }, [this] { printJournal(); }),
                 QStringLiteral("会员续费情况"));
    bindKey(Qt::Key_F3, [this] { btnXsClick(); });

    auto *treeTab = new QWidget(tabs);
    tree = new QTreeWidget(treeTab);
    tree->setHeaderHidden(true);
    treeKey = new QLineEdit(treeTab);
    ListKit::refuseTypedCharacters(treeKey);
    chkAll = new QCheckBox(QStringLiteral("所有"), treeTab);
    lblInfo = new QLabel(treeTab);
    treeGrid = new ListGrid(m_tree, treeTab);
    auto *left = new QVBoxLayout;
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("会员卡号："), treeTab));
    find->addWidget(treeKey, 1);
    find->addWidget(chkAll);
    left->addLayout(find);
    left->addWidget(tree, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(lblInfo);
    right->addWidget(treeGrid, 1);
    auto *treeLay = new QHBoxLayout(treeTab);
    treeLay->addLayout(left, 1);
    treeLay->addLayout(right, 3);
    tabs->addTab(treeTab, QStringLiteral("会员多级显示"));
    connect(treeKey, &QLineEdit::returnPressed, this, &TF_Hygl::treeKeyEnter);
    // A click means one member is wanted, so "所有" is cleared. setChecked emits toggled only on a
    // change, so the direct call is needed when the box was already clear.
    connect(tree, &QTreeWidget::itemClicked, this, [this] {
        chkAll->setChecked(false);
        showTreeMember();
    });
    connect(chkAll, &QCheckBox::toggled, this, &TF_Hygl::showTreeMember);
    // The indexes follow the order of the addTab calls above, so a tab inserted between them
    // shifts these numbers. The histories and the tree are read again each time their tab is
    // selected. Index 0 needs nothing because the list keeps its last search.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            btnXsClick();
        else if (index == 2)
            btnXfCxClick();
        else if (index == 3)
            loadTree();
    });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
}

// Closes the four shared queries so that they hold no rows once the window is gone. They stay
// usable for the next window that asks F_DataModule for them.
TF_Hygl::~TF_Hygl()
{
    for (SharedQuery *q : {m_list, m_xs, m_xf, m_tree})
        q->close();
}

// Makes one history tab around makePeriodTab and adds its buttons. The reference parameters are
// the window's own members, so btnXsClick and btnXfCxClick can read the period and key from them
// later. The caller has to add the returned widget to the tabs.
QWidget *TF_Hygl::historyTab(DateRangeBar *&dates, QLineEdit *&key, ListGrid *&grid, SharedQuery *query,
                             const std::function<void()> &run, const std::function<void()> &print)
{
    const PeriodTab t = makePeriodTab(this, query, run);
    dates = t.dates;
    key = t.key;
    grid = t.grid;
    t.row->addWidget(makeButton(QStringLiteral("查询(F3)"), run));
    t.row->addWidget(makeButton(QStringLiteral("打印"), print));
    t.row->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    // The export handler keeps this pointer by value, so it does not depend on the reference
    // parameter after the method has returned.
    ListGrid *g = grid;
    t.row->addWidget(makeButton(QStringLiteral("导出"), [this, g] { ListKit::exportWithDialog(*g, this); }));
    return t.tab;
}

// Runs the consumption history for the chosen period and key. Nothing is checked beforehand, so an
// empty key is passed on as it is and it is left to consumptionSql what that selects.
void TF_Hygl::btnXsClick()
{
    Params params;
    // consumptionSql fills params while it builds the text. Statement and parameters belong
    // together and must go to setSQL as a pair.
    const QString sql = members::consumptionSql(xsDate->startText(), xsDate->endText(),
                                                SafeSQLText(xsKey->text().trimmed()), params);
    m_xs->setSQL(sql, params);
    try {
        m_xs->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Set after every run, also after a failed open, so the grid has its headings in either case.
    // The visit count has 0 decimals, while the money columns use AmountDecimals.
    xsGrid->setColumns({{QStringLiteral("xsrq"), QStringLiteral("消费日期")},
                        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                        {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                        {QStringLiteral("yfje"), QStringLiteral("应付金额"), AmountDecimals},
                        {QStringLiteral("sfje"), QStringLiteral("实付金额"), AmountDecimals},
                        {QStringLiteral("pos_xfcs"), QStringLiteral("计次卡次数"), 0},
                        {QStringLiteral("pos_xj"), QStringLiteral("现金"), AmountDecimals},
                        {QStringLiteral("pos_czk"), QStringLiteral("储值卡"), AmountDecimals},
                        {QStringLiteral("pos_yhk"), QStringLiteral("信用卡"), AmountDecimals},
                        {QStringLiteral("pos_djq"), QStringLiteral("代金券"), AmountDecimals},
                        {QStringLiteral("pos_wxje"), QStringLiteral("微信金额"), AmountDecimals},
                        {QStringLiteral("pos_zfbje"), QStringLiteral("支付宝"), AmountDecimals},
                        {QStringLiteral("pos_zlje"), QStringLiteral("找零金额"), AmountDecimals},
                        {QStringLiteral("pos_mlje"), QStringLiteral("抹零金额"), AmountDecimals},
                        {QStringLiteral("a_name"), QStringLiteral("操作员"), -1, false}});
    // The fields are named again for the footers, so a renamed column has to be changed in both
    // lists.
    ListKit::countAndSumFooters(*xsGrid, QStringLiteral("hy_bh"),
                                {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("pos_xfcs"),
                                 QStringLiteral("pos_xj"), QStringLiteral("pos_czk"), QStringLiteral("pos_yhk"),
                                 QStringLiteral("pos_djq"), QStringLiteral("pos_wxje"), QStringLiteral("pos_zfbje"),
                                 QStringLiteral("pos_zlje"), QStringLiteral("pos_mlje")});
}

// Works like btnXsClick, but on the renewal journal with its own query, dates, key and grid, so
// the two tabs do not disturb each other's results.
void TF_Hygl::btnXfCxClick()
{
    Params params;
    const QString sql =
        members::journalSql(xfDate->startText(), xfDate->endText(), SafeSQLText(xfKey->text().trimmed()), params);
    m_xf->setSQL(sql, params);
    try {
        m_xf->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    xfGrid->setColumns({{QStringLiteral("xf_rq"), QStringLiteral("交费日期")},
                        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                        {QStringLiteral("xf_je"), QStringLiteral("续费金额"), AmountDecimals},
                        {QStringLiteral("sjje"), QStringLiteral("实际存入"), AmountDecimals},
                        {QStringLiteral("xf_zt"), QStringLiteral("续费类别")},
                        {QStringLiteral("xf_xj"), QStringLiteral("现金"), AmountDecimals},
                        {QStringLiteral("xf_xyk"), QStringLiteral("银行卡"), AmountDecimals},
                        {QStringLiteral("xf_wxje"), QStringLiteral("微信"), AmountDecimals},
                        {QStringLiteral("xf_zfbje"), QStringLiteral("支付宝"), AmountDecimals},
                        {QStringLiteral("xf_zlje"), QStringLiteral("找零金额"), AmountDecimals},
                        {QStringLiteral("xf_note"), QStringLiteral("备注")}});
    // The change given back, xf_zlje, is a column but has no total here, unlike pos_zlje in the
    // consumption history.
    ListKit::countAndSumFooters(*xfGrid, QStringLiteral("hy_bh"),
                                {QStringLiteral("xf_je"), QStringLiteral("sjje"), QStringLiteral("xf_xj"),
                                 QStringLiteral("xf_xyk"), QStringLiteral("xf_wxje"), QStringLiteral("xf_zfbje")});
}

// Does nothing on an empty history. The period for the report comes from the date boxes at the
// moment of printing, with 5 March written as "03-05" after the year.
void TF_Hygl::printConsumption()
{
    if (m_xs->isEmpty())
        return;
    ListKit::printList(*xsGrid, QStringLiteral("hyglxs.fr3"), QString(),
                       {{QStringLiteral("date1"), xsDate->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), xsDate->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}},
                       this);
}

// The renewal counterpart of printConsumption, with its own report file and the dates of its own
// tab.
void TF_Hygl::printJournal()
{
    if (m_xf->isEmpty())
        return;
    ListKit::printList(*xfGrid, QStringLiteral("hyglxf.fr3"), QString(),
                       {{QStringLiteral("date1"), xfDate->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), xfDate->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}},
                       this);
}

// Rebuilds the referral tree from the database in two passes: first an item for every member, then
// the links between them. Clearing the tree deletes the old items, so no pointer to them may be
// kept across this call.
void TF_Hygl::loadTree()
{
    tree->clear();
    const Rows rows = members::treeMembers(MainDb());
    QVector<QPair<QString, QString>> links;
    // Each pair is a member and the one who referred it. referralParents turns the pairs into a
    // lookup from member to parent.
    for (const Row &r : rows)
        links << qMakePair(r.text(QStringLiteral("hy_sn")), r.text(QStringLiteral("hy_fsn")));
    const QHash<QString, QString> parents = members::referralParents(links);
    QHash<QString, QTreeWidgetItem *> items;
    // All items are created before any is placed, because a member may come earlier in the rows
    // than its parent.
    for (const Row &r : rows) {
        auto *item = new QTreeWidgetItem({r.text(QStringLiteral("hy_name"))});
        // The visible text is the name, which two members can share, so the hy_sn is stored with
        // the item for showTreeMember.
        item->setData(0, Qt::UserRole, r.text(QStringLiteral("hy_sn")));
        items.insert(r.text(QStringLiteral("hy_sn")), item);
    }
    for (const Row &r : rows) {
        const QString sn = r.text(QStringLiteral("hy_sn"));
        // value() gives an empty string for a member without an entry, which puts it at the top
        // level. A non-empty parent must be one of the loaded rows, since its item is looked up in
        // the same table.
        const QString parent = parents.value(sn);
        if (parent.isEmpty())
            tree->addTopLevelItem(items.value(sn));
        else
            items.value(parent)->addChild(items.value(sn));
    }
    // Gives showTreeMember a member to work on once "所有" is cleared. Setting the current item does
    // not emit itemClicked, so no query runs yet.
    if (tree->topLevelItemCount())
        tree->setCurrentItem(tree->topLevelItem(0));
    // The tree starts with "所有" ticked. Ticking it emits toggled and so runs showTreeMember, but
    // only if it was clear before; the direct call covers the other case, and the list is loaded
    // once either way.
    const bool was = chkAll->isChecked();
    chkAll->setChecked(true);
    if (was)
        showTreeMember();
}

// Fills the label and the right-hand grid for the current tree member, or for everyone. sn stays
// empty when "所有" is ticked or the tree has no current item, and referredSql receives it like
// that.
void TF_Hygl::showTreeMember()
{
    lblInfo->clear();
    QString sn;
    if (!chkAll->isChecked() && tree->currentItem()) {
        sn = tree->currentItem()->data(0, Qt::UserRole).toString();
        // If the member is no longer found, the label stays empty and the grid is still loaded for
        // that sn.
        if (const auto found = members::treeMember(MainDb(), sn)) {
            const Row &m = *found;
            // The line break splits the label into two rows. A status of "0" is shown as "不可用" and
            // every other value as "可用".
            lblInfo->setText(QStringLiteral("会员卡号：") + m.text(QStringLiteral("hy_bh")) + QStringLiteral("  会员名称：")
                             + m.text(QStringLiteral("hy_name")) + QStringLiteral("  加入日期：")
                             + m.text(QStringLiteral("hy_jrrq")) + QStringLiteral("  会员积分：")
                             + m.text(QStringLiteral("hy_jf")) + QStringLiteral("\n会员状态：")
                             + (m.text(QStringLiteral("hy_status")) == QLatin1String("0") ? QStringLiteral("不可用")
                                                                                          : QStringLiteral("可用"))
                             + QStringLiteral("  卡内余额：") + m.text(QStringLiteral("hy_zhje"))
                             + QStringLiteral("  优惠方式：") + m.text(QStringLiteral("hh_name"))
                             + QStringLiteral("  会员级别：") + m.text(QStringLiteral("hl_name"))
                             + QStringLiteral("  累计消费：") + m.text(QStringLiteral("hy_zje")));
        }
    }
    Params params;
    const QString sql = members::referredSql(sn, params);
    m_tree->setSQL(sql, params);
    try {
        m_tree->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // These captions are fixed; the renamed custom fields from applyCustomCaptions are used in the
    // main list, not here.
    treeGrid->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                          {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                          {QStringLiteral("hy_sex"), QStringLiteral("性别")},
                          {QStringLiteral("hy_jrrq"), QStringLiteral("加入日期")},
                          {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                          {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                          {QStringLiteral("hy_jf"), QStringLiteral("会员积分")},
                          {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), AmountDecimals},
                          {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), AmountDecimals},
                          {QStringLiteral("hy_cs"), QStringLiteral("剩余次数")},
                          {QStringLiteral("hy_sr"), QStringLiteral("出生日期")},
                          {QStringLiteral("hy_address"), QStringLiteral("联系地址")},
                          {QStringLiteral("hy_qtxx"), QStringLiteral("其他信息")},
                          {QStringLiteral("hy_tele"), QStringLiteral("联系电话")},
                          {QStringLiteral("hy_zjhm"), QStringLiteral("证件号码")},
                          {QStringLiteral("hy_dwzy"), QStringLiteral("单位职业")},
                          {QStringLiteral("hy_email"), QStringLiteral("电子邮件")}});
    ListKit::countAndSumFooters(*treeGrid, QStringLiteral("hy_bh"),
                                {QStringLiteral("hy_zhje"), QStringLiteral("hy_zje"), QStringLiteral("hy_jf"),
                                 QStringLiteral("hy_cs")});
}

// Finds a member in the tree by what was typed and shows it. With empty or unmatched text the
// current item stays, and its details are shown instead.
void TF_Hygl::treeKeyEnter()
{
    const QString text = SafeSQLText(treeKey->text().trimmed());
    if (!text.isEmpty()) {
        const QString sn = members::findMember(MainDb(), text);
        // The tree shows names, so the sn that findMember returned for the text is turned into a
        // name to compare with. An empty sn skips the query.
        const QString name =
            sn.isEmpty() ? QString() : MainDb().text(QStringLiteral("select hy_name from jxc_hyxx where hy_sn = ?"), {sn});
        // The iterator also visits nested items. The first item whose text equals the typed text
        // or the found name is taken, and the loop stops there.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == text || (!name.isEmpty() && (*it)->text(0) == name)) {
                tree->setCurrentItem(*it);
                tree->expandItem(*it);
                break;
            }
    }
    // As with a click on the tree, the direct call is needed because clearing a box that is
    // already clear emits no signal.
    chkAll->setChecked(false);
    showTreeMember();
}

// Prepares the window and runs the first search. The order matters: the level combo must be filled
// before searchBar reads it, and the columns must exist before the stored layout is applied to the
// view.
void TF_Hygl::FormActivate()
{
    applyFontSize();
    // The extra first entry stands for every level; searchBar treats index 0 as no level filter.
    FillCxComboWithCodesWhereFirst(comDj, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                                   QStringLiteral("hl_sn"), QStringLiteral("id"), QString(), {},
                                   QStringLiteral("所有等级"));
    comDj->setCurrentIndex(0);
    // The button disappears when no "Sms" window is registered. When there is one, the AutoSmsOn
    // parameter decides whether the button can be clicked.
    btnSms->setHidden(!WindowRegistry::hasWindow(QStringLiteral("Sms")));
    btnSms->setEnabled(IsTrue(AutoSmsOn));
    applyCustomCaptions();
    LoadGridLayout(QStringLiteral("hygl"), cxGrid->view());
    // The history tabs open on this month so far.
    const QDate today = Clock::today();
    // On 17 May, for instance, both tabs get 1 May to 17 May. Nothing is queried yet; the range is
    // used when a tab is selected.
    for (DateRangeBar *d : {xsDate, xfDate})
        d->setRange(QDate(today.year(), today.month(), 1), today);
    search();
}

// Sets the columns of the member list, with the user's own names for six of them. It runs on
// activation and again after the add dialog, so names changed in between appear in the headings.
void TF_Hygl::applyCustomCaptions()
{
    QVector<QueryModel::Column> columns{
        {QStringLiteral("hy_bh"), QStringLiteral("会员编号")},
        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
        {QStringLiteral("status"), QStringLiteral("会员状态")},
        {QStringLiteral("hy_sex"), QStringLiteral("性别")},
        {QStringLiteral("hy_jrrq"), QStringLiteral("加入日期")},
        {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
        {QStringLiteral("hl_name"), QStringLiteral("会员级别")},
        {QStringLiteral("hy_jf"), QStringLiteral("会员积分")},
        {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), AmountDecimals},
        {QStringLiteral("hy_zhje"), QStringLiteral("卡内金额"), AmountDecimals},
        {QStringLiteral("jfsj"), QStringLiteral("按积分升级")},
        {QStringLiteral("hy_cs"), QStringLiteral("剩余次数")},
        {QStringLiteral("hy_zjf"), QStringLiteral("累计积分")},
        {QStringLiteral("qx"), QStringLiteral("使用期限")},
        {QStringLiteral("hy_dqrq"), QStringLiteral("失效日期")},
        {QStringLiteral("hy_sr"), QStringLiteral("会员生日")},
        {QStringLiteral("hy_tele"), QStringLiteral("固定电话")},
        {QStringLiteral("hy_mobile"), QStringLiteral("移动电话")},
        {QStringLiteral("hy_email"), QStringLiteral("电子邮件")},
        {QStringLiteral("hy_zjlx"), QStringLiteral("证件类型")},
        {QStringLiteral("hy_zjhm"), QStringLiteral("证件号码")},
        {QStringLiteral("hy_dwzy"), QStringLiteral("单位职务")},
        {QStringLiteral("hy_address"), QStringLiteral("联系地址")},
        {QStringLiteral("hy_qtxx"), QStringLiteral("其他信息")},
        {QStringLiteral("hy_note"), QStringLiteral("备注")},
        {QStringLiteral("hl_zk"), QStringLiteral("会员折扣"), -1, false},
    };
    QHash<QString, QString> names;
    for (const Row &r : MainDb().query(QStringLiteral("select hz_sn, hz_name from jxc_hyzdy order by hz_sn")))
        names.insert(r.text(QStringLiteral("hz_sn")), r.text(QStringLiteral("hz_name")));
    // The position in CustomFields gives the code: index 2 is hy_zjhm and looks up "100003". A
    // missing or blank name keeps the built-in caption. The 6 must match the length of
    // CustomFields.
    for (QueryModel::Column &c : columns)
        for (int i = 0; i < 6; ++i)
            if (c.field == QLatin1String(CustomFields[i]) && !names.value(QString::number(100001 + i)).isEmpty())
                c.caption = names.value(QString::number(100001 + i));
    // The renaming has to be finished before this call, which hands the whole list of columns to
    // the grid.
    cxGrid->setColumns(columns);
    ListKit::countAndSumFooters(*cxGrid, QStringLiteral("hy_bh"), {QStringLiteral("hy_zje"), QStringLiteral("hy_zhje")});
}

// Collects the filter bar in one place, so that search and clearAll read the same conditions in
// the same way.
members::SearchBar TF_Hygl::searchBar() const
{
    members::SearchBar bar;
    // Index 0 is "所有等级" and -1 an empty combo; both give an empty level, which means no level is
    // chosen.
    bar.levelSn = comDj->currentIndex() > 0 ? GetCxComboCode(comDj, comDj->currentIndex()) : QString();
    bar.status = comZt->currentIndex();
    bar.key = SafeSQLText(tkey->text().trimmed());
    return bar;
}

// Builds the search from the bar plus, when given, the advanced conditions. Without them
// memberSearchSql gets a null pointer. The statement stays in m_list, so a later requery repeats
// this search and not whatever the bar shows by then.
void TF_Hygl::search(const std::optional<memberquery::AdvancedQuery> &advanced)
{
    Params params;
    const QString sql = members::memberSearchSql(searchBar(), advanced ? &*advanced : nullptr, params);
    m_list->setSQL(sql, params);
    try {
        m_list->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Hygl::btnSearchClick() { search(); }

// Refreshes the list with its present statement and, if a field and value are given, goes back to
// that member's row. After a failed refresh it stops, because there is no new list to search in.
void TF_Hygl::requery(const QString &field, const QString &value)
{
    try {
        m_list->refresh();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    if (!field.isEmpty() && !value.isEmpty())
        cxGrid->locate(field, value);
}

// The guard for current(): there must be rows and one of them must be current. The slots that read
// the member test this first.
bool TF_Hygl::hasRow() const { return !m_list->isEmpty() && m_list->currentIndex() >= 0; }

Row TF_Hygl::current() const { return m_list->current(); }

// Opens a registered window by name and waits for it. Windows and this class talk through the
// global flags: EditFlag carries the input, and the window may leave an answer in it or in
// CallerFlag. True means the window existed, not that the user confirmed anything.
bool TF_Hygl::openDialog(const QString &name, const QString &editFlag)
{
    // Set before the window is created, so that its constructor can already read it.
    EditFlag = editFlag;
    QWidget *w = WindowRegistry::instance(name, this);
    if (!w) {
        // With no window to read it, the value is removed so that it does not reach the next
        // dialog. After a normal run EditFlag is left alone, because btnZzClick reads the answer
        // from it.
        EditFlag.clear();
        return false;
    }
    if (auto *d = qobject_cast<QDialog *>(w))
        d->exec();
    // The window is a child of this one and would otherwise stay until the member window closes.
    // Once it is deleted, the flags are all that remains of its result.
    delete w;
    return true;
}

// The common path for dialogs that change one member: pass the id of the current row, wait, then
// let afterUpkeep reload if the dialog reported a card.
void TF_Hygl::openUpkeep(const QString &name)
{
    if (!hasRow())
        return;
    openDialog(name, current().text(QStringLiteral("id")));
    afterUpkeep();
}

// The dialog reports a change by leaving the member's card number in CallerFlag. An empty flag
// means nothing to reload, so a cancelled dialog costs no query.
void TF_Hygl::afterUpkeep()
{
    // Copied before the flags are cleared, since the reload below still needs the number.
    const QString card = CallerFlag;
    CallerFlag.clear();
    EditFlag.clear();
    if (!card.isEmpty())
        requery(QStringLiteral("hy_bh"), card);
}

void TF_Hygl::btnAddClick()
{
    // Cleared first, so that an "ok" found afterwards can only come from this run of the dialog.
    CallerFlag.clear();
    openDialog(QStringLiteral("Hygl_Add"));
    EditFlag.clear();
    if (CallerFlag == QLatin1String("ok"))
        requery();
    CallerFlag.clear();
    applyCustomCaptions();
}

void TF_Hygl::btnModiClick()
{
    if (!hasRow())
        return;
    // The default member, which stands for customers without a card, must stay as it is and is
    // refused before any dialog opens.
    if (current().text(QStringLiteral("hy_sn")) == members::WalkInSn) {
        Messages::info(QStringLiteral("该会员为系统默认会员，不能修改！"));
        return;
    }
    // afterUpkeep takes any text in CallerFlag as a card number, so an old value has to be removed
    // first.
    CallerFlag.clear();
    openDialog(QStringLiteral("Hygl_Modi"), current().text(QStringLiteral("id")));
    afterUpkeep();
}

// Deletes the current member in three steps: check whether it is allowed, ask, then delete. A
// database error in the check or the deletion is reported and leaves the list as it was.
void TF_Hygl::btnDeleClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    try {
        // Checked before the question, so the user is not asked to confirm something that will be
        // refused.
        const QString refusal = members::deleteRefusal(MainDb(), sn);
        if (!refusal.isEmpty()) {
            Messages::info(refusal);
            return;
        }
        if (!Messages::ask(QStringLiteral("您确定要删除该会员信息吗！")))
            return;
        members::deleteMember(MainDb(), sn);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // No row is named, since the deleted member can no longer be found in the list.
    requery();
}

void TF_Hygl::btnImportClick()
{
    openDialog(QStringLiteral("Hygl_Import"));
    // The import window returns no result that is looked at, so the list is reloaded however it
    // was closed.
    requery();
}

void TF_Hygl::btnPlxfClick()
{
    if (!hasRow())
        return;
    openDialog(QStringLiteral("Hyxf_pl"));
    EditFlag.clear();
    requery();
}

void TF_Hygl::btnHykszClick() { openDialog(QStringLiteral("Hyksz")); }

// Opens the stored-value renewal for the current member, passing hy_sn where the upkeep dialogs
// get the id. The default member is refused.
void TF_Hygl::btnXfClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    if (sn == members::WalkInSn) {
        Messages::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    // Tells the dialog where it was opened from. The dialog replaces it with "ok" when there is
    // something to reload; if "hygl" is still there, the list is left alone.
    CallerFlag = QStringLiteral("hygl");
    openDialog(QStringLiteral("Hyxf"), sn);
    EditFlag.clear();
    if (CallerFlag == QLatin1String("ok"))
        requery(QStringLiteral("hy_sn"), sn);
    CallerFlag.clear();
}

// Counted renewals follow the same steps as btnXfClick, but CallerFlag is not used, so the list is
// reloaded even if the dialog was cancelled.
void TF_Hygl::btnJcClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    if (sn == members::WalkInSn) {
        Messages::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    openDialog(QStringLiteral("Hyxf_Jc"), sn);
    EditFlag.clear();
    requery(QStringLiteral("hy_sn"), sn);
}

// Does not use openDialog, because that deletes the window before its options could be read.
void TF_Hygl::btnGjcxClick()
{
    EditFlag.clear();
    auto *w = qobject_cast<TF_Hygl_Gjcx *>(WindowRegistry::instance(QStringLiteral("Hygl_Gjcx"), this));
    if (!w)
        return;
    w->exec();
    // An EditFlag of "1" means the user asked for the search. The options are read while the
    // window still exists, so the deletion has to come after this.
    if (EditFlag == QLatin1String("1"))
        search(w->options());
    delete w;
    EditFlag.clear();
}

void TF_Hygl::btnExportClick() { ListKit::exportWithDialog(*cxGrid, this); }

void TF_Hygl::btnPrintClick()
{
    if (!hasRow())
        return;
    ListKit::printList(*cxGrid, QStringLiteral("hyxx.fr3"), QStringLiteral("frxDBDataset4"), {}, this);
}

void TF_Hygl::btnSmsClick()
{
    if (hasRow())
        openDialog(QStringLiteral("Sms"));
}

void TF_Hygl::btnHkClick() { openUpkeep(QStringLiteral("Hygl_Hk")); }

// A transfer takes two dialogs: Hygl_Zz first, and Hygl_Zz2 only if the first one left "1" in
// EditFlag.
void TF_Hygl::btnZzClick()
{
    if (!hasRow())
        return;
    // Written as "not greater than 0", so a negative balance is refused as well as 0, while 0.01
    // is enough to go on.
    if (!(current().num(QStringLiteral("hy_zhje")) > 0)) {
        Messages::info(QStringLiteral("卡内金额为0不能转账！"));
        return;
    }
    // Read once, so that both dialogs work on the same member.
    const QString id = current().text(QStringLiteral("id"));
    openDialog(QStringLiteral("Hygl_Zz"), id);
    if (EditFlag == QLatin1String("1")) {
        // Cleared between the dialogs, so that afterUpkeep sees only what the second one reports.
        CallerFlag.clear();
        openDialog(QStringLiteral("Hygl_Zz2"), id);
        afterUpkeep();
        // Reloads even when the second dialog left no card number, in which case afterUpkeep has
        // done nothing.
        requery();
    }
    EditFlag.clear();
}

// Sets the status entry of both menus for the current member. hasRow is tested first, so current()
// is not read on an empty list; without a row the captions offer "可用". Both "0" and "False" count
// as unusable, as the value can arrive in either form.
void TF_Hygl::setStatusCaptions()
{
    const bool usable = hasRow() && current().text(QStringLiteral("hy_status")) != QLatin1String("0")
                        && current().text(QStringLiteral("hy_status")) != QLatin1String("False");
    actStatusQ->setText(statusCaption(usable, QStringLiteral("V")));
    actStatusL->setText(statusCaption(usable, QStringLiteral("U")));
}

// Switches the current member between usable and unusable without asking, then returns to the same
// row. The new state is decided by toggleStatus from the sn, not by the menu caption.
void TF_Hygl::btnStatusClick()
{
    if (!hasRow())
        return;
    const QString sn = current().text(QStringLiteral("hy_sn"));
    try {
        members::toggleStatus(MainDb(), sn);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    requery(QStringLiteral("hy_sn"), sn);
}

void TF_Hygl::btnPwdClick() { openUpkeep(QStringLiteral("Hygl_Pwd")); }

void TF_Hygl::btnJfClick() { openUpkeep(QStringLiteral("Hygl_Jf")); }

void TF_Hygl::btnJeClick() { openUpkeep(QStringLiteral("Hygl_Je")); }

void TF_Hygl::btnClearJfClick() { clearAll(true); }

void TF_Hygl::btnClearJeClick() { clearAll(false); }

// Clears the points (true) or the spend (false) of the members the filter bar selects, after
// asking with their number. The current row plays no part, and neither do the conditions of an
// advanced search.
void TF_Hygl::clearAll(bool points)
{
    // Taken once, so the number in the question and the clearing that follows use the same
    // conditions. They are the bar's present contents, even if no search has been run with them.
    const members::SearchBar bar = searchBar();
    try {
        // With 12 members selected, the spend question reads "您确定要清除当前12个会员的消费金额吗？". Counting can
        // fail like the clearing itself, so it is inside the same try block.
        const QString n = QString::number(members::clearingCount(MainDb(), bar));
        const QString question = points ? QStringLiteral("您确定要清除当前") + n + QStringLiteral("会员的积分吗？")
                                        : QStringLiteral("您确定要清除当前") + n + QStringLiteral("个会员的消费金额吗？");
        if (!Messages::ask(question))
            return;
        if (points)
            members::clearPoints(MainDb(), bar, comZt->currentText(), comDj->currentText());
        else
            members::clearSpend(MainDb(), bar, comZt->currentText(), comDj->currentText());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    requery();
}

// Clears the spend of customers without a card separately; neither the filter bar nor the current
// row is used.
void TF_Hygl::btnClearWalkInClick()
{
    if (!Messages::ask(QStringLiteral("您确定要清除无卡客户的消费金额吗？")))
        return;
    try {
        members::clearWalkInSpend(MainDb());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    requery();
}

void TF_Hygl::btnMobileClick() { openDialog(QStringLiteral("Hygl_Mobile")); }

void TF_Hygl::btnPhotoClick()
{
    if (!hasRow())
        return;
    // KeyFlag carries the photo's file name to the picture window: a member with hy_sn 15 gives
    // "HY15.jpg". It must be set before the window opens and is cleared afterwards, so that it
    // does not reach another dialog.
    KeyFlag = QStringLiteral("HY") + current().text(QStringLiteral("hy_sn")) + QStringLiteral(".jpg");
    openDialog(QStringLiteral("Spxxgl_Pic2"));
    KeyFlag.clear();
}

// Has two stages controlled by LayoutFlag: until it is "1" a click only shows the hint, and then a
// click saves the layout. The name "hygl" must be the one FormActivate loads, or the saved layout
// would not come back.
void TF_Hygl::btnLayoutClick()
{
    if (LayoutFlag != QLatin1String("1"))
        ShowLayoutHint(cxGrid->view());
    else
        SaveGridLayout(QStringLiteral("hygl"), cxGrid->view());
}
