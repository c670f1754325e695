// The stocktake window: its description on the screen, its header fields, its saving and
// audit and its query tab; the frame does the rest.
#include "stock/TF_Kcpd.h"

#include "common/MasterRecords.h"
#include "frame/Combos.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "stock/StockDocumentQuery.h"
#include "stock/TF_Kcpd_Add.h"
#include "stock/TF_Kcpd_Import.h"
#include "stock/TF_Kcpd_Sele.h"
#include "stock/TF_ModiDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace stock;

namespace {

// Runs a stocktake from keying through audit to query. The constructor gives the frame the screen
// description, the header controls and a query tab whose SQL is built from callbacks. Activation
// fills the combos and calls initTab, which starts an empty document; picking or importing adds
// lines under its number, and btnOKClick checks, saves and possibly audits it, then calls initTab
// again. The query tab works on stored documents, and its cancel button un-posts what is dated
// after the last audited stocktake.
const QString CallerCode = QStringLiteral("kcpd");

// Shared by the entry grid, the pending lines and the query tab, so a goods is described by the
// same five columns in each.
QVector<QueryModel::Column> goodsColumns()
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")}};
}

// The counts of a line; with the difference, its cost and amount where the cost may be seen.
QVector<QueryModel::Column> countColumns(bool withDifference)
{
    QVector<QueryModel::Column> c{{QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), QtyDecimals},
                                  {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), QtyDecimals}};
    // The entry grid leaves these out; the pending lines and the query tab ask for them. The cost
    // and amount columns are in the list for every operator, and RightSeeCost is handed over with
    // them.
    if (withDifference)
        c += {{QStringLiteral("cysl"), QStringLiteral("差异数量"), QtyDecimals},
              {QStringLiteral("pd_dj"), QStringLiteral("核算单价"), AmountDecimals, RightSeeCost},
              {QStringLiteral("pd_zje"), QStringLiteral("盈亏金额"), TotalDecimals.toInt(), RightSeeCost}};
    return c;
}

QVector<QueryModel::Column> headerColumns(bool audited)
{
    QVector<QueryModel::Column> c{{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                  {QStringLiteral("pd_rq"), QStringLiteral("盘点日期")},
                                  {QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), QtyDecimals},
                                  {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), QtyDecimals},
                                  {QStringLiteral("cysl"), QStringLiteral("差异数量"), QtyDecimals},
                                  {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                                  {QStringLiteral("a_name"), QStringLiteral("操作员")}};
    // The audit columns go in before the note, which stays last in both forms. The pending list
    // asks for the short form, the query tab for the long one.
    if (audited)
        c += {{QStringLiteral("pd_checker"), QStringLiteral("审核人")},
              {QStringLiteral("pd_chkrq"), QStringLiteral("审核日期")}};
    c += {QStringLiteral("pd_note"), QStringLiteral("备注")};
    return c;
}

