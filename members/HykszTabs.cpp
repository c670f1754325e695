// Points, gift and gift-query tabs of the member-card settings.
#include "members/HykszTabs.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/ListWindow.h"
#include "members/PointsRules.h"
#include "members/TF_Hyksz_Add.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds three settings tabs: the points rules with the goods that earn special points, the gift
// goods, and a query of redeemed gifts. The constructors only build and connect widgets; the
// contents come from load() or, for the query tab, reset(), which has to be called before the tab
// shows data. Changes go through dialogs that report success in the global EditFlag, or through
// functions of points, and the lists are then read again. The grids work on named queries of
// F_DataModule, a different one for each grid.
QPushButton *button(QWidget *parent, const QString &text, std::function<void()> action)
{
    auto *b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, parent, [action] { action(); });
    return b;
}

// The length is the tighter limit: 5 digits allow up to 99999. The validator keeps out signs and
// letters. An emptied box is possible and is read as 0 by btnSaveClick.
QLineEdit *wholeBox(QWidget *parent, int digits)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(digits);
    e->setValidator(new QIntValidator(0, 999999999, e));
    e->setMaximumWidth(70);
    return e;
}

// maxLength counts the decimal point too, so 6 characters with 2 decimals hold at most 999.99 when
// both decimals are used.
QLineEdit *numberBox(QWidget *parent, int maxLength, int decimals)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    auto *v = new QDoubleValidator(0, 1e9, decimals, e);
    // Keeps out exponent forms such as 1e3, which the default notation would accept.
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setMaximumWidth(80);
    return e;
}

QDateEdit *dateBox(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// The part that the goods and gift grids share; callers append their own columns to the returned
// copy.
QVector<QueryModel::Column> goodsColumns()
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")}};
}

// Counts the visible rows, so the total follows the filter. The label is captured by value because
// the footer function outlives this call.
void withCount(ListGrid *g, const QString &label)
{
    g->setFooter(QStringLiteral("g_sn"),
                 [label](const ListGrid &grid) { return label + QString::number(grid.visibleRowCount()); });
}

// Returns an empty predicate for a blank key, which callers can test like a bool. Otherwise a row
// passes when one of the three fields contains the key, which is held by value as the filter
// outlives the call.
RowFilterModel::Predicate goodsKey(const QString &typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty())
        return {};
    return [key](const Row &r) {
        return ListKit::anyFieldContains(r, {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")},
                                         key);
    };
}

// The selected rows of a grid (at least the current one), as query rows.
Rows selectedRows(ListGrid *g)
{
    Rows rows;
    const Rows shown = g->visibleRows();
    // The view's row numbers index the visible rows, not the full query result, so the rows are
    // taken from that list; a number past its end is skipped.
    for (const QModelIndex &i : g->view()->selectionModel()->selectedRows())
        if (i.row() < shown.size())
            rows << shown.at(i.row());
    // With nothing selected the current row stands in. The result is empty only when no row is
    // visible, and callers test for that.
    if (rows.isEmpty() && g->visibleRowCount() > 0)
        rows << g->query()->current();
    return rows;
}

// The flag is cleared before the dialog, so that a "1" left by an earlier window does not count as
// success, and again afterwards, so that none is left for the next. The return value of exec plays
// no part.
bool runDialog(GoodsSettingDialog &dialog)
{
    EditFlag.clear();
    dialog.exec();
    const bool done = EditFlag == QLatin1String("1");
    EditFlag.clear();
    return done;
}

} // namespace

