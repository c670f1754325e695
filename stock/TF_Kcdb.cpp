// The stock transfer window: its description on the screen, its header fields, its
// saving and audit and its query tab; the frame does the rest.
#include "stock/TF_Kcdb.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "stock/StockDocumentQuery.h"
#include "stock/TF_Kcdb_Add.h"
#include "stock/TF_Kcdb_Import.h"
#include "stock/TF_Kcdb_Sele.h"
#include "stock/TF_ModiDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace stock;

namespace {

// Drives a stock transfer between two warehouses on top of a shared document window. The static
// tables describe the columns, menus and texts, and the constructor adds the header controls and
// the query tab. FormActivate starts a fresh document; lines then arrive by barcode, picker or
// import, and btnOKClick passes the checks, the save and the audit to the frame as callbacks. The
// out-warehouse ties these together: it is the document's warehouse, its stock is checked on
// saving, and it is locked while lines exist.
QVector<QueryModel::Column> lineColumns(bool pending)
{
    QVector<QueryModel::Column> c{
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},   {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("dw_name"), QStringLiteral("单位")},    {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
        {QStringLiteral("color_name"), QStringLiteral("颜色")}, {QStringLiteral("db_dj"), QStringLiteral("单价"), 2},
        {QStringLiteral("db_sj"), QStringLiteral("售价"), 2},   {QStringLiteral("db_sl"), QStringLiteral("数量"), 2},
        {QStringLiteral("db_zje"), QStringLiteral("金额"), 2}};
    // Only the lines of pending documents carry the operator's name; the entry grid leaves the
    // column out.
    if (pending)
        c << QueryModel::Column{QStringLiteral("a_name"), QStringLiteral("操作员")};
    return c;
}

// Built once, on the first call, and shared by reference afterwards. The two decimals given to the
// number columns are only a start: setPriceColumns puts the configured ones into both line grids
// at each full activation.
const DocumentScreen &transferScreen()
{
    static const DocumentScreen s{
        .entryTab = QStringLiteral("库存调拨单"),
        .pendingTab = QStringLiteral("待审核调拨单"),
        .pendingNote = {QStringLiteral("“待审核”的库存调拨单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = lineColumns(false),
        .pendingColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("ck_outname"), QStringLiteral("调出仓库")},
                           {QStringLiteral("ck_inname"), QStringLiteral("调入仓库")},
                           {QStringLiteral("db_dbrq"), QStringLiteral("调拨日期")},
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("db_note"), QStringLiteral("备注")}},
        .pendingLineColumns = lineColumns(true),
        .entrySums = {QStringLiteral("db_sl"), QStringLiteral("db_zje")},
        .auditQuestion = QStringLiteral("您确定要审核当前选中的单据吗！"),
        .pendingMenu = {{QStringLiteral("审核单据(&Y)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("删除单据(&Z)"), DocumentScreen::PendingCommand::Delete}},
        .entryMenu = {QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
                      QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)"),
                      QStringLiteral("显示条码输入面板(&T)"), QStringLiteral("隐藏条码输入面板(&T)")},
    };
    return s;
}

const QString CallerCode = QStringLiteral("kcdb");

} // namespace

TF_Kcdb::TF_Kcdb(QWidget *parent) : WarehouseDocumentWindow(TransferKind(), transferScreen(), CallerCode, parent)
{
    setObjectName(QStringLiteral("F_Kcdb"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };
    comCkOut = new QComboBox;
    comCkIn = new QComboBox;
    for (QComboBox *c : {comCkOut, comCkIn})
        c->setMinimumWidth(140);
    // The frame's own date control under a second name, so billDate() and dateDb cannot disagree.
    dateDb = documentDate;
    ListKit::refuseTypedCharacters(tnote);

    g->addWidget(label(QStringLiteral("调出仓库：")), 0, 0);
    g->addWidget(comCkOut, 0, 1);
    g->addWidget(label(QStringLiteral("调入仓库：")), 0, 2);
    g->addWidget(comCkIn, 0, 3);
    g->addWidget(label(QStringLiteral("调拨日期：")), 0, 4);
    g->addWidget(dateDb, 0, 5);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 0);
    g->addLayout(handlerRow(), 1, 1);
    g->addWidget(label(QStringLiteral("备         注：")), 1, 2);
    g->addWidget(tnote, 1, 3, 1, 3);
    g->setColumnStretch(6, 1);

    // The transfer adds existing goods only.
    adjustCommands(QStringLiteral("添加商品(F2)"));

    // "导入、导出": kept hidden, as the window has always kept it.
    btnImport = new QToolButton;
    btnImport->setText(QStringLiteral("导入、导出"));
    btnImport->setPopupMode(QToolButton::InstantPopup);
    auto *importMenu = new QMenu(btnImport);
    importMenu->addAction(QStringLiteral("从Excel导入库存调拨单(&E)"), this, [this] { openImport(); });
    importMenu->addAction(QStringLiteral("导出库存调拨单到Excel(&X)"), this, [this] { exportGrid(cxGridView); });
    btnImport->setMenu(importMenu);
    btnImport->hide();
    // Placed before the save button by looking up that button's index, so the position holds
    // however many buttons the frame put in front.
    entryButtons->insertWidget(entryButtons->indexOf(btnOK), btnImport);

    queryTab = new StockQueryTab(TransferKind(), this);
    addQueryTab(queryTab, QStringLiteral("库存调拨查询"), [this] { queryTab->btnSearchClick(); });
    connect(queryTab, &StockQueryTab::viewDocument, this, [this](const QString &n) { preview(n, true); });
    connect(queryTab, &StockQueryTab::closeRequested, this, &QDialog::close);
    // The tabs are entry 0, pending 1 and query 2; the query tab is told each time it comes to the
    // front.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2)
            queryTab->enterTab();
    });
}

