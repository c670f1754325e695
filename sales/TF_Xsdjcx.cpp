// "销售退货查询".
#include "sales/TF_Xsdjcx.h"

#include "common/MasterRecords.h"
#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/QueryActions.h"
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "sales/SalesReturn.h"
#include "sales/TF_Xsth.h"
#include "sales/TF_Xsth_Search.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

using namespace sales;

namespace {

using Col = QueryModel::Column;

// The ledger rows as the lower grids and the line detail show them.
QVector<Col> ledgerColumns(bool detail)
{
    // Columns given a number of decimals are figures. FormActivate uses that to put them under the
    // sale price right, so a new amount column is covered without being named there, while a new
    // quantity column must be added to its exceptions.
    const int q = QtyDecimals, a = AmountDecimals;
    QVector<Col> c{{QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                   {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                   {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                   {QStringLiteral("ghs_name"), QStringLiteral("客户名称")},
                   {QStringLiteral("gl_cbj"), QStringLiteral("成本价"), a},
                   {QStringLiteral("gl_lsj"), QStringLiteral("零售价"), a},
                   {QStringLiteral("gl_dj"), QStringLiteral("单价"), a},
                   {QStringLiteral("gl_dzl"), QStringLiteral("折扣"), 4},
                   {QStringLiteral("sjdj"), QStringLiteral("折后价"), a},
                   {QStringLiteral("gl_sl"), QStringLiteral("数量"), q},
                   {QStringLiteral("gl_zcb"), QStringLiteral("总成本"), a},
                   {QStringLiteral("gl_je"), QStringLiteral("金额"), a},
                   {QStringLiteral("gl_tax"), QStringLiteral("税率"), 2},
                   {QStringLiteral("gl_taxje"), QStringLiteral("税额"), a},
                   {QStringLiteral("gl_zje"), QStringLiteral("总金额"), a}};
    // The extra columns go in before the operator, so the short and the long list keep the same
    // order for the columns they share.
    if (detail)
        c << Col{QStringLiteral("gl_lr"), QStringLiteral("毛利"), a}
          << Col{QStringLiteral("lrl"), QStringLiteral("毛利率"), 2}
          << Col{QStringLiteral("dw_name"), QStringLiteral("单位")}
          << Col{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
          << Col{QStringLiteral("color_name"), QStringLiteral("颜色")}
          << Col{QStringLiteral("gc_name"), QStringLiteral("商品类别")}
          << Col{QStringLiteral("ck_name"), QStringLiteral("仓库名称")}
          << Col{QStringLiteral("gl_djh2"), QStringLiteral("原始单号")}
          << Col{QStringLiteral("gl_checker"), QStringLiteral("审核人")}
          << Col{QStringLiteral("gl_chkrq"), QStringLiteral("审核日期")}
          << Col{QStringLiteral("u_name"), QStringLiteral("经办人")};
    c << Col{QStringLiteral("a_name"), QStringLiteral("操作员")}
      << Col{QStringLiteral("gl_bz"), QStringLiteral("商品备注")};
    if (detail)
        c << Col{QStringLiteral("gl_note"), QStringLiteral("单据备注")};
    return c;
}

// The contents of the chart, in the order of "显示内容：".
const char *const Contents[] = {"销售总金额", "销售总数量", "销售总毛利"};

} // namespace

// The goods query comes from the data module by name and outlives this window, so it is closed
// here and does not stay open with the goods list.
TF_Xsdjcx::~TF_Xsdjcx() { goodsGrid->query()->close(); }

TF_Xsdjcx::TF_Xsdjcx(QWidget *parent)
    : DocumentQueryWindow(QStringLiteral("Xsdjcx"), QStringLiteral("gl_djh"),
                          {{QStringLiteral("所有单据(&W)"), QString()},
                           {QStringLiteral("销售单(&X)"), QStringLiteral("xs")},
                           {QStringLiteral("退货单(&Y)"), QStringLiteral("xt")},
                           {QStringLiteral("欠款单据查询(&Z)"), QStringLiteral("qk")}},
                          parent)
{
    setObjectName(QStringLiteral("F_Xsdjcx"));
    setWindowTitle(QStringLiteral("销售退货查询"));
    resize(1160, 700);
    // No command is the dialog's default button: Enter stays with the search box.
    const bool autoDefault = false;
    btn_ChaKan = commandButton("查看单据", &TF_Xsdjcx::btn_ChaKanClick, autoDefault);
    btn_ChaZhao = commandButton("高级查询", &TF_Xsdjcx::btn_ChaZhaoClick, autoDefault);
    btn_Prin = commandButton("打印", &TF_Xsdjcx::btn_PrinClick, autoDefault);
    btn_Export = commandButton("导出", &TF_Xsdjcx::btn_ExportClick, autoDefault);
    btn_Exit = commandButton("退出", &QDialog::reject, autoDefault);
    btn_Zdth = commandButton("整单退货", &TF_Xsdjcx::btn_ZdthClick, autoDefault);
    btn_UnChk = commandButton("取消审核", &TF_Xsdjcx::btn_UnChkClick, autoDefault);
    btn_UnChkAll = commandButton("全部取消", &TF_Xsdjcx::btn_UnChkAllClick, autoDefault);
    btn_Sk = commandButton("销售收款", &TF_Xsdjcx::btn_SkClick, autoDefault);
    btn_Lxdy = commandButton("连续打印", &TF_Xsdjcx::btn_LxdyClick, autoDefault);

    const int a = AmountDecimals;
    // The setup is filled completely before setupViews takes it. The chart page, footers, colours
    // and captions come afterwards because they work on the finished views.
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_Xsdjcx");
    // The filter is read inside the function, at each load, and not once here; otherwise the list
    // would keep the dates and search text of the moment the window was built.
    s.documents = [this](Params &p) { return salesDocumentsSql(filter(), p); };
    // The lines of a document depend on its number alone, so the lower grid shows the whole
    // document even when the filter found it by something narrower.
    s.documentLines = [](const Row &above, Params &p) {
        return salesDocumentLedgerSql(above.text(QStringLiteral("gl_djh")), p);
    };
    // The summary does its own reading from the database, unlike the other views, which only
    // supply SQL text and parameters.
    s.summaryReader = [this](Database &db) { return salesSummary(db, filter()); };
    // Here the filter goes along with the goods number, so that the ledger rows below cover the
    // same range as the summed row above them.
    s.summaryDocuments = [this](const Row &above, Params &p) {
        return salesSummaryLedgerSql(filter(), above.text(QStringLiteral("g_sn")), p);
    };
    s.details = [this](Params &p) { return salesDetailsSql(filter(), p); };
    s.documentColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("gtype"), QStringLiteral("单据类型")},
                         {QStringLiteral("rq"), QStringLiteral("开单日期")},
                         {QStringLiteral("hy_name"), QStringLiteral("会员名称")},
                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                         {QStringLiteral("yfje"), QStringLiteral("应收金额"), a},
                         {QStringLiteral("sfje"), QStringLiteral("实收金额"), a},
                         {QStringLiteral("yhje"), QStringLiteral("优惠金额"), a},
                         {QStringLiteral("hkje"), QStringLiteral("回款金额"), a},
                         {QStringLiteral("wfje"), QStringLiteral("欠款金额"), a},
                         {QStringLiteral("ls_lr"), QStringLiteral("毛利"), a},
                         {QStringLiteral("gl_djh2"), QStringLiteral("原始单号")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("checker"), QStringLiteral("审核人")},
                         {QStringLiteral("chkrq"), QStringLiteral("审核日期")},
                         {QStringLiteral("dnote"), QStringLiteral("备注 ")}};
    s.documentLineColumns = ledgerColumns(false);
    s.summaryColumns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals},
                        {QStringLiteral("zje"), QStringLiteral("总金额"), a},
                        {QStringLiteral("g_kc"), QStringLiteral("库存数量"), QtyDecimals},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                        {QStringLiteral("g_bz"), QStringLiteral("备注")}};
    // Both lower grids show ledger rows and share one set of columns, which lets the footers below
    // treat them alike.
    s.summaryDocumentColumns = ledgerColumns(false);
    s.detailColumns = ledgerColumns(true);
    setupViews(s);
    buildChartPage();
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("gl_djh"),
                                {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("yhje"),
                                 QStringLiteral("hkje"), QStringLiteral("wfje"), QStringLiteral("ls_lr")});
    // Each of these fields must exist in every grid it is used for; profit is left out because
    // only the detail grid, built with ledgerColumns(true), has it.
    const QStringList ledgerSums{QStringLiteral("gl_sl"), QStringLiteral("gl_zcb"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje"), QStringLiteral("gl_zje")};
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2})
        ListKit::countAndSumFooters(*g, QStringLiteral("gl_djh"), ledgerSums);
    ListKit::countAndSumFooters(*views->gridMxb, QStringLiteral("gl_djh"),
                                ledgerSums + QStringList{QStringLiteral("gl_lr")});
    // The summary has one row per goods and no document number, so goods are counted here.
    ListKit::countAndSumFooters(*views->gridHzb, QStringLiteral("g_sn"), {QStringLiteral("sl"), QStringLiteral("zje")});
    // A sale returned as a whole shows its type in red; collections in blue, what is owed in red.
    queryactions::colourListCells(*views->gridDjb, QStringLiteral("ls_th"));
    // The frame's detail label under the established name; refreshCaptions writes the current
    // document into it.
    khname = views->labDetail;
    auto *hint = new QLabel(QStringLiteral("已做过“整单退货”的销售单，“单据类型”字段显示为红色文字。"), this);
    hint->setStyleSheet(QStringLiteral("color: #808080"));

    // The order of these three entries is fixed: FormActivate reaches the whole return as action 1
    // and the collection as action 2. A new entry put before them would make the rights switch the
    // wrong ones.
    listMenu->addAction(QStringLiteral("取消审核(&X)"), this, &TF_Xsdjcx::btn_UnChkClick);
    listMenu->addAction(QStringLiteral("整单退货(&Y)"), this, &TF_Xsdjcx::btn_ZdthClick);
    listMenu->addAction(QStringLiteral("单据收款(&Z)"), this, &TF_Xsdjcx::btn_SkClick);

    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(new QLabel(QStringLiteral("按客户/单据号/单据备注查询："), this));
    top->addWidget(tchkKey, 1);
    top->addWidget(btnSearch);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("日期排列："), this));
    bottom->addWidget(comSort);
    bottom->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    bottom->addWidget(comRq);
    for (QWidget *b : std::initializer_list<QWidget *>{btn_ChaKan, btn_ChaZhao, btn_Prin, btn_Export, btn_Exit,
                                                       btn_Zdth, btnFilter, btn_UnChk, btn_UnChkAll, btn_Sk, btn_Lxdy})
        bottom->addWidget(b);
    bottom->addStretch();
    auto *captions = new QHBoxLayout;
    captions->addStretch();
    captions->addWidget(hint);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(views, 1);
    lay->addLayout(captions);
    lay->addLayout(bottom);

    // The caption follows the lower list: when that query is reset for another document, the
    // number and name above it are renewed as well.
    connect(views->gridDjb2->query(), &SharedQuery::reset, this, &TF_Xsdjcx::refreshCaptions);
    // F5 takes the goods only while the goods list is open and does nothing otherwise.
    bindKey(Qt::Key_F5, [this] {
        if (!goodsPanel->isHidden())
            takeChartGoods();
    });
    // Escape works in two steps, first closing the goods list and then the window. isHidden()
    // tells whether the panel itself was put away, whichever view is in front.
    bindKey(Qt::Key_Escape, [this] {
        if (!goodsPanel->isHidden())
            goodsPanel->hide();
        else
            reject();
    });
}