PointsTab::PointsTab(QWidget *parent) : QWidget(parent)
{
    auto *rules = new QGroupBox(QStringLiteral("积分设置"), this);
    comJfgz = new QComboBox(rules);
    // The position of an entry is the value that is saved, here and in comSr, comHyr and comDh;
    // reordering or inserting entries would change the meaning of stored settings.
    comJfgz->addItems({QStringLiteral("储值时积分"), QStringLiteral("消费时积分")});
    tmfje = numberBox(rules, 6, 2);
    tjsrjl = wholeBox(rules, 5);
    tjsrjf = wholeBox(rules, 5);
    dateDb1 = dateBox(rules);
    dateDb2 = dateBox(rules);
    tdbjf = wholeBox(rules, 2);
    comSr = new QComboBox(rules);
    comSr->addItems({QStringLiteral("当天"), QStringLiteral("前后")});
    tsrts = wholeBox(rules, 2);
    tsrbs = wholeBox(rules, 2);
    chkYelj = new QCheckBox(QStringLiteral("本次积分剩余金额累加到下次使用"), rules);
    comHyr = new QComboBox(rules);
    comHyr->addItems({QStringLiteral("无会员日"), QStringLiteral("启用每月会员日"), QStringLiteral("启用单次会员日")});
    comMy1 = new QComboBox(rules);
    comMy2 = new QComboBox(rules);
    // Two digits, "01" to "31", because load finds the stored day by this text and btnSaveClick
    // stores the text, not the index.
    for (int d = 1; d <= 31; ++d) {
        comMy1->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
        comMy2->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    }
    dateHyr1 = dateBox(rules);
    dateHyr2 = dateBox(rules);
    thyrzk = numberBox(rules, 6, 4);
    comDh = new QComboBox(rules);
    comDh->addItems({QStringLiteral("无限制"), QStringLiteral("每天只能兑换一次"), QStringLiteral("每周只能兑换一次"),
                     QStringLiteral("每月只能兑换一次")});
    // The number of days matters only for the second entry. The signal comes only on a change of
    // index, so load sets the same state itself.
    connect(comSr, &QComboBox::currentIndexChanged, this, [this](int i) { tsrts->setEnabled(i == 1); });
    auto *g = new QGridLayout(rules);
    // Each rule is a line of its own in the grid's single column, so the widths in one line do not
    // shift the others.
    auto row = [g, rules](int r, std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *w : widgets)
            line->addWidget(w);
        line->addStretch();
        g->addLayout(line, r, 0);
        (void)rules;
    };
    auto text = [rules](const QString &t) { return new QLabel(t, rules); };
    row(0, {text(QStringLiteral("会员积分规则")), comJfgz, text(QStringLiteral("每消费")), tmfje,
            text(QStringLiteral("元积一分(0表示不积分)"))});
    row(1, {text(QStringLiteral("每推荐一名会员,一次奖励")), tjsrjl, text(QStringLiteral("分")),
            text(QStringLiteral("每当会员积")), tjsrjf, text(QStringLiteral("分,介绍人积一分(0表示不积分)"))});
    row(2, {dateDb1, text(QStringLiteral("至")), dateDb2, text(QStringLiteral("日会员可以积")), tdbjf,
            text(QStringLiteral("倍积分(0表示无多倍)"))});
    row(3, {text(QStringLiteral("会员生日")), comSr, tsrts, text(QStringLiteral("天")), text(QStringLiteral("可以积")),
            tsrbs, text(QStringLiteral("倍积分(0表示无多倍)"))});
    row(4, {text(QStringLiteral("与会员多倍积分日期重复时，将采用会员生日多倍积分")), chkYelj});
    row(5, {text(QStringLiteral("会员日选项")), comHyr, text(QStringLiteral("每月会员日从")), comMy1,
            text(QStringLiteral("至")), comMy2, text(QStringLiteral("日"))});
    row(6, {text(QStringLiteral("单次会员日从")), dateHyr1, text(QStringLiteral("至")), dateHyr2,
            text(QStringLiteral("日")), text(QStringLiteral("会员日所有商品折扣：")), thyrzk,
            text(QStringLiteral("0表示无折扣，1为不打折,0.8为打8折"))});
    row(7, {text(QStringLiteral("赠品兑换规则")), comDh,
            button(rules, QStringLiteral("保存"), [this] { btnSaveClick(); })});

    auto *special = new QGroupBox(QStringLiteral("特殊商品积分(特殊商品是按件数积分)"), this);
    auto *left = new QGroupBox(QStringLiteral("所有商品"), special);
    comLb = new QComboBox(left);
    tkey = new QLineEdit(left);
    ListKit::refuseTypedCharacters(tkey);
    m_all = new ListGrid(F_DataModule->query(QStringLiteral("Q_Goods1")), left);
    m_all->setColumns(goodsColumns());
    withCount(m_all, QStringLiteral("合计："));
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("商品类别："), left));
    filter->addWidget(comLb, 1);
    filter->addWidget(new QLabel(QStringLiteral("编号或名称："), left));
    filter->addWidget(tkey, 1);
    filter->addWidget(button(left, QStringLiteral("添加"), [this] { btnAddClick(); }));
    auto *ll = new QVBoxLayout(left);
    ll->addLayout(filter);
    ll->addWidget(m_all, 1);
    auto *right = new QGroupBox(QStringLiteral("特殊商品列表"), special);
    m_special = new ListGrid(F_DataModule->query(QStringLiteral("Q_Tssp")), right);
    auto columns = goodsColumns();
    columns.append({QStringLiteral("g_tsjf"), QStringLiteral("每件积分"), 2});
    m_special->setColumns(columns);
    withCount(m_special, QStringLiteral("合计："));
    auto *rb = new QHBoxLayout;
    rb->addWidget(button(right, QStringLiteral("修改"), [this] { btnModiClick(); }));
    rb->addWidget(button(right, QStringLiteral("删除"), [this] { btnDeleClick(); }));
    rb->addStretch();
    auto *rl = new QVBoxLayout(right);
    rl->addLayout(rb);
    rl->addWidget(m_special, 1);
    auto *sl = new QHBoxLayout(special);
    sl->addWidget(left, 1);
    sl->addWidget(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rules);
    layout->addWidget(special, 1);
    // A double click takes the same path as the button, so both share the checks in the handler.
    connect(m_all, &ListGrid::rowDoubleClicked, this, &PointsTab::btnAddClick);
    connect(m_special, &ListGrid::rowDoubleClicked, this, &PointsTab::btnModiClick);
    // Key and category both lead to filterGoods, which reads the two boxes afresh, so the order of
    // changes does not matter.
    connect(tkey, &QLineEdit::textChanged, this, &PointsTab::filterGoods);
    connect(comLb, &QComboBox::currentIndexChanged, this, &PointsTab::filterGoods);
}

