// The goods receipt window: its description on the screen, its header fields, saving and
// audit, the query of audited receipts and the purchases awaiting goods.
#include "purchasing/TF_Cgrk.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/MasterHandOff.h"
#include "frame/Panels.h"
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "purchasing/TF_Cgrk_Add.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace purchasing;

namespace {

using Column = QueryModel::Column;

Column qtyColumn(const char *field, const char *caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), QtyDecimals};
}

QVector<Column> entryColumns()
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},    {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
        {QStringLiteral("color_name"), QStringLiteral("颜色")}, qtyColumn("rk_sl", "入库数量"),
        {QStringLiteral("j_sn"), QStringLiteral("进货单号")},   {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")}};
}

const DocumentScreen &receiptScreen()
{
    static const DocumentScreen s{
        .entryTab = QStringLiteral("商品入库"),
        .pendingTab = QStringLiteral("待审核入库单"),
        .pendingNote = {QStringLiteral("“待审核”的入库单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = entryColumns(),
        .pendingColumns = {{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                           {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("rk_rq"), QStringLiteral("开单日期")},
                           {QStringLiteral("ck_name"), QStringLiteral("仓库")},
                           qtyColumn("rk_zsl", "入库数量"),
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("rk_note"), QStringLiteral("备注")}},
        .pendingLineColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                               {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                               {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                               {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                               {QStringLiteral("color_name"), QStringLiteral("颜色")},
                               {QStringLiteral("dw_name"), QStringLiteral("单位")},
                               qtyColumn("rk_sl", "数量"),
                               {QStringLiteral("j_sn"), QStringLiteral("进货单号")},
                               {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")}},
        .entrySums = {QStringLiteral("rk_sl")},
        .pendingSums = {QStringLiteral("rk_zsl")},
        .auditQuestion = QStringLiteral("您确定要审核当前选中的单据吗！"),
        .pendingMenu = {{QStringLiteral("单据审核(&W)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("查看单据(&X)"), DocumentScreen::PendingCommand::View},
                        {QStringLiteral("打印(&Z)"), DocumentScreen::PendingCommand::PrintList},
                        {QStringLiteral("导出Excel表(&E)"), DocumentScreen::PendingCommand::Export},
                        {QStringLiteral("删除单据(&Y)"), DocumentScreen::PendingCommand::Delete}},
    };
    return s;
}

QVector<Column> receiptLineColumns()
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},    {QStringLiteral("gg_name"), QStringLiteral("产品规格")},
        {QStringLiteral("color_name"), QStringLiteral("颜色")}, qtyColumn("rk_sl", "入库数量"),
        {QStringLiteral("j_sn"), QStringLiteral("进货单号")},   {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")}};
}

ListGrid *newGrid(const QString &query, QWidget *parent)
{
    return new ListGrid(new SharedQuery(
                            query, [] { return &MainDb(); }, {}, parent),
                        parent);
}

// The print of a view's list: the query range and the company values.
QVector<report::ReportVariable> rangeVariables(const DateRangeBar *range)
{
    return {{QStringLiteral("date1"), range->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("date2"), range->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}};
}

} // namespace

TF_Cgrk::TF_Cgrk(QWidget *parent) : DocumentWindow(GoodsReceiptKind(), receiptScreen(), parent)
{
    setObjectName(QStringLiteral("F_Cgrk"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };
    comCk = new QComboBox;
    dateCg = new QDateEdit;
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    comUser = new QComboBox;
    tnote = new QLineEdit;
    tnote->setMaxLength(200);
    ListKit::refuseTypedCharacters(tnote);
    trksl = new QLineEdit;
    trksl->setReadOnly(true);
    g->addWidget(label(QStringLiteral("供货商：")), 0, 0);
    g->addWidget(tghs, 0, 1);
    g->addWidget(btnPartner, 0, 2);
    g->addWidget(label(QStringLiteral("收货仓库：")), 0, 3);
    g->addWidget(comCk, 0, 4);
    g->addWidget(label(QStringLiteral("收货日期：")), 0, 5);
    g->addWidget(dateCg, 0, 6);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 0);
    g->addWidget(comUser, 1, 1);
    g->addWidget(label(QStringLiteral("入库数量：")), 1, 3);
    g->addWidget(trksl, 1, 4);
    g->addWidget(label(QStringLiteral("备注：")), 2, 0);
    g->addWidget(tnote, 2, 1, 1, 6);

    btnAdd->setText(QStringLiteral("商品添加(F2)"));
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });

    addTab(buildQueryTab(), QStringLiteral("入库查询"));
    addTab(buildAwaitingTab(), QStringLiteral("待入库单据查询"));
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2) {
            views->setView(QueryViews::Documents);
            btnSearch3Click();
        } else if (i == 3) {
            btnSearch4Click();
        } else if (i == 1 && !tchkKey->text().isEmpty()) {
            // The pending tab opens on every pending receipt.
            tchkKey->clear();
            btnSearch2Click();
        }
    });
    // Over the pending receipt's lines: its warehouse.
    connect(cxGrid3View->query(), &SharedQuery::reset, this, [this] {
        SharedQuery *list = cxGrid2View->query();
        labPendingPartner->setText(list->isOpen() && !list->isEmpty()
                                       ? QStringLiteral("仓库：") + list->field(QStringLiteral("ck_name"))
                                       : QString());
    });
    // F2 searches on the two query tabs; elsewhere as on every document window.
    bindKey(Qt::Key_F2, [this] {
        const int i = tabs()->currentIndex();
        if (i == 2)
            btnSearch3Click();
        else if (i == 3)
            btnSearch4Click();
        else if (!RzPanelGhs->isHidden())
            RzPanelGhs->tkey->setFocus();
        else if (i == 0)
            actAdd->trigger();
        else if (RzPanel_Ghs2->isHidden())
            btnSearch2Click();
    });
}

TF_Cgrk::~TF_Cgrk()
{
    // The views close their shared lower queries as they go: no caption may follow them.
    for (SharedQuery *q : {views->gridDjb2->query(), views->gridHzb2->query(), cxGrid3View->query()})
        disconnect(q, nullptr, this, nullptr);
}

QWidget *TF_Cgrk::buildQueryTab()
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    dateRange3 = new DateRangeBar(QStringLiteral("查询时间："), page);
    top->addWidget(dateRange3);
    top->addWidget(new QLabel(QStringLiteral("收货仓库：")));
    comCk3 = new QComboBox;
    top->addWidget(comCk3);
    top->addWidget(new QLabel(QStringLiteral("供货商/单据号：")));
    tKey = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey);
    top->addWidget(tKey);
    labKey3 = new QLabel(QStringLiteral("商品名称/编号/简码："));
    top->addWidget(labKey3);
    tKey3 = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey3);
    top->addWidget(tKey3);
    btnSearch3 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch3Click(); });
    top->addWidget(btnSearch3);
    top->addStretch();
    lay->addLayout(top);

    views = new QueryViews(page);
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_Rk");
    s.documents = [this](Params &p) { return receiptDocumentsSql(queryFilter(), p); };
    s.documentLines = [](const Row &above, Params &p) {
        p = {above.text("gl_djh")};
        return receiptLinesSql();
    };
    s.summary = [this](Params &p) { return receiptSummarySql(queryFilter(), p); };
    s.summaryDocuments = [this](const Row &above, Params &p) {
        return receiptSummaryLinesSql(queryFilter(), above.text("g_sn"), p);
    };
    s.details = [this](Params &p) { return receiptDetailsSql(queryFilter(), p); };
    s.documentColumns = {{QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                         {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("rk_rq"), QStringLiteral("开单日期")},
                         {QStringLiteral("ck_name"), QStringLiteral("入库仓库")},
                         qtyColumn("rk_zsl", "入库数量"),
                         {QStringLiteral("rk_checker"), QStringLiteral("审核人")},
                         {QStringLiteral("rk_chkrq"), QStringLiteral("审核时间")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("rk_note"), QStringLiteral("备注")}};
    s.documentLineColumns = receiptLineColumns();
    s.summaryColumns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        qtyColumn("g_kc", "总库存数"),
                        qtyColumn("jhsl", "进货数量"),
                        qtyColumn("rksl", "入库数量"),
                        {QStringLiteral("g_bz"), QStringLiteral("备注")}};
    s.summaryDocumentColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                {QStringLiteral("dw_name"), QStringLiteral("单位名称")},
                                {QStringLiteral("gg_name"), QStringLiteral("规格名称")},
                                {QStringLiteral("color_name"), QStringLiteral("颜色")},
                                qtyColumn("jh_sl", "进货数量"),
                                qtyColumn("rk_sl", "入库数量"),
                                {QStringLiteral("a_name"), QStringLiteral("操作员")},
                                {QStringLiteral("j_sn"), QStringLiteral("进货单号")},
                                {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                                {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")}};
    s.detailColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                       {QStringLiteral("rk_rq"), QStringLiteral("入库日期")},
                       {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                       {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                       {QStringLiteral("dw_name"), QStringLiteral("单位")},
                       {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                       {QStringLiteral("color_name"), QStringLiteral("颜色")},
                       qtyColumn("rk_sl", "入库数量"),
                       qtyColumn("jh_sl", "进货数量"),
                       {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                       {QStringLiteral("rk_checker"), QStringLiteral("审核人")},
                       {QStringLiteral("rk_chkrq"), QStringLiteral("审核日期")},
                       {QStringLiteral("a_name"), QStringLiteral("操作员")},
                       {QStringLiteral("j_sn"), QStringLiteral("进货单号")},
                       {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")},
                       {QStringLiteral("rk_note"), QStringLiteral("备注")}};
    views->setup(s);
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("gl_djh"), {QStringLiteral("rk_zsl")});
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, views->gridMxb})
        ListKit::countAndSumFooters(*g, QStringLiteral("g_sn"), {QStringLiteral("rk_sl")});
    ListKit::countAndSumFooters(*views->gridHzb, QStringLiteral("g_sn"),
                                {QStringLiteral("jhsl"), QStringLiteral("rksl")});
    Label6 = new QLabel;
    gname = new QLabel;
    auto *captions = new QHBoxLayout;
    captions->addWidget(Label6);
    captions->addWidget(gname);
    captions->addStretch();
    lay->addLayout(captions);
    lay->addWidget(views, 1);

    auto *buttons = new QHBoxLayout;
    btn_Chakan3 = makeButton(QStringLiteral("查看单据"), [this] { btn_Chakan3Click(); });
    btn_UnChk = makeButton(QStringLiteral("取消审核"), [this] { btn_UnChkClick(); });
    btn_UnChkAll = makeButton(QStringLiteral("全部取消"), [this] { btn_UnChkAllClick(); });
    btn_Prin3 = makeButton(QStringLiteral("打印"), [this] { btn_Prin3Click(); });
    btn_Export3 = makeButton(QStringLiteral("导出"), [this] {
        if (views->currentGrid()->visibleRowCount())
            ListKit::exportWithDialog(*views->currentGrid(), this);
    });
    btn_Exit3 = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (QPushButton *b : {btn_Chakan3, btn_UnChk, btn_UnChkAll, btn_Prin3, btn_Export3, btn_Exit3})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);

    connect(dateRange3, &DateRangeBar::presetChosen, this, &TF_Cgrk::btnSearch3Click);
    connect(views, &QueryViews::viewChosen, this, [this] {
        const bool documents = views->view() == QueryViews::Documents;
        labKey3->setVisible(!documents);
        tKey3->setVisible(!documents);
        Label6->setVisible(documents);
        gname->setVisible(views->view() == QueryViews::Summary);
    });
    connect(views, &QueryViews::rowDoubleClicked, this, &TF_Cgrk::btn_Chakan3Click);
    connect(views->gridDjb2->query(), &SharedQuery::reset, this, &TF_Cgrk::refreshLowerCaptions);
    connect(views->gridHzb2->query(), &SharedQuery::reset, this, &TF_Cgrk::refreshLowerCaptions);
    return page;
}

QWidget *TF_Cgrk::buildAwaitingTab()
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    dateRange4 = new DateRangeBar(QStringLiteral("开单日期："), page);
    top->addWidget(dateRange4);
    top->addWidget(new QLabel(QStringLiteral("按供货商/单据号/单据备注查询：")));
    tKey4 = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey4);
    top->addWidget(tKey4);
    btnSearch4 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch4Click(); });
    top->addWidget(btnSearch4);
    top->addStretch();
    lay->addLayout(top);
    cxGrid41View = newGrid(QStringLiteral("Q_Jhd"), page);
    const int a = AmountDecimals;
    cxGrid41View->setColumns({{QStringLiteral("j_sn"), QStringLiteral("单据号")},
                              {QStringLiteral("j_jhrq"), QStringLiteral("开单日期")},
                              {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), a},
                              {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), a},
                              {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                              {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("a_name"), QStringLiteral("操作员")},
                              {QStringLiteral("j_checker"), QStringLiteral("审核人")},
                              {QStringLiteral("j_chkrq"), QStringLiteral("审核日期")},
                              {QStringLiteral("j_note"), QStringLiteral("备注")}});
    ListKit::countAndSumFooters(*cxGrid41View, QStringLiteral("j_sn"), {});
    lay->addWidget(cxGrid41View, 3);
    ghsname4 = new QLabel;
    lay->addWidget(ghsname4);
    cxGrid42View = newGrid(QStringLiteral("Q_Jhsp2"), page);
    cxGrid42View->setColumns({{QStringLiteral("j_sn"), QStringLiteral("单据号")},
                              {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                              {QStringLiteral("dw_name"), QStringLiteral("单位")},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                              {QStringLiteral("color_name"), QStringLiteral("颜色")},
                              qtyColumn("jh_rksl", "入库数量"),
                              qtyColumn("jh_sl", "进货数量"),
                              qtyColumn("dsl", "待入库数量"),
                              {QStringLiteral("jh_taxdj"), QStringLiteral("单价"), a},
                              {QStringLiteral("jh_zje"), QStringLiteral("总金额"), a}});
    ListKit::countAndSumFooters(*cxGrid42View, QStringLiteral("g_sn"), {QStringLiteral("dsl")});
    lay->addWidget(cxGrid42View, 2);
    auto *buttons = new QHBoxLayout;
    btn_Zdrk4 = makeButton(QStringLiteral("整单入库"), [this] { btn_Zdrk4Click(); });
    btn_Qxck = makeButton(QStringLiteral("取消入库"), [this] { btn_QxckClick(); });
    btn_Export4 = makeButton(QStringLiteral("导出"), [this] {
        if (cxGrid41View->visibleRowCount())
            ListKit::exportWithDialog(*cxGrid41View, this);
    });
    btn_Exit4 = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (QPushButton *b : {btn_Zdrk4, btn_Qxck, btn_Export4, btn_Exit4})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(dateRange4, &DateRangeBar::presetChosen, this, &TF_Cgrk::btnSearch4Click);
    connect(cxGrid41View->query(), &SharedQuery::currentChanged, this, [this] { setJhsp(); });
    return page;
}

