// "进退货查询".
#include "purchasing/TF_Jthcx.h"

#include "common/MasterRecords.h"
#include "common/PrintPrep.h"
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
#include "purchasing/TF_Cgth.h"
#include "purchasing/TF_Cgth_Zdth_Search.h"

#include <QComboBox>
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

// The payment dialog of one document, registered by the accounts windows.
const QString PaymentWindow = QStringLiteral("Yfkgl_Fk");

using Col = QueryModel::Column;

// The ledger rows as the lower grids and the detail view show them.
QVector<Col> ledgerColumns()
{
    // Both precisions are read when the columns are built, so a change of setting shows in a
    // window created afterwards. Three grids share this set, which lets the footers and the hiding
    // rules address them by the same field names.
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

// Looks columns up by field name, so reordering a column list does not break the hiding rules,
// while a field the grid lacks is silently passed over. It also shows columns again when hidden is
// false, which lets FormActivate apply changed rights on each activation.
void hideColumns(ListGrid *grid, const QStringList &fields, bool hidden)
{
    const auto &cols = grid->query()->model()->columns();
    for (int i = 0; i < cols.size(); ++i)
        if (fields.contains(cols.at(i).field))
            grid->view()->setColumnHidden(i, hidden);
}

} // namespace

// Builds the window in a fixed order: the command buttons, then the setup that tells the shared
// views which SQL and columns to use, then footers, menus and layout, which need the finished
// grids. No search is started here; FormActivate does that and also applies rights and settings.
// Viewing, serial printing and cancelling audits are wired to inherited handlers, while the
// handlers below supply what is particular to purchases.
TF_Jthcx::TF_Jthcx(QWidget *parent)
    : DocumentQueryWindow(QStringLiteral("Jthcx"), QStringLiteral("djh"),
                          {{QStringLiteral("所有单据(&W)"), QString()},
                           {QStringLiteral("进货单(&X)"), QStringLiteral("cj")},
                           {QStringLiteral("退货单(&Y)"), QStringLiteral("ct")},
                           {QStringLiteral("欠款单据查询(&Z)"), QStringLiteral("qk")}},
                          parent)
{
    setWindowTitle(QStringLiteral("进退货查询"));
    resize(1100, 680);
    btn_ChaKan = commandButton("查看单据", &TF_Jthcx::btn_ChaKanClick);
    btn_Lxdy = commandButton("连续打印", &TF_Jthcx::btn_LxdyClick);
    btn_UnChk = commandButton("取消审核", &TF_Jthcx::btn_UnChkClick);
    btn_UnChkAll = commandButton("全部取消", &TF_Jthcx::btn_UnChkAllClick);
    btn_Zdth = commandButton("整单退货", &TF_Jthcx::btn_ZdthClick);
    btn_Fukuan = commandButton("采购付款", &TF_Jthcx::btn_FukuanClick);
    btn_ChaZhao = commandButton("高级查询", &TF_Jthcx::btn_ChaZhaoClick);
    btn_Prin = commandButton("打印", &TF_Jthcx::btn_PrinClick);
    btn_Export = commandButton("导出", &TF_Jthcx::btn_ExportClick);
    btn_Exit = commandButton("退出", &QDialog::reject);

    const int a = AmountDecimals;
    // The setup holds functions, not finished SQL. Those that call filter() read the search bar
    // when they run, so each search uses the current entries. They capture this and must not
    // outlive the window.
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_Jthcx");
    s.documents = [this](Params &p) { return purchaseDocumentsSql(filter(), p); };
    // The lines of a document depend on its number alone. No filter is applied, so the lower grid
    // is not narrowed by the search that found the document.
    s.documentLines = [](const Row &above, Params &p) {
        return purchaseDocumentLedgerSql(above.text(QStringLiteral("djh")), p);
    };
    s.summary = [this](Params &p) { return purchaseSummarySql(filter(), p); };
    // Here the filter is applied again besides the goods number, so the ledger rows under a goods
    // line come from the same selection as its total.
    s.summaryDocuments = [this](const Row &above, Params &p) {
        return purchaseSummaryLedgerSql(filter(), above.text(QStringLiteral("g_sn")), p);
    };
    s.details = [this](Params &p) { return purchaseDetailsSql(filter(), p); };
    // Field names tie these columns to other places: FormActivate hides by them, the footers sum
    // by them, and refreshCaptions and the payment handler use djh. A renamed field has to change
    // there too.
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
    // The setup has to be complete at this point, and the grids of views are used only from here
    // on.
    setupViews(s);
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("djh"),
                                {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("yhje"),
                                 QStringLiteral("hkje"), QStringLiteral("wfje")});
    const QStringList ledgerSums{QStringLiteral("gl_sl"), QStringLiteral("gl_zje"), QStringLiteral("gl_je"),
                                 QStringLiteral("gl_taxje")};
    // The two lower grids and the detail view have the same ledger columns, so one list of sums
    // serves all three.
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

    listMenu->addAction(QStringLiteral("取消审核(&X)"), this, &TF_Jthcx::btn_UnChkClick);
    listMenu->addAction(QStringLiteral("整单退货(&Y)"), this, &TF_Jthcx::btn_ZdthClick);
    // Kept in a member because FormActivate enables it together with the payment button.
    payItem = listMenu->addAction(QStringLiteral("单据付款(&Z)"), this, &TF_Jthcx::btn_FukuanClick);
    lowerMenu = new QMenu(this);
    lowerMenu->addAction(QStringLiteral("退货(&Z)"), this, &TF_Jthcx::btn_ZdthClick);
    // The entry is set at each opening, since the number of rows changes with the goods chosen
    // above. With an empty grid the menu still appears, but its entry is disabled.
    connect(views->gridHzb2, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        lowerMenu->actions().first()->setEnabled(views->gridHzb2->visibleRowCount() > 0);
        lowerMenu->popup(at);
    });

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

    // Each caption belongs to one view; in the detail view both are hidden.
    connect(views, &QueryViews::viewChosen, this, [this] {
        ghsname->setVisible(views->view() == QueryViews::Documents);
        gname->setVisible(views->view() == QueryViews::Summary);
    });
    // The lower lists give the signal, but the captions are read from the current rows of the
    // upper lists.
    connect(views->gridDjb2->query(), &SharedQuery::reset, this, &TF_Jthcx::refreshCaptions);
    connect(views->gridHzb2->query(), &SharedQuery::reset, this, &TF_Jthcx::refreshCaptions);
    bindKey(Qt::Key_Escape, [this] { reject(); });
}

