// The financial statements window.
#include "finance/TF_Cwbb.h"

#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/FinancialPrint.h"
#include "frame/ChartBuilder.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

// Shows partner balances, an operating statement, a balance sheet and finance charts on four tabs
// of one window. A page turns its dates and choices into SQL through the finance functions, puts
// that into a named query of F_DataModule, and a grid or ChartBuilder shows the rows. On the first
// two pages the current row of the upper grid decides what the lower grid reads. The two
// statements and the pies go through the operator's scratch lines, which are read back inside the
// drawing call and cleared when the window is hidden. Opening a page sets its dates and draws it,
// so those pages need no data before they are visited.
TF_Cwbb *F_Cwbb = nullptr;

namespace {

using C = StatisticsColumn;

// Asks the frame for neither a goods caption nor a warehouse; the constructor takes the frame's
// key field for the partner search instead.
StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("财务报表管理");
    d.goodsCaption = QString();
    d.warehouse = false;
    return d;
}

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// The size is taken from the label's own font, so titles follow the application font: 9 points
// become 14.
QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Auto-default is switched off because in a dialog such a button can be pressed by Enter typed in
// another field.
QPushButton *plainButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

QSpinBox *spin(int from, int to, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setRange(from, to);
    return s;
}

// Points keep the order of the query's rows, so the SQL's ordering decides the order of slices and
// months. A query without rows gives no points.
QVector<ChartPoint> pointsOf(const SharedQuery *q, const char *label, const char *value)
{
    QVector<ChartPoint> out;
    for (const Row &r : q->rows())
        out.append({r.text(QLatin1String(label)), r.num(QLatin1String(value))});
    return out;
}

// The position is the chart's identity: it is the tree index, the value of m_chart and the index
// of the title. 0 and 1 are pies, 2 and 3 monthly charts, and treeClicked, drawPie and drawMonthly
// test these numbers, so a new order here needs changes there.
const QStringList chartItems{QStringLiteral("收入类饼图"), QStringLiteral("支出类饼图"), QStringLiteral("按月的利润图"),
                             QStringLiteral("按月的费用图")};

} // namespace