QString TF_Cgrk::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString TF_Cgrk::warehouseSn() const { return ComboCode(comCk); }

TF_Cgrk_Add *TF_Cgrk::picker()
{
    if (!m_picker)
        m_picker = new TF_Cgrk_Add(this);
    return m_picker;
}

GoodsPicker *TF_Cgrk::goodsPicker() { return picker(); }

LineEditor *TF_Cgrk::lineEditor() { return TF_Cgrk_Sele::fresh(this); }

void TF_Cgrk::fillQueryWarehouses()
{
    // Bound operators see their own warehouses only, without "所有仓库".
    const bool bound = WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn;
    QString where;
    Params params;
    if (bound) {
        where = QStringLiteral("where ck_asn like ?");
        params << QStringLiteral("%") + CurAdminSn + QStringLiteral(",%");
    }
    FillWarehouseCombo(comCk3, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), where, params, bound ? QString() : QStringLiteral("所有仓库"));
    comCk3->setCurrentIndex(comCk3->count() ? 0 : -1);
}

void TF_Cgrk::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    const QDate today = QDate::currentDate();
    dateRange3->setRange(QDate(today.year(), today.month(), 1), today);
    dateRange4->setRange(QDate(today.year(), today.month(), 1), today);
    tghs->setEnabled(true);
    btnPartner->show();
    partnerSn = SelSupplierSn = GetDefaultSupplierSn(db());
    tghs->setText(GetDefaultSupplierName(db()));
    for (QLineEdit *e : {tnote, tKey, tKey3, tKey4, tchkKey})
        e->clear();
    labKey3->hide();
    tKey3->hide();
    trksl->setText(QStringLiteral("0"));
    {
        const QSignalBlocker block(dateCg);
        dateCg->setDate(today);
    }
    refillHeaderCombos(comUser, nullptr, QStringLiteral("cg"), comCk);
    fillQueryWarehouses();
    {
        // Pending receipts newest first.
        const QSignalBlocker block(comSort);
        comSort->setCurrentIndex(1);
    }
    activateFrame(billDate());
    for (QWidget *w : std::initializer_list<QWidget *>{btnNew, btnPrintAll, btnChangeHeader})
        w->hide();
    const bool cancel = HasRight(m_kind.rights.group, m_kind.rights.cancel);
    btn_UnChk->setEnabled(cancel);
    btn_UnChkAll->setEnabled(cancel);
    // Amounts of the purchases only with the cost right.
    for (auto [grid, fields] : {std::pair{cxGrid41View, QStringList{"j_yfje", "j_sfje"}},
                                std::pair{cxGrid42View, QStringList{"jh_taxdj", "jh_zje"}}}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns)
            if (fields.contains(c.field))
                c.visible = RightSeeCost;
        grid->setColumns(columns);
    }
    updateBottomJe();
}

