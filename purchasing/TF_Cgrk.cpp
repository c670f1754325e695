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

// Describes the goods receipt window to the frame and supplies what is particular to receipts: the
// header layout, the supplier rules, the query statements and the list of purchases awaiting
// goods. Two static descriptions and the column lists name database fields, and the frame builds
// its tabs from them. FormActivate sets the default supplier, taking a purchase replaces it
// through takePartner, and updateBottomJe locks it while lines exist. The supplier is held in
// partnerSn, SelSupplierSn and the text of tghs, which must change together. Query statements read
// their filters when they run, not when they are set up.
Column qtyColumn(const char *field, const char *caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), QtyDecimals};
}

// Columns of the receipt being keyed. The field rk_sl is also named in entrySums of receiptScreen,
// so a renamed field has to be changed in both places.
QVector<Column> entryColumns()
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},    {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
        {QStringLiteral("color_name"), QStringLiteral("颜色")}, qtyColumn("rk_sl", "入库数量"),
        {QStringLiteral("j_sn"), QStringLiteral("进货单号")},   {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")}};
}

// Tells the frame how the entry and pending tabs look and which commands the pending menu offers.
// The sums refer to columns by field name: rk_sl in the entry lines, rk_zsl in the pending list.
const DocumentScreen &receiptScreen()
{
    // Built once, on the first call, and shared by every window opened later, so nothing that
    // differs between windows or operators belongs in it. The caller gets a reference that stays
    // valid for the rest of the run.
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

// Columns for the lines below a receipt in the query tab. They name the same fields as
// entryColumns but are a separate list, so a change to one does not reach the other.
QVector<Column> receiptLineColumns()
{
    return {
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},    {QStringLiteral("gg_name"), QStringLiteral("产品规格")},
        {QStringLiteral("color_name"), QStringLiteral("颜色")}, qtyColumn("rk_sl", "入库数量"),
        {QStringLiteral("j_sn"), QStringLiteral("进货单号")},   {QStringLiteral("t_jhrq"), QStringLiteral("交货日期")}};
}

// Adds what a document entered against purchases needs beyond receiptScreen: the captions of the
// query and awaiting tabs, the lists to open and the wording of the two commands on an awaiting
// purchase.
const AgainstSourceScreen &receiptSourceScreen()
{
    // The field names here must match the column lists further down: jhsl and rksl stand in the
    // summary columns of querySetup, j_yfje and j_sfje in awaitingColumns, jh_taxdj and jh_zje in
    // awaitingLineColumns. The question for writeOff tells the operator that a purchase return
    // will be created for the goods not yet received, so its text must stay true to what that
    // command does.
    static const AgainstSourceScreen s{
        .handlerSide = QStringLiteral("cg"),
        .queryTab = QStringLiteral("入库查询"),
        .awaitingTab = QStringLiteral("待入库单据查询"),
        .queryWarehouse = QStringLiteral("收货仓库："),
        .queryKey = QStringLiteral("供货商/单据号："),
        .summarySums = {QStringLiteral("jhsl"), QStringLiteral("rksl")},
        .listTemplates = {QStringLiteral("cgrkdjb.fr3"), QStringLiteral("cgrkhzb.fr3"), QStringLiteral("cgrkmxb.fr3")},
        .awaitingKey = QStringLiteral("按供货商/单据号/单据备注查询："),
        .awaitingList = QStringLiteral("Q_Jhd"),
        .awaitingLines = QStringLiteral("Q_Jhsp2"),
        .awaitingPartnerName = QStringLiteral("ghs_name"),
        // Amounts of the purchases only with the cost right.
        .awaitingAmounts = {QStringLiteral("j_yfje"), QStringLiteral("j_sfje")},
        .awaitingLineAmounts = {QStringLiteral("jh_taxdj"), QStringLiteral("jh_zje")},
        .takeWhole = QStringLiteral("整单入库"),
        .writeOff = QStringLiteral("取消入库"),
        .writeOffAsk = QStringLiteral(
            "您的操作将取消当前单据所有未入库的商品，\r\n\r\n未入库的商品数量将不再入库，\r\n\r\n将会自动生成一个新的"
            "采购退货单据\r\n\r\n冲平本单据未入库商品的数量，确认吗？"),
    };
    return s;
}

} // namespace

