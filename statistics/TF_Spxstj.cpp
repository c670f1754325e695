// The sales statistics window.
#include "statistics/TF_Spxstj.h"

#include "frame/Combos.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/ChartBuilder.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "statistics/SalesStatistics.h"
#include "statistics/TF_Spxstj_Cx.h"
#include "statistics/TF_Spxstj_Fx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

// Shows sales figures on three tabbed pages: goods sold, sales by supplier, and members'
// purchases. Each search gathers the boxes into a filter struct, has a salesstats function build
// the SQL with its parameters, and opens the query behind the grid in view. Page, view, picker and
// button handlers all end in one of these searches, and the chart is drawn from the rows of the
// category search. On the supplier page the upper grid's current row drives the detail grid below
// it. The date boxes are shared by the pages, so the sales page's range is saved on leaving and
// put back on return. Handlers that can fire while the window is being reset check activating()
// first.
TF_Spxstj *F_Spxstj = nullptr;

namespace {

using C = StatisticsColumn;

// What the filter dialog last set: warehouse name, kind ("xs"/"xt") and handler name.
struct FilterDialogValues {
    QString warehouse, kind, handler;
};
// The function-local static makes one set of values for the whole process. It outlives the window,
// so a window opened later still filters by the last choice until forgetFilterDialogValues()
// empties it.
FilterDialogValues &remembered()
{
    static FilterDialogValues values;
    return values;
}

// This text doubles as a state: the searches compare the category box with it and ignore the
// stored category code while it shows. The supplier text below works the same way, so both must
// stay identical wherever they are set or compared.
const QString kAllCategories = QStringLiteral("所有类别");
const QString kAllSuppliers = QStringLiteral("全部供货商");
// Profit and margin need both price rights; the tax rate shows four decimals.
const QStringList kProfitFields{"gl_lr", "lrl", "lr", "xslr"};

// Converts a column table and then patches it by field name. The profit fields get their
// visibility assigned outright, overwriting what the conversion set: with the sale price right but
// not the cost right, gl_lr and lrl are hidden while gl_zje can still show.
QVector<QueryModel::Column> columnsOf(const QVector<StatisticsColumn> &columns)
{
    QVector<QueryModel::Column> out = StatisticsColumns(columns);
    for (QueryModel::Column &c : out) {
        if (kProfitFields.contains(c.field))
            c.visible = RightSeeCost && RightSeeSalePrice;
        if (c.field == QLatin1String("gl_tax"))
            c.decimals = 4;
        // These two hold percentages, so they take two decimals whatever the amount setting is,
        // although the tables declare them as Amount.
        if (c.field == QLatin1String("lrl") || c.field == QLatin1String("xswcl"))
            c.decimals = 2;
    }
    return out;
}

// The profit columns carry no right of their own in these tables, because columnsOf() decides on
// them by field name. A new profit column therefore has to be added to kProfitFields as well.
const QVector<StatisticsColumn> &detailColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gl_djh", "单据号"},
        {"gl_kdrq", "销售日期"},
        {"ghs_name", "客户名称"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"dw_name", "单位"},
        {"gl_cbj", "成本价", C::Amount, C::SeeCost},
        {"gl_dj", "销售单价", C::Amount, C::SeeSalePrice},
        {"gl_sl", "销售数量", C::Quantity},
        {"gl_zcb", "总成本", C::Amount, C::SeeCost},
        {"gl_je", "金额", C::Amount, C::SeeSalePrice},
        {"gl_tax", "税率", C::Amount, C::SeeSalePrice},
        {"gl_taxdj", "含税单价", C::Amount, C::SeeSalePrice},
        {"gl_taxje", "税额", C::Amount, C::SeeSalePrice},
        {"gl_zje", "总金额", C::Amount, C::SeeSalePrice},
        {"gl_lr", "毛利", C::Amount},
        {"lrl", "毛利率(%)", C::Amount},
        {"u_name", "经办人"},
        {"ck_name", "仓库名称"},
        {"gg_name", "规格型号"},
        {"color_name", "颜色"},
        {"gl_bz", "备注"},
        {"g_jm", "g_jm", C::Text, C::Never},
    };
    return columns;
}

// The goods name is gname here but g_name in the detail table, and btnAnalyseClick() picks the
// field by view. Renaming either one has to be done in both places.
const QVector<StatisticsColumn> &summaryColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"g_sn", "商品编号"},
        {"gname", "商品名称"},
        {"ghsname", "最近供货商名称"},
        {"sl", "销售数量", C::Quantity},
        {"zje", "总销售额", C::Amount, C::SeeSalePrice},
        {"lr", "毛利", C::Amount},
        {"lrl", "毛利率(%)", C::Amount},
    };
    return columns;
}

// drawChart() reads gcname and zje from the rows behind these columns, so those two fields are
// needed even when the price right hides the sales column.
const QVector<StatisticsColumn> &categoryColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gc_sn", "gc_sn", C::Text, C::Never},
        {"gcname", "类别名称"},
        {"sl", "销售数量", C::Quantity},
        {"zje", "总销售额", C::Amount, C::SeeSalePrice},
        {"lr", "毛利", C::Amount},
        {"lrl", "毛利率(%)", C::Amount},
    };
    return columns;
}