void TF_Cgrk::updateBottomJe()
{
    // While the receipt has lines its warehouse and supplier stay as they are.
    setLineButtons();
    const bool free = cxGridView->rowCount() == 0;
    comCk->setEnabled(free);
    tghs->setEnabled(free);
    btnPartner->setEnabled(free);
    const double total = outstanding::totalQuantity(db(), PurchaseOutstanding(), billNo());
    trksl->setText(QString::number(total, 'f', QtyDecimals));
}

void TF_Cgrk::retotal(const QString &number) { retotalGoodsReceipt(db(), number); }

QString TF_Cgrk::addByBarcode(const QString &code, bool)
{
    const auto r = addReceiptLineByBarcode(db(), code, billNo(), billDate(), warehouseSn(), CurAdminName);
    tSptm->setText(r.shown);
    if (!r.refusal.isEmpty()) {
        Messages::info(r.refusal);
        return {};
    }
    tSptm->clear();
    return r.number;
}

bool TF_Cgrk::saveDocument()
{
    btnOKClick();
    return m_saved;
}

void TF_Cgrk::btnOKClick()
{
    m_saved = false;
    if (!btnOK->isEnabled())
        return;
    GoodsReceiptHeader h;
    h.billNo = billNo();
    h.warehouseSn = warehouseSn();
    h.supplierSn = partnerSn;
    h.handlerSn = ComboCode(comUser);
    h.date = billDate();
    h.note = SafeSQLText(tnote->text().trimmed());
    const QString refusal = goodsReceiptSaveRefusal(db(), h, CurAdminName);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    const bool auditNow =
        AuditOnSave != QLatin1String("0") && AuditOnSave != QLatin1String("False") && !AuditOnSave.isEmpty();
    if (!Messages::ask(goodsReceiptSaveQuestion(auditNow)))
        return;
    btnOK->setEnabled(false);
    const QString check = auditNow ? CheckBeforeCancel(h.billNo, h.date) : QStringLiteral("ok");
    const QString audit = saveGoodsReceipt(db(), h, auditNow && check == QLatin1String("ok"));
    m_saved = true;
    if (check != QLatin1String("ok"))
        Messages::info(check);
    else if (!audit.isEmpty())
        Messages::info(audit);
    FormActivate();
}