// Shows the stored rules, then the category list, then both goods lists. It is the counterpart of
// btnSaveClick: a new rule field needs a line in both, or saving would replace it with the default
// of Rules.
void PointsTab::load()
{
    const points::Rules r = points::loadRules(MainDb());
    comJfgz->setCurrentIndex(r.rule == 0 ? 0 : 1);
    tmfje->setText(valueText(QVariant(r.moneyPerPoint)));
    tjsrjl->setText(QString::number(r.referralAward));
    tjsrjf->setText(QString::number(r.passUpDivisor));
    dateDb1->setDate(r.multiFrom);
    dateDb2->setDate(r.multiTo);
    tdbjf->setText(QString::number(r.multiple));
    comSr->setCurrentIndex(r.birthdayMode == 1 ? 1 : 0);
    // Set directly, because no signal comes when the index stays the same, as on a first load with
    // the first entry.
    tsrts->setEnabled(r.birthdayMode == 1);
    tsrts->setText(QString::number(r.birthdayDays));
    tsrbs->setText(QString::number(r.birthdayMultiple));
    chkYelj->setChecked(r.carryRemainder);
    // A stored value outside the list is pulled to its nearest end, for example 7 to 2. Without
    // this the box would have no entry chosen and saving would write -1.
    comHyr->setCurrentIndex(std::clamp(r.memberDay, 0, 2));
    comMy1->setCurrentIndex(comMy1->findText(r.monthFrom));
    comMy2->setCurrentIndex(comMy2->findText(r.monthTo));
    dateHyr1->setDate(r.periodFrom);
    dateHyr2->setDate(r.periodTo);
    thyrzk->setText(valueText(QVariant(r.memberDayRate)));
    comDh->setCurrentIndex(std::clamp(r.redeemLimit, 0, 3));
    // Remembers the chosen category by its code, since its position can change when the list is
    // rebuilt.
    const QString kept = comLb->currentData().toString();
    {
        // Clearing and filling would otherwise call filterGoods for a half-built list. The filter
        // is applied once at the end, through reloadLists.
        const QSignalBlocker block(comLb);
        comLb->clear();
        // The first entry has an empty code, which filterGoods takes as no restriction.
        comLb->addItem(QString(), QString());
        for (const Row &c : MainDb().query(
                 QStringLiteral("select gc_sn, gc_name from jxc_goodsclass where gc_pid <> 0 order by gc_sn, gc_key")))
            comLb->addItem(c.text(QStringLiteral("gc_name")), c.text(QStringLiteral("gc_sn")));
        // findData gives -1 when the category no longer exists; the choice then falls back to the
        // empty entry.
        comLb->setCurrentIndex(std::max(0, comLb->findData(kept)));
    }
    reloadLists();
}

