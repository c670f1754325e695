// "进退货查询".
#include "purchasing/TF_Jthcx.h"

#include "common/MasterRecords.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/QueryActions.h"
#include "frame/QueryFilters.h"
#include "frame/QueryViews.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"
#include "purchasing/TF_Cgth.h"
#include "purchasing/TF_Cgth_Zdth_Search.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace purchasing;

namespace {

const QString QueryName = QStringLiteral("Jthcx");
const QString WarehouseKey = QStringLiteral("warehouse");
const QString OperatorKey = QStringLiteral("operator");
const QString CategoryKey = QStringLiteral("category");
// The payment dialog of one document, registered by the accounts windows.
const QString PaymentWindow = QStringLiteral("Yfkgl_Fk");

using Col = QueryModel::Column;

// The ledger rows as the lower grids and the detail view show them.
QVector<Col> ledgerColumns()
{
    const int q = QtyDecimals, a = AmountDecimals;
    return {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
            {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
            {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
            {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
            {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
            {QStringLiteral("gl_dj"), QStringLiteral("单价"), a},
            {QStringLiteral("gl_sl"), QStringLiteral("数量"), q},
            {QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 2},
            {QStringLiteral("gl_zje"), QStringLiteral("总金额"), a},
            {QStringLiteral("gl_tax"), QStringLiteral("税率"), 2},
            {QStringLiteral("gl_taxdj"), QStringLiteral("含税单价"), a},
            {QStringLiteral("gl_je"), QStringLiteral("金额"), a},
            {QStringLiteral("gl_taxje"), QStringLiteral("税额"), a},
            {QStringLiteral("gl_bz"), QStringLiteral("备注")},
            {QStringLiteral("u_name"), QStringLiteral("经办人")},
            {QStringLiteral("a_name"), QStringLiteral("操作员")},
            {QStringLiteral("gl_checker"), QStringLiteral("审核人")},
            {QStringLiteral("gl_chkrq"), QStringLiteral("审核日期")}};
}

void hideColumns(ListGrid *grid, const QStringList &fields, bool hidden)
{
    const auto &cols = grid->query()->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (fields.contains(cols.at(i).field))
            grid->view()->setColumnHidden(i, hidden);
}

} // namespace

QString TF_Jthcx::keptWarehouse() { return QueryFilters::value(QueryName, WarehouseKey); }
QString TF_Jthcx::keptOperator() { return QueryFilters::value(QueryName, OperatorKey); }
QString TF_Jthcx::keptCategory() { return QueryFilters::value(QueryName, CategoryKey); }

TF_Jthcx::~TF_Jthcx()
{
    // The views close the shared lower queries as they go: this window, half gone by then,
    // must no longer hear their resets.
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2})
        disconnect(g->query(), nullptr, this, nullptr);
}

TF_Jthcx::TF_Jthcx(QWidget *parent) : MasterDialog(parent)
{
    setWindowTitle(QStringLiteral("进退货查询"));
    resize(1100, 680);
    const auto bar = queryactions::makeQueryBar(
        this,
        {{QStringLiteral("所有单据(&W)"), QString()},
         {QStringLiteral("进货单(&X)"), QStringLiteral("cj")},
         {QStringLiteral("退货单(&Y)"), QStringLiteral("ct")},
         {QStringLiteral("欠款单据查询(&Z)"), QStringLiteral("qk")}},
        [this](const QString &kind) { setKind(kind); }, [this] { btnSearch2Click(); });
    std::tie(dateRange, tchkKey, comRq, comSort, btnSearch, btnFilter) = bar.parts();
    filterMenu = btnFilter->menu();

    const auto button = [this](const char *caption, void (TF_Jthcx::*handler)()) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btn_ChaKan = button("查看单据", &TF_Jthcx::btn_ChaKanClick);
    btn_Lxdy = button("连续打印", &TF_Jthcx::btn_LxdyClick);
    btn_UnChk = button("取消审核", &TF_Jthcx::btn_UnChkClick);
    btn_UnChkAll = button("全部取消", &TF_Jthcx::btn_UnChkAllClick);
    btn_Zdth = button("整单退货", &TF_Jthcx::btn_ZdthClick);
    btn_Fukuan = button("采购付款", &TF_Jthcx::btn_FukuanClick);
    btn_ChaZhao = button("高级查询", &TF_Jthcx::btn_ChaZhaoClick);
    btn_Prin = button("打印", &TF_Jthcx::btn_PrinClick);
    btn_Export = button("导出", &TF_Jthcx::btn_ExportClick);
    btn_Exit = button("退出", &QDialog::reject);

    views = new QueryViews(this);
    const int a = AmountDecimals;
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_Jthcx");
    s.documents = [this](Params &p) { return purchaseDocumentsSql(filter(), p); };
    s.documentLines = [](const Row &above, Params &p) {
        return purchaseDocumentLedgerSql(above.text(QStringLiteral("djh")), p);
    };
    s.summary = [this](Params &p) { return purchaseSummarySql(filter(), p); };
    s.summaryDocuments = [this](const Row &above, Params &p) {
        return purchaseSummaryLedgerSql(filter(), above.text(QStringLiteral("g_sn")), p);
    };
    s.details = [this](Params &p) { return purchaseDetailsSql(filter(), p); };
    s.documentColumns = {{QStringLiteral("djh"), QStringLiteral("单据号")},
                         {QStringLiteral("gtype"), QStringLiteral("单据类型")},
                         {QStringLiteral("rq"), QStringLiteral("开单日期")},
                         {QStringLiteral("ghs_name"), QStringLiteral("供货商")},
                         {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                         {QStringLiteral("yfje"), QStringLiteral("应付金额"), a},
                         {QStringLiteral("sfje"), QStringLiteral("实付金额"), a},
                         {QStringLiteral("yhje"), QStringLiteral("优惠金额"), a},
                         {QStringLiteral("hkje"), QStringLiteral("付款金额"), a},
                         {QStringLiteral("wfje"), QStringLiteral("欠款金额"), a},
                         {QStringLiteral("j_sn2"), QStringLiteral("原始单号")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("checker"), QStringLiteral("审核人")},
                         {QStringLiteral("chkrq"), QStringLiteral("审核日期")},
                         {QStringLiteral("dnote"), QStringLiteral("备注")}};
    s.documentLineColumns = ledgerColumns();
    s.summaryColumns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                        {QStringLiteral("dw_name"), QStringLiteral("单位")},
                        {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                        {QStringLiteral("color_name"), QStringLiteral("颜色")},
                        {QStringLiteral("gc_name"), QStringLiteral("商品类别")},
                        {QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                        {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals},
                        {QStringLiteral("zje"), QStringLiteral("总金额"), a},
                        {QStringLiteral("je"), QStringLiteral("金额"), a},
                        {QStringLiteral("taxje"), QStringLiteral("税额"), a},
                        {QStringLiteral("g_kc"), QStringLiteral("当前库存"), QtyDecimals},
                        {QStringLiteral("g_bz"), QStringLiteral("备注")}};
    s.summaryDocumentColumns = ledgerColumns();
    s.detailColumns = ledgerColumns();
    views->setup(s);
    for (ListGrid *g : {views->gridDjb, views->gridDjb2, views->gridHzb2, views->gridMxb})
        g->view()->setColumnWidth(0, 130);
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("djh"),
                                {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("yhje"),
                                 QStringLiteral("hkje"), QStringLiteral("wfje")});
    const QStringList ledgerSums{QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje")};
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, views->gridMxb})
        ListKit::countAndSumFooters(*g, QStringLiteral("gl_djh"), ledgerSums);
    ListKit::countAndSumFooters(*views->gridHzb, QStringLiteral("g_sn"),
                                {QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("je"),
                                 QStringLiteral("taxje")});
    // A receipt returned as a whole shows its type in red; payments in blue, what is owed in red.
    queryactions::colourListCells(*views->gridDjb, QStringLiteral("j_th"));
    views->gridDjb->view()->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));
    ghsname = new QLabel(this);
    gname = new QLabel(this);
    auto *hint = new QLabel(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"), this);
    hint->setStyleSheet(QStringLiteral("color: #808080"));

    listMenu = new QMenu(this);
    listMenu->addAction(QStringLiteral("取消审核(&X)"), this, &TF_Jthcx::btn_UnChkClick);
    listMenu->addAction(QStringLiteral("整单退货(&Y)"), this, &TF_Jthcx::btn_ZdthClick);
    payItem = listMenu->addAction(QStringLiteral("单据付款(&Z)"), this, &TF_Jthcx::btn_FukuanClick);
    lowerMenu = new QMenu(this);
    lowerMenu->addAction(QStringLiteral("退货(&Z)"), this, &TF_Jthcx::btn_ZdthClick);
    connect(views->gridDjb, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        if (views->gridDjb->visibleRowCount() > 0)
            listMenu->popup(at);
    });
    connect(views->gridHzb2, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        lowerMenu->actions().first()->setEnabled(views->gridHzb2->visibleRowCount() > 0);
        lowerMenu->popup(at);
    });
    exportMenu = new QMenu(this);

    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(new QLabel(QStringLiteral("查找："), this));
    top->addWidget(tchkKey, 1);
    top->addWidget(comRq);
    top->addWidget(comSort);
    top->addWidget(btnSearch);
    top->addWidget(btnFilter);
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{btn_ChaKan, btn_Lxdy, btn_UnChk, btn_UnChkAll, btn_Zdth,
                                                       btn_Fukuan, btn_ChaZhao, btn_Prin, btn_Export, btn_Exit})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *captions = new QHBoxLayout;
    captions->addWidget(ghsname);
    captions->addWidget(gname);
    captions->addStretch();
    captions->addWidget(hint);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addLayout(buttons);
    lay->addWidget(views, 1);
    lay->addLayout(captions);

    connect(views, &QueryViews::viewChosen, this, [this] {
        ghsname->setVisible(views->view() == QueryViews::Documents);
        gname->setVisible(views->view() == QueryViews::Summary);
    });
    connect(views, &QueryViews::rowDoubleClicked, this, &TF_Jthcx::btn_ChaKanClick);
    connect(views->gridDjb2->query(), &SharedQuery::reset, this, &TF_Jthcx::refreshLowerCaptions);
    connect(views->gridHzb2->query(), &SharedQuery::reset, this, &TF_Jthcx::refreshLowerCaptions);
    bindKey(Qt::Key_F2, [this] { btnSearch2Click(); });
    bindKey(Qt::Key_Escape, [this] { reject(); });
}