QString TF_Cgrk::checkDj(const QString &number) { return auditGoodsReceipt(db(), number); }

QString TF_Cgrk::auditDocument(const QString &number)
{
    const QString date = db().text(QStringLiteral("select rk_rq from jxc_rkd where gl_djh = ? limit 1"), {number});
    const QString check = CheckBeforeCancel(number, date);
    if (check != QLatin1String("ok"))
        return check;
    return checkDj(number);
}

void TF_Cgrk::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Cgrk::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    rep.loadFromFile(m_kind.templates.at(0));
    rep.setDataset(report::kLinesDataset, ToReportDataset(db().query(receiptPrintLinesSql(), {number})));
    rep.setVariable(QStringLiteral("comName"), CompanyName);
    rep.setVariable(QStringLiteral("comTele"), CompanyTele);
    rep.setVariable(QStringLiteral("comAddress"), CompanyAddress);
    QString supplier;
    if (flag == QLatin1String("1")) {
        rep.setVariable(QStringLiteral("ckName"), comCk->currentText());
        rep.setVariable(QStringLiteral("jhDate"), billDate());
        rep.setVariable(QStringLiteral("Note"), tnote->text());
        rep.setVariable(QStringLiteral("uName"), comUser->currentText());
        rep.setVariable(QStringLiteral("chkName"), QString());
        supplier = partnerSn;
    } else {
        const Row h = storedReceipt(db(), number).value_or(Row());
        rep.setVariable(QStringLiteral("ckName"), h.text("ck_name"));
        rep.setVariable(QStringLiteral("jhDate"), h.text("rk_rq"));
        rep.setVariable(QStringLiteral("Note"), h.text("rk_note"));
        rep.setVariable(QStringLiteral("uName"), h.text("u_name"));
        rep.setVariable(QStringLiteral("chkName"), h.text("rk_checker"));
        supplier = h.text("ghs_sn");
    }
    rep.setVariable(QStringLiteral("gl_djh"), number);
    const Row s =
        db().one(QStringLiteral("select * from jxc_ghsxx where ghs_sn = ? limit 1"), {supplier}).value_or(Row());
    rep.setVariable(QStringLiteral("ghsName"), s.text("ghs_name"));
    rep.setVariable(QStringLiteral("ghsLxr"), s.text("ghs_lxr"));
    rep.setVariable(QStringLiteral("ghsTele"), s.text("ghs_tele"));
    rep.setVariable(QStringLiteral("ghsAddress"), s.text("ghs_address"));
}