const DocumentScreen &stocktakeScreen()
{
    // Built on the first call and kept for the rest of the run, so the column decimals and the
    // cost right are those in force at that moment. The query tab's columns are built anew by its
    // own setup.
    static const DocumentScreen s{
        .entryTab = QStringLiteral("库存盘点单"),
        .pendingTab = QStringLiteral("待审核盘点单"),
        .pendingNote = {QStringLiteral("“待审核”的库存盘点单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = goodsColumns() + countColumns(false),
        .pendingColumns = headerColumns(false),
        .pendingLineColumns = goodsColumns() + countColumns(true),
        .entrySums = {QStringLiteral("pd_sl"), QStringLiteral("kc_sl")},
        .auditQuestion = QStringLiteral("您确定要审核当前选中的单据吗！"),
        .auditAllQuestion =
            QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"),
        .pendingMenu = {{QStringLiteral("查看单据(&X)"), DocumentScreen::PendingCommand::View},
                        {QStringLiteral("删除单据(&Y)"), DocumentScreen::PendingCommand::Delete},
                        {QStringLiteral("审核单据(&Z)"), DocumentScreen::PendingCommand::Audit}},
        .entryMenu = {QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
                      QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)")},
        .barcodes = false,
    };
    return s;
}

// Gives the operator's code when warehouse binding is on and the role is not the administrator's,
// otherwise an empty string. The document and detail queries both pass it on, so the two views are
// limited alike.
QString boundOperator()
{
    return WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn ? CurAdminSn : QString();
}

} // namespace

TF_Kcpd::TF_Kcpd(QWidget *parent) : WarehouseDocumentWindow(StocktakeKind(), stocktakeScreen(), CallerCode, parent)
{
    setObjectName(QStringLiteral("F_Kcpd"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };
    comCk = new QComboBox;
    comCk->setMinimumWidth(140);
    // A second name for the base's date edit, not another control: a change through either is seen
    // by both.
    datePd = documentDate;

    g->addWidget(label(QStringLiteral("盘点仓库：")), 0, 0);
    g->addWidget(comCk, 0, 1);
    g->addWidget(label(QStringLiteral("盘点日期：")), 0, 2);
    g->addWidget(datePd, 0, 3);
    g->addWidget(label(QStringLiteral("经办人：")), 0, 4);
    g->addLayout(handlerRow(), 0, 5);
    g->addWidget(label(QStringLiteral("备         注：")), 1, 0);
    g->addWidget(tnote, 1, 1, 1, 5);
    g->setColumnStretch(6, 1);

    adjustCommands(QStringLiteral("产品添加(F2)"));
    btnImport = new QPushButton(QStringLiteral("盘点数据导入"));
    connect(btnImport, &QPushButton::clicked, this, &TF_Kcpd::openImport);
    // Inserting at the index of btnOK pushes that button one place on, so the import stands
    // directly before it wherever the base has put it.
    entryButtons->insertWidget(entryButtons->indexOf(btnOK), btnImport);

    // The key box is made before the query tab because the tab's callbacks read it through this.
    tkey = new QLineEdit;
    labKey = new QLabel(QStringLiteral("单据编号信息："));
    queryTab = new StockQueryTab(
        m_kind,
        [this](StockQueryTab *tab) {
            QueryViews::Setup s;
            s.queryPrefix = QStringLiteral("Q_kcpd");
            // The dates and the key are read when the SQL is built, not when the setup is made, so
            // a search uses what the controls hold at that time. The details callback below works
            // the same way.
            s.documents = [this, tab](Params &p) {
                const auto f = tab->filter();
                return stocktakeDocumentsSql(f.from, f.to, tkey->text(), boundOperator(), p);
            };
            // The lines follow the document row above: its gl_djh is the only key they need, so
            // dates and search text play no part.
            s.documentLines = [](const Row &above, Params &p) {
                return stocktakeLinesSql(above.text(QStringLiteral("gl_djh")), p);
            };
            s.details = [this, tab](Params &p) {
                const auto f = tab->filter();
                return stocktakeDetailsSql(f.from, f.to, tkey->text(), boundOperator(), p);
            };
            s.documentColumns = headerColumns(true);
            s.documentLineColumns = goodsColumns() + countColumns(true);
            s.detailColumns = QVector<QueryModel::Column>{{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                                          {QStringLiteral("pd_rq"), QStringLiteral("盘点日期")},
                                                          {QStringLiteral("ck_name"), QStringLiteral("仓库名称")}}
                              + goodsColumns() + countColumns(true)
                              + QVector<QueryModel::Column>{{QStringLiteral("pd_checker"), QStringLiteral("审核人")},
                                                            {QStringLiteral("pd_chkrq"), QStringLiteral("审核日期")}};
            return s;
        },
        QStringLiteral("kcpd"), this);
    // Two views and no advanced query.
    queryTab->views->rbHzb->hide();
    queryTab->btnAdvanced->hide();
    queryTab->buttons->insertWidget(0, labKey);
    queryTab->buttons->insertWidget(1, tkey);
    btnUnChkAll = new QPushButton(QStringLiteral("取消盘点之后的全部单据"));
    queryTab->buttons->insertWidget(queryTab->buttons->indexOf(queryTab->btnPrin), btnUnChkAll);
    addQueryTab(queryTab, QStringLiteral("库存盘点查询"), [this] { queryTab->btnSearchClick(); });
    connect(btnUnChkAll, &QPushButton::clicked, this, &TF_Kcpd::btnUnChkAllClick);
    connect(queryTab, &StockQueryTab::viewDocument, this, [this](const QString &n) { preview(n, true); });
    connect(queryTab, &StockQueryTab::closeRequested, this, &QDialog::close);
    // Both views search with the text of the same box, but the details match it to goods instead
    // of document numbers, so the caption has to change with the view.
    connect(queryTab->views, &QueryViews::viewChosen, this, [this] {
        const bool details = queryTab->views->view() == QueryViews::Details;
        labKey->setText(details ? QStringLiteral("商品名称编号：") : QStringLiteral("单据编号信息："));
    });
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        // Index 2 is the query tab, after the entry and pending tabs; moves to those two leave
        // everything as it is.
        if (i != 2)
            return;
        // Cleared before enterTab, so a key left from an earlier visit cannot narrow what the tab
        // shows on entry. The print button is enabled after enterTab, so that this setting is the
        // last one made.
        tkey->clear();
        queryTab->enterTab();
        queryTab->btnPrin->setEnabled(true); // printing the lists needs no right
    });
    connect(tkey, &QLineEdit::returnPressed, queryTab, &StockQueryTab::btnSearchClick);
}

QString TF_Kcpd::warehouseSn() const { return ComboCode(comCk); }

GoodsPicker *TF_Kcpd::goodsPicker() { return madeOnce(m_picker); }

LineEditor *TF_Kcpd::lineEditor() { return madeOnce(m_editor); }

HeaderChanger *TF_Kcpd::headerChanger() { return madeOnce(m_changer); }

void TF_Kcpd::FormActivate()
{
    applyFontSize();
    actSave->setEnabled(true);
    // Handlers and warehouses are filled before initTab, because presetWarehouse can choose only
    // among entries already in comCk.
    fillHandlers();
    FillDocumentWarehouses(comCk);
    initTab();
}

void TF_Kcpd::initTab()
{
    // The new number must be drawn first: discardLines clears what stands under the current
    // number, and run earlier it would work on the previous document.
    startNewDocument();
    // A new stocktake starts empty: what this operator left under the number goes.
    discardLines();
    setLineButtons();
    presetWarehouse(comCk);
    // Comes after the lines are gone, so it finds an empty grid and frees the warehouse for
    // choosing.
    updateBottomJe();
    actChangeHeader->setEnabled(RightChangeBillDate);
    const bool cancel = HasRight(m_kind.rights.group, m_kind.rights.cancel);
    // Visibility carries the cancel right: btnUnChkAllClick tests isHidden() again before it does
    // anything.
    btnUnChkAll->setVisible(cancel);
    btnImport->setEnabled(entryRight());
}

void TF_Kcpd::openImport()
{
    // The same right that enables the button in initTab, tested again because openImport is public
    // and can be called without it.
    if (!entryRight())
        return;
    TF_Kcpd_Import dialog(this);
    dialog.run(entryContext());
    // The lines are read back from the database whatever the dialog's outcome, since its result is
    // not looked at here. The buttons and the warehouse lock depend on the row count and so are
    // refreshed afterwards.
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

void TF_Kcpd::updateBottomJe()
{
    // The totals are the grid's footer; the warehouse stays chosen while there are lines.
    comCk->setEnabled(cxGridView->rowCount() == 0);
}

void TF_Kcpd::retotal(const QString &number)
{
    // Recomputes both totals from the lines instead of adjusting them, so repeated calls give the
    // same result. Lines counting 5 and 7 give 12; with no lines the sum is null and coalesce
    // makes it 0. A header whose pd_status is not 0 keeps its totals.
    db().exec(QStringLiteral("update jxc_kcpd set pd_sl = (select coalesce(sum(pd_sl), 0) from jxc_kcpdsp l "
                             "where l.gl_djh = jxc_kcpd.gl_djh), kc_sl = (select coalesce(sum(kc_sl), 0) "
                             "from jxc_kcpdsp l where l.gl_djh = jxc_kcpd.gl_djh) where gl_djh = ? and pd_status = 0"),
              {number});
}

void TF_Kcpd::btnOKClick()
{
    // Read once, so the check, the choice of question and the save all go by the same settings.
    const auto s = currentTransferSettings();
    StocktakeHeader h;
    h.billNo = billNo();
    h.warehouseSn = warehouseSn();
    h.date = billDate();
    h.handlerSn = ComboCode(comUser);
    h.note = tnote->text();
    // The check and save callbacks hold h and s by reference, so they may run only while this
    // method is still active; keeping them for later would leave them pointing at dead locals.
    // Resetting through initTab belongs to the done step, because it draws a new number and
    // discards lines.
    saveAsked({
        .refusal = [&] { return checkStocktakeSave(db(), h, s.operatorName); },
        .auditOnSave = s.auditOnSave,
        .auditedQuestion = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“库存盘点查询”"
                                          "功能中取消审核！"),
        .pendingQuestion = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以"
                                          "在“待审核\r\n\r\n单据”面板中，进行修改及审核操作！"),
        .save = [&] { return saveStocktake(db(), h, s); },
        .audit = [this](const QString &number) { return AuditStockDocument(db(), m_kind, number); },
        .done = [this](const QString &) { initTab(); },
    });
}