PurchaseQueryFilter TF_Jthcx::filter() const
{
    PurchaseQueryFilter f;
    f.from = dateRange->startText();
    f.to = dateRange->endText();
    f.auditDate = comRq->currentIndex() == 1;
    f.ascending = comSort->currentIndex() == 1;
    f.kind = m_kind;
    f.key = SafeSQLText(tchkKey->text().trimmed());
    f.warehouseSn = keptWarehouse();
    f.operatorName = keptOperator();
    f.categorySn = keptCategory();
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn;
    return f;
}

void TF_Jthcx::FormActivate()
{
    if (m_continuous)
        return;
    ReturnSourceBillNo.clear();
    m_kind.clear();
    const QDate today = Clock::today();
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    views->setView(QueryViews::Documents);
    ghsname->show();
    gname->hide();
    btn_UnChk->setEnabled(HasRight(QStringLiteral("cggl"), 10) || HasRight(QStringLiteral("cggl"), 11));
    btn_UnChkAll->setEnabled(HasRight(QStringLiteral("cggl"), 10) && HasRight(QStringLiteral("cggl"), 11));
    btn_Zdth->setEnabled(HasRight(QStringLiteral("cggl"), 2));
    btn_Prin->setEnabled(RightSeeCost);
    // Paying against a document, with the setting and the right (and the dialog there to pay in).
    const bool pay = IsTrue(BillPaymentOn) && HasRight(QStringLiteral("wlzk"), 5);
    btn_Fukuan->setVisible(pay && WindowRegistry::hasWindow(PaymentWindow));
    payItem->setEnabled(!btn_Fukuan->isHidden());
    btnSearch2Click();

    // Amounts with the cost right; tax by the tax setting, 原始单号 and the discount by theirs.
    const bool cost = RightSeeCost;
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    hideColumns(views->gridDjb, {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                 QStringLiteral("yhje")},
                !cost);
    hideColumns(views->gridDjb, {QStringLiteral("hkje")}, !pay);
    hideColumns(views->gridDjb, {QStringLiteral("j_sn2")}, !IsTrue(UseOriginalBillNo));
    hideColumns(views->gridHzb, {QStringLiteral("zje")}, !cost);
    hideColumns(views->gridHzb, {QStringLiteral("je"), QStringLiteral("taxje")}, !tax);
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, views->gridMxb}) {
        hideColumns(g, {QStringLiteral("gl_dj"), QStringLiteral("gl_zje")}, !cost);
        hideColumns(g, {QStringLiteral("gl_tax"), QStringLiteral("gl_taxdj"), QStringLiteral("gl_je"),
                        QStringLiteral("gl_taxje")},
                    !tax);
    }
    hideColumns(views->gridDjb2, {QStringLiteral("gl_dzl")}, !(IsTrue(DiscountOn) && cost));
    hideColumns(views->gridHzb2, {QStringLiteral("gl_dzl")}, true);
    hideColumns(views->gridMxb, {QStringLiteral("gl_dzl")}, true);
}