// The page draws from m_days alone. Opening the view fills it for all goods, choosing a goods
// fills it for that one, and changing the content or the kind of chart only redraws what is
// already there. The goods list is a panel between the bar and the chart, hidden until it is asked
// for.
void TF_Xsdjcx::buildChartPage()
{
    auto *page = new QWidget(this);
    tgoods = new QLineEdit(page);
    ListKit::refuseTypedCharacters(tgoods);
    btnGoods = new QPushButton(QStringLiteral("…"), page);
    btnGoods->setFixedWidth(28);
    comContent = new QComboBox(page);
    // The position in this box is the meaning: drawChart and chartBuilder test the index, 0 for
    // amount, 1 for quantity and 2 for profit. Entries can't be reordered without changing both.
    for (const char *c : Contents)
        comContent->addItem(QString::fromUtf8(c));
    rbLine = new QRadioButton(QStringLiteral("以曲线图显示"), page);
    rbBar = new QRadioButton(QStringLiteral("以柱形图显示"), page);
    // Set before the signals are connected, so that nothing is drawn while the page is still being
    // built.
    rbBar->setChecked(true);
    chartView = new QChartView(page);
    chartView->setRenderHint(QPainter::Antialiasing);
    goodsPanel = new QWidget(page);
    goodsPanel->setAutoFillBackground(true);
    goodsGrid = new ListGrid(F_DataModule->query(QStringLiteral("Q_XsdjcxGoods")), goodsPanel);
    goodsGrid->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                           {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                           {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                           {QStringLiteral("dw_name"), QStringLiteral("单位")},
                           {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                           {QStringLiteral("color_name"), QStringLiteral("颜色")},
                           {QStringLiteral("g_bz"), QStringLiteral("备注")}});
    // A click on a heading reloads the list in that order.
    goodsGrid->setDatabaseSort([this](const QString &field, int order) {
        SharedQuery *q = goodsGrid->query();
        // The class name comes from the joined table and the other columns from the goods, so each
        // needs its prefix; gc_sn, for one, exists in both tables. A descending click on the class
        // heading gives "order by c.gc_name desc".
        const QString column =
            field == QLatin1String("gc_name") ? QStringLiteral("c.gc_name") : QStringLiteral("g.") + field;
        // The left join keeps goods whose class is missing, and coalesce treats an empty g_jy like
        // 0. The condition must match the one used on opening the view, or a click on a heading
        // would change which goods are listed.
        q->setSQL(QStringLiteral("select g.*, c.gc_name from jxc_goods g left join jxc_goodsclass c on c.gc_sn = "
                                 "g.gc_sn where coalesce(g.g_jy, 0) = 0 order by ")
                  + column + (order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString()));
        q->open();
    });
    auto *panelLay = new QVBoxLayout(goodsPanel);
    panelLay->setContentsMargins(2, 2, 2, 2);
    panelLay->addWidget(goodsGrid);
    goodsPanel->hide();
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计商品："), page));
    bar->addWidget(tgoods);
    bar->addWidget(btnGoods);
    bar->addWidget(new QLabel(QStringLiteral("显示内容："), page));
    bar->addWidget(comContent);
    bar->addWidget(rbLine);
    bar->addWidget(rbBar);
    bar->addStretch();
    auto *lay = new QVBoxLayout(page);
    lay->addLayout(bar);
    lay->addWidget(goodsPanel);
    lay->addWidget(chartView, 1);
    views->addView(QStringLiteral("日销售统计图"), page, [this] {
        // The chart of all goods: the goods field cleared, the goods list loaded for a later choice.
        tgoods->clear();
        m_chartGoods.clear();
        // The chart of all goods uses the whole filter, while the chart of one goods in
        // takeChartGoods takes just the two dates.
        m_days = dailySales(MainDb(), filter());
        drawChart();
        SharedQuery *q = goodsGrid->query();
        // Opening the view again loads the list by goods number, whatever heading it was sorted by
        // before.
        q->setSQL(QStringLiteral("select g.*, c.gc_name from jxc_goods g left join jxc_goodsclass c on c.gc_sn = "
                                 "g.gc_sn where coalesce(g.g_jy, 0) = 0 order by g.g_sn"));
        q->open();
    });
    connect(btnGoods, &QPushButton::clicked, this, [this] { showGoodsList(); });
    // textEdited and not textChanged: the name that takeChartGoods puts into the field, and the
    // clearing on opening the view, must not bring the list up again.
    connect(tgoods, &QLineEdit::textEdited, this, [this] { showGoodsList(); });
    connect(goodsGrid, &ListGrid::rowDoubleClicked, this, [this] { takeChartGoods(); });
    // activated is sent for the operator's choice only, so setting the index in FormActivate draws
    // nothing.
    connect(comContent, &QComboBox::activated, this, [this] { drawChart(); });
    // One connection serves both buttons. They exclude each other on the same page, so either
    // choice toggles this one, and the chart is drawn once per change.
    connect(rbLine, &QRadioButton::toggled, this, [this] { drawChart(); });
}

void TF_Xsdjcx::showGoodsList()
{
    // The key may be found in g_jm, in the name or in the number. After a goods was chosen the
    // field holds its name, so the button then lists the goods containing that name; clearing the
    // field widens the list again.
    const QString key = tgoods->text().trimmed();
    goodsGrid->setFilter(
        ListKit::fieldsContain({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")}, key));
    goodsPanel->show();
}

void TF_Xsdjcx::takeChartGoods()
{
    SharedQuery *q = goodsGrid->query();
    // Both tests are needed: a filter can leave no row on view while the query behind it still has
    // a current one, and that unseen goods must not be taken.
    if (goodsGrid->visibleRowCount() == 0 || q->currentIndex() < 0)
        return;
    m_chartGoods = q->field(QStringLiteral("g_sn"));
    tgoods->setText(q->field(QStringLiteral("g_name")));
    goodsPanel->hide();
    // The day figures of all goods are replaced here. They come back when the view is loaded
    // again, which also clears the goods field.
    m_days = dailyGoodsSales(MainDb(), m_chartGoods, dateRange->dateFrom->date(), dateRange->dateTo->date());
    drawChart();
}

ChartBuilder TF_Xsdjcx::chartBuilder() const
{
    ChartBuilder b;
    // Builds the settings from the controls at each drawing, so the builder keeps no state of its
    // own between charts. The axis carries the chosen content as its title.
    b.kind(rbLine->isChecked() ? ChartBuilder::Kind::Line : ChartBuilder::Kind::Bars)
        .marks(ChartBuilder::Marks::Values)
        .colourPerPoint(true)
        .legend(false)
        .axisTitle(comContent->currentText())
        .title(QStringLiteral("日销售统计图"))
        .decimals(comContent->currentIndex() == 1 ? QtyDecimals : AmountDecimals);
    return b;
}

void TF_Xsdjcx::drawChart()
{
    QVector<ChartPoint> points;
    const int content = comContent->currentIndex();
    // One point per day in the order the days were read. Index 0 takes the amount, 1 the quantity,
    // and whatever else the profit. With no days the empty list is still shown, which replaces the
    // previous chart.
    for (const DaySales &d : m_days)
        points.append({d.day, content == 0 ? d.amount : content == 1 ? d.quantity : d.profit});
    chartBuilder().show(chartView, points);
}

SalesQueryFilter TF_Xsdjcx::filter() const { return barFilter<SalesQueryFilter>(); }

void TF_Xsdjcx::FormActivate()
{
    applyFontSize();
    // When the frame declines the activation only the font size has been applied; rights, columns
    // and the list are left as they were.
    if (!startActivation())
        return;
    // The chart starts with quantity as bars on each full activation, whatever was chosen the last
    // time.
    comContent->setCurrentIndex(1);
    rbBar->setChecked(true);
    const QString g = QStringLiteral("xsgl");
    // Either of the rights 11 and 12 is enough for cancelling one audit, but cancelling all of
    // them needs both.
    btn_UnChk->setEnabled(HasRight(g, 11) || HasRight(g, 12));
    btn_UnChkAll->setEnabled(HasRight(g, 11) && HasRight(g, 12));
    btn_Zdth->setEnabled(HasRight(g, 2));
    // The menu entry copies the state of its button, so both ways to a whole return open and close
    // together.
    listMenu->actions().at(1)->setEnabled(btn_Zdth->isEnabled());
    btn_Prin->setEnabled(RightSeeCost && RightSeeSalePrice);

    // Column rights: cost and profit with the cost right, prices and amounts with the sale
    // price right, and the columns of the settings.
    const bool cost = RightSeeCost, price = RightSeeSalePrice;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("xs"));
    const bool collection = IsTrue(BillCollectionOn) && HasRight(QStringLiteral("wlzk"), 2);
    for (ListGrid *grid : {views->gridDjb, views->gridDjb2, views->gridHzb, views->gridHzb2, views->gridMxb}) {
        // A copy of the columns is changed and handed back whole, so captions, order and decimals
        // stay and just the visibility differs. The rights are applied again at each activation.
        auto columns = grid->query()->model()->columns();
        // The first matching branch decides, so named fields must stand before the general test on
        // decimals. ls_lr has decimals and would otherwise need only the price right, where it
        // must need cost and price. The quantities gl_sl, sl and g_kc are excepted from that test,
        // and text columns without a rule keep their state.
        for (auto &c : columns) {
            const QString &f = c.field;
            if (f == QLatin1String("gl_cbj") || f == QLatin1String("gl_zcb") || f == QLatin1String("gl_lr")
                || f == QLatin1String("lrl"))
                c.visible = cost;
            else if (f == QLatin1String("ls_lr"))
                c.visible = cost && price;
            else if (f == QLatin1String("gl_lsj"))
                c.visible = IsTrue(RetailPriceOn);
            else if (f == QLatin1String("gl_je") || f == QLatin1String("gl_tax") || f == QLatin1String("gl_taxje"))
                c.visible = price && tax;
            else if (f == QLatin1String("gl_dzl") || f == QLatin1String("sjdj"))
                c.visible = price && CanSeePrice(DiscountOn, QStringLiteral("xs"));
            else if (f == QLatin1String("gl_djh2"))
                c.visible = IsTrue(UseOriginalBillNo);
            else if (f == QLatin1String("hkje"))
                c.visible = price && collection;
            else if (c.decimals >= 0 && f != QLatin1String("gl_sl") && f != QLatin1String("sl")
                     && f != QLatin1String("g_kc"))
                c.visible = price;
        }
        grid->setColumns(columns);
    }
    // Collection waits for the settlement dialog.
    const bool collect = collection && WindowRegistry::hasWindow(QStringLiteral("Yskgl_Sk"));
    // Without collection the button disappears while the menu entry is only disabled, which keeps
    // the positions in the menu unchanged.
    btn_Sk->setVisible(collect);
    listMenu->actions().at(2)->setEnabled(collect);
    // The kind filter stays from the last time, as do the advanced search's filters.
    btnSearch2Click();
}

void TF_Xsdjcx::refreshCaptions()
{
    SharedQuery *list = views->gridDjb->query();
    // The query must be open, filled and on a row before its fields are read. Otherwise the bare
    // caption is set, so the name of the previous document does not remain above an empty list.
    if (list->isOpen() && !list->isEmpty() && list->currentIndex() >= 0)
        khname->setText(QStringLiteral("单据详细信息：") + list->field(QStringLiteral("gl_djh")) + QStringLiteral("  ")
                        + list->field(QStringLiteral("hy_name")));
    else
        khname->setText(QStringLiteral("单据详细信息："));
}

QList<const DocumentKind *> TF_Xsdjcx::listedKinds() const { return {&SalesSlipKind(), &SalesReturnKind()}; }

void TF_Xsdjcx::btn_SkClick()
{
    // The frame runs the settlement; this window supplies its messages, the test whether a
    // document owes anything, and the way to open the dialog.
    const bool saved = settleCurrent({.button = btn_Sk,
                                      .listOnly = QStringLiteral("收款只能在“单据表”进行！"),
                                      .notOwed = QStringLiteral("该单据不需要收款！"),
                                      .owes = SalesDocumentOwes,
                                      .open = [this] {
                                          // The dialog is found by its registered name, so this
                                          // window needs no knowledge of its class. If the
                                          // registry gives no dialog, nothing is opened.
                                          if (auto *dialog = qobject_cast<QDialog *>(
                                                  WindowRegistry::instance(QStringLiteral("Yskgl_Sk"), this)))
                                              dialog->exec();
                                      }});
    // Only a saved settlement changes what is paid and owed, so the list is read again in that
    // case alone.
    if (saved)
        btnSearch2Click();
}

void TF_Xsdjcx::btn_ZdthClick()
{
    // The right is tested here as well as on the button, so the command keeps its rule however it
    // is called.
    if (!HasRight(QStringLiteral("xsgl"), 2))
        return;
    // The chart shows days and not documents, so there is no slip to return from it.
    if (views->view() == QueryViews::Chart) {
        Messages::info(QStringLiteral("整单退货不能在统计图界面完成！"));
        return;
    }
    // The sale's part of a whole return is a set of functions: why a slip is refused, what its
    // source is, and how its lines get into the return. The designated names must stay in the
    // order in which the structure declares them.
    const queryactions::WholeReturn w{
        .returnWindow = QStringLiteral("Xsth"),
        .refusal = wholeSlipReturnRefusal,
        .source = wholeReturnSlip,
        .makeWindow = [](QWidget *parent) { return std::make_unique<TF_Xsth>(parent); },
        .copyLines = copySlipIntoReturn,
    };
    wholeReturn(w);
}

void TF_Xsdjcx::btn_ChaZhaoClick()
{
    if (views->view() == QueryViews::Chart)
        return;
    // The flag tells code running during the search which window called. It is set before the
    // dialog is made, and the inner block destroys the dialog before the flag is cleared, so it
    // holds for the dialog's whole life, constructor and destructor included.
    CallerFlag = QStringLiteral("xsdjcx");
    {
        TF_Xsth_Search dialog(this);
        advancedSearch(dialog);
    }
    CallerFlag.clear();
}

void TF_Xsdjcx::btn_PrinClick()
{
    // The button's state stands for the cost and price rights set in FormActivate, so a call that
    // does not come from the button is held to them too.
    if (!btn_Prin->isEnabled())
        return;
    queryactions::printView(*views,
                            {QStringLiteral("xsdjcxdjb"), QStringLiteral("xsdjcxhzb"), QStringLiteral("xsthmxb")},
                            *dateRange, this);
}

void TF_Xsdjcx::btn_ExportClick()
{
    queryactions::exportView(*views, *exportMenu, btn_Export,
                             {QStringLiteral("单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"),
                              QStringLiteral("汇总表(&Y)"), QStringLiteral("单据明细表(&Z)")});
}
