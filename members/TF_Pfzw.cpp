// The member accounts window.
#include "members/TF_Pfzw.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "members/MemberAccounts.h"
#include "members/MemberManagement.h"
#include "members/PeriodTab.h"
#include "members/TF_Hygl_Gjcx.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shows the member accounts on four tabs: members with the goods the current one bought, purchase
// journal, payments and spending ranking. Each search turns the filter boxes into SQL and
// parameters, runs them through open() on the shared query of that list, and the grid shows the
// rows. F2 and a change of tab both go through runShownTab, which picks the search of the visible
// tab; moving to another member reloads the purchases below. The windows started from here
// exchange values through EditFlag and CallerFlag, which are set before the call and cleared after
// it.
QString key(const QLineEdit *edit) { return SafeSQLText(edit->text().trimmed()); }

// Counts the visible rows and not those of the query, so a grid with nothing showing opens no
// export dialog.
void exportShown(const ListGrid &grid, QWidget *parent)
{
    if (grid.visibleRowCount() > 0)
        ListKit::exportWithDialog(grid, parent);
}

} // namespace

TF_Pfzw::TF_Pfzw(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Pfzw"));
    setWindowTitle(QStringLiteral("会员账务"));
    resize(1100, 680);
    // These queries are fetched by name from the data module. They stay open when the window is
    // merely closed and are shut in the destructor.
    m_hy = F_DataModule->query(QStringLiteral("Q_PfzwHy"));
    m_mx = F_DataModule->query(QStringLiteral("Q_PfzwMx"));
    m_ls = F_DataModule->query(QStringLiteral("Q_PfzwLs"));
    m_fk = F_DataModule->query(QStringLiteral("Q_PfzwFk"));
    m_ph = F_DataModule->query(QStringLiteral("Q_PfzwPh"));
    tabs = new QTabWidget(this);

    auto *first = new QWidget(tabs);
    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    // The lambda reads hyGrid when the button is pressed, so it does not matter that the grid is
    // created further down.
    toolbar->addWidget(makeButton(QStringLiteral("打印"), [this] {
        if (!m_hy->isEmpty())
            ListKit::printList(*hyGrid, QStringLiteral("hyxx.fr3"), QStringLiteral("frxDBDataset4"), {}, this);
    }));
    toolbar->addWidget(makeButton(QStringLiteral("高级查询"), [this] { btnGjcxClick(); }));
    toolbar->addWidget(makeButton(QStringLiteral("导出"), [this] { exportShown(*hyGrid, this); }));
    toolbar->addWidget(makeButton(QStringLiteral("会员付款"), [this] { btnFkClick(); }));
    toolbar->addStretch();
    comDj = new QComboBox(first);
    comQk = new QComboBox(first);
    // The order is fixed: accounts() casts the index of the chosen entry straight to
    // members::Arrears.
    comQk->addItems({QStringLiteral("所有"), QStringLiteral("欠款"), QStringLiteral("未欠款")});
    tkey = new QLineEdit(first);
    ListKit::refuseTypedCharacters(tkey);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("会员等级："), first));
    bar->addWidget(comDj);
    bar->addWidget(new QLabel(QStringLiteral("欠款情况："), first));
    bar->addWidget(comQk);
    bar->addWidget(new QLabel(QStringLiteral("会员卡号或姓名或电话："), first));
    bar->addWidget(tkey, 1);
    bar->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnCxClick(); }));
    hyGrid = new ListGrid(m_hy, first);
    lblName = new QLabel(QStringLiteral("会员消费情况："), first);
    mxGrid = new ListGrid(m_mx, first);
    auto *details = new QWidget(first);
    auto *detailsLay = new QVBoxLayout(details);
    detailsLay->setContentsMargins(0, 0, 0, 0);
    detailsLay->addWidget(lblName);
    detailsLay->addWidget(mxGrid, 1);
    // The splitter lets the user share the height between the members above and the purchases of
    // the current one below.
    auto *split = new QSplitter(Qt::Vertical, first);
    split->addWidget(hyGrid);
    split->addWidget(details);
    auto *firstLay = new QVBoxLayout(first);
    firstLay->addLayout(toolbar);
    firstLay->addLayout(bar);
    firstLay->addWidget(split, 1);
    tabs->addTab(first, QStringLiteral("会员综合信息"));
    // Connected after lblName and mxGrid exist, because showBought writes to the label and loads
    // the rows behind that grid.
    connect(m_hy, &SharedQuery::currentChanged, this, &TF_Pfzw::showBought);

    // periodTab fills the date bar, key box and grid members through its reference parameters.
    // Only the journal also asks for a goods box. The order in which the tabs are added must match
    // the cases in runShownTab.
    tabs->addTab(periodTab(lsDate, lsKey, lsGrid, m_ls, [this] { btnLsClick(); }, QStringLiteral("pfzwlsb.fr3"),
                           QStringLiteral("frxDBDataset6"), &lsGoods),
                 QStringLiteral("会员消费流水账"));
    tabs->addTab(periodTab(fkDate, fkKey, fkGrid, m_fk, [this] { btnFkCxClick(); }, QStringLiteral("pfzwfkb.fr3"),
                           QStringLiteral("frxDBDataset2"), nullptr),
                 QStringLiteral("会员付款记录"));
    tabs->addTab(periodTab(phDate, phKey, phGrid, m_ph, [this] { btnPhClick(); }, QStringLiteral("hyxfphb.fr3"),
                           QStringLiteral("hyxfphb"), nullptr),
                 QStringLiteral("会员消费排行"));
    // Connected after the tabs are added, since adding the first one already changes the current
    // index and would start a search before FormActivate has set the filters.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            runShownTab();
    });
    bindKey(Qt::Key_F2, [this] { runShownTab(); });
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
}

