// "往来账务(供货商)".
#include "purchasing/TF_WlzwGhs.h"

#include "common/MasterRecords.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/GridColumns.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "frame/PickPanelKeys.h"
#include "frame/QueryFilters.h"
#include "frame/BillPreview.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WindowRegistry.h"
#include "purchasing/TF_WlzwGhs_GhsGh.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace purchasing;

namespace {

// Shows a supplier's account on three tabs: its documents with the lines of the current one, the
// goods it supplied, and the sales of its goods. Each search turns the controls of its tab into a
// filter, gets SQL and parameters for it and loads a grid through openQuery. On the first tab the
// search goes on to setKindFilter, which narrows the loaded rows and refreshes the lines below.
// The tabs share one supplier picker, whose choice goes to the open tab. The queries belong to the
// data module, so done() closes them when the window ends.
const QString QueryName = QStringLiteral("WlzwGhs");
// One keyword under this key serves both the supplied and the sold searches, so a change made on
// one tab also reaches the other.
const QString GoodsKey = QStringLiteral("goods");
// The payment dialog of one document, registered by the accounts windows.
const QString PaymentWindow = QStringLiteral("Yfkgl_Fk");

using Col = QueryModel::Column;

// Ledger rows as the lower grid and the detail views show them.
QVector<Col> ledgerColumns(bool sales)
{
    // The same field names serve purchases and sales. Only the captions of the date and the
    // partner change with the flag, so grids and rights can address the columns alike in both
    // views.
    const int q = QtyDecimals, a = AmountDecimals;
    QVector<Col> cols{{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                      {QStringLiteral("gl_kdrq"), sales ? QStringLiteral("销售日期") : QStringLiteral("开单日期")},
                      {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                      {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                      {QStringLiteral("gl_dj"), QStringLiteral("单价"), a},
                      {QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 2, false},
                      {QStringLiteral("gl_sl"), QStringLiteral("数量"), q},
                      {QStringLiteral("gl_je"), QStringLiteral("金额"), a},
                      {QStringLiteral("gl_tax"), QStringLiteral("税率"), 2},
                      {QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), a},
                      {QStringLiteral("gl_taxje"), QStringLiteral("税额"), a},
                      {QStringLiteral("gl_zje"), QStringLiteral("总金额"), a}};
    // Profit and margin exist in the sales view alone, as the note column further down exists in
    // the purchase view alone.
    if (sales)
        cols << Col{QStringLiteral("gl_lr"), QStringLiteral("毛利"), a}
             << Col{QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 2};
    cols << Col{QStringLiteral("dw_name"), QStringLiteral("单位")}
         << Col{QStringLiteral("gg_name"), QStringLiteral("规格型号")}
         << Col{QStringLiteral("color_name"), QStringLiteral("颜色")}
         << Col{QStringLiteral("ck_name"), QStringLiteral("仓库")}
         << Col{QStringLiteral("gl_checker"), QStringLiteral("审核人")}
         << Col{QStringLiteral("gl_chkrq"), QStringLiteral("审核日期")}
         << Col{QStringLiteral("u_name"), QStringLiteral("经办人")}
         << Col{QStringLiteral("ghs_name"), sales ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")};
    if (!sales)
        cols << Col{QStringLiteral("gl_note"), QStringLiteral("备注")};
    return cols;
}

// Shared by the document lines and the supplied details. The sales details name their own sums
// because they also add up gl_lr.
const QStringList ledgerSums{QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"),
                             QStringLiteral("gl_taxje")};

// The summaries' footers: "记录数：" under the goods code and the count under the name.
void countUnderName(ListGrid &grid, const QString &nameField)
{
    // Both footers are given as functions, since the grid has no rows yet when this runs; the
    // count has to be taken from the grid later.
    grid.setFooter(QStringLiteral("g_sn"), [](const ListGrid &) { return QStringLiteral("记录数："); });
    grid.setFooter(nameField, [](const ListGrid &g) { return QString::number(g.visibleRowCount()); });
}

QString dayText(const QDateEdit *d) { return d->date().toString(QStringLiteral("yyyy-MM-dd")); }

QToolButton *pickButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("…"));
    // A click leaves the keyboard focus where it was, and Tab passes the button by.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Two radio buttons "汇总表" and "流水表" choosing the page of the stack.
void viewButtons(QRadioButton *&summary, QRadioButton *&detail, QWidget *parent)
{
    // The pointers come in by reference because the window's members are created here. Each page
    // calls this with itself as parent, so the two pairs exclude each other only within their own
    // page.
    summary = new QRadioButton(QStringLiteral("汇总表"), parent);
    detail = new QRadioButton(QStringLiteral("流水表"), parent);
    auto *group = new QButtonGroup(parent);
    group->addButton(summary);
    group->addButton(detail);
    // The summary matches page 0, which a stack shows first. setChecked() does not emit clicked(),
    // so no search can start from here.
    summary->setChecked(true);
}

} // namespace

// Reads the keyword from QueryFilters and not from a member, so it can be asked for without a
// window at hand.
QString TF_WlzwGhs::goodsKeyword() { return QueryFilters::value(QueryName, GoodsKey); }

// The document query comes from the data module and is not owned here. Its signal is cut first,
// because a row change while the child widgets are being destroyed would call cxGrid1ViewCellClick
// on a window whose own part is already gone.
TF_WlzwGhs::~TF_WlzwGhs() { disconnect(cxGrid1->query(), nullptr, this, nullptr); }

// Builds the three pages one after the other, then the picker that lies over them, and connects
// the signals that start searches last. Nothing is loaded here: the rights, the dates and the
// first search follow in FormActivate.
TF_WlzwGhs::TF_WlzwGhs(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("往来账务(供货商)"));
    // This runs before cxGrid2 exists, which resizeEvent uses. Qt holds the resize event of a
    // window not yet shown back until it is shown, and by then the grids are there.
    resize(1100, 680);
    cxPage = new QTabWidget(this);
    // Ties a caption to a member function in one step. The captions are narrow literals and have
    // to be read as UTF-8 to keep their Chinese text.
    const auto button = [this](const char *caption, void (TF_WlzwGhs::*handler)(), QWidget *parent) {
        auto *b = new QPushButton(QString::fromUtf8(caption), parent);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    const auto supplierBox = [](QWidget *parent) {
        auto *e = new QLineEdit(parent);
        ListKit::refuseTypedCharacters(e);
        e->setMinimumWidth(180);
        return e;
    };
    const int a = AmountDecimals, q = QtyDecimals;

    // "供货商所有单据"
    auto *page1 = new QWidget(cxPage);
    dates1 = new DateRangeBar(QStringLiteral("往来时间："), page1);
    tGhsName = supplierBox(page1);
    btnGhsSele = pickButton(page1);
    tKey1 = new QLineEdit(page1);
    ListKit::refuseTypedCharacters(tKey1);
    comSort = new QComboBox(page1);
    comSort->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    btnSearch2 = button("查询(F2)", &TF_WlzwGhs::btnSearch2Click, page1);
    btn_GuoLv = new QToolButton(page1);
    btn_GuoLv->setText(QStringLiteral("数据过滤"));
    btn_GuoLv->setPopupMode(QToolButton::InstantPopup);
    filterMenu = new QMenu(btn_GuoLv);
    // The kind is the code setKindFilter works with: empty for no filter, cj and ct for a part of
    // the document number, qk and yh for an amount that is not zero.
    const struct {
        const char *caption, *kind;
    } kinds[] = {{"所有单据(&V)", ""},
                 {"进货单(&W)", "cj"},
                 {"退货单(&X)", "ct"},
                 {"欠款单据查询(&Y)", "qk"},
                 {"优惠单据查询(&Z)", "yh"}};
    for (const auto &k : kinds) {
        // Each action captures its own copy, as the table and the loop variable are gone by the
        // time the menu is used.
        const QString kind = QString::fromLatin1(k.kind);
        filterMenu->addAction(QString::fromUtf8(k.caption), this, [this, kind] { setKindFilter(kind); });
    }
    btn_GuoLv->setMenu(filterMenu);
    btn_ChaKan = button("查看单据", &TF_WlzwGhs::btn_ChaKanClick, page1);
    btn_Fukuan = button("采购付款", &TF_WlzwGhs::btn_FukuanClick, page1);
    btn_Export = button("导出", &TF_WlzwGhs::btn_ExportClick, page1);
    btn_Prin = button("打印", &TF_WlzwGhs::btn_PrinClick, page1);
    btn_Exit = new QPushButton(QStringLiteral("退出"), page1);
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);

    // The grid shows a query that the data module keeps under this name. The window opens and
    // closes that query but does not own it.
    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_WlzwGhs_Dj")), page1);
    cxGrid1->setColumns({{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                         {QStringLiteral("rq"), QStringLiteral("日期")},
                         {QStringLiteral("djh"), QStringLiteral("单据号")},
                         {QStringLiteral("zflx"), QStringLiteral("支付类型")},
                         {QStringLiteral("yfje"), QStringLiteral("应付金额"), a},
                         {QStringLiteral("sfje"), QStringLiteral("实付金额"), a},
                         {QStringLiteral("wfje"), QStringLiteral("欠款金额"), a},
                         {QStringLiteral("hkje"), QStringLiteral("付款金额"), a},
                         {QStringLiteral("yhje"), QStringLiteral("优惠金额"), a},
                         {QStringLiteral("checker"), QStringLiteral("审核人")},
                         {QStringLiteral("chkrq"), QStringLiteral("审核日期")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("dnote"), QStringLiteral("备注")}});
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("ghs_name"),
                                {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                 QStringLiteral("hkje"), QStringLiteral("yhje")});
    // Paid later in blue, still owed in red.
    cxGrid1->setCellColour(QStringLiteral("hkje"), [](const Row &r) {
        return r.num(QStringLiteral("hkje")) != 0 ? QColor(Qt::blue) : QColor();
    });
    // The test is for not zero rather than above zero, so a return's negative open amount is
    // coloured as well.
    cxGrid1->setCellColour(QStringLiteral("wfje"), [](const Row &r) {
        return r.num(QStringLiteral("wfje")) != 0 ? QColor(Qt::red) : QColor();
    });
    // Column 2 is djh, the third entry of the list above. The index has to be changed along with
    // the order of those entries.
    cxGrid1->view()->setColumnWidth(2, 130);
    cxGrid2 = new ListGrid(F_DataModule->query(QStringLiteral("Q_WlzwGhs_Lines")), page1);
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dw_name"), QStringLiteral("单位")},
                         {QStringLiteral("gl_dj"), QStringLiteral("单价"), a},
                         {QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 2},
                         {QStringLiteral("gl_sl"), QStringLiteral("数量"), q},
                         {QStringLiteral("gl_je"), QStringLiteral("金额"), a},
                         {QStringLiteral("gl_tax"), QStringLiteral("税率"), 2},
                         {QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), a},
                         {QStringLiteral("gl_taxje"), QStringLiteral("税额"), a},
                         {QStringLiteral("gl_zje"), QStringLiteral("总金额"), a},
                         {QStringLiteral("gg_name"), QStringLiteral("产品规格")},
                         {QStringLiteral("color_name"), QStringLiteral("颜色")}});
    ListKit::countAndSumFooters(*cxGrid2, QStringLiteral("g_sn"), ledgerSums);
    labLines = new QLabel(page1);

    listMenu = new QMenu(this);
    listMenu->addAction(QStringLiteral("查看单据(&X)"), this, &TF_WlzwGhs::btn_ChaKanClick);
    // Kept in a variable because its visibility is decided afresh each time the menu opens.
    QAction *payItem = listMenu->addAction(QStringLiteral("单据付款(&Y)"), this, &TF_WlzwGhs::btn_FukuanClick);
    QMenu *kindMenu = listMenu->addMenu(QStringLiteral("单据过滤(&Z)"));
    // The codes mean the same as in the button's menu. The access letters start over, since they
    // need to differ only within one menu.
    const struct {
        const char *caption, *kind;
    } rightKinds[] = {{"所有单据(&W)", ""}, {"进货单(&X)", "cj"}, {"退货单(&Y)", "ct"}, {"优惠单(&Z)", "yh"}};
    for (const auto &k : rightKinds) {
        const QString kind = QString::fromLatin1(k.kind);
        kindMenu->addAction(QString::fromUtf8(k.caption), this, [this, kind] { setKindFilter(kind); });
    }
    listMenu->addAction(QStringLiteral("导出为Excel(&E)"), this, &TF_WlzwGhs::btn_ExportClick);
    // Without visible rows there is no document for the entries to act on, so the menu stays away.
    connect(cxGrid1, &ListGrid::rightButtonReleased, this, [this, payItem](const QPoint &at) {
        if (cxGrid1->visibleRowCount() == 0)
            return;
        // The rights are applied after construction and may change between activations, so the
        // entry copies the button's state at this moment. isHidden() tells whether the button
        // itself was hidden, whatever its parents do.
        payItem->setVisible(!btn_Fukuan->isHidden());
        listMenu->popup(at);
    });
    connect(cxGrid1, &ListGrid::rowDoubleClicked, this, &TF_WlzwGhs::btn_ChaKanClick);
    // Listens to the query's current row and not to mouse clicks, so a row change made by code
    // also brings the lines up to date.
    connect(cxGrid1->query(), &SharedQuery::currentChanged, this, &TF_WlzwGhs::cxGrid1ViewCellClick);

    auto *top1 = new QHBoxLayout;
    top1->addWidget(dates1);
    top1->addWidget(new QLabel(QStringLiteral("供货商名称："), page1));
    top1->addWidget(tGhsName);
    top1->addWidget(btnGhsSele);
    top1->addWidget(new QLabel(QStringLiteral("单据号："), page1));
    top1->addWidget(tKey1);
    top1->addWidget(new QLabel(QStringLiteral("日期排列："), page1));
    top1->addWidget(comSort);
    top1->addWidget(btnSearch2);
    top1->addStretch();
    auto *buttons1 = new QHBoxLayout;
    for (QWidget *b :
         std::initializer_list<QWidget *>{btn_GuoLv, btn_ChaKan, btn_Fukuan, btn_Export, btn_Prin, btn_Exit})
        buttons1->addWidget(b);
    buttons1->addStretch();
    auto *lower = new QHBoxLayout;
    lower->addWidget(new QLabel(QStringLiteral("单据的详细信息："), page1));
    lower->addWidget(labLines, 1);
    auto *lay1 = new QVBoxLayout(page1);
    lay1->addLayout(top1);
    lay1->addLayout(buttons1);
    lay1->addWidget(cxGrid1, 1);
    lay1->addLayout(lower);
    lay1->addWidget(cxGrid2);
    cxPage->addTab(page1, QStringLiteral("供货商所有单据"));

    // "供货商供货情况"
    auto *page2 = new QWidget(cxPage);
    dates2 = new DateRangeBar(QStringLiteral("查询时间："), page2);
    tghsname1 = supplierBox(page2);
    sBtnGhs1 = pickButton(page2);
    viewButtons(rHzb, rLsb, page2);
    comSort2 = new QComboBox(page2);
    comSort2->addItems({QStringLiteral("顺序"), QStringLiteral("倒序")});
    btnSearch11 = button("查询(F2)", &TF_WlzwGhs::btnSearch11Click, page2);
    btn_Search1 = button("高级查询", &TF_WlzwGhs::btn_Search1Click, page2);
    btn_Export1 = button("导出", &TF_WlzwGhs::btn_Export1Click, page2);
    btn_Prin1 = button("打印", &TF_WlzwGhs::btn_Prin1Click, page2);
    btn_Exit1 = new QPushButton(QStringLiteral("退出"), page2);
    connect(btn_Exit1, &QPushButton::clicked, this, &QDialog::reject);
    views2 = new QStackedWidget(page2);
    cxGrid21 = new ListGrid(F_DataModule->query(QStringLiteral("Q_WlzwGhs_GhHzb")), views2);
    cxGrid21->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                          {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                          {QStringLiteral("dw_name"), QStringLiteral("单位")},
                          {QStringLiteral("sl"), QStringLiteral("数量"), q},
                          {QStringLiteral("je"), QStringLiteral("金额"), a},
                          {QStringLiteral("taxje"), QStringLiteral("税额"), a},
                          {QStringLiteral("zje"), QStringLiteral("总金额"), a},
                          {QStringLiteral("g_kc"), QStringLiteral("库存数量"), q},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                          {QStringLiteral("color_name"), QStringLiteral("颜色")},
                          {QStringLiteral("g_bz"), QStringLiteral("备注")},
                          {QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), -1, false}});
    ListKit::countAndSumFooters(*cxGrid21, QStringLiteral("g_name"),
                                {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("g_kc"),
                                 QStringLiteral("taxje"), QStringLiteral("je")});
    countUnderName(*cxGrid21, QStringLiteral("g_name"));
    cxGrid22 = new ListGrid(F_DataModule->query(QStringLiteral("Q_WlzwGhs_GhLsb")), views2);
    cxGrid22->setColumns(ledgerColumns(false));
    ListKit::countAndSumFooters(*cxGrid22, QStringLiteral("gl_djh"), ledgerSums);
    // The order sets the page numbers used below: 0 is the summary and 1 the details.
    views2->addWidget(cxGrid21);
    views2->addWidget(cxGrid22);
    auto *top2 = new QHBoxLayout;
    top2->addWidget(dates2);
    top2->addWidget(new QLabel(QStringLiteral("供货商名称："), page2));
    top2->addWidget(tghsname1);
    top2->addWidget(sBtnGhs1);
    top2->addWidget(rHzb);
    top2->addWidget(rLsb);
    top2->addWidget(new QLabel(QStringLiteral("日期排列："), page2));
    top2->addWidget(comSort2);
    top2->addStretch();
    auto *buttons2 = new QHBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{btnSearch11, btn_Search1, btn_Export1, btn_Prin1, btn_Exit1})
        buttons2->addWidget(b);
    buttons2->addStretch();
    auto *lay2 = new QVBoxLayout(page2);
    lay2->addLayout(top2);
    lay2->addLayout(buttons2);
    lay2->addWidget(views2, 1);
    cxPage->addTab(page2, QStringLiteral("供货商供货情况"));

    // "供货商商品销售情况"
    auto *page3 = new QWidget(cxPage);
    dates3 = new DateRangeBar(QStringLiteral("查询时间："), page3);
    tGhsName3 = supplierBox(page3);
    btnGhsSele3 = pickButton(page3);
    viewButtons(rHzb3, rLsb3, page3);
    btnSearch3 = button("查询(F2)", &TF_WlzwGhs::btnSearch3Click, page3);
    btn_Search3 = button("高级查询", &TF_WlzwGhs::btn_Search3Click, page3);
    btn_Export3 = button("导出", &TF_WlzwGhs::btn_Export3Click, page3);
    btn_Prin3 = button("打印", &TF_WlzwGhs::btn_Prin3Click, page3);
    btn_Exit3 = new QPushButton(QStringLiteral("退出"), page3);
    connect(btn_Exit3, &QPushButton::clicked, this, &QDialog::reject);
    views3 = new QStackedWidget(page3);
    cxGrid31 = new ListGrid(F_DataModule->query(QStringLiteral("Q_WlzwGhs_XsHzb")), views3);
    // The fields carry other names than in the supplied summary, such as gname for g_name and gkc
    // for g_kc, so the column lists and footers of the two cannot be exchanged.
    cxGrid31->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                          {QStringLiteral("gname"), QStringLiteral("商品名称")},
                          {QStringLiteral("dwname"), QStringLiteral("单位")},
                          {QStringLiteral("xssl"), QStringLiteral("销售数量"), q},
                          {QStringLiteral("je"), QStringLiteral("金额"), a},
                          {QStringLiteral("taxje"), QStringLiteral("税额"), a},
                          {QStringLiteral("xsje"), QStringLiteral("销售总金额"), a},
                          {QStringLiteral("xslr"), QStringLiteral("毛利"), a},
                          {QStringLiteral("lrl"), QStringLiteral("毛利率"), 2},
                          {QStringLiteral("gkc"), QStringLiteral("库存数量"), q},
                          {QStringLiteral("ggname"), QStringLiteral("产品规格")},
                          {QStringLiteral("gsccs"), QStringLiteral("生产厂商")},
                          {QStringLiteral("gbz"), QStringLiteral("备注")}});
    ListKit::countAndSumFooters(*cxGrid31, QStringLiteral("gname"),
                                {QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr"),
                                 QStringLiteral("gkc"), QStringLiteral("taxje"), QStringLiteral("je")});
    countUnderName(*cxGrid31, QStringLiteral("gname"));
    cxGrid31->setSuffix(QStringLiteral("lrl"), QStringLiteral("%"));
    cxGrid32 = new ListGrid(F_DataModule->query(QStringLiteral("Q_WlzwGhs_XsLsb")), views3);
    cxGrid32->setColumns(ledgerColumns(true));
    ListKit::countAndSumFooters(*cxGrid32, QStringLiteral("gl_djh"),
                                {QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_lr"),
                                 QStringLiteral("gl_taxje"), QStringLiteral("gl_je")});
    // Same page order as on the second tab: summary 0, details 1.
    views3->addWidget(cxGrid31);
    views3->addWidget(cxGrid32);
    auto *top3 = new QHBoxLayout;
    top3->addWidget(dates3);
    top3->addWidget(new QLabel(QStringLiteral("供货商名称："), page3));
    top3->addWidget(tGhsName3);
    top3->addWidget(btnGhsSele3);
    top3->addWidget(rHzb3);
    top3->addWidget(rLsb3);
    top3->addStretch();
    auto *buttons3 = new QHBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{btnSearch3, btn_Search3, btn_Export3, btn_Prin3, btn_Exit3})
        buttons3->addWidget(b);
    buttons3->addStretch();
    auto *lay3 = new QVBoxLayout(page3);
    lay3->addLayout(top3);
    lay3->addLayout(buttons3);
    lay3->addWidget(views3, 1);
    cxPage->addTab(page3, QStringLiteral("供货商商品销售情况"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(cxPage);

    // One picker serves the three tabs. It is a child of the dialog and not of a page, so it can
    // lie over whichever tab is open, and showPicker has to work in the dialog's coordinates.
    ghsPanel = new PartnerPickPanel(PartnerKind::Supplier, this);
    ghsPanel->hide();
    ghsPanel->resize(560, 260);
    connect(ghsPanel, &PartnerPickPanel::picked, this, &TF_WlzwGhs::supplierPicked);
    // This button resets the picker's filter, while the other two bring the picker up with the
    // filter it last had.
    connect(btnGhsSele, &QToolButton::clicked, this, [this] { showPicker(tGhsName, true); });
    connect(sBtnGhs1, &QToolButton::clicked, this, [this] { showPicker(tghsname1, false); });
    connect(btnGhsSele3, &QToolButton::clicked, this, [this] { showPicker(tGhsName3, false); });
    for (QLineEdit *box : {tGhsName, tghsname1, tGhsName3})
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            showPicker(box, false);
            ghsPanel->showFiltered(box->text());
        });

    connect(dates1, &DateRangeBar::presetChosen, this, &TF_WlzwGhs::btnSearch2Click);
    connect(dates2, &DateRangeBar::presetChosen, this, &TF_WlzwGhs::btnSearch11Click);
    connect(dates3, &DateRangeBar::presetChosen, this, &TF_WlzwGhs::btnSearch3Click);
    // activated is emitted when the user chooses an entry, even the same one again, and not when
    // code sets the index.
    connect(comSort, &QComboBox::activated, this, &TF_WlzwGhs::btnSearch2Click);
    connect(comSort2, &QComboBox::activated, this, &TF_WlzwGhs::btnSearch11Click);
    connect(tKey1, &QLineEdit::returnPressed, this, &TF_WlzwGhs::btnSearch2Click);
    // The searches look at the radio buttons and not at the stack, so the page has to be turned
    // here as well. Otherwise the rows would load into a grid that is out of sight.
    const auto chooseView = [this](QStackedWidget *stack, int page, void (TF_WlzwGhs::*search)()) {
        stack->setCurrentIndex(page);
        (this->*search)();
    };
    // clicked is used rather than toggled, which would fire for both buttons on every change and
    // also when cxPageChange sets the summary by code.
    connect(rHzb, &QRadioButton::clicked, this,
            [this, chooseView] { chooseView(views2, 0, &TF_WlzwGhs::btnSearch11Click); });
    connect(rLsb, &QRadioButton::clicked, this,
            [this, chooseView] { chooseView(views2, 1, &TF_WlzwGhs::btnSearch11Click); });
    connect(rHzb3, &QRadioButton::clicked, this,
            [this, chooseView] { chooseView(views3, 0, &TF_WlzwGhs::btnSearch3Click); });
    connect(rLsb3, &QRadioButton::clicked, this,
            [this, chooseView] { chooseView(views3, 1, &TF_WlzwGhs::btnSearch3Click); });
    // Connected only after the tabs were added: the first addTab() already emits currentChanged,
    // and cxPageChange uses the picker, which did not exist then.
    connect(cxPage, &QTabWidget::currentChanged, this, &TF_WlzwGhs::cxPageChange);
    for (ListGrid *g : {cxGrid21, cxGrid22, cxGrid31, cxGrid32}) {
        auto *menu = new QMenu(this);
        // One export handler serves both grids of a tab, because it finds the grid in view from
        // the radio buttons.
        menu->addAction(QStringLiteral("导出为Excel(&E)"), this,
                        g == cxGrid21 || g == cxGrid22 ? &TF_WlzwGhs::btn_Export1Click : &TF_WlzwGhs::btn_Export3Click);
        connect(g, &ListGrid::rightButtonReleased, this, [menu](const QPoint &at) { menu->popup(at); });
    }

    // While the picker is open F2 starts no search, so a choice that is still being made is not
    // overtaken.
    bindKey(Qt::Key_F2, [this] {
        if (!ghsPanel->isHidden())
            return;
        runActiveSearch();
    });
    bindPickPanelKeys(this, ghsPanel);
}