void TF_Jthcx::setKind(const QString &kind)
{
    m_kind = kind;
    btnSearch2Click();
}

void TF_Jthcx::btnSearch2Click()
{
    try {
        views->run();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    refreshLowerCaptions();
    views->currentGrid()->view()->setFocus();
}

void TF_Jthcx::refreshLowerCaptions()
{
    SharedQuery *list = views->gridDjb->query();
    if (list->isOpen() && !list->isEmpty() && list->currentIndex() >= 0)
        ghsname->setText(list->field(QStringLiteral("djh")) + QStringLiteral("  ")
                         + list->field(QStringLiteral("ghs_name")));
    else
        ghsname->clear();
    SharedQuery *goods = views->gridHzb->query();
    if (goods->isOpen() && !goods->isEmpty() && goods->currentIndex() >= 0)
        gname->setText(goods->field(QStringLiteral("g_name")));
    else
        gname->clear();
}

QString TF_Jthcx::currentNumber() const { return queryactions::currentNumber(*views, QStringLiteral("djh")); }

void TF_Jthcx::btn_ChaKanClick()
{
    const QString number = currentNumber();
    if (!number.isEmpty())
        viewDocument(number, false);
}

void TF_Jthcx::viewDocument(const QString &number, bool direct)
{
    queryactions::viewStoredDocument(number, direct, this);
}

void TF_Jthcx::btn_LxdyClick()
{
    queryactions::printAllListed(*views, QStringLiteral("djh"), m_continuous,
                                 [this](const QString &number) { viewDocument(number, true); });
}

void TF_Jthcx::btn_UnChkClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    if (queryactions::cancelCurrent(*views, currentNumber(), purchaseQueryKinds()))
        btnSearch2Click();
}