// The header controls are not created here. They exist once the base constructor has run, and this
// body only places them in the grid, beside labels of its own. The tabs for querying and for
// awaiting purchases are added after the header.
TF_Cgrk::TF_Cgrk(QWidget *parent)
    : AgainstSourceWindow(GoodsReceiptKind(), receiptScreen(), ReceiptAgainstPurchases(), receiptSourceScreen(), parent)
{
    setObjectName(QStringLiteral("F_Cgrk"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };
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
    // The note spans columns 1 to 6 and so ends level with the date field in the first row.
    g->addWidget(tnote, 2, 1, 1, 6);
    addSourceTabs();
    // Over the pending receipt's lines: its warehouse.
    connect(cxGrid3View->query(), &SharedQuery::reset, this, [this] {
        // The signal comes from the grid of lines, but the warehouse is read from the current row
        // of the list above it. With that list closed or empty the label is cleared, so no
        // warehouse of an earlier receipt stays on the screen.
        SharedQuery *list = cxGrid2View->query();
        labPendingPartner->setText(list->isOpen() && !list->isEmpty()
                                       ? QStringLiteral("仓库：") + list->field(QStringLiteral("ck_name"))
                                       : QString());
    });
}

// Qt would drop this connection only when the QObject base is destroyed, which is after the child
// widgets are deleted. A reset signalled during that time would run the lambda on grids that may
// already be gone, so it is cut while the window is still whole.
TF_Cgrk::~TF_Cgrk() { disconnect(cxGrid3View->query(), nullptr, this, nullptr); }

void TF_Cgrk::entryF2(int tab)
{
    // An open supplier panel takes the key first, whatever the tab, and gets the focus in its
    // search field. After that the first tab adds goods, and the other tabs open the search unless
    // their own panel is already showing, in which case nothing happens.
    if (!RzPanelGhs->isHidden())
        RzPanelGhs->tkey->setFocus();
    else if (tab == 0)
        actAdd->trigger();
    else if (RzPanel_Ghs2->isHidden())
        btnSearch2Click();
}

// Hands the query tab its statements as functions together with the columns for each list. The
// columns name fields of the matching statement, so a field added to one of the lists must also be
// delivered by its SQL function.
QueryViews::Setup TF_Cgrk::querySetup()
{
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_Rk");
    // The lambda calls queryFilter each time the list is opened, so it follows what the operator
    // has set by then. It captures this, so the setup must not be used after the window is gone.
    s.documents = [this](Params &p) { return receiptDocumentsSql(queryFilter(), p); };
    // The lines depend on the receipt number alone and not on the filter, so a chosen receipt
    // shows its full set of lines. The parameter list is replaced here, not appended to.
    s.documentLines = [](const Row &above, Params &p) {
        p = {above.text("gl_djh")};
        return receiptLinesSql();
    };
    s.summary = [this](Params &p) { return receiptSummarySql(queryFilter(), p); };
    // Opening a goods of the summary applies the same filter again plus the goods number, so the
    // receipts below it belong to the same selection as the totals above.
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
    // jhsl and rksl are the fields totalled through summarySums of receiptSourceScreen.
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
    return s;
}

// Columns of the purchases awaiting goods. The list is made anew on each call, so it uses the
// amount decimals valid at that time. ghs_name is also the field takePartner reads for the
// supplier's name.
QVector<Column> TF_Cgrk::awaitingColumns() const
{
    const int a = AmountDecimals;
    return {{QStringLiteral("j_sn"), QStringLiteral("单据号")},
                              {QStringLiteral("j_jhrq"), QStringLiteral("开单日期")},
                              {QStringLiteral("j_yfje"), QStringLiteral("应付金额"), a},
                              {QStringLiteral("j_sfje"), QStringLiteral("实付金额"), a},
                              {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                              {QStringLiteral("ghs_name"), QStringLiteral("供货商名称")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("a_name"), QStringLiteral("操作员")},
                              {QStringLiteral("j_checker"), QStringLiteral("审核人")},
                              {QStringLiteral("j_chkrq"), QStringLiteral("审核日期")},
                              {QStringLiteral("j_note"), QStringLiteral("备注")}};
}

// Columns for the lines of an awaiting purchase: what was ordered in, what has been received and
// what is still to come stand side by side as jh_sl, jh_rksl and dsl. The price and total are the
// two fields named in awaitingLineAmounts.
QVector<Column> TF_Cgrk::awaitingLineColumns() const
{
    const int a = AmountDecimals;
    return {{QStringLiteral("j_sn"), QStringLiteral("单据号")},
                              {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                              {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                              {QStringLiteral("dw_name"), QStringLiteral("单位")},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                              {QStringLiteral("color_name"), QStringLiteral("颜色")},
                              qtyColumn("jh_rksl", "入库数量"),
                              qtyColumn("jh_sl", "进货数量"),
                              qtyColumn("dsl", "待入库数量"),
                              {QStringLiteral("jh_taxdj"), QStringLiteral("单价"), a},
                              {QStringLiteral("jh_zje"), QStringLiteral("总金额"), a}};
}

// The picker is created at the first request and then kept; as a child of the window it is deleted
// with it.
TF_Cgrk_Add *TF_Cgrk::picker()
{
    if (!m_picker)
        m_picker = new TF_Cgrk_Add(this);
    return m_picker;
}

GoodsPicker *TF_Cgrk::goodsPicker() { return picker(); }

// Asks TF_Cgrk_Sele for the editor on each call and keeps no pointer here, unlike the picker
// above, so do not assume that two calls return the same object.
LineEditor *TF_Cgrk::lineEditor() { return TF_Cgrk_Sele::fresh(this); }

bool TF_Cgrk::amountsShown() const { return RightSeeCost; }

void TF_Cgrk::FormActivate()
{
    // When activation is skipped nothing below runs, so the supplier already chosen is not
    // replaced by the default one.
    if (activationSkipped())
        return;
    applyFontSize();
    tghs->setEnabled(true);
    btnPartner->show();
    // The number goes to both variables and the name to the field, so that what the operator sees
    // and what fillReportPartner looks up are the same supplier.
    partnerSn = SelSupplierSn = GetDefaultSupplierSn(db());
    tghs->setText(GetDefaultSupplierName(db()));
    activateQueryTabs();
    {
        // Pending receipts newest first.
        const QSignalBlocker block(comSort);
        // Signals are blocked for this one change so that choosing the order does not set off the
        // handlers of comSort before activateFrame has run. The blocker ends with the braces, and
        // later choices by the operator work as usual.
        comSort->setCurrentIndex(1);
    }
    activateFrame(billDate());
    // A goods receipt does not offer these three commands, so their buttons are hidden on each
    // activation, after the frame's own activation and before the rights are applied.
    for (QWidget *w : std::initializer_list<QWidget *>{btnNew, btnPrintAll, btnChangeHeader})
        w->hide();
    activateRights();
}

void TF_Cgrk::updateBottomJe()
{
    // While the receipt has lines its supplier stays as it is too.
    AgainstSourceWindow::updateBottomJe();
    // Deleting the last line makes the supplier free to change again. The field and its button are
    // switched together, otherwise the supplier could still be changed by the other way.
    const bool free = cxGridView->rowCount() == 0;
    tghs->setEnabled(free);
    btnPartner->setEnabled(free);
}

void TF_Cgrk::fillReportPartner(const Row *stored, report::Report &rep)
{
    // A stored receipt prints its own supplier; a null row means the receipt is still in the
    // window, and the supplier chosen there is used.
    const QString supplier = stored ? stored->text("ghs_sn") : partnerSn;
    // If no supplier has this number an empty row takes its place, so the four variables are set
    // in either case and keep nothing from an earlier print.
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
    // setFixedHeight pins both the minimum and the maximum, so the layout cannot change these
    // lists by itself and the height must be worked out again at each resize.
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, cxGrid42View})
        g->setFixedHeight(lower);
}

// ---------------------------------------------------------------------------------------
// Tab 4: purchases awaiting goods

QString TF_Cgrk::awaitingSql(Params &params)
{
    // Collects the limits of the tab in one filter: the date range, the search text without
    // surrounding blanks and, where it applies, the operator. boundOperatorSn is filled only when
    // binding is "1" and the role is not the administrator's; otherwise it keeps its initial
    // value. The statement and its parameters are then made together by awaitingPurchasesSql.
    AwaitingFilter f;
    f.from = dateRange4->startText();
    f.to = dateRange4->endText();
    f.key = SafeSQLText(tKey4->text().trimmed());
    // A bound operator sees only the purchases of his warehouses, as everywhere in this window.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn;
    return awaitingPurchasesSql(f, QtyDecimals, params);
}

QString TF_Cgrk::awaitingLinesSql(const QString &purchaseNo, Params &params)
{
    // The namespace must be written out. Inside the class the plain name finds this two-argument
    // member first and hides the function of the same name in purchasing, so the call would not
    // compile.
    return purchasing::awaitingLinesSql(purchaseNo, QtyDecimals, params);
}

// A receipt entered against a purchase takes over that purchase's supplier. Number and name come
// from the same row, which keeps the shown name in step with the number used for the report.
void TF_Cgrk::takePartner(const Row &purchase)
{
    partnerSn = SelSupplierSn = purchase.text("ghs_sn");
    tghs->setText(purchase.text("ghs_name"));
}