void TF_Cgrk::resizeEvent(QResizeEvent *event)
{
    DocumentWindow::resizeEvent(event);
    // The lower lists of tabs 3 and 4 take 245 pixels in a small window, else half of what is left.
    const int lower = height() <= 650 ? 245 : std::max(120, (height() - 260) / 2);
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, cxGrid42View})
        g->setFixedHeight(lower);
}

// ---------------------------------------------------------------------------------------
// Tab 3: audited receipts

ReceiptQueryFilter TF_Cgrk::queryFilter() const
{
    ReceiptQueryFilter f;
    f.from = dateRange3->startText();
    f.to = dateRange3->endText();
    f.warehouseSn = comCk3->currentIndex() < 0 ? QStringLiteral("-1") : ComboCode(comCk3);
    f.key = SafeSQLText(tKey->text().trimmed());
    f.goodsKey = SafeSQLText(tKey3->text().trimmed());
    return f;
}

void TF_Cgrk::btnSearch3Click()
{
    if (comCk3->count() == 0)
        fillQueryWarehouses();
    views->run();
    refreshLowerCaptions();
    views->currentGrid()->view()->setFocus();
}

void TF_Cgrk::refreshLowerCaptions()
{
    SharedQuery *list = views->gridDjb->query();
    if (list->isOpen() && !list->isEmpty() && list->currentIndex() >= 0)
        Label6->setText(list->field(QStringLiteral("gl_djh")) + QStringLiteral(" ")
                        + list->field(QStringLiteral("ck_name")));
    else
        Label6->clear();
    SharedQuery *goods = views->gridHzb->query();
    if (goods->isOpen() && !goods->isEmpty() && goods->currentIndex() >= 0)
        gname->setText(goods->field(QStringLiteral("g_name")));
    else
        gname->clear();
}