// searchSupplierDetail() takes ghs_sn from the current row to find the supplier's lines. It is
// listed with C::Never, as it serves the code and not the reader.
const QVector<StatisticsColumn> &supplierColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"ghs_sn", "ghs_sn", C::Text, C::Never},
        {"ghs_name", "供货商名称"},
        {"jhsl", "进货数量", C::Quantity},
        {"jhje", "进货金额", C::Amount, C::SeeCost},
        {"xssl", "销售数量", C::Quantity},
        {"xsje", "销售金额", C::Amount, C::SeeSalePrice},
        {"xswcl", "销售完成率(%)", C::Amount},
        {"xslr", "销售毛利", C::Amount},
        {"lrl", "毛利率(%)", C::Amount},
    };
    return columns;
}

const QVector<StatisticsColumn> &supplierDetailColumns()
{
    static const QVector<StatisticsColumn> columns{
        {"gl_djh", "单据号"},
        {"gl_kdrq", "销售日期"},
        {"g_sn", "商品编号"},
        {"g_name", "商品名称"},
        {"gl_cbj", "成本价", C::Amount, C::SeeCost},
        {"gl_dj", "单价", C::Amount, C::SeeSalePrice},
        {"gl_sl", "数量", C::Quantity},
        {"gl_zcb", "总成本", C::Amount, C::SeeCost},
        {"gl_je", "金额", C::Amount, C::SeeSalePrice},
        {"gl_tax", "税率", C::Amount, C::SeeSalePrice},
        {"gl_taxdj", "含税单价", C::Amount, C::SeeSalePrice},
        {"gl_taxje", "税额", C::Amount, C::SeeSalePrice},
        {"gl_zje", "总金额", C::Amount, C::SeeSalePrice},
        {"gl_lr", "毛利", C::Amount},
        {"lrl", "毛利率(%)", C::Amount},
        {"dw_name", "单位"},
        {"gg_name", "规格型号"},
        {"color_name", "颜色"},
        {"ck_name", "仓库"},
        {"u_name", "经办人"},
        {"ghs_name", "客户名称"},
    };
    return columns;
}

// The member grid keeps fixed two-decimal formats.
QVector<QueryModel::Column> memberColumns()
{
    return {{"xsrq", "消费日期"},      {"hy_bh", "会员卡号"},    {"hy_name", "会员姓名"}, {"g_sn", "商品编号"},
            {"g_name", "商品名称"},    {"dw_name", "单位"},      {"dj", "单价", 2},       {"dzl", "折扣率", 2},
            {"sl", "数量", 2},         {"zje", "总金额", 2},     {"a_name", "操作员"},    {"zffs", "付款方式"},
            {"dnote", "备注"},         {"hy_sn", "hy_sn", -1, false}, {"hy_jm", "hy_jm", -1, false},
            {"zt", "zt", -1, false},   {"dsort", "dsort", -1, false}};
}

// A footer under the count column reading the caption and the count, and sums under the others.
void footers(ListGrid &grid, const QString &countField, const QString &caption, const QStringList &sums)
{
    ListKit::countAndSumFooters(grid, countField, sums);
    // The caption is captured by value because the footer text is worked out later, long after
    // this function has returned. The count is taken at that moment, so with 12 visible rows and
    // the caption "合计：" the footer reads "合计：12".
    grid.setFooter(countField, [caption](const ListGrid &g) { return caption + QString::number(g.visibleRowCount()); });
}

StatisticsDescription description()
{
    StatisticsDescription d;
    d.caption = QStringLiteral("商品销售统计");
    d.goodsCaption.clear(); // the goods box stands on the sales page
    d.allWarehousesUnderBinding = false;
    d.documents = true;
    return d;
}

QLabel *label(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

} // namespace