// Builds the four pages first and connects the signals last. Adding the first tab and filling the
// combo box already change their current index, and with the connections in place that would start
// queries on a half-built window. The period dates and months are not set here but in resetFilters
// and pageChanged.
TF_Cwbb::TF_Cwbb(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Cwbb = this;
    // The window is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent uses bottom1 and bottom2, which do not exist yet.
    resize(1180, 720);
    // The frame's period and search sit unused: every page keeps its own.
    dateRange->hide();
    btnSearch1->hide();
    cxPage = new QTabWidget(this);
    body()->addWidget(cxPage);
    const auto amount = [](const char *field, const char *caption) { return StatisticsColumn{field, caption, C::Amount}; };

    // ---- 应收应付表
    auto *page1 = new QWidget(this);
    btnSearch1b = plainButton(QStringLiteral("查询"), page1);
    cxGrid11 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Cwbb1")), page1);
    cxGrid11->setColumns(StatisticsColumns({{"dwname", "往来单位"},
                                            {"dwlx", "单位类型"},
                                            amount("ysje", "我方应收金额"),
                                            amount("yfje", "我方应付金额"),
                                            {"dwsn", "dwsn", C::Text, C::Never},
                                            {"jm", "jm", C::Text, C::Never}}));
    ListKit::countAndSumFooters(*cxGrid11, QString(), {QStringLiteral("ysje"), QStringLiteral("yfje")});
    bottom1 = new QWidget(page1);
    ysyfmx = new QLabel(bottom1);
    ysyfmx->setStyleSheet(QStringLiteral("color: blue"));
    range1 = new DateRangeBar(bottom1);
    // These two point at the bar's own editors, so a preset chosen in the bar is what period()
    // reads.
    tdate11 = range1->dateFrom;
    tdate12 = range1->dateTo;
    comGl = new QComboBox(bottom1);
    // The order must match finance::DebtFilter, because partnerDetail casts the index: entry 1 is
    // Owing, entry 2 is Settled.
    comGl->addItems({QStringLiteral("所有单据"), QStringLiteral("仅欠款单据"), QStringLiteral("不欠款的单据")});
    btnCx = plainButton(QStringLiteral("查询"), bottom1);
    btnDy = plainButton(QStringLiteral("打印明细"), bottom1);
    cxGrid12 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Cwbb2")), bottom1);
    cxGrid12->setColumns(StatisticsColumns({{"rq", "日期"},
                                            {"djh", "单据号"},
                                            {"zflx", "内容摘要"},
                                            amount("yfje", "应付金额"),
                                            amount("sfje", "实付金额"),
                                            {"a_name", "操作员"},
                                            {"u_name", "经办人"},
                                            {"dnote", "备注"},
                                            {"wfje", "欠款金额", C::Amount, C::Never}}));
    ListKit::countAndSumFooters(*cxGrid12, QStringLiteral("rq"), {QStringLiteral("yfje"), QStringLiteral("sfje")});
    {
        auto *keyBar = new QHBoxLayout;
        keyBar->addWidget(new QLabel(QStringLiteral("输入单位相关信息进行查找："), page1));
        // The key field belongs to the frame; this layout moves it onto the first page.
        keyBar->addWidget(tkey);
        keyBar->addWidget(btnSearch1b);
        keyBar->addStretch();
        auto *detailBar = new QHBoxLayout;
        detailBar->addWidget(new QLabel(QStringLiteral("应收应付明细："), bottom1));
        detailBar->addWidget(ysyfmx);
        detailBar->addStretch();
        detailBar->addWidget(range1);
        detailBar->addWidget(new QLabel(QStringLiteral("单据过滤："), bottom1));
        detailBar->addWidget(comGl);
        detailBar->addWidget(btnCx);
        detailBar->addWidget(btnDy);
        auto *b = new QVBoxLayout(bottom1);
        b->setContentsMargins(0, 0, 0, 0);
        b->addLayout(detailBar);
        b->addWidget(cxGrid12, 1);
        auto *lay = new QVBoxLayout(page1);
        lay->addWidget(titleLabel(QStringLiteral("应收应付汇总表"), page1));
        lay->addLayout(keyBar);
        lay->addWidget(cxGrid11, 1);
        lay->addWidget(bottom1);
    }
    // The description leaves the goods caption empty, so the key is shown here whatever the frame
    // made of that.
    tkey->show();
    cxPage->addTab(page1, QStringLiteral("应收应付表"));

    // ---- 经营情况表
    auto *page2 = new QWidget(this);
    range2 = new DateRangeBar(page2);
    tdate21 = range2->dateFrom;
    tdate22 = range2->dateTo;
    btnSearch2 = plainButton(QStringLiteral("查询(F2)"), page2);
    cxGrid21 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Cwbb3")), page2);
    // ts_dj holds the period's amount and ts_zje the all-time one. g_sn has to stay in the query
    // because statementDetail finds the source of a line by it.
    cxGrid21->setColumns(
        StatisticsColumns({{"ts_note", "科目名称"}, amount("ts_dj", "发生金额"), amount("ts_zje", "累计金额"),
                           {"g_sn", "g_sn", C::Text, C::Never}}));
    bottom2 = new QWidget(page2);
    cxGrid22 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Cwbb4")), bottom2);
    cxGrid22->setColumns(StatisticsColumns({{"rq", "日期"},
                                            {"lx", "说明"},
                                            amount("je", "金额"),
                                            {"gl_djh", "单据号"},
                                            {"u_name", "经办人"},
                                            {"dnote", "备注"}}));
    ListKit::countAndSumFooters(*cxGrid22, QStringLiteral("rq"), {QStringLiteral("je")});
    {
        auto *bar = new QHBoxLayout;
        bar->addWidget(range2);
        bar->addWidget(btnSearch2);
        bar->addStretch();
        auto *b = new QVBoxLayout(bottom2);
        b->setContentsMargins(0, 0, 0, 0);
        b->addWidget(new QLabel(QStringLiteral("经营情况明细表"), bottom2));
        b->addWidget(cxGrid22, 1);
        auto *lay = new QVBoxLayout(page2);
        lay->addWidget(titleLabel(QStringLiteral("经营情况汇总表"), page2));
        lay->addLayout(bar);
        lay->addWidget(cxGrid21, 1);
        lay->addWidget(bottom2);
    }
    cxPage->addTab(page2, QStringLiteral("经营情况表"));

    // ---- 资产负债表
    auto *page3 = new QWidget(this);
    zcfzr = new QLabel(page3);
    tdate31 = new QDateEdit(page3);
    tdate31->setCalendarPopup(true);
    tdate31->setDisplayFormat(dateFormat);
    btnSearch3 = plainButton(QStringLiteral("查询(F2)"), page3);
    cxGrid2 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Cwbb5")), page3);
    cxGrid2->setColumns(StatisticsColumns(
        {{"ts_note", "科目名称"}, amount("ts_zje", "期末金额"), {"g_sn", "g_sn", C::Text, C::Never}}));
    {
        auto *bar = new QHBoxLayout;
        bar->addWidget(new QLabel(QStringLiteral("资产负债日："), page3));
        bar->addWidget(zcfzr);
        bar->addStretch();
        bar->addWidget(tdate31);
        bar->addWidget(btnSearch3);
        auto *lay = new QVBoxLayout(page3);
        lay->addLayout(bar);
        lay->addWidget(cxGrid2, 1);
    }
    cxPage->addTab(page3, QStringLiteral("资产负债表"));

    // ---- 财务图表
    auto *page4 = new QWidget(this);
    xmTreeView = new QTreeWidget(page4);
    xmTreeView->setHeaderHidden(true);
    xmTreeView->setMaximumWidth(180);
    // Top-level items are added in the order of chartItems, which lets the index of a clicked item
    // serve as the chart number.
    for (const QString &item : chartItems)
        xmTreeView->addTopLevelItem(new QTreeWidgetItem({item}));
    // Creates the boxes and hands them back through the references, so the member pointers of the
    // chosen panel are set by this call. The returned layout has no parent until the panel's own
    // layout takes it in.
    const auto monthBar = [this](QWidget *panel, QSpinBox *&y1, QSpinBox *&m1, QSpinBox *&y2, QSpinBox *&m2) {
        y1 = spin(1900, 2100, panel);
        m1 = spin(1, 12, panel);
        y2 = spin(1900, 2100, panel);
        m2 = spin(1, 12, panel);
        auto *bar = new QHBoxLayout;
        bar->addWidget(new QLabel(QStringLiteral("统计月份："), panel));
        for (auto [box, unit] : {std::pair{y1, "年"}, std::pair{m1, "月"}}) {
            bar->addWidget(box);
            bar->addWidget(new QLabel(QString::fromUtf8(unit), panel));
        }
        bar->addWidget(new QLabel(QStringLiteral("至"), panel));
        for (auto [box, unit] : {std::pair{y2, "年"}, std::pair{m2, "月"}}) {
            bar->addWidget(box);
            bar->addWidget(new QLabel(QString::fromUtf8(unit), panel));
        }
        return bar;
    };
    RzPanel_Tjh = new QWidget(page4);
    btnSearch41 = plainButton(QStringLiteral("统计(F2)"), RzPanel_Tjh);
    DBChart_Tjh = new QChartView(RzPanel_Tjh);
    {
        QHBoxLayout *bar = monthBar(RzPanel_Tjh, nian11, yue11, nian12, yue12);
        bar->addWidget(btnSearch41);
        bar->addStretch();
        auto *lay = new QVBoxLayout(RzPanel_Tjh);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addLayout(bar);
        lay->addWidget(DBChart_Tjh, 1);
    }
    RzPanel_Tjt = new QWidget(page4);
    btnSearch4 = plainButton(QStringLiteral("统计(F2)"), RzPanel_Tjt);
    rZxt = new QRadioButton(QStringLiteral("柱状图形"), RzPanel_Tjt);
    rQxt = new QRadioButton(QStringLiteral("曲线图形"), RzPanel_Tjt);
    // Sharing a parent makes the two radio buttons exclude each other, so showMonthly needs to ask
    // only this one.
    rZxt->setChecked(true);
    DBChart1 = new QChartView(RzPanel_Tjt);
    {
        QHBoxLayout *bar = monthBar(RzPanel_Tjt, nian1, yue1, nian2, yue2);
        bar->addWidget(btnSearch4);
        bar->addWidget(rZxt);
        bar->addWidget(rQxt);
        bar->addStretch();
        auto *lay = new QVBoxLayout(RzPanel_Tjt);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addLayout(bar);
        lay->addWidget(DBChart1, 1);
    }
    // Both panels share the place beside the tree and start hidden; drawPie and showMonthly show
    // one and hide the other.
    RzPanel_Tjh->hide();
    RzPanel_Tjt->hide();
    {
        auto *lay = new QHBoxLayout(page4);
        lay->addWidget(xmTreeView);
        lay->addWidget(RzPanel_Tjh, 1);
        lay->addWidget(RzPanel_Tjt, 1);
    }
    cxPage->addTab(page4, QStringLiteral("财务图表"));

    // Captions and names read whole; amounts keep the grid's width.
    for (ListGrid *g : {cxGrid11, cxGrid21, cxGrid2})
        g->view()->setColumnWidth(0, 240);
    for (ListGrid *g : {cxGrid21, cxGrid2})
        for (int c = 1; c < 3; ++c)
            g->view()->setColumnWidth(c, 140);

    // ---- wiring
    connect(btnSearch1b, &QPushButton::clicked, this, &TF_Cwbb::partnerSearch);
    // A preset runs the full partner search, which ends by reading the detail for the new dates.
    connect(range1, &DateRangeBar::presetChosen, this, &TF_Cwbb::partnerSearch);
    connect(btnCx, &QPushButton::clicked, this, &TF_Cwbb::partnerDetail);
    connect(btnDy, &QPushButton::clicked, this, &TF_Cwbb::btnDyClick);
    // Nothing is read while activating() holds; resetFilters sets the index itself and then runs
    // partnerSearch, which reads the detail.
    connect(comGl, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating())
            partnerDetail();
    });
    connect(cxGrid11->query(), &SharedQuery::currentChanged, this, [this] {
        if (!activating())
            partnerDetail();
    });
    connect(btnSearch2, &QPushButton::clicked, this, &TF_Cwbb::drawStatement);
    connect(range2, &DateRangeBar::presetChosen, this, &TF_Cwbb::drawStatement);
    // drawStatement does not call statementDetail itself; the lower grid follows the current line
    // through this signal.
    connect(cxGrid21->query(), &SharedQuery::currentChanged, this, &TF_Cwbb::statementDetail);
    connect(btnSearch3, &QPushButton::clicked, this, &TF_Cwbb::drawBalanceSheet);
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_Cwbb::pageChanged);
    // An item that is not at the top level gives -1, which treeClicked ignores.
    connect(xmTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { treeClicked(xmTreeView->indexOfTopLevelItem(item)); });
    connect(btnSearch41, &QPushButton::clicked, this, &TF_Cwbb::drawPie);
    connect(btnSearch4, &QPushButton::clicked, this, &TF_Cwbb::drawMonthly);
    // The clicked signal is used because setChecked() does not send it. When treeClicked sets the
    // bars back, the points of the previous chart are therefore not drawn under the new title.
    for (QRadioButton *r : {rZxt, rQxt})
        connect(r, &QRadioButton::clicked, this, &TF_Cwbb::showMonthly);
}