void TF_Cgrk::btn_Chakan3Click()
{
    ListGrid *grid = views->view() == QueryViews::Documents ? views->gridDjb
                     : views->view() == QueryViews::Summary ? views->gridHzb2
                                                            : views->gridMxb;
    SharedQuery *q = grid->query();
    if (!q->isOpen() || q->isEmpty() || grid->visibleRowCount() == 0)
        return;
    preview(q->field(QStringLiteral("gl_djh")), true);
}

void TF_Cgrk::btn_UnChkClick()
{
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    SharedQuery *q = views->gridDjb->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    const QString number = q->field(QStringLiteral("gl_djh"));
    const QString check = CheckBeforeCancel2(number);
    if (check != QLatin1String("ok")) {
        Messages::info(check);
        return;
    }
    const QString refusal = cancelRefusal(db(), number, q->field(QStringLiteral("rk_checker")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您的操作将取消当前已审核的单据，确认吗？")))
        return;
    cancelGoodsReceiptAudit(db(), number);
    btnSearch3Click();
}

void TF_Cgrk::btn_UnChkAllClick()
{
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    SharedQuery *q = views->gridDjb->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral(
            "您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
            "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
        return;
    QVector<QPair<QString, QString>> listed;
    for (const Row &r : q->rows())
        listed.append({r.text("gl_djh"), r.text("rk_checker")});
    const auto result = cancelGoodsReceiptAudits(db(), listed);
    btnSearch3Click();
    Messages::info(cancelAllMessage(result));
}

void TF_Cgrk::btn_Prin3Click()
{
    static const char *const templates[] = {"cgrkdjb.fr3", "cgrkhzb.fr3", "cgrkmxb.fr3"};
    const QString name = QString::fromLatin1(templates[views->view()]);
    ListKit::printList(*views->currentGrid(), name, name.section(QLatin1Char('.'), 0, 0), rangeVariables(dateRange3),
                       this);
}

// ---------------------------------------------------------------------------------------
// Tab 4: purchases awaiting goods

void TF_Cgrk::btnSearch4Click()
{
    AwaitingFilter f;
    f.from = dateRange4->startText();
    f.to = dateRange4->endText();
    f.key = SafeSQLText(tKey4->text().trimmed());
    // A bound operator sees only the purchases of his warehouses, as everywhere in this window.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn;
    Params params;
    const QString sql = awaitingPurchasesSql(f, QtyDecimals, params);
    SharedQuery *q = cxGrid41View->query();
    q->setSQL(sql, params);
    q->open();
    if (cxGrid41View->visibleRowCount())
        cxGrid41View->selectRow(0);
    setJhsp();
    cxGrid41View->view()->setFocus();
}

void TF_Cgrk::setJhsp()
{
    ghsname4->clear();
    SharedQuery *list = cxGrid41View->query();
    SharedQuery *lines = cxGrid42View->query();
    if (!list->isOpen() || list->isEmpty() || list->currentIndex() < 0) {
        lines->close();
        return;
    }
    ghsname4->setText(list->field(QStringLiteral("j_sn")) + QStringLiteral(" ")
                      + list->field(QStringLiteral("ghs_name")));
    Params params;
    const QString sql = awaitingLinesSql(list->field(QStringLiteral("j_sn")), QtyDecimals, params);
    lines->setSQL(sql, params);
    lines->open();
}

void TF_Cgrk::btn_Zdrk4Click()
{
    SharedQuery *list = cxGrid41View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    const Row purchase = list->current();
    auto &dbase = db();
    DocumentContext c = entryContext();
    const QString number = c.ownNumber(dbase, CurAdminName);
    jsn->setText(number);
    outstanding::takeWholeDocument(dbase, PurchaseOutstanding(), purchase.text("j_sn"), number,
                                   QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), CurAdminName,
                                   QtyDecimals);
    partnerSn = SelSupplierSn = purchase.text("ghs_sn");
    tghs->setText(purchase.text("ghs_name"));
    comCk->setCurrentIndex(comCk->findText(purchase.text("ck_name")));
    comUser->setCurrentIndex(comUser->findText(purchase.text("u_name")));
    tnote->setText(purchase.text("j_note"));
    openGridViewData(number);
    updateBottomJe();
    tabs()->setCurrentIndex(0);
}

void TF_Cgrk::btn_QxckClick()
{
    SharedQuery *list = cxGrid41View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral(
            "您的操作将取消当前单据所有未入库的商品，\r\n\r\n未入库的商品数量将不再入库，\r\n\r\n将会自动生成一个新的"
            "采购退货单据\r\n\r\n冲平本单据未入库商品的数量，确认吗？")))
        return;
    writeOffPurchase(db(), list->field(QStringLiteral("j_sn")));
    btnSearch4Click();
}
