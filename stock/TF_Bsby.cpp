// The loss and overflow window: its description on the screen, its header fields and kind
// switch, its saving and audit and its query tab; the frame does the rest.
#include "stock/TF_Bsby.h"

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
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "stock/StockDocumentQuery.h"
#include "stock/TF_Bsby_Add.h"
#include "stock/TF_Bsby_Cx.h"
#include "stock/TF_Bsby_Sele.h"
#include "stock/TF_ModiDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace stock;

namespace {

// Runs one window for two kinds of document, loss and overflow. On the entry tab comDjlx picks the
// kind; a change resets the date, the number and the grid, and the choice is locked while the
// document has lines. Saving hands a filled header to saveAsked and then starts over with initTab.
// The query tab keeps its own kind in comType and its own filters, which are read afresh whenever
// a query text is built, so the two tabs do not affect each other's kind. Several program-wide
// flags carry data between windows and are cleared around their use.
const QString CallerCode = QStringLiteral("bsby");

QVector<QueryModel::Column> goodsColumns()
{
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")}};
}

// Price and amount only where the cost may be seen.
QVector<QueryModel::Column> amountColumns(const QString &prefix, const QString &qtyCaption, const QString &note)
{
    // TotalDecimals is held as text and has to be converted, unlike the other two settings. The
    // prefix goes before the field names of price, quantity and amount; the note field is passed
    // whole.
    return {{prefix + QStringLiteral("dj"), QStringLiteral("单价"), AmountDecimals, RightSeeCost},
            {prefix + QStringLiteral("sl"), qtyCaption, QtyDecimals},
            {prefix + QStringLiteral("zje"), QStringLiteral("总金额"), TotalDecimals.toInt(), RightSeeCost},
            {note, QStringLiteral("备注")}};
}

const DocumentScreen &lossScreen()
{
    // Built on the first call and kept until the program ends, so the conversion of TotalDecimals
    // in its columns happens once. The named initialisers must stay in the order in which
    // DocumentScreen declares its members.
    static const DocumentScreen s{
        .entryTab = QStringLiteral("报损/报溢"),
        .pendingTab = QStringLiteral("报损/报溢审核"),
        .pendingNote = {QStringLiteral("“待审核”的报损报溢单只有变成“已审核”状态后，"),
                        QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态"),
                        QStringLiteral("的单据不允许再修改，“待审核”的允许修改。")},
        .entryColumns = goodsColumns() + amountColumns(QString(), QStringLiteral("数量"), QStringLiteral("dnote")),
        .pendingColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                           {QStringLiteral("rq"), QStringLiteral("开单日期")},
                           {QStringLiteral("djlx"), QStringLiteral("单据类型")},
                           {QStringLiteral("ck_name"), QStringLiteral("仓库名称")},
                           {QStringLiteral("u_name"), QStringLiteral("经办人")},
                           {QStringLiteral("a_name"), QStringLiteral("操作员")},
                           {QStringLiteral("note"), QStringLiteral("备注")}},
        .pendingLineColumns =
            goodsColumns() + amountColumns(QString(), QStringLiteral("数量"), QStringLiteral("dnote")),
        .entrySums = {QStringLiteral("sl"), QStringLiteral("zje")},
        .auditQuestion = QStringLiteral("您确定要审核当前选中的单据吗！"),
        .pendingMenu = {{QStringLiteral("审核单据(&Y)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("删除单据(&Z)"), DocumentScreen::PendingCommand::Delete}},
        .entryMenu = {QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"), QStringLiteral("删除商品(&Y)"),
                      QStringLiteral("打印单据(&Z)"), QStringLiteral("打印单据(&Y)"), QStringLiteral("预览单据(&Z)")},
        .barcodes = false,
    };
    return s;
}

// An empty result means no limit on warehouses. The operator's code is returned just when the
// binding is switched on and the role is not the administrator's.
QString boundOperator()
{
    return WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn ? CurAdminSn : QString();
}

// A kind's word in captions: "报损" or "报溢".
QString word(const DocumentKind &k) { return k.caption.mid(2); }

} // namespace

// The frame starts with the loss kind, which matches index 0 of both kind combos. The order below
// matters in places: the combos are filled before their signals are connected, and the query tab's
// helpers use comType and queryTab, so both must exist first.
TF_Bsby::TF_Bsby(QWidget *parent) : WarehouseDocumentWindow(LossKind(), lossScreen(), CallerCode, parent)
{
    setObjectName(QStringLiteral("F_Bsby"));
    setWindowTitle(QStringLiteral("商品报损/报溢"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };
    comDjlx = new QComboBox;
    // The order of the entries is the index passed to lossKindAt: 0 for loss, 1 for overflow.
    // comType below must list them in the same order.
    comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    comCk = new QComboBox;
    comCk->setMinimumWidth(140);
    labDate = new QLabel(QStringLiteral("报损日期："));
    // A second name for the date field of the frame, not a new widget; a change through either is
    // seen by both.
    dateBs = documentDate;
    ListKit::refuseTypedCharacters(tnote);

    g->addWidget(label(QStringLiteral("单据类型：")), 0, 0);
    g->addWidget(comDjlx, 0, 1);
    g->addWidget(label(QStringLiteral("仓库：")), 0, 2);
    g->addWidget(comCk, 0, 3);
    g->addWidget(labDate, 0, 4);
    g->addWidget(dateBs, 0, 5);
    g->addWidget(label(QStringLiteral("经办人：")), 1, 0);
    g->addLayout(handlerRow(), 1, 1);
    g->addWidget(label(QStringLiteral("备         注：")), 1, 2);
    g->addWidget(tnote, 1, 3, 1, 3);
    g->setColumnStretch(6, 1);
    // The title label is looked up by its text, so this has to run while it still shows the loss
    // title. If no label matches, the pointer stays null and the kind switch leaves the title
    // alone.
    labTitle = nullptr;
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QStringLiteral("商品报损单"))
            labTitle = l;
    // Connected after the items were added, because the first item added to an empty combo makes
    // it current and would set off the handler before the window is complete.
    connect(comDjlx, &QComboBox::currentIndexChanged, this, &TF_Bsby::comDjlxPropertiesChange);

    adjustCommands(QStringLiteral("添加商品(F2)"));

    // The query tab: the kind chosen in its type combo, three views.
    comType = new QComboBox;
    comType->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    labKey = new QLabel(QStringLiteral("单号或单据备注："));
    tkey = new QLineEdit;
    // The functions stored in the setup run when a view asks for its query, not now. Each one
    // reads the kind and the filters at that moment, so a change in the combo or the key needs no
    // new setup.
    queryTab = new StockQueryTab(
        m_kind,
        [this](StockQueryTab *tab) {
            QueryViews::Setup s;
            s.queryPrefix = QStringLiteral("Q_bsby");
            s.documents = [this, tab](Params &p) { return lossDocumentsSql(queryKind(), queryFilter(tab), p); };
            s.documentLines = [this](const Row &above, Params &p) {
                return lossLinesSql(queryKind(), above.text(QStringLiteral("gl_djh")), p);
            };
            s.summary = [this, tab](Params &p) { return lossSummarySql(queryKind(), queryFilter(tab), p); };
            s.summaryDocuments = [this, tab](const Row &above, Params &p) {
                return lossSummaryLinesSql(queryKind(), queryFilter(tab), above.text(QStringLiteral("g_sn")), p);
            };
            s.details = [this, tab](Params &p) { return lossDetailsSql(queryKind(), queryFilter(tab), p); };
            return s;
        },
        QStringLiteral("bsby"), this);
    queryTab->buttons->insertWidget(0, new QLabel(QStringLiteral("单据类型：")));
    queryTab->buttons->insertWidget(1, comType);
    queryTab->buttons->insertWidget(2, labKey);
    queryTab->buttons->insertWidget(3, tkey);
    // The view number is the index into the names, so their order has to match that of the views.
    // The kind's caption goes in front, for the kind being queried and not the one being entered.
    queryTab->printVariables = [this](report::Report &r) {
        const char *names[] = {"单据表", "汇总表", "明细表"};
        r.setVariable(QStringLiteral("bTitle"),
                      queryKind().caption + QString::fromUtf8(names[queryTab->views->view()]));
    };
    addQueryTab(queryTab, QStringLiteral("报损/报溢查询"), [this] { queryTab->btnSearchClick(); });
    setQueryCaptions();
    // Removes whatever connections the button has to the query tab itself. Otherwise a click could
    // run the tab's own handler as well as this window's dialog.
    disconnect(queryTab->btnAdvanced, nullptr, queryTab, nullptr);
    connect(queryTab->btnAdvanced, &QPushButton::clicked, this, &TF_Bsby::btnAdvancedClick);
    connect(queryTab, &StockQueryTab::viewDocument, this, [this](const QString &n) { preview(n, true); });
    connect(queryTab, &StockQueryTab::closeRequested, this, &QDialog::close);
    // The captions come before the search, so the grids already have the columns of the new kind
    // when its rows arrive.
    connect(comType, &QComboBox::currentIndexChanged, this, [this] {
        setQueryCaptions();
        queryTab->btnSearchClick();
    });
    // The key is compared with different notes depending on the view, and the label says which:
    // the document's note in the documents view, the goods line's note in the other two.
    connect(queryTab->views, &QueryViews::viewChosen, this, [this] {
        labKey->setText(queryTab->views->view() == QueryViews::Documents ? QStringLiteral("单号或单据备注：")
                                                                         : QStringLiteral("单号或商品备注："));
    });
    connect(tkey, &QLineEdit::returnPressed, queryTab, &StockQueryTab::btnSearchClick);
    // Each entry to the query tab starts from the loss kind and without the advanced filters, so
    // choices made there last until the tab is left. Index 2 is the query tab, after the entry and
    // pending tabs; adding a tab before it would need a new number here.
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i != 2)
            return;
        {
            // Without the block, setting the index back from overflow would start a search while
            // the old warehouse and handler filters still apply. As the signal is held back, the
            // captions are set by hand below.
            const QSignalBlocker block(comType);
            comType->setCurrentIndex(0);
        }
        m_ckSn.clear();
        m_userSn.clear();
        m_stocktakeOnly = false;
        setQueryCaptions();
        queryTab->enterTab();
    });
}