// Collected from the controls on each call and not stored, so the SQL functions of the setup and a
// later caller see the same current state.
PurchaseQueryFilter TF_Jthcx::filter() const { return barFilter<PurchaseQueryFilter>(); }

QList<const DocumentKind *> TF_Jthcx::listedKinds() const { return purchaseQueryKinds(); }

void TF_Jthcx::FormActivate()
{
    // When the base class declines the activation, nothing below runs: no search, and rights and
    // columns stay as they were.
    if (!startActivation())
        return;
    m_kind.clear();
    // Puts the captions into the state that the viewChosen handler gives the document view,
    // without waiting for that signal.
    ghsname->show();
    gname->hide();
    // Either right is enough to cancel single audits, but cancelling all of them needs both. A
    // user with right 10 alone gets the first button enabled and the second disabled.
    btn_UnChk->setEnabled(HasRight(QStringLiteral("cggl"), 10) || HasRight(QStringLiteral("cggl"), 11));
    btn_UnChkAll->setEnabled(HasRight(QStringLiteral("cggl"), 10) && HasRight(QStringLiteral("cggl"), 11));
    btn_Zdth->setEnabled(HasRight(QStringLiteral("cggl"), 2));
    btn_Prin->setEnabled(RightSeeCost);
    // Paying against a document, with the setting and the right (and the dialog there to pay in).
    const bool pay = IsTrue(BillPaymentOn) && HasRight(QStringLiteral("wlzk"), 5);
    // The button needs the setting, the right and a registered payment window. Without that
    // registration there would be nothing for btn_FukuanClick to open.
    btn_Fukuan->setVisible(pay && WindowRegistry::hasWindow(PaymentWindow));
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // window is not yet on screen, and would then disable the menu entry wrongly.
    payItem->setEnabled(!btn_Fukuan->isHidden());
    btnSearch2Click();

    // Amounts with the cost right; tax by the tax setting, 原始单号 and the discount by theirs.
    const bool cost = RightSeeCost;
    // Tax columns have their own condition, so a user may see prices and totals while rate, gross
    // price, net amount and tax stay hidden.
    const bool tax = CanSeePrice(TaxOn, QStringLiteral("cj"));
    hideColumns(views->gridDjb, {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                 QStringLiteral("yhje")},
                !cost);
    // This column follows the setting and the right only. It can be shown while the payment button
    // is hidden because no payment window is registered.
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
    // The discount rate is shown only among the lines of a document, given the setting and the
    // cost right. The other two ledger grids hide it whatever the settings, although they share
    // the column list.
    hideColumns(views->gridDjb2, {QStringLiteral("gl_dzl")}, !(IsTrue(DiscountOn) && cost));
    hideColumns(views->gridHzb2, {QStringLiteral("gl_dzl")}, true);
    hideColumns(views->gridMxb, {QStringLiteral("gl_dzl")}, true);
}