void TF_WlzwGhs::FormActivate()
{
    // Returns the window to its starting state: empty key, this month, first tab. The order
    // matters at the end, where the rights set the columns and buttons before the first search
    // brings in rows.
    applyFontSize();
    tKey1->clear();
    ghsPanel->hide();
    const QDate today = Clock::today();
    // From the first of the month up to today: on 17 May the three tabs get 1 May to 17 May.
    for (DateRangeBar *d : {dates1, dates2, dates3})
        d->setRange(QDate(today.year(), today.month(), 1), today);
    {
        // The jump to the first tab must not run cxPageChange, as the search follows below once
        // everything is set. The blocker ends with this block, so later tab changes are signalled
        // again.
        const QSignalBlocker quiet(cxPage);
        cxPage->setCurrentIndex(0);
    }
    // A supplier handed over by its name (the supplier overview) with its code beside it.
    if (!KeyFlag.isEmpty()) {
        tGhsName->setText(KeyFlag);
        // Code and name are stored together with the text in the box; with the text alone
        // boxSupplier would refuse the search.
        m_picked1 = {SelSupplierSn, KeyFlag};
    }
    // The name is handed over through a shared variable. Left in place, it would fill the box
    // again at the next activation.
    KeyFlag.clear();
    ghsPanel->openList();
    applyRights();
    btnSearch2Click();
}