// Not the same as kind(), which belongs to the entry tab. The query tab may show overflows while a
// loss is being entered.
const DocumentKind &TF_Bsby::queryKind() const { return lossKindAt(comType->currentIndex()); }

// Put together anew on each call from three sources: the date range of the tab, the key field, and
// the choices kept from the advanced dialog. The warehouse binding is added here, so all the views
// that use the filter respect it.
LossQueryFilter TF_Bsby::queryFilter(StockQueryTab *tab) const
{
    const auto range = tab->filter();
    LossQueryFilter f;
    f.from = range.from;
    f.to = range.to;
    f.key = tkey->text();
    f.warehouseSn = m_ckSn;
    f.handlerSn = m_userSn;
    f.stocktakeLossesOnly = m_stocktakeOnly;
    f.boundOperatorSn = boundOperator();
    return f;
}

// Needed whenever comType changes, also when its signal is blocked, since the columns are replaced
// as a whole. The list of documents and the details share the same head and people columns.
void TF_Bsby::setQueryCaptions()
{
    // The captions follow the kind: "报损单号", "报损日期", "报损数量" or their overflow words.
    const QString w = word(queryKind());
    const QVector<QueryModel::Column> head{{QStringLiteral("gl_djh"), w + QStringLiteral("单号")},
                                           {QStringLiteral("rq"), w + QStringLiteral("日期")},
                                           {QStringLiteral("ck_name"), QStringLiteral("仓库名称")}};
    const QVector<QueryModel::Column> people{{QStringLiteral("checker"), QStringLiteral("审核人")},
                                             {QStringLiteral("chkrq"), QStringLiteral("审核日期")},
                                             {QStringLiteral("u_name"), QStringLiteral("经办人")},
                                             {QStringLiteral("a_name"), QStringLiteral("操作员")}};
    const auto amounts = amountColumns(QString(), w + QStringLiteral("数量"), QStringLiteral("dnote"));
    QueryViews *v = queryTab->views;
    v->gridDjb->setColumns(head + people
                           + QVector<QueryModel::Column>{{QStringLiteral("note"), QStringLiteral("备注")}});
    v->gridDjb2->setColumns(goodsColumns()
                            + QVector<QueryModel::Column>{{QStringLiteral("gc_name"), QStringLiteral("商品类别")}}
                            + amounts);
    // The summary shows a quantity but no price or amount; those appear in the lines below it,
    // which list the documents of the chosen goods.
    v->gridHzb->setColumns(
        goodsColumns()
        + QVector<QueryModel::Column>{{QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                                      {QStringLiteral("g_bz"), QStringLiteral("商品备注")},
                                      {QStringLiteral("sl"), w + QStringLiteral("数量"), QtyDecimals}});
    v->gridHzb2->setColumns(head + amounts + people);
    v->gridMxb->setColumns(head + goodsColumns() + amounts + people);
}

// The dialog reports through ModeFlag, where "1" means confirmed; the result of exec is not used.
// The flag is emptied first so that a "1" left from elsewhere cannot pass for a confirmation. If
// the dialog is not confirmed, the earlier filters stay and no search is made.
void TF_Bsby::btnAdvancedClick()
{
    ModeFlag.clear();
    TF_Bsby_Cx dialog(&queryKind() == &OverflowKind(), this);
    dialog.exec();
    if (ModeFlag != QLatin1String("1"))
        return;
    ModeFlag.clear();
    m_ckSn = ComboCode(dialog.comCk);
    m_userSn = ComboCode(dialog.comUser);
    m_stocktakeOnly = dialog.chkPd->isChecked();
    queryTab->btnSearchClick();
}

QString TF_Bsby::warehouseSn() const { return ComboCode(comCk); }

GoodsPicker *TF_Bsby::goodsPicker() { return madeOnce(m_picker); }

LineEditor *TF_Bsby::lineEditor() { return madeOnce(m_editor); }

HeaderChanger *TF_Bsby::headerChanger() { return madeOnce(m_changer); }

// The operator's code is passed on just when the filter is bound; an empty one stands for no
// limit.
QString TF_Bsby::pendingSql(const documents::PendingFilter &f, Params &params)
{
    return lossPendingSql(f.key, f.bound ? f.operatorSn : QString(), params);
}

// The handlers and warehouses have to be loaded before initTab, which presets an entry in the
// warehouse combo.
void TF_Bsby::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    fillHandlers();
    FillDocumentWarehouses(comCk);
    initTab();
}