// The frame asks for a single warehouse; for a transfer that is the one the goods leave, so
// barcode lines are added against its stock.
QString TF_Kcdb::warehouseSn() const { return ComboCode(comCkOut); }

// The picker, the editor and the header changer are reached through madeOnce with a member pointer
// that starts null, so opening the window does not build them. Go through these accessors rather
// than the pointers.
TF_Kcdb_Add *TF_Kcdb::picker() { return madeOnce(m_picker); }

TF_Kcdb_Sele *TF_Kcdb::editor() { return madeOnce(m_editor); }

GoodsPicker *TF_Kcdb::goodsPicker() { return picker(); }

LineEditor *TF_Kcdb::lineEditor() { return editor(); }

HeaderChanger *TF_Kcdb::headerChanger() { return madeOnce(m_changer); }

void TF_Kcdb::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    // Read now because CallerFlag is cleared further down. The switch to the pending tab waits
    // until the end, when the combos and the new document are ready.
    const bool pendingFirst = CallerFlag == QLatin1String("yyfx");
    fillHandlers();
    FillDocumentWarehouses(comCkOut);
    FillWarehouseCombo(comCkIn, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                       QStringLiteral("id"), QString(), {}, QString());
    // Picks the second entry when there is one: three entries give index 1, a single entry gives
    // 0, and an empty list gives -1, which is no selection.
    comCkIn->setCurrentIndex(comCkIn->count() > 1 ? 1 : comCkIn->count() - 1);
    startNewDocument();
    // The default warehouse is the first one the goods leave from, else the first listed.
    presetWarehouse(comCkOut);
    updateBottomJe();
    CallerFlag.clear();
    PrintingFlag = QStringLiteral("0");
    actPrintList->setEnabled(RightSeeCost);
    actChangeHeader->setEnabled(RightChangeBillDate);
    setPriceColumns();
    if (pendingFirst)
        tabs()->setCurrentIndex(1);
}

// Fits the line grids of the entry and pending tabs to the operator's rights and the configured
// decimals. It runs at each full activation, so changed settings show the next time the window is
// activated.
void TF_Kcdb::setPriceColumns()
{
    // The price column by the amount basis: the sale price with "1", else the unit cost.
    const bool salePrice = TransferPriceSource == QLatin1String("1");
    for (DocumentGrid *grid : {cxGridView, cxGrid3View}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns) {
            // At most one price column is visible. With basis "1" the unit cost is hidden and the
            // sale price needs RightSeeSalePrice; with any other basis the sale price is hidden
            // and the unit cost needs RightSeeCost. Without the matching right neither is shown.
            if (c.field == QLatin1String("db_dj"))
                c.visible = !salePrice && RightSeeCost;
            else if (c.field == QLatin1String("db_sj"))
                c.visible = salePrice && RightSeeSalePrice;
            // Quantity and amount have their own settings, so they are tested before the general
            // case. The remaining number columns, here the two prices, take AmountDecimals; a
            // negative value marks a column without decimals and is left alone.
            if (c.field == QLatin1String("db_sl"))
                c.decimals = QtyDecimals;
            else if (c.field == QLatin1String("db_zje"))
                c.decimals = TotalDecimals.toInt();
            else if (c.decimals >= 0)
                c.decimals = AmountDecimals;
        }
        // The loop changed a copy of the column list; nothing reaches the grid until it is set
        // back.
        grid->setColumns(columns);
    }
}

// Has to be called after anything that changes the number of lines, as FormActivate and openImport
// do. Otherwise the out-warehouse could be changed under lines that were entered against its
// stock.
void TF_Kcdb::updateBottomJe()
{
    // The goods leave one warehouse: it stays chosen while the document has lines.
    comCkOut->setEnabled(cxGridView->rowCount() == 0);
}