void TF_Jthcx::btn_UnChkAllClick()
{
    if (!btn_UnChk->isEnabled())
        return;
    queryactions::cancelAllListed(*views, QStringLiteral("djh"), purchaseQueryKinds(), [this] { btnSearch2Click(); });
}

void TF_Jthcx::btn_ChaZhaoClick()
{
    SeleSn.clear();
    OptFlag.clear();
    {
        TF_Cgth_Zdth_Search dialog(this);
        dialog.exec();
        if (OptFlag == QLatin1String("1")) {
            OptFlag.clear();
            queryactions::takeAdvancedSearch(dialog, QueryName, *dateRange, *tchkKey);
            btnSearch2Click();
        }
    }
    SeleSn.clear();
}

void TF_Jthcx::btn_ZdthClick()
{
    if (!HasRight(QStringLiteral("cggl"), 2))
        return;
    const queryactions::WholeReturn w{
        .returnWindow = QStringLiteral("Cgth"),
        .refusal = wholeReturnRefusal,
        .source = wholeReturnReceipt,
        .makeWindow = [](QWidget *parent) { return std::make_unique<TF_Cgth>(parent); },
        .copyLines = copyReceiptIntoReturn,
    };
    queryactions::startWholeReturn(this, currentNumber(), m_returnTarget, w, [this] { btnSearch2Click(); });
}

void TF_Jthcx::btn_FukuanClick()
{
    if (btn_Fukuan->isHidden())
        return;
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("付款只能在“单据表”进行！"));
        return;
    }
    SharedQuery *list = views->gridDjb->query();
    if (views->gridDjb->visibleRowCount() == 0 || list->currentIndex() < 0)
        return;
    const Row row = list->current();
    if (!documentStillOwed(row)) {
        Messages::info(QStringLiteral("该单据不需要付款！"));
        return;
    }
    const QString number = row.text(QStringLiteral("djh"));
    SeleSn = number;
    PayAmount.clear();
    WindowRegistry::showModal(PaymentWindow, this);
    const bool paid = !PayAmount.isEmpty();
    SeleSn.clear();
    PayAmount.clear();
    // A saved payment leaves its amount: the list shows it in the paid and owed amounts, on the
    // document just paid.
    if (paid) {
        btnSearch2Click();
        views->gridDjb->locate(QStringLiteral("djh"), number);
    }
}

void TF_Jthcx::btn_PrinClick()
{
    if (!RightSeeCost)
        return;
    queryactions::printView(*views, {QStringLiteral("jthcxdjb"), QStringLiteral("jthcxhzb"), QStringLiteral("jthmxb")},
                            *dateRange, this);
}

void TF_Jthcx::btn_ExportClick()
{
    queryactions::exportView(*views, *exportMenu, btn_Export,
                             {QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"),
                              QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)")});
}

void TF_Jthcx::resizeEvent(QResizeEvent *event)
{
    MasterDialog::resizeEvent(event);
    const int h = event->size().height() <= 650 ? 245 : (event->size().height() - 260) / 2;
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2})
        g->setMinimumHeight(std::max(60, h - 36));
}