// The upper bound is the end of the last day, so entries made during that day still fall in the
// period.
finance::Period TF_Cwbb::period(const QDateEdit *from, const QDateEdit *to) const
{
    return {rangeStartText(from->date()), rangeEndText(to->date())};
}

// Reports a DatabaseError to the user and returns false, which lets the chart methods stop before
// they touch the picture. Other exceptions pass through to the caller.
bool TF_Cwbb::run(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
}

void TF_Cwbb::resetFilters()
{
    // On 17 May 2024 the partner detail starts with 2024-05-01 to 2024-05-17 and both chart panels
    // with January to December 2024. Dates, months and filter are set before partnerSearch at the
    // end, because the detail it reads depends on them.
    const QDate today = Clock::today();
    range1->setRange(QDate(today.year(), today.month(), 1), today);
    for (QSpinBox *y : {nian11, nian12, nian1, nian2})
        y->setValue(today.year());
    for (QSpinBox *m : {yue11, yue1})
        m->setValue(1);
    for (QSpinBox *m : {yue12, yue2})
        m->setValue(12);
    comGl->setCurrentIndex(0);
    btn_Prin->setEnabled(true); // the statements are the shop's own figures, not prices
    // Coming from another page this sends currentChanged, but pageChanged has no work for page 0,
    // so the search is started explicitly below.
    cxPage->setCurrentIndex(0);
    partnerSearch();
}