// Builds the three pages and only then connects the signals. The tabs have to be added in the
// order of the Page and View enumerators, since page() and view() cast the tab index straight to
// them.
TF_Spxstj::TF_Spxstj(QWidget *parent) : StatisticsWindow(description(), parent)
{
    F_Spxstj = this;
    setObjectName(QStringLiteral("F_Spxstj"));
    btn_UnChk->hide();
    btnFilter = new QPushButton(QStringLiteral("过滤"), this);
    btnAnalyse = new QPushButton(QStringLiteral("单品分析"), this);
    btnAdvanced = new QPushButton(QStringLiteral("高级查询"), this);
    for (QPushButton *b : {btnFilter, btnAnalyse, btnAdvanced})
        b->setAutoDefault(false);
    buttonBar()->insertWidget(1, btnFilter);
    buttonBar()->insertWidget(2, btnAnalyse);
    buttonBar()->insertWidget(3, btnAdvanced);
    RzPanel_GClass = new CategoryPickPanel(this);
    RzPanel_GClass->resize(260, 360);

    // The goods text and the warehouse belong to the sales page.
    filterBar()->removeWidget(tkey);
    filterBar()->removeWidget(comCk);
    filterBar()->addStretch();
    // Makes a read-only box that reacts to a mouse press through eventFilter(). As nobody can type
    // in it, its text is either the "all" text or the name of a picked category.
    const auto categoryBox = [this] {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        e->setMaximumWidth(140);
        e->installEventFilter(this);
        return e;
    };

    pages = new QTabWidget(this);
    body()->addWidget(pages);

    // ---- sales page
    auto *sales = new QWidget(pages);
    m_salesBar = new QWidget(sales);
    tsplb1 = categoryBox();
    thyname = new QLineEdit(this);
    ListKit::refuseTypedCharacters(thyname);
    tkey->show();
    auto *bar1 = new QHBoxLayout(m_salesBar);
    bar1->setContentsMargins(0, 0, 0, 0);
    bar1->addWidget(label(QStringLiteral("商品类别："), m_salesBar));
    bar1->addWidget(tsplb1);
    bar1->addWidget(label(QStringLiteral("仓库："), m_salesBar));
    bar1->addWidget(comCk);
    bar1->addWidget(label(QStringLiteral("商品名称或编号："), m_salesBar));
    bar1->addWidget(tkey, 1);
    bar1->addWidget(label(QStringLiteral("会员卡号或姓名："), m_salesBar));
    bar1->addWidget(thyname, 1);
    views = new QTabWidget(sales);
    // The grids show queries owned by the data module and looked up by name, so F_DataModule must
    // exist before this window is built. Each name belongs to one grid; two grids on one query
    // would overwrite each other's rows.
    const auto grid = [this](const char *query, QWidget *parent) {
        auto *g = new ListGrid(F_DataModule->query(QLatin1String(query)), parent);
        g->installEventFilter(this);
        return g;
    };
    cxGrid1 = grid("Q_Sptj1", views);
    cxGrid2 = grid("Q_Sptj2", views);
    cxGrid3 = grid("Q_Sptj3", views);
    auto *chartPage = new QWidget(views);
    rbBar = new QRadioButton(QStringLiteral("柱状显示"), chartPage);
    rbPie = new QRadioButton(QStringLiteral("饼状显示"), chartPage);
    rbBar->setChecked(true);
    chart = new QChartView(chartPage);
    chart->setRenderHint(QPainter::Antialiasing);
    auto *radios = new QHBoxLayout;
    radios->addWidget(rbBar);
    radios->addWidget(rbPie);
    radios->addStretch();
    auto *chartLay = new QVBoxLayout(chartPage);
    chartLay->addLayout(radios);
    chartLay->addWidget(chart, 1);
    // Tab order matters here: detail, summary, category, chart, matching the View values used in
    // searchSales(), gridInView() and printTemplate().
    views->addTab(cxGrid1, QStringLiteral("销售商品明细表"));
    views->addTab(cxGrid2, QStringLiteral("销售商品汇总表"));
    views->addTab(cxGrid3, QStringLiteral("销售商品分类统计表"));
    views->addTab(chartPage, QStringLiteral("分类销售额图表显示"));
    auto *salesLay = new QVBoxLayout(sales);
    salesLay->addWidget(m_salesBar);
    salesLay->addWidget(views, 1);
    pages->addTab(sales, QStringLiteral("商品销售统计表"));

    // ---- supplier page
    auto *suppliers = new QWidget(pages);
    m_supplierBar = new QWidget(suppliers);
    tsplb2 = categoryBox();
    tghs = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tghs);
    btnGhs = new QToolButton(this);
    btnGhs->setText(QStringLiteral("..."));
    auto *bar2 = new QHBoxLayout(m_supplierBar);
    bar2->setContentsMargins(0, 0, 0, 0);
    bar2->addWidget(label(QStringLiteral("商品类别："), m_supplierBar));
    bar2->addWidget(tsplb2);
    bar2->addWidget(label(QStringLiteral("供货商名称："), m_supplierBar));
    bar2->addWidget(tghs, 1);
    bar2->addWidget(btnGhs);
    auto *note = label(QStringLiteral("说明：若某商品从多个供货商处进货，统计时，最后一次采购的供货商，将作为该商品的供货商。"),
                       m_supplierBar);
    note->setStyleSheet(QStringLiteral("color: blue"));
    bar2->addWidget(note);
    cxGrid21 = grid("Q_Sptj5", suppliers);
    auto *lower = new QWidget(suppliers);
    labSupplier = label(QStringLiteral("供货商商品销售明细："), lower);
    btnExportDetail = new QPushButton(QStringLiteral("导出Excel"), lower);
    btnExportDetail->setAutoDefault(false);
    cxGrid22 = grid("Q_Sptj6", lower);
    auto *lowerBar = new QHBoxLayout;
    lowerBar->addWidget(labSupplier, 1);
    lowerBar->addWidget(btnExportDetail);
    auto *lowerLay = new QVBoxLayout(lower);
    lowerLay->setContentsMargins(0, 0, 0, 0);
    lowerLay->addLayout(lowerBar);
    lowerLay->addWidget(cxGrid22, 1);
    auto *split = new QSplitter(Qt::Vertical, suppliers);
    split->addWidget(cxGrid21);
    split->addWidget(lower);
    split->setSizes({300, 260});
    auto *supplierLay = new QVBoxLayout(suppliers);
    supplierLay->addWidget(m_supplierBar);
    supplierLay->addWidget(split, 1);
    pages->addTab(suppliers, QStringLiteral("按供货商统计"));
    supplierPanel = new PartnerPickPanel(PartnerKind::Supplier, this);
    supplierPanel->hide();
    chkAllSuppliers = new QCheckBox(QStringLiteral("查询全部供货商"), supplierPanel);
    // The cast is not checked at run time: it relies on the panel's layout being a QVBoxLayout.
    // Index 0 puts the box above the panel's own content.
    static_cast<QVBoxLayout *>(supplierPanel->layout())->insertWidget(0, chkAllSuppliers);
    supplierPanel->attach(tghs, btnGhs);

    // ---- member page
    auto *members = new QWidget(pages);
    m_memberBar = new QWidget(members);
    tkh = new QLineEdit(this);
    ListKit::refuseTypedCharacters(tkh);
    btnHy = new QToolButton(this);
    btnHy->setText(QStringLiteral("..."));
    comZt = new QComboBox(this);
    comZt->addItems({QStringLiteral("所有"), QStringLiteral("批发"), QStringLiteral("零售")});
    auto *bar3 = new QHBoxLayout(m_memberBar);
    bar3->setContentsMargins(0, 0, 0, 0);
    bar3->addWidget(label(QStringLiteral("会员卡号或姓名："), m_memberBar));
    bar3->addWidget(tkh, 1);
    bar3->addWidget(btnHy);
    bar3->addWidget(label(QStringLiteral("消费状态："), m_memberBar));
    bar3->addWidget(comZt);
    bar3->addStretch(1);
    cxGrid31 = grid("Q_Sptj4", members);
    auto *memberLay = new QVBoxLayout(members);
    memberLay->addWidget(m_memberBar);
    memberLay->addWidget(cxGrid31, 1);
    pages->addTab(members, QStringLiteral("会员消费情况"));
    memberPanel = new PartnerPickPanel(PartnerKind::Member, this);
    memberPanel->hide();
    memberPanel->attach(tkh, btnHy);

    footers(*cxGrid1, QStringLiteral("gl_djh"), QStringLiteral("合计："),
            {"gl_sl", "gl_zje", "gl_lr", "gl_je", "gl_taxje", "gl_zcb"});
    footers(*cxGrid2, QStringLiteral("g_sn"), QStringLiteral("品种合计："), {"sl", "zje", "lr"});
    footers(*cxGrid3, QStringLiteral("gcname"), QStringLiteral("品种合计："), {"sl", "zje", "lr"});
    footers(*cxGrid21, QStringLiteral("ghs_name"), QStringLiteral("供货商数："), {"jhsl", "jhje", "xssl", "xsje", "xslr"});
    footers(*cxGrid22, QStringLiteral("gl_djh"), QStringLiteral("记录数："),
            {"gl_sl", "gl_zje", "gl_lr", "gl_taxje", "gl_je", "gl_zcb"});
    footers(*cxGrid31, QStringLiteral("xsrq"), QStringLiteral("记录数："), {"zje", "sl"});
    // A second count under the card number, without a caption, in addition to the captioned one
    // under the date.
    cxGrid31->setFooter(QStringLiteral("hy_bh"), [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
    applyColumns();

    connect(btnFilter, &QPushButton::clicked, this, &TF_Spxstj::btnFilterClick);
    connect(btnAnalyse, &QPushButton::clicked, this, &TF_Spxstj::btnAnalyseClick);
    connect(btnAdvanced, &QPushButton::clicked, this, &TF_Spxstj::btnAdvancedClick);
    // The detail grid needs its own export button because gridInView() answers with the upper grid
    // on the supplier page. An empty grid opens no file dialog.
    connect(btnExportDetail, &QPushButton::clicked, this, [this] {
        if (cxGrid22->visibleRowCount() > 0)
            ListKit::exportWithDialog(*cxGrid22, this);
    });
    // Connected after the pages were added, because QTabWidget already emits currentChanged when
    // its first tab goes in, which would run pageChanged() on a half-built window.
    connect(pages, &QTabWidget::currentChanged, this, &TF_Spxstj::pageChanged);
    // Each view has its own search, so switching to a view loads it afresh with the present
    // filter. The check keeps resetFilters() from starting a query when it moves the tab back.
    connect(views, &QTabWidget::currentChanged, this, [this] {
        if (!activating())
            searchSales();
    });
    // Changing the chart kind only redraws the rows already loaded; no query runs. The clicked
    // signal comes from the user alone, not from setChecked().
    for (QRadioButton *r : {rbBar, rbPie})
        connect(r, &QRadioButton::clicked, this, &TF_Spxstj::drawChart);
    for (ListGrid *g : {cxGrid1, cxGrid2, cxGrid3})
        connect(g, &ListGrid::rowDoubleClicked, this, &TF_Spxstj::btnAnalyseClick);
    // A double click in the supplier detail analyses that row's goods.
    connect(cxGrid22, &ListGrid::rowDoubleClicked, this, [this] {
        if (cxGrid22->visibleRowCount() > 0)
            analyse(cxGrid22->query()->field(QStringLiteral("g_sn")), cxGrid22->query()->field(QStringLiteral("g_name")));
    });
    for (ListGrid *g : {cxGrid1, cxGrid2, cxGrid21, cxGrid31})
        connect(g, &ListGrid::rightButtonReleased, this, [this, g](const QPoint &at) { contextMenu(g, at); });
    // Links the two supplier grids: whenever another supplier row becomes current, its detail
    // lines are loaded.
    connect(cxGrid21->query(), &SharedQuery::currentChanged, this, &TF_Spxstj::searchSupplierDetail);
    connect(RzPanel_GClass, &CategoryPickPanel::picked, this, [this] {
        // One panel serves both category boxes. m_categoryTarget, set on the mouse press, tells
        // which one opened it, and anything other than tsplb2 counts as the sales box. Code and
        // name are stored before the search, which reads both.
        const bool salesBox = m_categoryTarget != tsplb2;
        (salesBox ? m_category1 : m_category2) = RzPanel_GClass->currentSn();
        (salesBox ? tsplb1 : tsplb2)->setText(RzPanel_GClass->currentName());
        btnSearch1Click();
    });
    connect(supplierPanel, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        SelSupplierSn = code;
        // The name has to replace "全部供货商" before the search, because searchSuppliers() clears
        // SelSupplierSn while the box still shows that text.
        tghs->setText(name);
        // setChecked() does not emit clicked, so unticking the box here does not run its handler
        // below.
        chkAllSuppliers->setChecked(false);
        searchSuppliers();
    });
    // Ticking drops the chosen supplier and searches all of them. Unticking changes nothing by
    // itself; the box keeps its text until a supplier is picked.
    connect(chkAllSuppliers, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        tghs->setText(kAllSuppliers);
        SelSupplierSn.clear();
        supplierPanel->hide();
        searchSuppliers();
    });
    connect(memberPanel, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        // The text is set before the search because searchMembers() forgets the member code when
        // this box is empty.
        tkh->setText(name);
        SelCustomerSn = code;
        searchMembers();
    });
    // The state box searches only while the member page is current, so filling or resetting it
    // from elsewhere starts no query.
    connect(comZt, &QComboBox::currentIndexChanged, this, [this] {
        if (!activating() && m_page == MemberPage)
            searchMembers();
    });
}