// The grids are child widgets and are deleted only after this body has run, so they still exist
// while their queries are closed.
TF_Pfzw::~TF_Pfzw()
{
    for (SharedQuery *q : {m_hy, m_mx, m_ls, m_fk, m_ph})
        q->close();
}

// Completes the frame that makePeriodTab builds and hands its widgets back through the reference
// parameters. The run function is passed to makePeriodTab and also bound to the search button, so
// both start the same search.
QWidget *TF_Pfzw::periodTab(DateRangeBar *&dates, QLineEdit *&keyEdit, ListGrid *&grid, SharedQuery *query,
                            const std::function<void()> &run, const QString &templateName, const QString &dataset,
                            QLineEdit **goodsKey)
{
    const PeriodTab t = makePeriodTab(tabs, query, run);
    dates = t.dates;
    keyEdit = t.key;
    grid = t.grid;
    // A null goodsKey means that the tab has no goods filter. Otherwise the new box is stored in
    // the caller's member, where btnLsClick reads it.
    if (goodsKey) {
        *goodsKey = new QLineEdit(t.tab);
        ListKit::refuseTypedCharacters(*goodsKey);
        t.row->addWidget(new QLabel(QStringLiteral("商品信息："), t.tab));
        t.row->addWidget(*goodsKey, 1);
    }
    t.row->addWidget(makeButton(QStringLiteral("查询(F2)"), run));
    // The buttons outlive this call, so their lambdas take plain pointer copies of the date bar
    // and the grid.
    DateRangeBar *d = dates;
    ListGrid *g = grid;
    t.row->addWidget(makeButton(QStringLiteral("打印"), [this, g, d, templateName, dataset] {
        // date1 and date2 are read when the button is pressed, so the slip of parameters carries
        // the dates standing in the boxes at that moment.
        ListKit::printList(*g, templateName, dataset,
                           {{QStringLiteral("date1"), d->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
                            {QStringLiteral("date2"), d->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}},
                           this);
    }));
    t.row->addWidget(makeButton(QStringLiteral("导出"), [this, g] { exportShown(*g, this); }));
    t.row->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    return t.tab;
}

void TF_Pfzw::FormActivate()
{
    applyFontSize();
    // Going back to tab 0 below would otherwise trigger a search through currentChanged, with
    // filters that are still to be reset. The flag is cleared at the very end, once the filters
    // and the first list are ready.
    m_activating = true;
    lblName->setText(QStringLiteral("会员消费情况："));
    tabs->setCurrentIndex(0);
    // The level combo is filled again on each activation, so levels added since then appear. The
    // text "所有等级" goes in as the extra entry, and the codes kept with the names are what
    // accounts() later reads through GetCxComboCode.
    FillCxComboWithCodesWhereFirst(comDj, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_name"),
                                   QStringLiteral("hl_sn"), QStringLiteral("id"), QString(), {},
                                   QStringLiteral("所有等级"));
    comDj->setCurrentIndex(0);
    hyGrid->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                        {QStringLiteral("hy_sex"), QStringLiteral("性别")},
                        {QStringLiteral("hy_jrrq"), QStringLiteral("加入日期")},
                        {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                        {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                        {QStringLiteral("hy_jf"), QStringLiteral("会员积分")},
                        {QStringLiteral("hy_zje"), QStringLiteral("累计消费"), AmountDecimals},
                        {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), AmountDecimals},
                        {QStringLiteral("hy_sr"), QStringLiteral("出生日期")},
                        {QStringLiteral("hy_tele"), QStringLiteral("固定电话")},
                        {QStringLiteral("hy_mobile"), QStringLiteral("移动电话")},
                        {QStringLiteral("hy_email"), QStringLiteral("电子邮件")},
                        {QStringLiteral("hy_zjlx"), QStringLiteral("证件类型")},
                        {QStringLiteral("hy_zjhm"), QStringLiteral("证件号码")},
                        {QStringLiteral("hy_dwzy"), QStringLiteral("单位职务")},
                        {QStringLiteral("hy_address"), QStringLiteral("联系地址")},
                        {QStringLiteral("hy_qtxx"), QStringLiteral("其他信息")}});
    ListKit::countAndSumFooters(*hyGrid, QStringLiteral("hy_bh"), {QStringLiteral("hy_zje"), QStringLiteral("hy_zhje")});
    // Set after countAndSumFooters, which is also given hy_bh, to show the count with a caption:
    // 12 visible rows read "会员数：12".
    hyGrid->setFooter(QStringLiteral("hy_bh"), [](const ListGrid &g) {
        return QStringLiteral("会员数：") + QString::number(g.visibleRowCount());
    });
    mxGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gl_dj"), QStringLiteral("单价"), AmountDecimals},
                        {QStringLiteral("gl_dzl"), QStringLiteral("折扣率")},
                        {QStringLiteral("gl_sl"), QStringLiteral("数量"), QtyDecimals},
                        {QStringLiteral("gl_zje"), QStringLiteral("总金额"), AmountDecimals},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                        {QStringLiteral("gl_kdrq"), QStringLiteral("销售日期")}});
    ListKit::countAndSumFooters(*mxGrid, QStringLiteral("g_sn"), {QStringLiteral("gl_sl"), QStringLiteral("gl_zje")});
    // Only the first tab is searched on activation, once its combo and columns are ready. The
    // other three wait until they are shown or F2 is pressed.
    btnCxClick();
    const QDate today = Clock::today();
    // The period runs from the first of the current month to today: on the 15th that is fifteen
    // days, on the 1st a single one. Both ends come from one reading of the clock, so they cannot
    // fall into different months.
    for (DateRangeBar *d : {lsDate, fkDate, phDate})
        d->setRange(QDate(today.year(), today.month(), 1), today);
    for (QLineEdit *e : {lsKey, lsGoods, fkKey, phKey})
        e->clear();
    m_activating = false;
}