void TF_WlzwGhs::applyRights()
{
    // Derives four permissions once and applies them to the grids, so columns with the same
    // meaning appear or vanish together on all tabs. Cost covers purchase prices, sale covers
    // sales prices, and the tax columns and the payments have conditions of their own.
    const bool cost = RightSeeCost;
    const bool sale = RightSeeSalePrice;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    // Both are needed: payments by document switched on in the settings, and the user's own right
    // to them.
    const bool pay = IsTrue(BillPaymentOn) && HasRight(QStringLiteral("wlzk"), 5);
    // Paying one document comes with its dialog; until it is there the button stays hidden.
    btn_Fukuan->setVisible(pay && WindowRegistry::hasWindow(PaymentWindow));
    showGridColumns(*cxGrid1, {QStringLiteral("hkje")}, pay);
    showGridColumns(*cxGrid1,
                    {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"), QStringLiteral("yhje")},
                    cost);
    const QStringList price{QStringLiteral("gl_dj"), QStringLiteral("gl_zje")};
    const QStringList taxed{QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"),
                            QStringLiteral("gl_taxje")};
    showGridColumns(*cxGrid2, price, cost);
    showGridColumns(*cxGrid2, taxed, tax);
    // The discount needs its setting as well as the cost right, since price and discount belong
    // together.
    showGridColumns(*cxGrid2, {QStringLiteral("gl_dzl")}, IsTrue(DiscountOn) && cost);
    showGridColumns(*cxGrid21, {QStringLiteral("zje")}, cost);
    showGridColumns(*cxGrid21, {QStringLiteral("je"), QStringLiteral("taxje")}, tax);
    showGridColumns(*cxGrid22, price, cost);
    showGridColumns(*cxGrid22, taxed, tax);
    // Profit needs both rights because it gives the cost away: a sale of 100 with a profit of 30
    // means a cost of 70.
    showGridColumns(*cxGrid31, {QStringLiteral("xslr"), QStringLiteral("lrl")}, cost && sale);
    showGridColumns(*cxGrid31, {QStringLiteral("xsje")}, sale);
    showGridColumns(*cxGrid31, {QStringLiteral("je"), QStringLiteral("taxje")}, tax);
    showGridColumns(*cxGrid32, {QStringLiteral("gl_lr"), QStringLiteral("lrl")}, cost && sale);
    // In the sales details the same two fields hold sales prices, so they follow the sale right
    // here and not the cost right.
    showGridColumns(*cxGrid32, price, sale);
    showGridColumns(*cxGrid32, taxed, tax);
    // A printed list carries the amounts too, so printing follows the same rights as the columns.
    // The click handlers look at the enabled state again.
    btn_Prin1->setEnabled(cost);
    btn_Prin3->setEnabled(cost && sale);
}

bool TF_WlzwGhs::boxSupplier(const QLineEdit *box, const Picked &picked, QString &sn) const
{
    // Turns the box into a supplier code. An empty box is valid and gives an empty code, meaning
    // no limit to one supplier; a filled box has to match the name stored at the last pick, apart
    // from outer blanks. On false the user has already been told, so callers just return.
    const QString text = box->text().trimmed();
    sn.clear();
    if (text.isEmpty())
        return true;
    // A name typed by hand stands for no supplier: the statement would list one supplier's
    // documents under another's name.
    if (picked.sn.isEmpty() || text != picked.name.trimmed()) {
        Messages::info(QStringLiteral("请选择供货商！"));
        return false;
    }
    sn = picked.sn;
    return true;
}

void TF_WlzwGhs::openQuery(ListGrid *grid, const QString &sql, const Params &params)
{
    // The common way of loading a grid. The row filter is dropped first because it was set for the
    // previous rows; a caller that wants one has to set it again after this returns.
    try {
        grid->clearFilter();
        grid->query()->setSQL(sql, params);
        grid->query()->open();
    } catch (const DatabaseError &e) {
        // After a failure the grid is left empty, so rows of an earlier search do not pass for the
        // result of this one.
        grid->query()->close();
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_WlzwGhs::btnSearch2Click()
{
    // Searches the first tab. The kind filter is no part of the SQL; it is laid over the loaded
    // rows at the end, so switching the kind needs no new search.
    labLines->clear();
    ghsPanel->hide();
    StatementFilter f;
    // A refused supplier ends the search with the previous list still in the grid and m_listed
    // unchanged.
    if (!boxSupplier(tGhsName, m_picked1, f.supplierSn))
        return;
    f.from = dates1->startText();
    f.to = dates1->endText();
    f.key = SafeSQLText(tKey1->text().trimmed());
    f.ascending = comSort->currentIndex() == 0;
    // With the binding switched on, users outside the administrator role get their own code into
    // the filter. For the others the field stays as it was created.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn;
    // Remembers what the grid now lists. Printing takes the supplier and end date of the balance
    // from here, since the boxes may have been changed after the search.
    m_listed = f;
    Params p;
    // The builder fills p while it writes the text, so the two belong to the same call and go on
    // together.
    const QString sql = statementDocumentsSql(f, p);
    openQuery(cxGrid1, sql, p);
    // openQuery removed the row filter, so the chosen kind is applied again. This also selects the
    // first row and loads its lines.
    setKindFilter(m_kind);
}

void TF_WlzwGhs::setKindFilter(const QString &kind)
{
    // Narrows the loaded documents by kind without asking the database again. The kind is
    // remembered because a search and a payment both reapply it.
    m_kind = kind;
    if (kind.isEmpty())
        cxGrid1->clearFilter();
    else if (kind == QLatin1String("cj") || kind == QLatin1String("ct")) {
        // The menu codes are in small letters while the document numbers carry capitals: cj looks
        // for CJ in the number.
        const QString prefix = kind.toUpper();
        cxGrid1->setFilter([prefix](const Row &r) { return r.text(QStringLiteral("djh")).contains(prefix); });
    } else {
        // Owed either way: a return's open refund is negative.
        const QString field = kind == QLatin1String("qk") ? QStringLiteral("wfje") : QStringLiteral("yhje");
        cxGrid1->setFilter([field](const Row &r) { return r.num(field) != 0; });
    }
    // The row selected before may have been filtered out, so the selection starts again at the
    // top.
    if (cxGrid1->visibleRowCount() > 0)
        cxGrid1->selectRow(0);
    // Called directly because the signal may not come: the first row may already have been the
    // current one, or no row may be left, and then the old lines still have to go.
    cxGrid1ViewCellClick();
}

void TF_WlzwGhs::cxGrid1ViewCellClick()
{
    // Brings the caption and the lower grid in step with the current document. It runs on each
    // change of the current row and at the end of setKindFilter.
    labLines->clear();
    SharedQuery *list = cxGrid1->query();
    SharedQuery *lines = cxGrid2->query();
    // The list may be closed after a failed search, filtered down to nothing, or without a current
    // row. In each case the lines are closed, so none remain from another document.
    if (!list->isOpen() || cxGrid1->visibleRowCount() == 0 || list->currentIndex() < 0) {
        lines->close();
        return;
    }
    const Row doc = list->current();
    const QString number = doc.text(QStringLiteral("djh"));
    QString caption = number + QLatin1Char(' ') + doc.text(QStringLiteral("ghs_name"));
    // Purchases name the warehouse the goods went into, returns the one they left. Other documents
    // show just their number and partner.
    if (number.startsWith(QLatin1String("CJ")))
        caption += QStringLiteral("  入货仓库：") + doc.text(QStringLiteral("ck_name"));
    else if (number.startsWith(QLatin1String("CT")))
        caption += QStringLiteral("  出货仓库：") + doc.text(QStringLiteral("ck_name"));
    labLines->setText(caption);
    Params p;
    const QString sql = statementLinesSql(number, p);
    openQuery(cxGrid2, sql, p);
}

void TF_WlzwGhs::btn_ChaKanClick()
{
    // Reached from the button, the menu and a double click, so the check for a current document
    // sits here and not with the callers.
    if (cxGrid1->visibleRowCount() == 0 || cxGrid1->query()->currentIndex() < 0)
        return;
    previewStoredDocument(cxGrid1->query()->field(QStringLiteral("djh")), this);
}

void TF_WlzwGhs::btn_FukuanClick()
{
    // The menu entry and the button lead here alike, so the hidden button also stands for a
    // missing right to pay.
    if (btn_Fukuan->isHidden() || cxGrid1->visibleRowCount() == 0 || cxGrid1->query()->currentIndex() < 0)
        return;
    // The payment dialog is opened by its registered name and takes no arguments, so the document
    // number has to be in SeleSn before it is shown.
    SeleSn = cxGrid1->query()->field(QStringLiteral("djh"));
    // Emptied beforehand, so that a value found after the dialog closes comes from this payment
    // and not from an earlier one.
    PayAmount.clear();
    WindowRegistry::showModal(PaymentWindow, this);
    if (!PayAmount.isEmpty()) {
        // The payment shows in the paid and outstanding amounts.
        cxGrid1->query()->refresh();
        // The new amounts can change what belongs in the list: a document that owed 50 and is now
        // paid in full drops out of the qk filter.
        setKindFilter(m_kind);
    }
}

void TF_WlzwGhs::btn_PrinClick()
{
    if (cxGrid1->visibleRowCount() == 0)
        return;
    // The closing balance is not among the listed rows and is asked from the database before
    // printing. If that fails, nothing is printed, as a statement without its balance would
    // mislead.
    double balance = 0;
    try {
        balance = supplierClosingBalance(MainDb(), m_listed.supplierSn, m_listed.to);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // An empty box titles the statement for all suppliers.
    const QString supplier = tGhsName->text().trimmed();
    ListKit::printList(*cxGrid1, QStringLiteral("ghsdzd.fr3"), QStringLiteral("ghsdzd"),
                       {{QStringLiteral("bTitle"),
                         (supplier.isEmpty() ? QStringLiteral("所有") : supplier) + QStringLiteral("供货商对账单")},
                        {QStringLiteral("sLjjeAll"), QString::number(balance, 'f', AmountDecimals)},
                        {QStringLiteral("date1"), dayText(dates1->dateFrom)},
                        {QStringLiteral("date2"), dayText(dates1->dateTo)}},
                       this);
}

void TF_WlzwGhs::btn_ExportClick()
{
    if (cxGrid1->visibleRowCount() > 0)
        ListKit::exportWithDialog(*cxGrid1, this);
}

SuppliedFilter TF_WlzwGhs::suppliedFilter(const DateRangeBar *dates) const
{
    // Fills what the supplied and the sold searches have in common: period, goods keyword and
    // operator limit. The supplier is left to the callers, because one tab passes a code and the
    // other a name.
    SuppliedFilter f;
    f.from = dates->startText();
    f.to = dates->endText();
    f.goodsKey = goodsKeyword();
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn;
    return f;
}

void TF_WlzwGhs::btnSearch11Click()
{
    // Searches the second tab. An empty supplier box is accepted here and means no limit to one
    // supplier.
    ghsPanel->hide();
    SuppliedFilter f = suppliedFilter(dates2);
    if (!boxSupplier(tghsname1, m_picked2, f.supplierSn))
        return;
    f.ascending = comSort2->currentIndex() == 0;
    Params p;
    // Loads just the view that is chosen. The other grid keeps its rows until its radio button is
    // clicked, which searches again with the current controls.
    if (rHzb->isChecked()) {
        const QString sql = suppliedSummarySql(f, p);
        openQuery(cxGrid21, sql, p);
    } else {
        const QString sql = suppliedDetailsSql(f, p);
        openQuery(cxGrid22, sql, p);
    }
}

void TF_WlzwGhs::btnSearch3Click()
{
    ghsPanel->hide();
    // Unlike the other two tabs this one works with the name in the box and keeps no picked code,
    // so boxSupplier is not used and an empty box is refused.
    const QString text = tGhsName3->text().trimmed();
    if (text.isEmpty()) {
        Messages::info(QStringLiteral("请选择供货商！"));
        return;
    }
    SuppliedFilter f = suppliedFilter(dates3);
    // The name goes into the filter as text, after passing through SafeSQLText like the document
    // key of the first tab.
    f.supplierText = SafeSQLText(text);
    Params p;
    if (rHzb3->isChecked()) {
        const QString sql = soldSummarySql(f, p);
        openQuery(cxGrid31, sql, p);
    } else {
        const QString sql = soldDetailsSql(f, p);
        openQuery(cxGrid32, sql, p);
    }
}

void TF_WlzwGhs::goodsFilter(const QLineEdit *box, const DateRangeBar *dates, void (TF_WlzwGhs::*search)())
{
    // Asks for a goods keyword and then runs the search of the calling tab, handed in as a member
    // function. The keyword travels through QueryFilters, where suppliedFilter picks it up.
    if (box->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("请选择供货商！"));
        return;
    }
    // The dialog reports its confirmation by setting this shared flag to 1. An old value would
    // make a cancelled dialog look confirmed.
    ModeFlag.clear();
    // A cancelled dialog stays for the next call; a confirmed one goes with its keyword taken.
    if (!m_goodsDialog)
        m_goodsDialog = new TF_WlzwGhs_GhsGh(this);
    // Written on each call, since a dialog kept from a cancelled call still shows the period and
    // supplier of that time.
    m_goodsDialog->LCxsj->setText(dayText(dates->dateFrom) + QStringLiteral(" 至 ") + dayText(dates->dateTo));
    m_goodsDialog->LGhsName->setText(box->text());
    m_goodsDialog->exec();
    if (ModeFlag != QLatin1String("1"))
        return;
    ModeFlag.clear();
    // The keyword must be taken before the dialog is deleted. Confirming with an empty box stores
    // an empty keyword, which replaces the earlier one.
    QueryFilters::set(QueryName, GoodsKey, m_goodsDialog->tkey->text().trimmed());
    delete m_goodsDialog;
    // The pointer decides whether a new dialog is created, so it must not keep pointing at the
    // deleted one.
    m_goodsDialog = nullptr;
    (this->*search)();
}

void TF_WlzwGhs::btn_Search1Click() { goodsFilter(tghsname1, dates2, &TF_WlzwGhs::btnSearch11Click); }

void TF_WlzwGhs::btn_Search3Click() { goodsFilter(tGhsName3, dates3, &TF_WlzwGhs::btnSearch3Click); }

void TF_WlzwGhs::btn_Prin1Click()
{
    // Checks the enabled state itself, so a call by another way than the button still respects the
    // cost right.
    if (!btn_Prin1->isEnabled())
        return;
    const bool summary = rHzb->isChecked();
    // One name serves as report file and as report name, so each view prints with a layout of its
    // own.
    const QString name = summary ? QStringLiteral("ghsghhzb") : QStringLiteral("ghsghlsb");
    ListKit::printList(
        summary ? *cxGrid21 : *cxGrid22, name + QStringLiteral(".fr3"), name,
        {{QStringLiteral("date1"), dayText(dates2->dateFrom)}, {QStringLiteral("date2"), dayText(dates2->dateTo)}},
        this);
}

void TF_WlzwGhs::btn_Prin3Click()
{
    if (!btn_Prin3->isEnabled())
        return;
    // The view decides the grid, the report and the wording of the title together, so they cannot
    // drift apart.
    const bool summary = rHzb3->isChecked();
    const QString name = summary ? QStringLiteral("ghsxshzb") : QStringLiteral("ghsxslsb");
    ListKit::printList(
        summary ? *cxGrid31 : *cxGrid32, name + QStringLiteral(".fr3"), name,
        {{QStringLiteral("title"),
          tGhsName3->text().trimmed() + (summary ? QStringLiteral("商品销售情况") : QStringLiteral("商品销售流水表"))},
         {QStringLiteral("date1"), dayText(dates3->dateFrom)},
         {QStringLiteral("date2"), dayText(dates3->dateTo)}},
        this);
}

void TF_WlzwGhs::btn_Export1Click()
{
    // The radio buttons, not the grid that was clicked, decide what is exported; the two agree
    // because chooseView turns the page with them.
    ListGrid *g = rHzb->isChecked() ? cxGrid21 : cxGrid22;
    if (g->visibleRowCount() > 0)
        ListKit::exportWithDialog(*g, this);
}

void TF_WlzwGhs::btn_Export3Click()
{
    ListGrid *g = rHzb3->isChecked() ? cxGrid31 : cxGrid32;
    if (g->visibleRowCount() > 0)
        ListKit::exportWithDialog(*g, this);
}

void TF_WlzwGhs::cxPageChange(int index)
{
    // The picker belongs to the box of the tab being left, so it goes first. Returning to the
    // first tab starts no search and keeps its list.
    ghsPanel->hide();
    if (index == 1) {
        // The default supplier is filled in only while the box is empty, so a supplier chosen
        // earlier survives a change of tabs.
        if (tghsname1->text().isEmpty()) {
            // Code and name are stored as if picked, so boxSupplier accepts the text. Without a
            // default supplier both are empty and the search is not limited to one.
            m_picked2 = {GetDefaultSupplierSn(), GetDefaultSupplierName()};
            SelSupplierSn = m_picked2.sn;
            tghsname1->setText(m_picked2.name);
            rHzb->setChecked(true);
            views2->setCurrentIndex(0);
        }
        btnSearch11Click();
    } else if (index == 2) {
        // The sales tab starts without a goods keyword. As the second tab shares it, its next
        // search runs without one too.
        QueryFilters::set(QueryName, GoodsKey, QString());
        // The sales tab starts on the default supplier, whatever its box held.
        tGhsName3->setText(GetDefaultSupplierName());
        SelSupplierSn = GetDefaultSupplierSn();
        rHzb3->setChecked(true);
        // Checking the button by code does not run chooseView, so the page is turned here by hand.
        views3->setCurrentIndex(0);
        btnSearch3Click();
    }
}

void TF_WlzwGhs::runActiveSearch()
{
    // F2 and the supplier picker both search through here, so they act on the tab that is open.
    // The third tab is the default case.
    switch (cxPage->currentIndex()) {
    case 0:
        btnSearch2Click();
        break;
    case 1:
        btnSearch11Click();
        break;
    default:
        btnSearch3Click();
    }
}

void TF_WlzwGhs::showPicker(QLineEdit *box, bool clearFilter)
{
    // Places the picker under its box, moved left if it would pass the right edge. In a window
    // 1100 wide a picker of 560 starts at 540 at most: a box at 700 gives 540, one at 200 gives
    // 200. In a window narrower than the picker it starts at 0.
    const QPoint at = box->mapTo(this, QPoint(0, box->height()));
    ghsPanel->move(std::min(at.x(), std::max(0, width() - ghsPanel->width())), at.y());
    if (clearFilter)
        ghsPanel->showFiltered({});
    else {
        // The filter is left alone here. When the user edits a box, the connected handler sets it
        // right after this call.
        ghsPanel->show();
        ghsPanel->raise();
    }
}

void TF_WlzwGhs::supplierPicked(const QString &code, const QString &name)
{
    // Stores the choice for the open tab and searches at once. The code and name have to be set
    // before the search, because boxSupplier compares the box with them; the third tab needs only
    // the name.
    SelSupplierSn = code;
    switch (cxPage->currentIndex()) {
    case 0:
        m_picked1 = {code, name};
        tGhsName->setText(name);
        break;
    case 1:
        m_picked2 = {code, name};
        tghsname1->setText(name);
        break;
    default:
        tGhsName3->setText(name);
    }
    runActiveSearch();
}

void TF_WlzwGhs::resizeEvent(QResizeEvent *event)
{
    MasterDialog::resizeEvent(event);
    // Shares the height between the two grids of the first tab. Up to 650 the lower part gets 230
    // and its grid 194; at 1000 it is (1000 - 270) / 2 = 365 and the grid gets 329.
    const int h = event->size().height() <= 650 ? 230 : (event->size().height() - 270) / 2;
    cxGrid2->setFixedHeight(std::max(60, h - 36));
}

void TF_WlzwGhs::done(int result)
{
    // The queries outlive the window, so they are closed here to let their rows go. The documents
    // are closed before their lines, so a row change signalled on the way cannot leave the lines
    // open again.
    ghsPanel->hide();
    for (ListGrid *g : {cxGrid1, cxGrid2, cxGrid21, cxGrid22, cxGrid31, cxGrid32})
        g->query()->close();
    MasterDialog::done(result);
}