// The global pointer is cleared only if it still points here, because a window built later will
// already have put itself there.
TF_Spxstj::~TF_Spxstj()
{
    if (F_Spxstj == this)
        F_Spxstj = nullptr;
}

void TF_Spxstj::forgetFilterDialogValues() { remembered() = {}; }

// Both casts depend on the tab order set in the constructor. During a tab change page() already
// gives the new page, while m_page keeps the old one until pageChanged() updates it.
TF_Spxstj::Page TF_Spxstj::page() const { return Page(pages->currentIndex()); }
TF_Spxstj::View TF_Spxstj::view() const { return View(views->currentIndex()); }

// Run by the constructor and again by each reset, so the columns follow the price rights in force
// at that moment and not those at first opening.
void TF_Spxstj::applyColumns()
{
    cxGrid1->setColumns(columnsOf(detailColumns()));
    cxGrid2->setColumns(columnsOf(summaryColumns()));
    cxGrid3->setColumns(columnsOf(categoryColumns()));
    cxGrid21->setColumns(columnsOf(supplierColumns()));
    cxGrid22->setColumns(columnsOf(supplierDetailColumns()));
    cxGrid31->setColumns(memberColumns());
}

bool TF_Spxstj::eventFilter(QObject *watched, QEvent *event)
{
    // A press on either category box opens the category panel instead of reaching the line edit.
    // Returning true swallows the event; everything else goes on to the base class.
    if ((watched == tsplb1 || watched == tsplb2) && event->type() == QEvent::MouseButtonPress) {
        auto *box = static_cast<QLineEdit *>(watched);
        m_categoryTarget = box;
        // The panel is a child of this window, so the position is converted to window coordinates
        // and set just under the box: a box at (80, 40) with height 24 puts the panel at (80, 64).
        RzPanel_GClass->move(box->mapTo(this, QPoint(0, box->height())));
        RzPanel_GClass->show();
        RzPanel_GClass->raise();
        RzPanel_GClass->DBTreeView->setFocus();
        return true;
    }
    return StatisticsWindow::eventFilter(watched, event);
}