void TF_Jthcx::refreshCaptions()
{
    // A field is read only when the list is open, has rows and has a current one. In the other
    // cases the caption is emptied, so it does not go on naming a document or goods of the
    // previous search.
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

void TF_Jthcx::btn_ChaZhaoClick()
{
    // The dialog lives on the stack for this one search, so advancedSearch has to finish with its
    // controls before returning.
    TF_Cgth_Zdth_Search dialog(this);
    advancedSearch(dialog);
}

void TF_Jthcx::btn_ZdthClick()
{
    // The right is tested again because the entries of the list menu and the lower menu also lead
    // here, and FormActivate disables only the button.
    if (!HasRight(QStringLiteral("cggl"), 2))
        return;
    // Hands the shared whole-return routine its purchase parts: the window to open, the check that
    // may refuse, the lookup of the source receipt and the copying of its lines. makeWindow
    // returns a unique_ptr, so the return window belongs to the routine and not only to its Qt
    // parent.
    const queryactions::WholeReturn w{
        .returnWindow = QStringLiteral("Cgth"),
        .refusal = wholeReturnRefusal,
        .source = wholeReturnReceipt,
        .makeWindow = [](QWidget *parent) { return std::make_unique<TF_Cgth>(parent); },
        .copyLines = copyReceiptIntoReturn,
    };
    wholeReturn(w);
}

void TF_Jthcx::btn_FukuanClick()
{
    // Read before the payment, because the search afterwards reloads the list and its current row
    // can no longer tell which document was paid.
    const QString number = currentNumber();
    // The shared routine gets the two refusal texts, the test whether the document is still owed,
    // and the action that opens the payment window. That window is found by its registered name,
    // so no header of the accounts windows is needed here.
    const bool paid = settleCurrent({.button = btn_Fukuan,
                                     .listOnly = QStringLiteral("付款只能在“单据表”进行！"),
                                     .notOwed = QStringLiteral("该单据不需要付款！"),
                                     .owes = documentStillOwed,
                                     .open = [this] { WindowRegistry::showModal(PaymentWindow, this); }});
    // The list shows the payment in the paid and owed amounts, on the document just paid.
    if (paid) {
        // The search has to come first: locate looks for the number in the reloaded rows, and a
        // search after it would replace the list again.
        btnSearch2Click();
        views->gridDjb->locate(QStringLiteral("djh"), number);
    }
}

void TF_Jthcx::btn_PrinClick()
{
    // Repeats the condition that enables the print button, so a call by another way prints nothing
    // without the cost right.
    if (!RightSeeCost)
        return;
    // The three report names go by position, one each for the document list, the summary and the
    // detail view.
    queryactions::printView(*views, {QStringLiteral("jthcxdjb"), QStringLiteral("jthcxhzb"), QStringLiteral("jthmxb")},
                            *dateRange, this);
}

void TF_Jthcx::btn_ExportClick()
{
    // The captions also go by position: two for the document list and its details, then one for
    // the summary and one for the goods detail. Reordering them would put a wrong text on an
    // export.
    queryactions::exportView(*views, *exportMenu, btn_Export,
                             {QStringLiteral("采购单据表(&Y)"), QStringLiteral("单据的详细信息(&Z)"),
                              QStringLiteral("汇总表(&Y)"), QStringLiteral("商品采购明细表(&Z)")});
}

void TF_Jthcx::resizeEvent(QResizeEvent *event)
{
    MasterDialog::resizeEvent(event);
    // Derives the least height of the two lower grids from the new window height. The opening
    // height of 680 gives (680 - 260) / 2 = 210, and less 36 that is 174. Up to a height of 650
    // the fixed 245 applies, which gives 209.
    const int h = event->size().height() <= 650 ? 245 : (event->size().height() - 260) / 2;
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2})
        g->setMinimumHeight(std::max(60, h - 36));
}