// Brings the entry tab back to a new loss document, both on activation and after a save.
// CallerFlag has to be read at the start, since it is emptied further down.
void TF_Bsby::initTab()
{
    const bool pendingFirst = CallerFlag == QLatin1String("yyfx");
    {
        // Setting index 0 gives no signal when it is 0 already, and one when it was 1. Blocking it
        // and calling the handler directly makes the handler run exactly once in both cases.
        const QSignalBlocker block(comDjlx);
        comDjlx->setCurrentIndex(0);
    }
    setKind(LossKind());
    comDjlxPropertiesChange(0);
    startNewDocument();
    presetWarehouse(comCk);
    updateBottomJe();
    actChangeHeader->setEnabled(RightChangeBillDate);
    CallerFlag.clear();
    PrintingFlag = QStringLiteral("0");
    // Comes last, so the window opens on the pending tab with the entry tab already prepared
    // behind it.
    if (pendingFirst)
        tabs()->setCurrentIndex(1);
}

// The kind is set first because the title, the number and the grid that follow belong to it. The
// date returns to today, so a date chosen before the switch is lost.
void TF_Bsby::comDjlxPropertiesChange(int index)
{
    const DocumentKind &k = lossKindAt(index);
    setKind(k);
    if (labTitle)
        labTitle->setText(k.caption + QStringLiteral("单"));
    labDate->setText(word(k) + QStringLiteral("日期："));
    {
        // Blocks the date field's own reaction to the change, since the number and the grid are
        // renewed below in any case.
        const QSignalBlocker block(dateBs);
        dateBs->setDate(QDate::currentDate());
    }
    // With the signal blocked, the applied date is brought into line here by hand.
    AppliedBillDate = billDate();
    jsn->setText(documents::numberOverHeaders(db(), k, billDate()));
    // Reloads the grid for the number now in force, so it must follow the line that puts the new
    // number into jsn. The buttons and locks after it depend on the rows loaded.
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

// Reads the row count of the grid, so it has to be called after each reload. Once the last line is
// deleted, both combos open again.
void TF_Bsby::updateBottomJe()
{
    // The kind and the warehouse stay chosen while the document has lines.
    const bool empty = cxGridView->rowCount() == 0;
    comDjlx->setEnabled(empty);
    comCk->setEnabled(empty);
}

// Index -1 means that no kind is selected; the picker is then not opened. Otherwise the grid is
// reloaded afterwards whether or not lines were added, and the locks are set from the result.
void TF_Bsby::show_Add_Form()
{
    if (comDjlx->currentIndex() < 0) {
        Messages::info(QStringLiteral("请选择单据类型！"));
        comDjlx->setFocus();
        return;
    }
    DocumentWindow::show_Add_Form();
    openGridViewData(billNo());
    setLineButtons();
    updateBottomJe();
}

// The settings and the header are read once, before any question is asked, so the test, the
// question and the save work with the same values.
void TF_Bsby::btnOKClick()
{
    const auto s = currentTransferSettings();
    const DocumentKind &k = kind();
    LossHeader h;
    h.billNo = billNo();
    h.warehouseSn = warehouseSn();
    h.date = billDate();
    h.handlerSn = ComboCode(comUser);
    h.note = tnote->text();
    // The functions refer to the local variables of this method, so saveAsked has to be finished
    // with them when it returns. The one called at the end resets the window to the loss kind,
    // while k still names the kind that was saved.
    saveAsked({
        .refusal = [&] { return checkLossSave(db(), k, h, s.operatorName); },
        .auditOnSave = s.auditOnSave,
        .auditedQuestion = QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以取消审核！"),
        .pendingQuestion = QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的报损报溢"
                                          "单，可以在“待审核报损\r\n\r\n报溢单”面板中，进行修改及审核操作！"),
        .save = [&] { return saveLossOrOverflow(db(), k, h, s); },
        .audit = [&](const QString &number) { return auditLossOrOverflow(db(), number); },
        .done = [this](const QString &) { initTab(); },
    });
}