QString TF_Kcpd::checkDj(const QString &number)
{
    // An empty string means success to the caller, so the message is passed on only when the
    // result is not ok. The pending audit arrives here through auditDocument.
    const StockAuditResult r = auditStocktake(db(), number);
    return r.ok ? QString() : r.message;
}

void TF_Kcpd::btnUnChkAllClick()
{
    // Two conditions, both silent: the cancel right, seen in the button's visibility, and the
    // state of the tab's own cancel button.
    if (btnUnChkAll->isHidden() || !queryTab->btnUnChk->isEnabled())
        return;
    if (queryTab->views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    if (queryTab->views->gridDjb->visibleRowCount() == 0)
        return;
    // Looked up in the database, not taken from the selected row, so the selection has no effect
    // on what is cancelled. An empty number means no stocktake has been audited, and nothing is
    // asked.
    const LastStocktake last = lastAuditedStocktake(db());
    if (last.billNo.isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将取消审核最后一笔库存盘点单：\r\n\r\n单号：") + last.billNo
                       + QStringLiteral("，开单日期：") + last.date + QStringLiteral("，") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("之后的所有其他业务单据，确认吗？")))
        return;
    UnpostCount count;
    try {
        // Only the date goes in: the stocktake's number serves the question alone. A DatabaseError
        // is shown and ends the method, so the report below appears only after a completed run.
        count = unpostAfter(db(), last.date);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    Messages::info(unpostReport(count));
}

void TF_Kcpd::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Kcpd::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    // Any flag other than "2" is taken as the window's own document.
    const bool stored = flag == QLatin1String("2");
    prepareBill(rep, number, stored, false, [this] { return m_kind.templates.first(); });
    if (stored)
        return;
    // The header of a document being keyed is written only on save, so until then its warehouse,
    // date and note exist nowhere but in the controls. A stored document has left above with what
    // prepareBill gave it.
    rep.setVariable(QStringLiteral("ckName"), comCk->currentText());
    rep.setVariable(QStringLiteral("jhDate"), billDate());
    rep.setVariable(QStringLiteral("Note"), tnote->text());
    ListKit::setCompanyVariables(rep);
}