// Reports a database error to the user and does not pass it on. Callers carry on after a failed
// search, which is why they still set columns and footers afterwards.
void TF_Pfzw::open(SharedQuery *q, const QString &sql, const Params &params)
{
    q->setSQL(sql, params);
    try {
        q->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Serves both the plain and the advanced search. The combos and the key box apply in either case;
// the advanced conditions are added as a pointer, null when there are none.
void TF_Pfzw::accounts(const std::optional<memberquery::AdvancedQuery> &advanced)
{
    Params params;
    // accountsSql fills params while it builds the text, so it has to run before open(). The key
    // has been trimmed and passed through SafeSQLText by key().
    const QString sql = members::accountsSql(GetCxComboCode(comDj, comDj->currentIndex()),
                                             members::Arrears(comQk->currentIndex()), key(tkey),
                                             advanced ? &*advanced : nullptr, params);
    open(m_hy, sql, params);
    // Called directly so that the lower list matches the new result whether or not opening the
    // query raises currentChanged. An empty result closes the old purchases.
    showBought();
    hyGrid->view()->setFocus();
}

void TF_Pfzw::btnCxClick() { accounts(std::nullopt); }

void TF_Pfzw::btnGjcxClick()
{
    // The search window answers with "1" in EditFlag, so an older value must not survive until the
    // test below.
    EditFlag.clear();
    // The window is created by its registered name. If nothing is returned, or a window of another
    // type, the cast gives null and the search ends here.
    auto *w = qobject_cast<TF_Hygl_Gjcx *>(WindowRegistry::instance(QStringLiteral("Hygl_Gjcx"), this));
    if (!w)
        return;
    w->exec();
    // The options belong to the window, so they are used before it is deleted. Any other answer
    // leaves the list as it was.
    if (EditFlag == QLatin1String("1"))
        accounts(w->options());
    delete w;
    EditFlag.clear();
}

void TF_Pfzw::showBought()
{
    // Without a current member the purchases are closed, so those of the previously selected one
    // do not stay on screen.
    if (m_hy->isEmpty() || m_hy->currentIndex() < 0) {
        m_mx->close();
        return;
    }
    lblName->setText(QStringLiteral("会员消费情况：") + m_hy->current().text(QStringLiteral("hy_name")));
    Params params;
    // Looks the purchases up by the internal member code hy_sn and not by the card number shown in
    // the list.
    const QString sql = members::boughtSql(m_hy->current().text(QStringLiteral("hy_sn")), params);
    open(m_mx, sql, params);
}

void TF_Pfzw::btnFkClick()
{
    if (m_hy->isEmpty() || m_hy->currentIndex() < 0)
        return;
    // Copied before the top-up window runs, so the value does not depend on where the list stands
    // later.
    const QString sn = m_hy->current().text(QStringLiteral("hy_sn"));
    // The default member stands for customers without a card of their own and is refused before
    // any flag is set.
    if (sn == members::WalkInSn) {
        Messages::info(QStringLiteral("默认会员不能续费！"));
        return;
    }
    // Tells the top-up window who called it, while EditFlag names the member. Both must be in
    // place before the window is created and run.
    CallerFlag = QStringLiteral("pfzw");
    EditFlag = sn;
    if (QWidget *w = WindowRegistry::instance(QStringLiteral("Hyxf"), this)) {
        // Only a QDialog can be run modally. Whatever the registry returned is deleted afterwards,
        // whether it was run or not.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->exec();
        delete w;
    }
    // Cleared even when no window could be created, so the next window does not take this member
    // code for its own input.
    EditFlag.clear();
    CallerFlag.clear();
}

void TF_Pfzw::btnLsClick()
{
    Params params;
    // Member key and goods key are separate filters here. The builder fills params to match the
    // SQL it returns, so the two must be handed to open() together.
    const QString sql = members::purchaseJournalSql(lsDate->startText(), lsDate->endText(), key(lsKey), key(lsGoods),
                                                    params);
    open(m_ls, sql, params);
    lsGrid->setColumns({{QStringLiteral("xsrq"), QStringLiteral("消费日期")},
                        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("dj"), QStringLiteral("单价"), AmountDecimals},
                        {QStringLiteral("dzl"), QStringLiteral("折扣率")},
                        {QStringLiteral("zhj"), QStringLiteral("折后价"), AmountDecimals},
                        {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals},
                        {QStringLiteral("zje"), QStringLiteral("总金额"), AmountDecimals},
                        {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                        {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    // The footer counts rows on the card number column and sums quantity and total. The footers
    // are set after the columns they refer to.
    ListKit::countAndSumFooters(*lsGrid, QStringLiteral("hy_bh"), {QStringLiteral("sl"), QStringLiteral("zje")});
}

void TF_Pfzw::btnFkCxClick()
{
    Params params;
    // The payments tab has no goods box, so the period and the member key are its only filters.
    const QString sql = members::paymentsSql(fkDate->startText(), fkDate->endText(), key(fkKey), params);
    open(m_fk, sql, params);
    fkGrid->setColumns({{QStringLiteral("xf_rq"), QStringLiteral("交费日期")},
                        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                        {QStringLiteral("xf_je"), QStringLiteral("续费金额"), AmountDecimals},
                        {QStringLiteral("sjje"), QStringLiteral("实际存入"), AmountDecimals},
                        {QStringLiteral("xf_note"), QStringLiteral("备注")},
                        {QStringLiteral("xf_zt"), QStringLiteral("续费类别"), -1, false}});
    // Sums the amount of the top-up and the amount actually stored separately, so the two columns
    // can be compared over the whole period.
    ListKit::countAndSumFooters(*fkGrid, QStringLiteral("hy_bh"), {QStringLiteral("xf_je"), QStringLiteral("sjje")});
}

void TF_Pfzw::btnPhClick()
{
    Params params;
    // Period and member key are turned into the ranking by the SQL; the window itself does no
    // sorting.
    const QString sql = members::rankingSql(phDate->startText(), phDate->endText(), key(phKey), params);
    open(m_ph, sql, params);
    phGrid->setColumns({{QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")},
                        {QStringLiteral("hy_sex"), QStringLiteral("性别")},
                        {QStringLiteral("hl_name"), QStringLiteral("会员等级")},
                        {QStringLiteral("hh_name"), QStringLiteral("优惠方式")},
                        {QStringLiteral("xsrq"), QStringLiteral("消费时间")},
                        {QStringLiteral("hy_jf"), QStringLiteral("会员积分")},
                        {QStringLiteral("hy_zhje"), QStringLiteral("卡内余额"), AmountDecimals},
                        {QStringLiteral("xssl"), QStringLiteral("消费数量"), QtyDecimals},
                        {QStringLiteral("xsje"), QStringLiteral("消费金额"), AmountDecimals}});
    // Besides quantity and spending, the points and card balances of the listed members are summed
    // too.
    ListKit::countAndSumFooters(*phGrid, QStringLiteral("hy_bh"),
                                {QStringLiteral("hy_jf"), QStringLiteral("hy_zhje"), QStringLiteral("xssl"),
                                 QStringLiteral("xsje")});
}

// The case numbers are the positions at which the constructor added the tabs. A tab inserted or
// moved there needs the same change here, or F2 would search a list that is not on screen.
void TF_Pfzw::runShownTab()
{
    switch (tabs->currentIndex()) {
    case 0:
        btnCxClick();
        break;
    case 1:
        btnLsClick();
        break;
    case 2:
        btnFkCxClick();
        break;
    // Reached for the ranking, which is the fourth tab (index 3).
    default:
        btnPhClick();
    }
}