// The chart page has no grid and gives nullptr, which callers must test for.
ListGrid *TF_Cwbb::gridInView() const
{
    switch (cxPage->currentIndex()) {
    case 0:
        return cxGrid11;
    case 1:
        return cxGrid21;
    case 2:
        return cxGrid2;
    default:
        return nullptr;
    }
}

void TF_Cwbb::btnSearch1Click()
{
    // Runs the same draw as the search button on the page in front, with the dates as they stand
    // there.
    if (cxPage->currentIndex() == 1)
        drawStatement();
    else if (cxPage->currentIndex() == 2)
        drawBalanceSheet();
}

void TF_Cwbb::pageChanged(int page)
{
    // While activating() holds, a change of page must not draw; resetFilters loads the first page
    // on its own.
    if (activating())
        return;
    const QDate today = Clock::today();
    if (page == 1) {
        // The range is set before the draw, which reads its bounds from these editors. Each visit
        // starts again with the current month up to today.
        range2->setRange(QDate(today.year(), today.month(), 1), today);
        drawStatement();
    } else if (page == 2) {
        tdate31->setDate(today);
        drawBalanceSheet();
    } else if (page == 3) {
        drawPie();
    }
}

// ---------------------------------------------------------------- 应收应付表

void TF_Cwbb::partnerSearch()
{
    // Filled by partnerTableSql together with the text, so both must reach setSQL from the same
    // call.
    Params params;
    const QString sql = finance::partnerTableSql(goodsText(), params);
    run([&] {
        cxGrid11->query()->setSQL(sql, params);
        cxGrid11->query()->open();
    });
    // Called directly because the handler of currentChanged does nothing while activating() holds.
    partnerDetail();
}