// The two queries split the same goods by g_tssp: null or 0 goes left, other values go right. An
// item therefore stands in one list only and moves across when the setting changes.
void PointsTab::reloadLists()
{
    m_all->query()->setSQL(
        QStringLiteral("select * from jxc_goods where g_jy = 0 and g_sn <> '00000000' and coalesce(g_tssp, 0) = 0 "
                       "order by g_sn"));
    m_all->query()->open();
    m_special->query()->setSQL(
        QStringLiteral("select * from jxc_goods where g_jy = 0 and g_sn <> '00000000' and g_tssp <> 0 "
                       "order by g_sn"));
    m_special->query()->open();
    // Comes after the queries are opened, so that the new rows are shown under the category and
    // key still in the boxes.
    filterGoods();
}

void PointsTab::filterGoods()
{
    const QString category = comLb->currentData().toString();
    const auto byKey = goodsKey(tkey->text());
    // With neither condition the filter is removed instead of testing each row.
    if (category.isEmpty() && !byKey) {
        m_all->clearFilter();
        return;
    }
    // Both conditions have to hold, and an empty one counts as met. The category matches by
    // containment, so "01" also takes in goods with "0102".
    m_all->setFilter([category, byKey](const Row &r) {
        return (category.isEmpty() || r.text(QStringLiteral("gc_sn")).contains(category)) && (!byKey || byKey(r));
    });
}

// Reads the widgets into a fresh Rules. Empty number boxes become 0, which the labels describe as
// off for most of these rules.
void PointsTab::btnSaveClick()
{
    points::Rules r;
    r.rule = comJfgz->currentIndex();
    r.moneyPerPoint = tmfje->text().toDouble();
    r.referralAward = tjsrjl->text().toLongLong();
    r.passUpDivisor = tjsrjf->text().toLongLong();
    r.multiFrom = dateDb1->date();
    r.multiTo = dateDb2->date();
    r.multiple = tdbjf->text().toLongLong();
    r.birthdayMode = comSr->currentIndex();
    r.birthdayDays = tsrts->text().toLongLong();
    r.birthdayMultiple = tsrbs->text().toLongLong();
    r.carryRemainder = chkYelj->isChecked();
    r.memberDay = comHyr->currentIndex();
    r.monthFrom = comMy1->currentText();
    r.monthTo = comMy2->currentText();
    r.periodFrom = dateHyr1->date();
    r.periodTo = dateHyr2->date();
    r.memberDayRate = thyrzk->text().toDouble();
    r.redeemLimit = comDh->currentIndex();
    points::saveRules(MainDb(), r);
    // Has to follow the save, so that the parameters held in memory are read from the new values.
    LoadSystemParams();
    Messages::info(QStringLiteral("保存成功！"));
    load(); // shows what was kept (a member day without a rate is not)
}

void PointsTab::btnAddClick()
{
    // The double click and the button both arrive here, also with an empty or fully filtered list,
    // where there is no current row to work on.
    if (m_all->visibleRowCount() == 0)
        return;
    // The second argument tells the dialog whether a category is chosen in the filter.
    TF_Hyksz_Add dialog(m_all->query()->current(), !comLb->currentData().toString().isEmpty(), this);
    if (runDialog(dialog))
        reloadLists();
}

void PointsTab::btnModiClick()
{
    if (m_special->visibleRowCount() == 0)
        return;
    TF_Hyksz_Modi dialog(m_special->query()->current(), this);
    if (runDialog(dialog))
        reloadLists();
}

void PointsTab::btnDeleClick()
{
    // The empty list is tested first, so no question appears when there is nothing to delete.
    if (m_special->visibleRowCount() == 0 || !Messages::ask(QStringLiteral("您确定要删除该特殊商品信息吗！")))
        return;
    // Changes the setting of the item and not the item itself; after the reload it is listed on
    // the left again.
    points::clearSpecialPoints(MainDb(), m_special->query()->field(QStringLiteral("g_sn")));
    reloadLists();
}