// Puts the window back on the sales page's detail view with empty filters. The supplier and member
// pages are not reset in full here, as pageChanged() does that each time they are entered.
void TF_Spxstj::resetFilters()
{
    memberPanel->hide();
    supplierPanel->hide();
    RzPanel_GClass->hide();
    SelCustomerSn.clear();
    tsplb1->setText(kAllCategories);
    m_category1.clear();
    thyname->clear();
    RzPanel_GClass->reload();
    memberPanel->openList();
    pages->setCurrentIndex(SalesPage);
    views->setCurrentIndex(DetailView);
    // Set by hand because pageChanged() returns early while activating() is true and would leave
    // the old page here. The button visibility further down is repeated for the same reason.
    m_page = SalesPage;
    applyColumns();
    btnFilter->show();
    btnAnalyse->show();
    btnAdvanced->hide();
}

// Runs the change from one page to another: save the dates, switch m_page, set the buttons, then
// restore or reset the page entered.
void TF_Spxstj::pageChanged(int index)
{
    if (activating())
        return;
    // The dates must be stored before m_page changes, or they would land under the page being
    // entered. Only the sales page's pair is read back later.
    m_dates[m_page][0] = tdate1->date();
    m_dates[m_page][1] = tdate2->date();
    m_page = Page(index);
    btnFilter->setVisible(m_page == SalesPage);
    btnAnalyse->setVisible(m_page == SalesPage);
    btnAdvanced->setVisible(m_page == SupplierPage);
    RzPanel_GClass->hide();
    // No search is needed on return, since the sales grids still hold their rows.
    if (m_page == SalesPage) {
        // Back on the sales page everything is as it was left.
        dateRange->setRange(m_dates[SalesPage][0], m_dates[SalesPage][1]);
        return;
    }
    const QDate today = Clock::today();
    // The other two pages start each time from the first of the current month to today: entered on
    // the 15th, the range is the 1st to the 15th. It is set before the reset below, whose search
    // reads it.
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    if (m_page == SupplierPage)
        resetSupplierPage();
    else
        resetMemberPage();
}