// Turns the audit result into the form the frame expects: an empty text for success, else the
// reason.
QString TF_Bsby::auditDocument(const QString &number)
{
    const StockAuditResult r = auditLossOrOverflow(db(), number);
    return r.ok ? QString() : r.message;
}

// The kind comes from the number and not from the entry tab, because a document printed from the
// pending or query tab may be of the other kind.
void TF_Bsby::setPrinPara(const QString &number, bool stored, report::Report &rep)
{
    const DocumentKind &k = kindOf(number);
    // The first template is used when the cost may be seen, the second when it may not.
    prepareBill(rep, number, stored, false,
                [&k] { return RightSeeCost ? k.templates.value(0) : k.templates.value(1); });
    // The variables below are taken from the fields on the screen, which belong to the document
    // being entered. For a stored one they would show the wrong data.
    if (stored)
        return;
    rep.setVariable(QStringLiteral("title"), k.documentName);
    rep.setVariable(QStringLiteral("jhDate"), billDate());
    rep.setVariable(QStringLiteral("aName"), CurAdminName);
    rep.setVariable(QStringLiteral("ckName"), comCk->currentText());
    rep.setVariable(QStringLiteral("uName"), comUser->currentText());
    rep.setVariable(QStringLiteral("dNote"), tnote->text().trimmed());
    ListKit::setCompanyVariables(rep);
}