GiftTab::GiftTab(QWidget *parent) : QWidget(parent)
{
    auto *left = new QGroupBox(QStringLiteral("所有商品"), this);
    tkey = new QLineEdit(left);
    ListKit::refuseTypedCharacters(tkey);
    // A query of its own, not the Q_Goods1 of the points tab: each tab sets its own SQL, and
    // sharing one would replace the other tab's list.
    m_all = new ListGrid(F_DataModule->query(QStringLiteral("Q_GoodsC")), left);
    m_all->setColumns(goodsColumns());
    withCount(m_all, QStringLiteral("合计："));
    // Needed for Ctrl and Shift selection, which the add handler turns into a batch.
    m_all->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("编号或名称："), left));
    filter->addWidget(tkey, 1);
    filter->addWidget(button(left, QStringLiteral("添加"), [this] { btnAddClick(); }));
    auto *ll = new QVBoxLayout(left);
    ll->addLayout(filter);
    ll->addWidget(new QLabel(
        QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表\n中的商品实现多选,进行添加或删除操作"), left));
    ll->addWidget(m_all, 1);
    auto *right = new QGroupBox(QStringLiteral("赠品列表"), this);
    // Gets its columns in load and not here, because they depend on parameters that can change
    // while the tab exists.
    m_gifts = new ListGrid(F_DataModule->query(QStringLiteral("Q_Zp")), right);
    m_gifts->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *rb = new QHBoxLayout;
    rb->addWidget(button(right, QStringLiteral("修改"), [this] { btnModiClick(); }));
    rb->addWidget(button(right, QStringLiteral("删除"), [this] { btnDeleClick(); }));
    rb->addStretch();
    auto *rl = new QVBoxLayout(right);
    rl->addLayout(rb);
    rl->addWidget(m_gifts, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    connect(m_all, &ListGrid::rowDoubleClicked, this, &GiftTab::btnAddClick);
    connect(m_gifts, &ListGrid::rowDoubleClicked, this, &GiftTab::btnModiClick);
    // A blank key gives an empty predicate, which is handed on as it is.
    connect(tkey, &QLineEdit::textChanged, this, [this] { m_all->setFilter(goodsKey(tkey->text())); });
}

void GiftTab::load()
{
    // Built anew on each load, so that the current decimals and the right to see costs apply to
    // the price column.
    auto columns = goodsColumns();
    columns.append({QStringLiteral("g_jj"), QStringLiteral("单价"), AmountDecimals, RightSeeCost});
    columns.append({QStringLiteral("g_zpjf"), QStringLiteral("所需积分")});
    m_gifts->setColumns(columns);
    withCount(m_gifts, QStringLiteral("合计："));
    // As with special points, the two queries split the goods by one column: null or 0 in g_iszp
    // goes left, the rest right.
    m_all->query()->setSQL(
        QStringLiteral("select * from jxc_goods where g_jy = 0 and g_sn <> '00000000' and coalesce(g_iszp, 0) = 0 "
                       "order by g_sn"));
    m_all->query()->open();
    m_gifts->query()->setSQL(
        QStringLiteral("select * from jxc_goods where g_jy = 0 and g_sn <> '00000000' and g_iszp <> 0 "
                       "order by g_sn"));
    m_gifts->query()->open();
    // Applies the key still in the box to the newly read rows.
    m_all->setFilter(goodsKey(tkey->text()));
}

void GiftTab::btnAddClick()
{
    const Rows rows = selectedRows(m_all);
    if (rows.isEmpty())
        return;
    bool done = false;
    // Three selected rows open the batch dialog with all three; one selected row, or none with a
    // current row, opens the single dialog.
    if (rows.size() > 1) {
        TF_Hyksz_ZpplAdd dialog(rows, this);
        done = runDialog(dialog);
    } else {
        TF_Hyksz_ZpAdd dialog(rows.first(), false, this);
        done = runDialog(dialog);
    }
    if (done)
        load();
}

void GiftTab::btnModiClick()
{
    if (m_gifts->visibleRowCount() == 0)
        return;
    // Edits the current row only, even when several are selected.
    TF_Hyksz_ZpModi dialog(m_gifts->query()->current(), this);
    if (runDialog(dialog))
        load();
}

void GiftTab::btnDeleClick()
{
    // Deletion covers the whole selection after a single question; without a selection it takes
    // the current row.
    const Rows rows = selectedRows(m_gifts);
    if (rows.isEmpty() || !Messages::ask(QStringLiteral("您确定要删除该赠品信息吗！")))
        return;
    // The ids are collected first and handed over in one call, so the rows are not read again
    // while the gifts are being changed.
    QVector<qint64> ids;
    for (const Row &r : rows)
        ids << r.integer(QStringLiteral("id"));
    points::clearGifts(MainDb(), ids);
    load();
}

GiftQueryTab::GiftQueryTab(QWidget *parent) : QWidget(parent)
{
    date1 = dateBox(this);
    date2 = dateBox(this);
    tkey = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkey);
    auto *presets = new QToolButton(this);
    presets->setText(QStringLiteral("▼"));
    presets->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(presets);
    const QDate today = QDate::currentDate();
    // The month ranges are counted from the first day, which avoids month lengths: with today 15
    // March, last month runs from 1 February to the day before 1 March, and the last-month-to-date
    // entry from 1 February to 15 March.
    const QDate monthStart(today.year(), today.month(), 1);
    const std::pair<const char16_t *, std::pair<QDate, QDate>> ranges[] = {
        {u"今天(&T)", {today, today}},
        {u"昨天(&U)", {today.addDays(-1), today.addDays(-1)}},
        {u"前天(&V)", {today.addDays(-2), today.addDays(-2)}},
        {u"最近七天(&W)", {today.addDays(-7), today}},
        {u"最近一月(&X)", {monthStart.addMonths(-1), today}},
        {u"本月(&Y)", {monthStart, today}},
        {u"上月(&Z)", {monthStart.addMonths(-1), monthStart.addDays(-1)}},
        {u"所有时间(&A)", {QDate(2000, 1, 1), QDate(9999, 12, 31)}}};
    for (const auto &[caption, range] : ranges) {
        // Each action keeps its own copy of the range, as the array ends with the constructor.
        const auto r = range;
        // Sets both dates before querying. Changing a date starts no query by itself, so the
        // result is fetched once.
        menu->addAction(QString::fromUtf16(caption), this, [this, r] {
            date1->setDate(r.first);
            date2->setDate(r.second);
            btnQueryClick();
        });
    }
    presets->setMenu(menu);
    m_grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Zpcx")), this);
    m_grid->setColumns({{QStringLiteral("hz_rq"), QStringLiteral("赠送日期")},
                        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("hz_sl"), QStringLiteral("赠送数量"), QtyDecimals},
                        {QStringLiteral("hz_dhjf"), QStringLiteral("兑换积分")},
                        {QStringLiteral("hy_bh"), QStringLiteral("会员卡号")},
                        {QStringLiteral("hy_name"), QStringLiteral("会员姓名")}});
    m_grid->setFooter(QStringLiteral("hz_rq"),
                      [](const ListGrid &g) { return QStringLiteral("合计：%1").arg(g.visibleRowCount()); });
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    bar->addWidget(date1);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(date2);
    bar->addWidget(presets);
    bar->addWidget(new QLabel(QStringLiteral("商品编号或名称："), this));
    bar->addWidget(tkey, 1);
    bar->addWidget(button(this, QStringLiteral("查询"), [this] { btnQueryClick(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
}

// Starts with the current month up to today and queries at once. The key box is not cleared, so a
// text left there still narrows the result.
void GiftQueryTab::reset()
{
    const QDate today = QDate::currentDate();
    date1->setDate(QDate(today.year(), today.month(), 1));
    date2->setDate(today);
    btnQueryClick();
}

// The key is part of the query and not a filter on the grid, so typing takes effect only with the
// button, a preset or reset. The pair holds the SQL and its parameters, which are set together
// before opening.
void GiftQueryTab::btnQueryClick()
{
    const auto q = points::giftRedemptionQuery(date1->date(), date2->date(), tkey->text());
    m_grid->query()->setSQL(q.first, q.second);
    m_grid->query()->open();
}