// Drops all supplier filters, including region and type from the advanced dialog, and then
// searches. Unticking the check box by code does not run its clicked handler, so there is just
// this one search.
void TF_Spxstj::resetSupplierPage()
{
    SelSupplierSn.clear();
    m_region.clear();
    m_type.clear();
    tsplb2->setText(kAllCategories);
    m_category2.clear();
    tghs->setText(kAllSuppliers);
    supplierPanel->openList();
    chkAllSuppliers->setChecked(false);
    searchSuppliers();
}

void TF_Spxstj::resetMemberPage()
{
    {
        // Without the blocker, moving the index back to 0 would start a search of its own while
        // the old member text is still in the box.
        const QSignalBlocker block(comZt);
        comZt->setCurrentIndex(0);
    }
    // The emptied box is what makes searchMembers() drop the member code, so it has to be cleared
    // before the search.
    tkh->clear();
    searchMembers();
}

void TF_Spxstj::btnSearch1Click()
{
    if (activating())
        return;
    switch (page()) {
    case SalesPage:
        searchSales();
        break;
    case SupplierPage:
        searchSuppliers();
        break;
    case MemberPage:
        searchMembers();
        break;
    }
}

// Builds one filter from the bar, the picked codes and the remembered dialog values, and loads
// only the view that is showing. The other views keep their old rows until they are opened.
void TF_Spxstj::searchSales()
{
    if (activating())
        return;
    salesstats::SalesFilter f;
    f.from = startBound();
    f.to = endBound();
    // The shown text decides: while the box reads "所有类别" the stored code is ignored and no
    // category is passed.
    f.categorySn = tsplb1->text() == kAllCategories ? QString() : m_category1;
    f.memberText = SafeSQLText(thyname->text().trimmed());
    f.goodsText = goodsText();
    // The filter takes the warehouse by name, but the code decides whether one is chosen. An empty
    // code means no restriction, whatever text the entry shows.
    f.warehouseName = warehouseCode().isEmpty() ? QString() : comCk->currentText();
    f.customerSn = SelCustomerSn;
    f.filterWarehouse = remembered().warehouse;
    f.filterHandler = remembered().handler;
    f.kind = remembered().kind;
    try {
        Params params;
        switch (view()) {
        case DetailView:
            cxGrid1->query()->setSQL(salesstats::salesDetailSql(f, params), params);
            cxGrid1->query()->open();
            break;
        case SummaryView:
            cxGrid2->query()->setSQL(salesstats::goodsSummarySql(f, salesstats::MarginBase::Total, params), params);
            cxGrid2->query()->open();
            break;
        // The chart has no query of its own. It shares the category grid's query, so both show the
        // same figures for the same filter.
        case CategoryView:
        case ChartView:
            cxGrid3->query()->setSQL(salesstats::categorySummarySql(f, salesstats::MarginBase::Total, params), params);
            cxGrid3->query()->open();
            // Drawn only after open(), as drawChart() reads the loaded rows. If the query throws,
            // this is skipped and the previous chart stays.
            if (view() == ChartView)
                drawChart();
            break;
        }
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

// Makes one point per loaded category row, name against sales amount. Bars are marked with amounts
// and pie slices with percentages. It does no query, so the rows must already be loaded.
void TF_Spxstj::drawChart()
{
    QVector<ChartPoint> points;
    for (const Row &r : cxGrid3->query()->rows())
        points << ChartPoint{r.text(QStringLiteral("gcname")), r.num(QStringLiteral("zje"))};
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    const bool bars = rbBar->isChecked();
    ChartBuilder()
        .kind(bars ? ChartBuilder::Kind::Bars : ChartBuilder::Kind::Pie)
        .marks(bars ? ChartBuilder::Marks::Values : ChartBuilder::Marks::Percent)
        .colourPerPoint(true)
        .legend(false)
        .axisTitle(QStringLiteral("销售额(元)"))
        .decimals(AmountDecimals)
        .title(QStringLiteral("分类销售额(") + tdate1->date().toString(fmt) + QStringLiteral("至")
               + tdate2->date().toString(fmt) + QStringLiteral(") 统计仓库：") + comCk->currentText())
        .show(chart, points);
}

// Loads the supplier list, then makes its first row current and loads the detail for it.
void TF_Spxstj::searchSuppliers()
{
    salesstats::SupplierFilter f;
    f.from = startBound();
    f.to = endBound();
    f.categorySn = tsplb2->text() == kAllCategories ? QString() : m_category2;
    // The box text has the last word: with "全部供货商" in it, a code left from an earlier pick is
    // dropped.
    if (tghs->text() == kAllSuppliers)
        SelSupplierSn.clear();
    f.supplierSn = SelSupplierSn;
    f.region = m_region;
    f.type = m_type;
    f.boundOperator = boundOperator();
    try {
        Params params;
        cxGrid21->query()->setSQL(salesstats::supplierSummarySql(f, params), params);
        cxGrid21->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // The first row is selected so the detail has a supplier to show.
    if (cxGrid21->visibleRowCount() > 0)
        cxGrid21->selectRow(0);
    // Called outright because an empty list has no row to select, and the old detail lines and
    // supplier name still have to go.
    searchSupplierDetail();
    if (m_page == SupplierPage)
        cxGrid21->view()->setFocus();
}

void TF_Spxstj::searchSupplierDetail()
{
    // Both tests are needed: there may be rows without a current one, and reading a field then
    // would have no row to read from.
    const bool any = cxGrid21->visibleRowCount() > 0 && cxGrid21->query()->currentIndex() >= 0;
    const QString supplier = any ? cxGrid21->query()->field(QStringLiteral("ghs_sn")) : QString();
    labSupplier->setText(QStringLiteral("供货商商品销售明细：")
                         + (any ? cxGrid21->query()->field(QStringLiteral("ghs_name")) : QString()));
    // Region and type are left out, as the lines are already limited to one supplier. Dates,
    // category and bound operator match the list above, so the detail covers the same sales.
    salesstats::SupplierFilter f;
    f.from = startBound();
    f.to = endBound();
    f.categorySn = tsplb2->text() == kAllCategories ? QString() : m_category2;
    f.boundOperator = boundOperator();
    if (!any) {
        cxGrid22->query()->close(); // no supplier row, no detail
        return;
    }
    try {
        Params params;
        const QString sql = salesstats::supplierDetailSql(f, supplier, params);
        cxGrid22->query()->setSQL(sql, params);
        cxGrid22->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Spxstj::searchMembers()
{
    // An emptied box means all members, so the code of the last pick must not go on filtering
    // unseen.
    if (tkh->text().trimmed().isEmpty())
        SelCustomerSn.clear();
    salesstats::MemberFilter f;
    f.from = startBound();
    f.to = endBound();
    f.memberSn = SelCustomerSn;
    // Goes by position in the list filled by the constructor: 1 (批发) gives "pf", 2 (零售) gives
    // "ls", and 0 or no selection gives no restriction. Reordering the entries would change the
    // meaning.
    f.state = comZt->currentIndex() == 1 ? QStringLiteral("pf") : comZt->currentIndex() == 2 ? QStringLiteral("ls") : QString();
    f.boundOperator = boundOperator();
    try {
        Params params;
        cxGrid31->query()->setSQL(salesstats::memberLinesSql(f, params), params);
        cxGrid31->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Spxstj::btnFilterClick()
{
    TF_Spxstj_Cx dialog(this);
    dialog.exec();
    // Leaving without confirming keeps the remembered values and the loaded rows as they are.
    if (!dialog.confirmed())
        return;
    ModeFlag.clear();
    // Gives the chosen name, or empty for no restriction. The index is tested first, so the code
    // is looked up only for a real entry; the code "-1" marks the entry that restricts nothing.
    const auto chosen = [](QComboBox *combo) {
        return combo->currentIndex() < 0 || GetCxComboCode(combo, combo->currentIndex()) == QLatin1String("-1")
                   ? QString()
                   : combo->currentText();
    };
    remembered().warehouse = chosen(dialog.comCk);
    remembered().handler = chosen(dialog.comUser);
    remembered().kind = dialog.comDj->currentIndex() == 1   ? QStringLiteral("xs")
                        : dialog.comDj->currentIndex() == 2 ? QStringLiteral("xt")
                                                            : QString();
    {
        // Shows the dialog's warehouse in the bar as well, blocked so that only the search below
        // runs. The index is carried over by position, which needs both boxes to list the
        // warehouses in the same order; an index beyond the bar's list is ignored.
        const QSignalBlocker block(comCk);
        if (dialog.comCk->currentIndex() < comCk->count())
            comCk->setCurrentIndex(dialog.comCk->currentIndex());
    }
    searchSales();
}

void TF_Spxstj::btnAdvancedClick()
{
    TF_Spxstj_Ghs dialog(this);
    dialog.exec();
    // Here the first entry, or no selection, means no restriction, and any later entry is passed
    // on by its text.
    const auto chosen = [](QComboBox *combo) {
        return combo->currentIndex() <= 0 ? QString() : combo->currentText();
    };
    m_region = chosen(dialog.comDq);
    m_type = chosen(dialog.comLx);
    searchSuppliers();
}

void TF_Spxstj::btnAnalyseClick()
{
    // Only detail and summary rows stand for a single goods. A double click on the category grid
    // also arrives here and ends at this check.
    if (page() != SalesPage || (view() != DetailView && view() != SummaryView))
        return;
    ListGrid *grid = view() == DetailView ? cxGrid1 : cxGrid2;
    if (grid->visibleRowCount() == 0 || grid->query()->currentIndex() < 0)
        return;
    analyse(grid->query()->field(QStringLiteral("g_sn")),
            grid->query()->field(view() == DetailView ? QStringLiteral("g_name") : QStringLiteral("gname")));
}

void TF_Spxstj::analyse(const QString &goodsSn, const QString &goodsName)
{
    // The discount goods is no goods to analyse.
    if (goodsSn.isEmpty() || goodsSn == QLatin1String("00000000"))
        return;
    // SeleSn holds the goods code only while the modal dialog is open; exec() blocks until it
    // closes, and then the code is cleared. The early return above leaves it untouched.
    SeleSn = goodsSn;
    TF_Spxstj_Fx dialog(goodsSn, goodsName, this);
    dialog.exec();
    SeleSn.clear();
}

void TF_Spxstj::contextMenu(ListGrid *grid, const QPoint &at)
{
    QMenu menu(this);
    // Analysis and opening a document are offered on the goods grids alone; the supplier and
    // member grids get just the export.
    if (grid == cxGrid1 || grid == cxGrid2) {
        menu.addAction(QStringLiteral("单品分析(&Y)"), this, &TF_Spxstj::btnAnalyseClick);
        menu.addAction(QStringLiteral("查看单据(&Z)"), this, &TF_Spxstj::btnChakan2Click);
    }
    menu.addAction(QStringLiteral("导出Excel(&E)"), this, &TF_Spxstj::btn_ExportClick);
    menu.exec(at);
}

// Gives the main grid of the current page or view. On the supplier page that is the upper list,
// never the detail below it. The chart gives null, so callers have to test the result.
ListGrid *TF_Spxstj::gridInView() const
{
    switch (page()) {
    case SupplierPage:
        return cxGrid21;
    case MemberPage:
        return cxGrid31;
    case SalesPage:
        break;
    }
    switch (view()) {
    case DetailView:
        return cxGrid1;
    case SummaryView:
        return cxGrid2;
    case CategoryView:
        return cxGrid3;
    case ChartView:
        break;
    }
    return nullptr; // the chart exports nothing
}

// The cases run parallel to gridInView(): each grid has its own template, and the chart, which has
// no grid, gives an empty name.
QString TF_Spxstj::printTemplate() const
{
    if (page() == SupplierPage)
        return QStringLiteral("spxstjghs.fr3");
    if (page() == MemberPage)
        return QStringLiteral("hyxs.fr3");
    switch (view()) {
    case DetailView:
        return QStringLiteral("spxstjmxb.fr3");
    case SummaryView:
        return QStringLiteral("spxstjhzb.fr3");
    case CategoryView:
        return QStringLiteral("spxstjflb.fr3");
    case ChartView:
        break;
    }
    return {};
}

// Supplies the row count as jls and one total per listed field, named hj_ plus the field. The
// print templates refer to these names, so a renamed field changes its variable too.
QVector<report::ReportVariable> TF_Spxstj::morePrintVariables() const
{
    const ListGrid *grid = gridInView();
    if (!grid)
        return {};
    QStringList fields;
    if (grid == cxGrid1)
        fields = {"gl_sl", "gl_zje", "gl_lr"};
    else if (grid == cxGrid21)
        fields = {"jhje", "xsje", "xslr"};
    else if (grid == cxGrid31)
        fields = {"sl", "zje"};
    else
        fields = {"sl", "zje", "lr"};
    QVector<report::ReportVariable> out{{QStringLiteral("jls"), QString::number(grid->visibleRowCount())}};
    // Totals are summed from the visible rows, so they agree with what the grid shows. Two rows
    // with gl_sl 3 and 5 give hj_gl_sl the value 8.
    const Rows rows = grid->visibleRows();
    for (const QString &field : fields) {
        double sum = 0;
        for (const Row &r : rows)
            sum += r.num(field);
        // The field's ending picks the rounding: sl and gl_sl take the quantity decimals, while
        // gl_zje, xsje or lr take the amount decimals.
        const bool quantity = field.endsWith(QLatin1String("sl"));
        out.append({QStringLiteral("hj_") + field, QString::number(sum, 'f', quantity ? QtyDecimals : AmountDecimals)});
    }
    return out;
}

// Reads the document number from the grids that list single documents. On the supplier page that
// is the lower grid, unlike gridInView(). Elsewhere, or without a current row, the result is
// empty.
QString TF_Spxstj::currentNumber() const
{
    const ListGrid *grid = page() == SalesPage && view() == DetailView ? cxGrid1
                           : page() == SupplierPage                    ? cxGrid22
                                                                       : nullptr;
    if (!grid || grid->visibleRowCount() == 0 || grid->query()->currentIndex() < 0)
        return {};
    return grid->query()->field(QStringLiteral("gl_djh"));
}

void TF_Spxstj::btnChakan2Click()
{
    // Only sales and sales returns open here; a purchase in the supplier detail opens nothing.
    const QString prefix = currentNumber().left(2).toUpper();
    // The first two letters tell the document kind, compared in upper case, so "xs" passes as
    // "XS". An empty number gives an empty prefix, which matches neither, and nothing opens.
    if (prefix == QLatin1String("XS") || prefix == QLatin1String("XT"))
        StatisticsWindow::btnChakan2Click();
}