// Clearing the barcode box and adding a line are separate results: the box may be cleared although
// nothing was added. The caller gets the number only for an added line, otherwise an empty string.
QString TF_Kcdb::addByBarcode(const QString &code, bool refuseRepeats)
{
    const auto r =
        stock::addByBarcode(db(), code, billNo(), billDate(), warehouseSn(), refuseRepeats, currentTransferSettings());
    if (r.clearEdit)
        tSptm->clear();
    return r.added ? r.number : QString();
}

// Takes a snapshot of the controls, with codes rather than the displayed names for both warehouses
// and the handler.
TransferHeader TF_Kcdb::currentHeader() const
{
    TransferHeader h;
    h.billNo = billNo();
    h.outSn = ComboCode(comCkOut);
    h.inSn = ComboCode(comCkIn);
    h.date = billDate();
    h.handlerSn = ComboCode(comUser);
    h.note = tnote->text();
    return h;
}

// Settings and header are read once, so the checks, the save and the audit all work on the same
// values even if a control changes while a question is open. Most callbacks capture these locals
// by reference, so saveAsked must finish with them before it returns; they cannot be kept for
// later.
void TF_Kcdb::btnOKClick()
{
    const auto s = currentTransferSettings();
    const auto h = currentHeader();
    saveAsked({
        .refusal = [&] { return checkBeforeSave(db(), h, s); },
        .allowed = [&] { return stockAllows(db(), h.billNo, h.outSn, s); },
        .auditOnSave = s.auditOnSave,
        .auditedQuestion = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存调拨查询”"
                                          "功能中取消审核！"),
        .pendingQuestion = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的调拨单，"
                                          "可以在“待审核调\r\n\r\n拨单”面板中，进行修改及审核操作！"),
        .save = [&] { return saveTransfer(db(), h, s); },
        // The stock was asked about just now; the audit does not ask again.
        .audit =
            [&](const QString &number) {
                // Anything but "ok" from the check becomes a failed audit result with that text as
                // its message, and AuditStockDocument is not called. The number is the one handed
                // to the callback, not h.billNo.
                const QString check = CheckBeforeCancel(number, h.date);
                return check == QLatin1String("ok") ? AuditStockDocument(db(), m_kind, number)
                                                    : StockAuditResult{false, check};
            },
        .done =
            [this](const QString &number) {
                // The saved number is put on display first, then the window is activated again,
                // which starts the next document.
                jsn->setText(number);
                FormActivate();
            },
    });
}

// Turns the audit result into the form auditDocument hands to the frame: an empty string for
// success, otherwise the message.
QString TF_Kcdb::checkDj(const QString &number)
{
    const StockAuditResult r = auditTransfer(db(), number);
    return r.ok ? QString() : r.message;
}

// Import needs the entry right. The grid is read again after the dialog whether or not lines were
// written, and the buttons and the warehouse lock follow from the new row count, so the reload has
// to come first.
void TF_Kcdb::openImport()
{
    if (!entryRight())
        return;
    TF_Kcdb_Import dialog(this);
    dialog.run(entryContext());
    // The lines the import wrote: the out-warehouse stays with them.
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
    if (cxGridView->rowCount() > 0)
        comUser->setFocus();
}

// Compares codes, not names, so two warehouses that share a name still count as different.
bool TF_Kcdb::mayPrintEntry()
{
    if (ComboCode(comCkOut) != ComboCode(comCkIn))
        return true;
    Messages::info(QStringLiteral("调出仓库与调入仓库不能相同！"));
    return false;
}

// Translates the frame's boolean into the flags setPrinPara takes: "2" for a stored document, "1"
// for the one on screen.
void TF_Kcdb::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Kcdb::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    const bool stored = flag == QLatin1String("2");
    // The callback chooses the template. A configured TransferBillReport wins; otherwise basis "1"
    // takes the second template of the kind and any other basis the first.
    prepareBill(rep, number, stored, false, [this] {
        if (!TransferBillReport.isEmpty())
            return TransferBillReport;
        return TransferPriceSource == QLatin1String("1") ? m_kind.templates.value(1) : m_kind.templates.first();
    });
    // The variables below are read from the window's controls, which describe the document being
    // entered. Setting them for a stored number would print the wrong header.
    if (stored)
        return;
    rep.setVariable(QStringLiteral("jhDate"), billDate());
    rep.setVariable(QStringLiteral("uName"), comUser->currentText());
    rep.setVariable(QStringLiteral("ckOut"), comCkOut->currentText());
    rep.setVariable(QStringLiteral("ckIn"), comCkIn->currentText());
    rep.setVariable(QStringLiteral("Note"), tnote->text());
    ListKit::setCompanyVariables(rep);
}