void TF_Cwbb::partnerDetail()
{
    const SharedQuery *partners = cxGrid11->query();
    // Without a current partner there is no row to read, so the method leaves before current() is
    // called.
    if (partners->isEmpty() || partners->currentIndex() < 0) {
        ysyfmx->clear();
        return;
    }
    // A reference into the partner query. It stays good below because only the detail query is
    // reopened.
    const Row &p = partners->current();
    ysyfmx->setText(p.text(QStringLiteral("dwname")));
    Params params;
    // The partner is found by type and code together. A combo box without a selection has index
    // -1, which max() turns into 0, DebtFilter::All.
    const QString sql = finance::partnerDetailSql(p.text(QStringLiteral("dwlx")), p.text(QStringLiteral("dwsn")),
                                                  period(tdate11, tdate12),
                                                  static_cast<finance::DebtFilter>(std::max(0, comGl->currentIndex())),
                                                  params);
    run([&] {
        cxGrid12->query()->setSQL(sql, params);
        cxGrid12->query()->open();
    });
}

void TF_Cwbb::btnDyClick()
{
    // Prints the rows the detail grid shows, without a new query. The dates go out as plain days,
    // not as the end-of-day bound used in the SQL.
    finance::printFinanceRows({.builtIn = QStringLiteral("ysyfmx.json"),
                               .variables = {{QStringLiteral("dwName"), ysyfmx->text()},
                                             {QStringLiteral("date1"), tdate11->date().toString(dateFormat)},
                                             {QStringLiteral("date2"), tdate12->date().toString(dateFormat)}}},
                              cxGrid12->visibleRows(), this);
}

// ---------------------------------------------------------------- 经营情况表 and 资产负债表

void TF_Cwbb::drawStatement()
{
    SharedQuery *q = cxGrid21->query();
    run([&] {
        // The callback runs inside the transaction that wrote the lines. The balance sheet and the
        // pies use the same operator's lines under the same mark, so opening the query after the
        // call could read another drawing's rows.
        finance::drawOperatingStatement(MainDb(), CurAdminName, period(tdate21, tdate22), [&] {
            Params params;
            q->setSQL(finance::statementLinesSql(CurAdminName, params), params);
            q->open();
        });
    });
}

void TF_Cwbb::statementDetail()
{
    const SharedQuery *lines = cxGrid21->query();
    // The signal can arrive when the statement has no current line; there is then no code or
    // caption to look up.
    if (lines->currentIndex() < 0)
        return;
    Params params;
    const QString sql = finance::statementDetailSql(lines->field(QStringLiteral("g_sn")),
                                                    lines->field(QStringLiteral("ts_note")), period(tdate21, tdate22),
                                                    params);
    // Total lines and lines without a source give an empty text. The lower grid then keeps the
    // rows it had, and no empty statement is sent to the database.
    if (sql.isEmpty())
        return;
    run([&] {
        cxGrid22->query()->setSQL(sql, params);
        cxGrid22->query()->open();
    });
}

void TF_Cwbb::drawBalanceSheet()
{
    // The end of the chosen day, so that day counts in full. The label and the drawing get the
    // same text, which shows the user the exact bound.
    const QString bound = rangeEndText(tdate31->date());
    zcfzr->setText(bound);
    SharedQuery *q = cxGrid2->query();
    run([&] {
        // Read back inside the drawing for the same reason as in drawStatement: the scratch lines
        // are shared with the other drawings.
        finance::drawBalanceSheet(MainDb(), CurAdminName, bound, [&] {
            Params params;
            q->setSQL(finance::statementLinesSql(CurAdminName, params), params);
            q->open();
        });
    });
}

// ---------------------------------------------------------------- 财务图表

void TF_Cwbb::treeClicked(int item)
{
    if (item < 0)
        return;
    // Stored before drawing, because drawPie and drawMonthly take the kind of chart from m_chart.
    m_chart = item;
    if (item < 2) {
        drawPie();
    } else {
        // A click on a monthly item starts with bars again, even if the line was chosen before.
        rZxt->setChecked(true);
        drawMonthly();
    }
}

void TF_Cwbb::drawPie()
{
    // Before a tree item is chosen m_chart is -1, which gives the income pie; item 1 alone gives
    // the expense pie.
    const bool expense = m_chart == 1;
    // January to February 2024 becomes 2024-01-01 to the end of 2024-02-29, since the last month
    // counts in full.
    const finance::Period bounds =
        finance::pieBounds({nian11->value(), yue11->value(), nian12->value(), yue12->value()});
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_ChartCwbb"));
    const bool drawn = run([&] {
        finance::drawPie(MainDb(), CurAdminName, expense ? finance::PieKind::Expense : finance::PieKind::Income, bounds,
                         [&] {
                             Params params;
                             q->setSQL(finance::statementLinesSql(CurAdminName, params), params);
                             q->open();
                         });
    });
    // After a failed draw the panels and the previous picture stay as they were.
    if (!drawn)
        return;
    RzPanel_Tjt->hide();
    RzPanel_Tjh->show();
    // The rows were fetched inside the drawing, so the slices come from the query's memory and the
    // scratch lines are not read again.
    ChartBuilder()
        .kind(ChartBuilder::Kind::Pie)
        .marks(ChartBuilder::Marks::Values)
        .colourPerPoint(true)
        .legend(true)
        .title(chartItems.at(expense ? 1 : 0))
        .show(DBChart_Tjh, pointsOf(q, "ts_note", "ts_zje"));
}

void TF_Cwbb::drawMonthly()
{
    // Items 0 and 1 are pies and -1 is no choice; without this test they would be read as the
    // expense chart below.
    if (m_chart < 2)
        return;
    // The bounds are months such as 2024-01 and 2024-12. With four-digit years and two-digit
    // months, their text order is also their order in time.
    const finance::Period months =
        finance::monthBounds({nian1->value(), yue1->value(), nian2->value(), yue2->value()});
    Params params;
    const QString sql = finance::monthlyChartSql(
        m_chart == 2 ? finance::MonthlyKind::Profit : finance::MonthlyKind::Expenses, months, params);
    SharedQuery *q = F_DataModule->query(QStringLiteral("Q_ChartCwbb2"));
    // The chart is redrawn only after the query has opened; on an error the message is shown and
    // the old picture stays.
    if (!run([&] {
            q->setSQL(sql, params);
            q->open();
        }))
        return;
    showMonthly();
}

void TF_Cwbb::showMonthly()
{
    // Guards the title lookup as well: chartItems.at() must not get -1.
    if (m_chart < 2)
        return;
    RzPanel_Tjh->hide();
    RzPanel_Tjt->show();
    // Switching between bars and line redraws the points already held by Q_ChartCwbb2, without the
    // database. Bars carry values and a colour per point; the line has neither.
    const bool bars = rZxt->isChecked();
    ChartBuilder()
        .kind(bars ? ChartBuilder::Kind::Bars : ChartBuilder::Kind::Line)
        .marks(bars ? ChartBuilder::Marks::Values : ChartBuilder::Marks::None)
        .colourPerPoint(bars)
        .legend(false)
        .title(chartItems.at(m_chart))
        .show(DBChart1, pointsOf(F_DataModule->query(QStringLiteral("Q_ChartCwbb2")), "js_rq", "xslr"));
}

// ---------------------------------------------------------------- print, close, size

void TF_Cwbb::btn_PrinClick()
{
    const ListGrid *grid = gridInView();
    // The grid is tested before its row count because the chart page has none. An empty grid
    // prints nothing.
    if (!grid || grid->visibleRowCount() == 0)
        return;
    finance::FinancePrint p;
    // The default branch is the balance sheet: pages 0 and 1 have their own cases, and page 3 has
    // already returned for want of a grid.
    switch (cxPage->currentIndex()) {
    case 0:
        p = {.templateName = QStringLiteral("cwbbysyfb.fr3"), .builtIn = QStringLiteral("cwbbysyfb.json"),
             .dataset = QStringLiteral("cwbbysyfb")};
        break;
    case 1:
        p = {.templateName = QStringLiteral("cwbbjyqkb.fr3"), .builtIn = QStringLiteral("cwbbjyqkb.json"),
             .dataset = QStringLiteral("cwbbjyqkb"),
             .variables = {{QStringLiteral("date1"), tdate21->date().toString(dateFormat)},
                           {QStringLiteral("date2"), tdate22->date().toString(dateFormat)}}};
        break;
    default:
        p = {.templateName = QStringLiteral("cwbbzcfzb.fr3"), .builtIn = QStringLiteral("cwbbzcfzb.json"),
             .dataset = QStringLiteral("cwbbzcfzb"),
             .variables = {{QStringLiteral("date1"), tdate31->date().toString(dateFormat)}}};
    }
    // The rows are taken as the grid shows them, so the paper matches the screen.
    finance::printFinanceRows(p, grid->visibleRows(), this);
}

void TF_Cwbb::hideEvent(QHideEvent *event)
{
    // Removes the operator's scratch lines once the window is out of sight. It goes through run()
    // because Qt does not support an exception leaving an event handler.
    run([] { finance::clearStatementLines(MainDb(), CurAdminName); });
    // The chart queries have no grid bound to them in this window, so they are closed here by
    // name.
    for (const char *name : {"Q_ChartCwbb", "Q_ChartCwbb2"})
        F_DataModule->query(QLatin1String(name))->close();
    StatisticsWindow::hideEvent(event);
}

void TF_Cwbb::resizeEvent(QResizeEvent *event)
{
    StatisticsWindow::resizeEvent(event);
    // A window of up to 650 pixels gives the lower panels 280; at 720 they get 720 / 2 + 40 = 400.
    // The height is fixed, so the upper grid, which has the stretch, takes what remains.
    const int h = height() <= 650 ? 280 : height() / 2 + 40;
    for (QWidget *panel : {bottom1, bottom2})
        panel->setFixedHeight(h);
}
