// The split and bundle window: entry in two steps, pending and query tabs of both kinds.
#include "stock/TF_Cfkb.h"

#include "common/BillNo.h"
#include "common/CancelAudit.h"
#include "frame/Combos.h"
#include "common/DocumentKind.h"
#include "common/PrintPrep.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SessionMark.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/DocumentContext.h"
#include "frame/DocumentGrid.h"
#include "frame/GoodsList.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "frame/StoredBillView.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "stock/SplitBundle.h"
#include "stock/TF_Cfkb_Add.h"
#include "stock/TF_Cfkb_Cx.h"
#include "stock/TF_Cfkb_Sele.h"
#include "stock/TF_ModiDate.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace stock;

namespace {

// The words of a kind in captions: "拆分" or "捆绑".
QString word(int side) { return side == TF_Cfkb::Split ? QStringLiteral("拆分") : QStringLiteral("捆绑"); }

// Gives the operator code by which the pending and the audited lists are narrowed. It is empty
// when WarehouseBindingOn is not "1" or when the operator has the role AdminRoleSn. searchPending
// and searchQuery both use it, so the two lists follow one rule.
QString boundOperator()
{
    return WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn ? CurAdminSn : QString();
}

QString number(double v) { return QString::number(v, 'g', 15); }

QLabel *valueLabel()
{
    auto *l = new QLabel;
    l->setMinimumWidth(90);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// The lines of a saved document, as the pending and query tabs show them.
QVector<QueryModel::Column> documentLineColumns(int side)
{
    // The last caption turns with the side. The lines of a split are goods coming in and those of
    // a bundle are goods going out, so it is the reverse of the warehouse caption that
    // documentColumns gives the header.
    return {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
            {QStringLiteral("dj"), QStringLiteral("单价"), AmountDecimals, RightSeeCost},
            {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals},
            {QStringLiteral("zje"), QStringLiteral("总金额"), TotalDecimals.toInt(), RightSeeCost},
            {QStringLiteral("dw_name"), QStringLiteral("单位")},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
            {QStringLiteral("color_name"), QStringLiteral("颜色")},
            {QStringLiteral("ck_name"), side == TF_Cfkb::Split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库")}};
}

// The documents of a pending or query list.
QVector<QueryModel::Column> documentColumns(int side, bool audited)
{
    // The kind's word is put into the captions, so one column set serves both sides: an audited
    // split shows 拆分单号 where a pending one shows 单据号.
    const QString w = word(side);
    QVector<QueryModel::Column> c{
        {QStringLiteral("gl_djh"), audited ? w + QStringLiteral("单号") : QStringLiteral("单据号")},
        {QStringLiteral("rq"), w + QStringLiteral("日期")},
        {QStringLiteral("ck_name"), side == TF_Cfkb::Split ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库")},
        {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
        {QStringLiteral("g_name"), QStringLiteral("商品名称")},
        {QStringLiteral("cbj"), QStringLiteral("成本价"), AmountDecimals, RightSeeCost},
        {QStringLiteral("sl"), QStringLiteral("数量"), QtyDecimals},
        {QStringLiteral("zje"), QStringLiteral("总金额"), TotalDecimals.toInt(), RightSeeCost}};
    // Auditor and audit date appear only in the list of audited splits; the bundle query goes from
    // the amount straight to the handler.
    if (audited && side == TF_Cfkb::Split)
        c += {{QStringLiteral("checker"), QStringLiteral("审核人")}, {QStringLiteral("chkrq"), QStringLiteral("审核日期")}};
    c += {{QStringLiteral("u_name"), QStringLiteral("经办人")},
          {QStringLiteral("a_name"), QStringLiteral("操作员")},
          {QStringLiteral("note"), QStringLiteral("备注")}};
    return c;
}

} // namespace

// Builds all six tabs and the goods panel once, without reading data. Columns and rights are
// applied in FormActivate, and each tab loads its own data when it becomes current. Switching back
// to an entry tab therefore starts a new entry and does not resume the former one.
TF_Cfkb::TF_Cfkb(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    auto *lay = new QVBoxLayout(this);
    tabs = new QTabWidget;
    lay->addWidget(tabs);
    // The order is fixed: split and bundle alternate within entry, pending and query. The page of
    // a side is found by adding the side to the first tab of its group, and side() takes the index
    // modulo 2, so a new tab in between would break both.
    const char *captions[] = {"商品拆分", "商品捆绑", "待审核拆分单", "待审核捆绑单", "拆分查询", "捆绑查询"};
    QWidget *pages[6];
    for (int i = 0; i < 6; ++i) {
        pages[i] = new QWidget;
        tabs->addTab(pages[i], QString::fromUtf8(captions[i]));
    }
    for (int s : {Split, Bundle}) {
        buildEntry(s, pages[SplitEntryTab + s]);
        buildPending(s, pages[SplitPendingTab + s]);
        buildQuery(s, pages[SplitQueryTab + s]);
    }
    buildGoodsPanel();
    // Connected after the pages are added, because QTabWidget already reports a current tab when
    // it gets its first page, and initEntry would then run on a window that is not built yet.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int i) {
        goodsPanel->hide();
        if (i == BundleEntryTab)
            initEntry(Bundle);
        else if (i == SplitEntryTab)
            initEntry(Split);
        else if (i == SplitPendingTab || i == BundlePendingTab)
            searchPending(i - SplitPendingTab);
        else
            enterQuery(i - SplitQueryTab);
    });
    bindKey(Qt::Key_F2, [this] { keyF2(); });
    bindKey(Qt::Key_F5, [this] { keyF5(); });
    // Escape works in two stages: an open goods panel is closed first, and only the next press
    // closes the window.
    bindKey(Qt::Key_Escape, [this] {
        if (!goodsPanel->isHidden())
            goodsPanel->hide();
        else
            close();
    });
    resize(1100, 680);
}

// Defined here, where platform/Report.h makes the report type complete, since m_report has to
// delete the report it holds.
TF_Cfkb::~TF_Cfkb() = default;

const DocumentKind &TF_Cfkb::kindAt(int s) const { return s == Split ? SplitKind() : BundleKind(); }

// Works on the alternating tab order: tabs 0, 2 and 4 are the split side, tabs 1, 3 and 5 the
// bundle side.
int TF_Cfkb::side() const { return tabs->currentIndex() % 2; }

QString TF_Cfkb::today() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Builds one entry tab as a stack of two pages, the lines and the preview, under a header shared
// by both. The lambdas capture the side and look up entry[s] when they run, so the same code
// serves split and bundle.
void TF_Cfkb::buildEntry(int s, QWidget *page)
{
    Entry &e = entry[s];
    const QString w = word(s);
    const bool split = s == Split;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(split ? QStringLiteral("商品拆分是把库存中已有的某种商品拆分成其他几种商品!")
                                    : QStringLiteral("商品捆绑是把库存中已有的几种商品捆绑成其他某种商品!")));
    top->addStretch();
    e.labNo = new QLabel(QStringLiteral("单号："));
    top->addWidget(e.labNo);
    lay->addLayout(top);

    auto *head = new QGridLayout;
    e.comCk = new QComboBox;
    e.comCk->setMinimumWidth(140);
    e.dateCf = new QDateEdit;
    e.dateCf->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e.dateCf->setCalendarPopup(true);
    e.tgsn = new QLineEdit;
    e.tgsn->setMaxLength(32);
    ListKit::refuseTypedCharacters(e.tgsn);
    e.btnGoods = makeButton(QStringLiteral("…"), [this, s] { showGoodsList(s); });
    e.btnGoods->setFixedWidth(28);
    e.tsl = new QLineEdit(QStringLiteral("1"));
    head->addWidget(new QLabel(split ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库：")), 0, 0);
    head->addWidget(e.comCk, 0, 1);
    head->addWidget(new QLabel(w + QStringLiteral("日期：")), 0, 2);
    head->addWidget(e.dateCf, 0, 3);
    head->addWidget(new QLabel(split ? QStringLiteral("被拆商品编号：") : QStringLiteral("捆绑成的商品：")), 1, 0);
    auto *code = new QHBoxLayout;
    code->addWidget(e.tgsn, 1);
    code->addWidget(e.btnGoods);
    head->addLayout(code, 1, 1);
    head->addWidget(new QLabel(w + QStringLiteral("数量：")), 1, 2);
    head->addWidget(e.tsl, 1, 3);
    head->setColumnStretch(4, 1);
    lay->addLayout(head);

    auto *info = new QGroupBox(split ? QStringLiteral("被拆分的商品信息") : QStringLiteral("捆绑成的商品信息"));
    auto *ig = new QGridLayout(info);
    int n = 0;
    // Places caption and value as a pair, four pairs to a row: the seventh field has n = 6 and
    // lands in row 1, columns 4 and 5. The value label is stored through the reference, and the
    // caption is returned so that the cost fields can be hidden together with their captions.
    auto labelled = [&](const QString &caption, QLabel *&value) {
        value = valueLabel();
        auto *c = new QLabel(caption);
        ig->addWidget(c, n / 4, (n % 4) * 2);
        ig->addWidget(value, n / 4, (n % 4) * 2 + 1);
        ++n;
        return c;
    };
    labelled(split ? QStringLiteral("被拆商品名称：") : QStringLiteral("捆绑成的商品："), e.gname);
    labelled(QStringLiteral("规格型号："), e.ggname);
    labelled(QStringLiteral("单        位："), e.dwname);
    labelled(QStringLiteral("颜        色："), e.colorname);
    labelled(QStringLiteral("当前库存："), e.gkc);
    // The chain depends on the left-to-right order of the << operator: labelled must have filled
    // e.gcbj before it is read as the second item. applyRights shows or hides what is collected
    // here.
    e.costLabels << labelled(QStringLiteral("成  本  价："), e.gcbj) << e.gcbj;
    e.costLabels << labelled(w + QStringLiteral("总额："), e.gzje) << e.gzje;
    lay->addWidget(info);

    e.steps = new QStackedWidget;
    lay->addWidget(e.steps, 1);
    // The lines step.
    auto *linesPage = new QWidget;
    auto *ll = new QVBoxLayout(linesPage);
    ll->setContentsMargins(0, 0, 0, 0);
    auto *group = new QGroupBox(split ? QStringLiteral("拆分成的商品") : QStringLiteral("捆绑的商品"));
    auto *gl = new QVBoxLayout(group);
    e.lines = new DocumentGrid(split ? QStringLiteral("Q_Cfsp") : QStringLiteral("Q_Kbsp"));
    gl->addWidget(e.lines);
    ll->addWidget(group, 1);
    auto *lb = new QHBoxLayout;
    e.btnAdd = makeButton(QStringLiteral("新增商品(F2)"), [this, s] { addLines(s); });
    e.btnModi = makeButton(QStringLiteral("修改"), [this, s] { modifyLine(s); });
    e.btnDel = makeButton(QStringLiteral("删除"), [this, s] { deleteLine(s); });
    e.btnPrin = new QToolButton;
    e.btnPrin->setText(QStringLiteral("打印"));
    e.btnPrin->setPopupMode(QToolButton::InstantPopup);
    auto *printMenu = new QMenu(e.btnPrin);
    printMenu->addAction(QStringLiteral("打印单据(&Y)"), this, [this, s] { printEntry(s, false); });
    printMenu->addAction(QStringLiteral("预览单据(&Z)"), this, [this, s] { printEntry(s, true); });
    e.btnPrin->setMenu(printMenu);
    e.comUser = new QComboBox;
    e.comUser->setMinimumWidth(110);
    e.tnote = new QLineEdit;
    e.tnote->setMaxLength(100);
    ListKit::refuseTypedCharacters(e.tnote);
    e.btnNext = makeButton(QStringLiteral("下一步(&N)"), [this, s] { btnNextClick(s); });
    e.btnCancel = makeButton(QStringLiteral("取消(Esc)"), [this] { close(); });
    for (QWidget *b : std::initializer_list<QWidget *>{e.btnAdd, e.btnModi, e.btnDel, e.btnPrin})
        lb->addWidget(b);
    lb->addWidget(new QLabel(QStringLiteral("经办人：")));
    lb->addWidget(e.comUser);
    lb->addWidget(new QLabel(QStringLiteral("备 注：")));
    lb->addWidget(e.tnote, 1);
    lb->addWidget(e.btnNext);
    lb->addWidget(e.btnCancel);
    ll->addLayout(lb);
    e.steps->addWidget(linesPage);
    // The preview step.
    auto *previewPage = new QWidget;
    auto *pl = new QVBoxLayout(previewPage);
    pl->setContentsMargins(0, 0, 0, 0);
    auto *pg = new QGroupBox(w + QStringLiteral("结果"));
    auto *pgl = new QVBoxLayout(pg);
    e.preview = new DocumentGrid(QStringLiteral("Q_Cfsptmp"));
    pgl->addWidget(e.preview);
    pl->addWidget(pg, 1);
    pl->addWidget(new QLabel(QStringLiteral("在确定拆分结果没有错误后，点击“确定”按钮完成") + w
                             + QStringLiteral("。\n仓库金额与入库金额不相符时，差价将写入营业费用--") + w
                             + QStringLiteral("差价中，可在营业情况表中查询。")));
    auto *pb = new QHBoxLayout;
    pb->addStretch();
    e.btnPrev = makeButton(QStringLiteral("上一步(&P)"), [this, s] { btnPrevClick(s); });
    e.btnOk = makeButton(QStringLiteral("确定(F5)"), [this, s] { btnOkClick(s); });
    e.btnCancel2 = makeButton(QStringLiteral("取消(Esc)"), [this] { close(); });
    for (QPushButton *b : {e.btnPrev, e.btnOk, e.btnCancel2})
        pb->addWidget(b);
    pl->addLayout(pb);
    e.steps->addWidget(previewPage);

    connect(e.lines, &DocumentGrid::rowDoubleClicked, this, [this, s] { modifyLine(s); });
    // Fires for typed and for set text alike, so code that resets the quantity either blocks the
    // signal or clears the cost and stock labels first.
    connect(e.tsl, &QLineEdit::textChanged, this, [this, s] { quantityChanged(s); });
    connect(e.comCk, &QComboBox::currentIndexChanged, this, [this, s] { warehouseChanged(s); });
    connect(e.dateCf, &QDateEdit::editingFinished, this, [this, s] { dateLeft(s); });
    // textEdited reports typing only, so the code written by takeGoods, warehouseChanged or
    // initEntry does not open the panel.
    connect(e.tgsn, &QLineEdit::textEdited, this, [this, s](const QString &text) {
        // The list is read from the database only when the panel opens or last served the other
        // side. Further keystrokes just change the filter on the rows already there.
        if (goodsPanel->isHidden() || m_goodsSide != s)
            fillGoods(s);
        goodsPanel->show();
        goodsPanel->raise();
        tfind->setText(text.trimmed());
        // Set directly as well, because the find box reports a change only when its text differs.
        // After a fresh read it may already hold the typed text, and the new list still needs the
        // filter.
        goodsList->model()->setFilter(text.trimmed());
    });
}

// Builds one pending tab: the document list above and the lines of its current row below. Moving
// in the list reads the lines again through showPendingLines, and the handlers ask for the current
// number when they run, so nothing here stores a number.
void TF_Cfkb::buildPending(int s, QWidget *page)
{
    Pending &p = pending[s];
    const QString w = word(s);
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("说明：“待审核”的商品") + w + QStringLiteral("单只有变成“已审核”状态后，\n")
                            + QStringLiteral("才能使库存量、账务等信息发生变化。“已审核”状态\n")
                            + QStringLiteral("的单据不允许再修改，“待审核”的允许修改。"));
    top->addWidget(note);
    top->addStretch();
    p.btnView = makeButton(QStringLiteral("查看单据"), [this, s] { previewStored(pendingNumber(s)); });
    p.btnDelDoc = makeButton(QStringLiteral("删除单据"), [this, s] { deletePendingDocument(s); });
    p.btnExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    p.btnPrint = makeButton(QStringLiteral("打印"), [this, s] { printList(s, false); });
    p.btnCheckAll = makeButton(QStringLiteral("审核全部"), [this, s] { auditAllPending(s); });
    p.btnExport = makeButton(QStringLiteral("导出"), [this, s] { exportGrid(pending[s].list); });
    p.btnChangeDate = makeButton(QStringLiteral("更改日期"), [this, s] { changePendingDate(s); });
    for (QPushButton *b : {p.btnView, p.btnDelDoc, p.btnExit, p.btnPrint, p.btnCheckAll, p.btnExport, p.btnChangeDate})
        top->addWidget(b);
    lay->addLayout(top);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询：")));
    p.tkey = new QLineEdit;
    ListKit::refuseTypedCharacters(p.tkey);
    search->addWidget(p.tkey, 1);
    p.btnSearch = makeButton(QStringLiteral("查询(F2)"), [this, s] { searchPending(s); });
    search->addWidget(p.btnSearch);
    lay->addLayout(search);
    p.list = new DocumentGrid(s == Split ? QStringLiteral("Q_Cfsh") : QStringLiteral("Q_Kbsh"));
    lay->addWidget(p.list, 3);
    auto *mid = new QHBoxLayout;
    p.labNumber = new QLabel(QStringLiteral("单据编号："));
    mid->addWidget(p.labNumber);
    mid->addStretch();
    p.btnAddLine = makeButton(QStringLiteral("新增商品"), [this, s] { addPendingLine(s); });
    p.btnModiLine = makeButton(QStringLiteral("修改商品"), [this, s] { modifyPendingLine(s); });
    p.btnDelLine = makeButton(QStringLiteral("删除商品"), [this, s] { deletePendingLine(s); });
    for (QPushButton *b : {p.btnAddLine, p.btnModiLine, p.btnDelLine})
        mid->addWidget(b);
    lay->addLayout(mid);
    p.lines = new DocumentGrid(s == Split ? QStringLiteral("Q_Cfsh2") : QStringLiteral("Q_Kbsh2"));
    lay->addWidget(p.lines, 2);
    p.menu = new QMenu(this);
    // Only the audit action is kept in a member, since applyRights has to enable or disable it.
    p.actAudit = p.menu->addAction(QStringLiteral("审核单据(&Y)"), this, [this, s] { auditPending(s); });
    p.menu->addAction(QStringLiteral("删除单据(&Z)"), this, [this, s] { deletePendingDocument(s); });
    p.list->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(p.list->view(), &QWidget::customContextMenuRequested, this,
            [this, s](const QPoint &at) { pending[s].menu->exec(pending[s].list->view()->viewport()->mapToGlobal(at)); });
    connect(p.list, &DocumentGrid::currentRowChanged, this, [this, s] { showPendingLines(s); });
    connect(p.list, &DocumentGrid::rowDoubleClicked, this, [this, s] { previewStored(pendingNumber(s)); });
    connect(p.lines, &DocumentGrid::rowDoubleClicked, this, [this, s] { modifyPendingLine(s); });
    connect(p.tkey, &QLineEdit::returnPressed, this, [this, s] { searchPending(s); });
}

// Builds one query tab in the same two-level form as the pending one, but with no way to change
// lines. Enter in the goods code box, a chosen date preset and the search button all end in
// searchQuery.
void TF_Cfkb::buildQuery(int s, QWidget *page)
{
    Query &q = query[s];
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    q.dateRange = new DateRangeBar;
    top->addWidget(q.dateRange);
    top->addWidget(new QLabel(QStringLiteral("商品编号：")));
    q.tkey = new QLineEdit;
    ListKit::refuseTypedCharacters(q.tkey);
    top->addWidget(q.tkey);
    q.btnSearch = makeButton(QStringLiteral("查询(F2)"), [this, s] { searchQuery(s); });
    top->addWidget(q.btnSearch);
    top->addStretch();
    lay->addLayout(top);
    auto *buttons = new QHBoxLayout;
    q.btnView = makeButton(QStringLiteral("查看单据"), [this, s] {
        if (query[s].list->rowCount())
            previewStored(query[s].list->query()->field(QStringLiteral("gl_djh")));
    });
    q.btnAdvanced = makeButton(QStringLiteral("高级查询"), [this, s] { advancedQuery(s); });
    q.btnExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    q.btnUnChk = makeButton(QStringLiteral("取消审核"), [this, s] { cancelAudit(s); });
    q.btnExport = makeButton(QStringLiteral("导出"), [this, s] { exportGrid(query[s].list); });
    q.btnPrint = makeButton(QStringLiteral("打印"), [this, s] { printList(s, true); });
    buttons->addStretch();
    for (QPushButton *b : {q.btnView, q.btnAdvanced, q.btnExit, q.btnUnChk, q.btnExport, q.btnPrint})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    q.list = new DocumentGrid(s == Split ? QStringLiteral("Q_Cfcx") : QStringLiteral("Q_Kbcx"));
    lay->addWidget(q.list, 3);
    q.labNumber = new QLabel(QStringLiteral("单据详细信息："));
    lay->addWidget(q.labNumber);
    q.lines = new DocumentGrid(s == Split ? QStringLiteral("Q_Cfcx2") : QStringLiteral("Q_Kbcx2"));
    lay->addWidget(q.lines, 2);
    connect(q.list, &DocumentGrid::currentRowChanged, this, [this, s] { showQueryLines(s); });
    // Goes through the button, so a double click does the same as a press, including the check for
    // an empty list.
    connect(q.list, &DocumentGrid::rowDoubleClicked, q.btnView, &QPushButton::click);
    connect(q.dateRange, &DateRangeBar::presetChosen, this, [this, s] { searchQuery(s); });
    connect(q.tkey, &QLineEdit::returnPressed, this, [this, s] { searchQuery(s); });
}

// One panel serves both entry tabs. It is a child of the window and not part of a layout, so
// fillGoods can place it under the code box of the side in use, and m_goodsSide remembers which
// side that is.
void TF_Cfkb::buildGoodsPanel()
{
    goodsPanel = new QFrame(this);
    static_cast<QFrame *>(goodsPanel)->setFrameShape(QFrame::Box);
    goodsPanel->setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(goodsPanel);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查找商品：")));
    tfind = new QLineEdit;
    ListKit::refuseTypedCharacters(tfind);
    top->addWidget(tfind, 1);
    lay->addLayout(top);
    goodsList = new GoodsList;
    goodsList->model()->setSearchFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    lay->addWidget(goodsList, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    btnGoodsOk = makeButton(QStringLiteral("确定(F5)"), [this] { takeGoods(); });
    btnGoodsExit = makeButton(QStringLiteral("退出(Esc)"), [this] { goodsPanel->hide(); });
    b->addWidget(btnGoodsOk);
    b->addWidget(btnGoodsExit);
    lay->addLayout(b);
    goodsPanel->resize(760, 320);
    goodsPanel->hide();
    connect(tfind, &QLineEdit::textChanged, this,
            [this](const QString &text) { goodsList->model()->setFilter(text.trimmed()); });
    connect(goodsList->view(), &QTableView::doubleClicked, this, [this] { takeGoods(); });
    // A header click reads the list again in that order, the filter kept.
    connect(goodsList, &GoodsList::sortRequested, this, [this](const QString &field, bool descending) {
        // The side comes from the last fillGoods, so warehouse and document number belong to the
        // entry the panel was opened for.
        const int s = m_goodsSide;
        Params p;
        const QString sql =
            headerGoodsSql(kindAt(s), ComboCode(entry[s].comCk), entry[s].number, field, descending, p);
        // Saved before the query is replaced, then put back, so that sorting does not lose what
        // the operator searched for.
        const QString filter = goodsList->model()->filter();
        goodsList->model()->setQuery(sql, p);
        goodsList->model()->setFilter(filter);
    });
}

// ---------------------------------------------------------------------------------------
// Activation and rights

void TF_Cfkb::FormActivate()
{
    applyFontSize();
    {
        // Without the blocker a change of tab would run initEntry from the tab handler, before the
        // columns below are set. initEntry(Split) is called once, after them.
        const QSignalBlocker block(tabs);
        tabs->setCurrentIndex(SplitEntryTab);
    }
    // Columns are set at activation and not in the constructor, because they take the decimal
    // places and the cost right as they are at this moment.
    for (int s : {Split, Bundle}) {
        Entry &e = entry[s];
        e.steps->setCurrentIndex(0);
        e.lines->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                             {QStringLiteral("g_name"),
                              s == Split ? QStringLiteral("拆分成商品的名称") : QStringLiteral("被捆绑的商品名称")},
                             {QStringLiteral("dw_name"), QStringLiteral("单位")},
                             {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                             {QStringLiteral("color_name"), QStringLiteral("颜色")},
                             {QStringLiteral("dj"), word(s) + QStringLiteral("单价"), AmountDecimals, RightSeeCost},
                             {QStringLiteral("sl"), word(s) + QStringLiteral("数量"), QtyDecimals},
                             {QStringLiteral("zje"), QStringLiteral("总金额"), TotalDecimals.toInt(), RightSeeCost},
                             {QStringLiteral("ck_name"), s == Split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库")}});
        e.lines->setSums({QStringLiteral("sl"), QStringLiteral("zje")});
        e.preview->setColumns(
            {{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
             {QStringLiteral("g_name"), QStringLiteral("商品名称")},
             {QStringLiteral("tmp_cksl"), QStringLiteral("出库数量"), QtyDecimals},
             {QStringLiteral("tmp_ckje"), QStringLiteral("出库金额"), TotalDecimals.toInt(), RightSeeCost},
             {QStringLiteral("tmp_rksl"), QStringLiteral("入库数量"), QtyDecimals},
             {QStringLiteral("tmp_rkje"), QStringLiteral("入库金额"), TotalDecimals.toInt(), RightSeeCost},
             {QStringLiteral("tmp_currkc"), QStringLiteral("当前库存数量"), QtyDecimals},
             {QStringLiteral("tmp_kc"), word(s) + QStringLiteral("后库存数量"), QtyDecimals}});
        e.preview->setSums({QStringLiteral("tmp_cksl"), QStringLiteral("tmp_ckje"), QStringLiteral("tmp_rksl"),
                            QStringLiteral("tmp_rkje")});
        pending[s].list->setColumns(documentColumns(s, false));
        pending[s].lines->setColumns(documentLineColumns(s));
        query[s].list->setColumns(documentColumns(s, true));
        query[s].lines->setColumns(documentLineColumns(s));
    }
    // Only the split entry is prepared, as its tab is the current one. The bundle entry gets its
    // number and lists when its tab is entered.
    initEntry(Split);
    FormFlag = QStringLiteral("cfkb");
    applyRights();
}

// Applies the rights to both sides alike. Entry buttons, audit and cancelling an audit each follow
// their own kcgl right, list printing follows the right to see costs, and cost labels disappear
// together with their captions. setEntryButtons later changes visibility and the next button only,
// so the enabled state given here to the line buttons stays.
void TF_Cfkb::applyRights()
{
    const bool entryRight = HasRight(QStringLiteral("kcgl"), 5);
    const bool audit = HasRight(QStringLiteral("kcgl"), 11);
    const bool cancel = HasRight(QStringLiteral("kcgl"), 15);
    for (int s : {Split, Bundle}) {
        Entry &e = entry[s];
        for (QWidget *w : std::initializer_list<QWidget *>{e.btnAdd, e.btnModi, e.btnDel, e.btnPrin})
            w->setEnabled(entryRight);
        for (QWidget *w : e.costLabels)
            w->setVisible(RightSeeCost);
        pending[s].btnCheckAll->setEnabled(audit);
        pending[s].actAudit->setEnabled(audit);
        pending[s].btnChangeDate->setEnabled(RightChangeBillDate);
        pending[s].btnPrint->setEnabled(RightSeeCost);
        query[s].btnPrint->setEnabled(RightSeeCost);
        query[s].btnUnChk->setEnabled(cancel);
    }
}

// Adds lines on an entry tab or repeats the search on the others, and does nothing while the goods
// panel is open. The comparisons run in tab order, so each branch may assume that the earlier
// groups are ruled out.
void TF_Cfkb::keyF2()
{
    if (!goodsPanel->isHidden())
        return;
    const int i = tabs->currentIndex();
    if (i <= BundleEntryTab) {
        // During the preview no line may be added, as the preview was computed from the lines
        // present when it was opened. The key also respects the disabled state of the button.
        if (entry[i].steps->currentIndex() == 0 && entry[i].btnAdd->isEnabled())
            addLines(i);
    } else if (i <= BundlePendingTab) {
        searchPending(i - SplitPendingTab);
    } else {
        searchQuery(i - SplitQueryTab);
    }
}

// Confirms the goods panel first if it is open; otherwise it saves, but only from the preview step
// of an entry tab. On every other tab it has no effect.
void TF_Cfkb::keyF5()
{
    if (!goodsPanel->isHidden()) {
        takeGoods();
        return;
    }
    const int i = tabs->currentIndex();
    if (i <= BundleEntryTab && entry[i].steps->currentIndex() == 1)
        btnOkClick(i);
}

void TF_Cfkb::closeEvent(QCloseEvent *event)
{
    // Unsaved lines stay under the proposed number until the tab is started again.
    goodsPanel->hide();
    FormFlag.clear();
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Entry tabs

void TF_Cfkb::initEntry(int s)
{
    // Starts the tab afresh: new number, today's date, empty header, quantity 1, first page. It
    // runs on entering the tab and after each save. The number has to be fixed before
    // discardOwnLines and openLines, since both work on it.
    Entry &e = entry[s];
    const DocumentKind &k = kindAt(s);
    auto &db = MainDb();
    // Refilling the warehouse combo changes its index while the code box may still hold the goods
    // of the last entry. The flag keeps warehouseChanged from looking those up in between.
    m_loading = true;
    m_headerGoods.clear();
    goodsPanel->hide();
    tfind->clear();
    e.steps->setCurrentIndex(0);
    {
        const QSignalBlocker block(e.dateCf);
        e.dateCf->setDate(QDate::currentDate());
    }
    // dateLeft compares with this date to tell whether the number still fits the date shown.
    e.appliedDate = today();
    e.number = documents::numberOverHeaders(db, k, e.appliedDate);
    e.labNo->setText(QStringLiteral("单号：") + e.number);
    FillUserCombo(e.comUser, k.handlerFlag, QString());
    e.comUser->setCurrentIndex(e.comUser->count() ? 0 : -1);
    e.tnote->clear();
    FillDocumentWarehouses(e.comCk);
    e.comCk->setCurrentIndex(e.comCk->count() ? 0 : -1);
    e.tgsn->clear();
    for (QLabel *l : {e.gname, e.ggname, e.dwname, e.colorname, e.gkc, e.gcbj, e.gzje})
        l->clear();
    {
        const QSignalBlocker block(e.tsl);
        e.tsl->setText(QStringLiteral("1"));
    }
    // Lines an earlier visit left unsaved under this number are discarded.
    documents::discardOwnLines(db, k, e.number, CurAdminName);
    openLines(s);
    setEntryButtons(s);
    // btnNextClick disables these fields for the preview, so after a save they have to be opened
    // again.
    for (QWidget *w : std::initializer_list<QWidget *>{e.comCk, e.tsl, e.dateCf, e.btnGoods, e.tgsn})
        w->setEnabled(true);
    m_loading = false;
}

// Reads the unsaved lines under the current number again. The four parameters are bound by
// position, the session mark twice, so they must keep the order entryLinesSql expects. It has to
// be called whenever the number or the lines change.
void TF_Cfkb::openLines(int s)
{
    Entry &e = entry[s];
    auto *q = e.lines->query();
    q->setSQL(entryLinesSql(kindAt(s)), {e.number, CurAdminName, SessionMark(), SessionMark()});
    q->open();
    e.lines->refreshFooter();
}

// Follows the line count: with no lines there is nothing to change, delete or print, and no next
// step. For a bundle the cost is computed anew here as well, because it comes from the lines; that
// is why each change of lines ends in this call.
void TF_Cfkb::setEntryButtons(int s)
{
    Entry &e = entry[s];
    const bool has = e.lines->rowCount() > 0;
    e.btnModi->setVisible(has);
    e.btnDel->setVisible(has);
    e.btnPrin->setVisible(has && !IsTrue(NoPrintBeforeSave));
    e.btnNext->setEnabled(has);
    if (s == Bundle)
        setKbdZje();
}

void TF_Cfkb::setKbdZje()
{
    Entry &e = entry[Bundle];
    // Zeros are written first, so a bundle whose last line was deleted shows 0 and not the cost of
    // the lines that are gone.
    e.gzje->setText(QStringLiteral("0"));
    e.gcbj->setText(QStringLiteral("0"));
    if (e.lines->rowCount() == 0)
        return;
    // The quantity is the number of bundles made, so the unit cost depends on it as well as on the
    // lines.
    const BundleCost c = bundleCost(MainDb(), e.number, e.tsl->text().toDouble());
    e.gzje->setText(number(c.total));
    e.gcbj->setText(number(c.unit));
}

// Reads the goods on offer for the header of one side, given its warehouse and number, and notes
// the side for takeGoods and for sorting. It neither shows the panel nor sets a filter; the
// callers do both afterwards.
void TF_Cfkb::fillGoods(int s)
{
    m_goodsSide = s;
    Params p;
    const QString sql = headerGoodsSql(kindAt(s), ComboCode(entry[s].comCk), entry[s].number, QString(), false, p);
    goodsList->model()->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                    {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                    {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                    {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                                    {QStringLiteral("color_name"), QStringLiteral("颜色")},
                                    {QStringLiteral("kc_sl"), QStringLiteral("库存数量"), QtyDecimals}});
    goodsList->model()->setQuery(sql, p);
    // Below the goods code box of the tab.
    const QPoint at = entry[s].tgsn->mapTo(this, QPoint(0, entry[s].tgsn->height()));
    goodsPanel->move(at);
}

void TF_Cfkb::showGoodsList(int s)
{
    if (entry[s].comCk->count() == 0) {
        Messages::info(QStringLiteral("请添加仓库信息！"));
        return;
    }
    fillGoods(s);
    // Opened by the button, the panel starts with the full list. The filter is also cleared
    // directly, since clearing an already empty box sends no signal.
    tfind->clear();
    goodsList->model()->setFilter(QString());
    goodsPanel->show();
    goodsPanel->raise();
    tfind->setFocus();
}

// Moves the chosen goods into the header of the side the panel was opened for. m_headerGoods
// receives the code here, and that field, not the text of the code box, is what btnNextClick and
// btnOkClick put into the document.
void TF_Cfkb::takeGoods()
{
    const auto r = goodsList->current();
    if (!r)
        return;
    const int s = m_goodsSide;
    Entry &e = entry[s];
    // A copy, so the values no longer depend on the list once the panel is hidden.
    const Row row = *r;
    goodsPanel->hide();
    const QString code = row.text(QStringLiteral("g_sn"));
    {
        const QSignalBlocker block(e.tgsn);
        e.tgsn->setText(code);
    }
    e.gname->setText(row.text(QStringLiteral("g_name")));
    e.ggname->setText(row.text(QStringLiteral("gg_name")));
    e.dwname->setText(row.text(QStringLiteral("dw_name")));
    e.colorname->setText(row.text(QStringLiteral("color_name")));
    m_headerGoods = code;
    // A split is valued at the cost of the goods taken apart: a cost of 12 and a quantity of 3
    // give a total of 36. A bundle gets its value from its lines, so only the stock is looked up
    // and setKbdZje does the rest.
    if (s == Split) {
        e.gkc->setText(number(row.num(QStringLiteral("kc_sl"))));
        e.gcbj->setText(number(row.num(QStringLiteral("kc_cbj"))));
        e.gzje->setText(number(e.tsl->text().toDouble() * row.num(QStringLiteral("kc_cbj"))));
    } else {
        e.gkc->setText(GetStockQty(MainDb(), ComboCode(e.comCk), code));
        setKbdZje();
    }
}

// The two sides keep different values fixed. A split holds the unit cost: 12 with quantity 3 gives
// a total of 36. A bundle holds the total of its lines: 60 with quantity 4 gives a unit cost of
// 15. With an empty or zero quantity the split total becomes 0, while the bundle keeps its last
// unit cost, as there is nothing to divide by.
void TF_Cfkb::quantityChanged(int s)
{
    Entry &e = entry[s];
    // Empty labels mean that no goods are chosen yet. For a bundle the stock label is the one that
    // tells, since setKbdZje writes a cost of 0 even before that.
    if (e.gcbj->text().isEmpty() || e.gkc->text().isEmpty())
        return;
    const double qty = e.tsl->text().toDouble();
    if (s == Split)
        e.gzje->setText(number(e.gcbj->text().toDouble() * qty));
    else if (qty > 0)
        e.gcbj->setText(number(e.gzje->text().toDouble() / qty));
}

void TF_Cfkb::warehouseChanged(int s)
{
    Entry &e = entry[s];
    // Nothing has to be looked up while initEntry fills the combo or while no goods code is
    // entered.
    if (m_loading || e.tgsn->text().trimmed().isEmpty())
        return;
    const auto row = goodsInWarehouse(MainDb(), e.tgsn->text(), ComboCode(e.comCk));
    if (row) {
        const double cost = row->num(QStringLiteral("kc_cbj"));
        e.gkc->setText(number(row->num(QStringLiteral("kc_sl"))));
        e.gcbj->setText(number(cost));
        e.gzje->setText(number(e.tsl->text().toDouble() * cost));
        if (s == Bundle) {
            e.gname->setText(row->text(QStringLiteral("g_name")));
            e.colorname->setText(row->text(QStringLiteral("color_name")));
            e.ggname->setText(row->text(QStringLiteral("gg_name")));
            e.dwname->setText(row->text(QStringLiteral("dw_name")));
        }
        return;
    }
    // A split goods must have stock where it leaves; a bundle's goods stays chosen.
    e.tgsn->clear();
    for (QLabel *l : {e.gname, e.dwname, e.ggname, e.colorname})
        l->clear();
    if (s == Split) {
        for (QLabel *l : {e.gkc, e.gcbj, e.gzje})
            l->clear();
        // Set after the labels are emptied, so quantityChanged finds no cost and returns without
        // writing a total.
        e.tsl->setText(QStringLiteral("1"));
        m_headerGoods.clear();
    } else {
        for (QLabel *l : {e.gkc, e.gcbj, e.gzje})
            l->setText(QStringLiteral("0"));
    }
}

void TF_Cfkb::dateLeft(int s)
{
    Entry &e = entry[s];
    const QString d = e.dateCf->date().toString(QStringLiteral("yyyy-MM-dd"));
    // editingFinished also comes when the field is merely left or Enter is pressed, so an
    // unchanged date must not draw a new number.
    if (d == e.appliedDate)
        return;
    // A refused date falls back to today. If the number was already drawn for today, the
    // comparison below ends the matter; otherwise the entry is renumbered for today.
    if (!ConfirmDocumentDate(e.dateCf->date())) {
        const QSignalBlocker block(e.dateCf);
        e.dateCf->setDate(QDate::currentDate());
    }
    const QString date = e.dateCf->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (date == e.appliedDate)
        return;
    // A failed renumbering leaves the tab as it was.
    try {
        auto &db = MainDb();
        const DocumentKind &k = kindAt(s);
        // Over the saved headers; over the lines when another operator keys under that number.
        QString renewed = documents::numberOverHeaders(db, k, date);
        if (BillNoExists(db, k.lineTable, k.lineNumber, renewed))
            renewed = documents::numberForDate(db, k, date);
        documents::moveOwnLines(db, k, e.number, renewed, CurAdminName);
        e.number = renewed;
        e.appliedDate = date;
        e.labNo->setText(QStringLiteral("单号：") + e.number);
        openLines(s);
    } catch (const DatabaseError &) {
    }
}

// Packs the state of the entry for a picker or line editor. The values are a snapshot, while the
// callbacks reach entry[s] when called: a new number found by the dialog gets into the window, and
// changed lines are read again. The callbacks hold this window, so it must outlive the dialog.
DocumentContext TF_Cfkb::entryContext(int s)
{
    Entry &e = entry[s];
    DocumentContext c;
    c.kind = &kindAt(s);
    c.number = e.number;
    c.date = e.dateCf->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.warehouseSn = ComboCode(e.comCk);
    c.renumbered = [this, s](const QString &n) {
        entry[s].number = n;
        entry[s].labNo->setText(QStringLiteral("单号：") + n);
    };
    c.linesChanged = [this, s] {
        openLines(s);
        setEntryButtons(s);
    };
    return c;
}

// Split and bundle use different pickers, which share the steps. The header goods are handed over
// before pick. Lines and buttons are refreshed afterwards however the picker was closed.
void TF_Cfkb::addLines(int s)
{
    if (!entry[s].btnAdd->isEnabled())
        return;
    const DocumentContext c = entryContext(s);
    if (s == Split) {
        TF_Cfkb_Add picker(this);
        picker.headerGoods = m_headerGoods;
        picker.pick(c);
    } else {
        TF_Cfkb_Add2 picker(this);
        picker.headerGoods = m_headerGoods;
        picker.pick(c);
    }
    openLines(s);
    setEntryButtons(s);
}

void TF_Cfkb::modifyLine(int s)
{
    Entry &e = entry[s];
    // A double click on a line also comes here, so the state of the button is checked in order to
    // apply the same right.
    if (e.lines->rowCount() == 0 || !e.btnModi->isEnabled())
        return;
    const Row line = e.lines->query()->current();
    const LineTarget target{LineDestination::Line, line.text(QStringLiteral("g_sn")), line.integer(QStringLiteral("id"))};
    // EditFlag is set only for the time the editor is open and must be cleared after it, as it is
    // shared beyond this window.
    EditFlag = QStringLiteral("cfkb");
    if (s == Split)
        TF_Cfkb_Sele(this).edit(entryContext(s), target);
    else
        TF_Cfkb_Sele2(this).edit(entryContext(s), target);
    EditFlag.clear();
    // The buttons have to be set after the reload, since for a bundle they also bring the cost up
    // to date with the changed line.
    e.lines->reload();
    setEntryButtons(s);
}

void TF_Cfkb::deleteLine(int s)
{
    Entry &e = entry[s];
    if (e.lines->rowCount() == 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除该商品信息吗！")))
        return;
    documents::deleteLine(MainDb(), kindAt(s), e.lines->query()->current().integer(QStringLiteral("id")));
    openLines(s);
    setEntryButtons(s);
}

// Checks the entry, writes the preview rows and turns to the second page. Nothing is saved as a
// document yet; that is left to btnOkClick, and btnPrevClick can still go back.
void TF_Cfkb::btnNextClick(int s)
{
    Entry &e = entry[s];
    if (!TypedNumberFits(e.tsl->text())) {
        Messages::info(NumberRefusedText());
        e.tsl->setFocus();
        return;
    }
    SplitEntry d;
    d.number = e.number;
    d.warehouseSn = ComboCode(e.comCk);
    d.goodsSn = m_headerGoods;
    d.goodsName = e.gname->text();
    d.qty = e.tsl->text().toDouble();
    d.cost = e.gcbj->text().toDouble();
    d.total = e.gzje->text().toDouble();
    d.stock = e.gkc->text().toDouble();
    // The stock the list showed, when its current row is the goods chosen.
    std::optional<double> listed;
    // All three conditions are needed: the list may be empty, may have been read for the other
    // side, or may stand on another row than the one taken. In these cases listed stays empty, and
    // checkNext has only the stock from the label.
    if (const auto r = goodsList->current(); r && m_goodsSide == s && r->text(QStringLiteral("g_sn")) == m_headerGoods)
        listed = r->num(QStringLiteral("kc_sl"));
    auto &db = MainDb();
    const QString refusal = checkNext(db, kindAt(s), d, e.comCk->count() > 0, listed);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // The preview is read back for the current operator and session, so the rows have to be
    // written before the query is opened.
    writePreview(db, kindAt(s), d, CurAdminName);
    auto *q = e.preview->query();
    q->setSQL(previewSql(), {CurAdminName, SessionMark(), SessionMark()});
    q->open();
    e.preview->refreshFooter();
    e.steps->setCurrentIndex(1);
    // The preview holds for exactly this warehouse, goods, quantity and date, so these stay locked
    // until the operator goes back or the entry starts anew.
    for (QWidget *w : std::initializer_list<QWidget *>{e.comCk, e.tsl, e.dateCf, e.btnGoods, e.tgsn})
        w->setEnabled(false);
}

// Opens the header again and returns to the lines. The preview rows are left as they are; pressing
// next writes and reads them anew.
void TF_Cfkb::btnPrevClick(int s)
{
    Entry &e = entry[s];
    e.steps->setCurrentIndex(0);
    for (QWidget *w : std::initializer_list<QWidget *>{e.comCk, e.tsl, e.dateCf, e.btnGoods, e.tgsn})
        w->setEnabled(true);
}

// Saves the previewed entry and, if the setting says so, audits it at once. The order is check,
// question, save, audit, new entry. initEntry comes last because it replaces the number and clears
// the header from which the document was filled.
void TF_Cfkb::btnOkClick(int s)
{
    Entry &e = entry[s];
    // Saving is possible only from the preview, so every saved entry has passed the checks of
    // btnNextClick.
    if (e.steps->currentIndex() != 1)
        return;
    if (e.comUser->count() == 0 || e.comUser->currentIndex() < 0) {
        Messages::info(QStringLiteral("请选择经办人！"));
        return;
    }
    if (e.comCk->count() == 0 || e.comCk->currentIndex() < 0) {
        Messages::info(QStringLiteral("请选择仓库！"));
        return;
    }
    // Any value other than "0" and "False" counts as on, including an empty one.
    const bool auditNow = AuditOnSave != QLatin1String("0") && AuditOnSave != QLatin1String("False");
    const QString w = word(s);
    const QString question =
        auditNow ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“") + w
                       + QStringLiteral("查询”功能中取消审核！")
                 : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的") + w
                       + QStringLiteral("单，可以在“待审核") + w.left(1) + QStringLiteral("\r\n\r\n") + w.mid(1)
                       + QStringLiteral("单”面板中，进行修改及审核操作！");
    if (!Messages::ask(question))
        return;
    SplitEntry d;
    d.number = e.number;
    d.warehouseSn = ComboCode(e.comCk);
    d.date = e.dateCf->date().toString(QStringLiteral("yyyy-MM-dd"));
    d.goodsSn = m_headerGoods;
    d.qty = e.tsl->text().toDouble();
    d.cost = e.gcbj->text().toDouble();
    d.handlerSn = ComboCode(e.comUser);
    d.note = e.tnote->text();
    try {
        saveEntry(MainDb(), kindAt(s), d, auditNow, CurAdminName);
    } catch (const DatabaseError &err) {
        Messages::error(DatabaseErrorText(err));
        // The preview stays open with everything entered, so the operator can try again without
        // typing it a second time.
        return;
    }
    // The audit follows as a step of its own after the save. If it is refused, the message is
    // shown and the tab still starts a new entry, as the document is already saved.
    if (auditNow)
        auditChecked(d.number, d.date);
    initEntry(s);
}

// Runs the check for number and date, then the audit. False means that the check refused and
// nothing was audited. True means only that the audit was attempted: a failure inside checkDj is
// shown as a message and does not change the result, so callers read their list again in that case
// too.
bool TF_Cfkb::auditChecked(const QString &n, const QString &date)
{
    const QString answer = CheckBeforeCancel(n, date);
    if (answer != QLatin1String("ok")) {
        Messages::info(answer);
        return false;
    }
    checkDj(n);
    return true;
}

void TF_Cfkb::checkDj(const QString &n)
{
    const StockAuditResult r = auditSplitBundle(MainDb(), n);
    if (!r.ok && !r.message.isEmpty())
        Messages::info(r.message);
}

// ---------------------------------------------------------------------------------------
// Pending tabs

QString TF_Cfkb::pendingNumber(int s) const
{
    // Returns the number of the current row, or an empty string for an empty list. The methods of
    // the pending tab use the empty value as their test for no document.
    const DocumentGrid *l = pending[s].list;
    return l->rowCount() ? l->query()->field(QStringLiteral("gl_djh")) : QString();
}

// Reads the list with the key typed and then the lines. showPendingLines is called directly, so
// that a search without a hit also empties the lower grid.
void TF_Cfkb::searchPending(int s)
{
    Params p;
    const QString sql = pendingSql(kindAt(s), pending[s].tkey->text(), boundOperator(), p);
    auto *q = pending[s].list->query();
    q->setSQL(sql, p);
    q->open();
    pending[s].list->refreshFooter();
    showPendingLines(s);
    pending[s].list->view()->setFocus();
}

void TF_Cfkb::showPendingLines(int s)
{
    Pending &p = pending[s];
    const QString n = pendingNumber(s);
    const bool has = !n.isEmpty();
    for (QPushButton *b : {p.btnAddLine, p.btnModiLine, p.btnDelLine})
        b->setEnabled(has);
    p.labNumber->setText(QStringLiteral("单据编号：") + n);
    auto *q = p.lines->query();
    if (!has) {
        // Closed rather than left open, otherwise the lines of the document shown before would
        // remain under an empty number.
        q->close();
        return;
    }
    q->setSQL(documentLinesSql(kindAt(s)), {n});
    q->open();
    p.lines->refreshFooter();
}

// Builds the context from the current header row and marks it as pending, so dialogs work on the
// stored document and not on the entry. There must be a current row; the callers check for one
// first. No renumbered callback is set: changePendingDate gets the new number as a result instead.
DocumentContext TF_Cfkb::pendingContext(int s)
{
    const Row head = pending[s].list->query()->current();
    DocumentContext c;
    c.kind = &kindAt(s);
    c.pending = true;
    c.number = head.text(QStringLiteral("gl_djh"));
    c.date = head.text(QStringLiteral("rq"));
    c.warehouseSn = head.text(QStringLiteral("ck_sn"));
    c.linesChanged = [this, s] { pending[s].lines->reload(); };
    return c;
}

void TF_Cfkb::deletePendingDocument(int s)
{
    const QString n = pendingNumber(s);
    // The empty number is tested first, so an empty list asks no question.
    if (n.isEmpty() || !Messages::ask(QStringLiteral("您确定要删除“待审核”单据吗！")))
        return;
    documents::deletePending(MainDb(), kindAt(s), n);
    searchPending(s);
}

void TF_Cfkb::auditPending(int s)
{
    const QString n = pendingNumber(s);
    // The right is tested here as well as on the menu action, so the rule does not rest on the
    // menu alone.
    if (n.isEmpty() || !HasRight(QStringLiteral("kcgl"), 11))
        return;
    if (!Messages::ask(QStringLiteral("您确定要审核当前选中的单据吗！")))
        return;
    if (auditChecked(n, pending[s].list->query()->field(QStringLiteral("rq"))))
        searchPending(s);
}

void TF_Cfkb::auditAllPending(int s)
{
    auto *q = pending[s].list->query();
    if (!q->isOpen() || q->isEmpty() || !HasRight(QStringLiteral("kcgl"), 11))
        return;
    if (!Messages::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
        return;
    // The loop runs over a copy of the rows, as listed when the operator agreed. A document that
    // is refused shows its message and the loop goes on with the next; the list is read again
    // once, at the end.
    const Rows listed = q->rows();
    for (const Row &r : listed)
        auditChecked(r.text(QStringLiteral("gl_djh")), r.text(QStringLiteral("rq")));
    searchPending(s);
}

void TF_Cfkb::addPendingLine(int s)
{
    if (pendingNumber(s).isEmpty())
        return;
    // Context and header goods are taken before the picker opens, because searchPending below
    // reads the list anew and the current row may then be another one.
    const DocumentContext c = pendingContext(s);
    const QString goods = pending[s].list->query()->field(QStringLiteral("g_sn"));
    // FormFlag tells the dialogs that they work for the pending tab. It must be put back to
    // "cfkb", the value FormActivate gives it, before the entry tabs are used again.
    FormFlag = QStringLiteral("cfkb_sh");
    if (s == Split) {
        TF_Cfkb_Add picker(this);
        picker.headerGoods = goods;
        picker.pick(c);
    } else {
        TF_Cfkb_Add2 picker(this);
        picker.headerGoods = goods;
        picker.pick(c);
        // The header of a bundle carries a cost that comes from its lines, so it is computed again
        // before the list is read. A split has its cost from the goods taken apart and needs no
        // such step.
        recomputeBundleCost(MainDb(), c.number);
    }
    FormFlag = QStringLiteral("cfkb");
    searchPending(s);
    // After a new read the list need not stand on the same document, so it is found again by
    // number before its lines are shown.
    pending[s].list->locate(QStringLiteral("gl_djh"), c.number);
    showPendingLines(s);
}

void TF_Cfkb::modifyPendingLine(int s)
{
    Pending &p = pending[s];
    if (p.lines->rowCount() == 0)
        return;
    const DocumentContext c = pendingContext(s);
    const Row line = p.lines->query()->current();
    // Kept so the same line can be found again after the reload at the end.
    const qint64 id = line.integer(QStringLiteral("id"));
    const LineTarget target{LineDestination::PendingLine, line.text(QStringLiteral("g_sn")), id};
    EditFlag = QStringLiteral("cfkb_sh");
    FormFlag = QStringLiteral("cfkb_sh");
    if (s == Split) {
        TF_Cfkb_Sele(this).edit(c, target);
    } else {
        TF_Cfkb_Sele2(this).edit(c, target);
        // A changed line changes the cost of the whole bundle, which the upper list shows, so
        // header and list are brought up to date. For a split, reading the lines again at the end
        // is enough.
        recomputeBundleCost(MainDb(), c.number);
        searchPending(s);
        p.list->locate(QStringLiteral("gl_djh"), c.number);
        showPendingLines(s);
    }
    FormFlag = QStringLiteral("cfkb");
    EditFlag.clear();
    p.lines->reload();
    p.lines->locate(QStringLiteral("id"), id);
}

void TF_Cfkb::deletePendingLine(int s)
{
    Pending &p = pending[s];
    if (p.lines->rowCount() == 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除当前选中的商品吗！")))
        return;
    const QString n = pendingNumber(s);
    auto &db = MainDb();
    // The callback recomputes the cost of a bundle as part of the deletion. The result tells
    // whether the document itself is gone; if it is not, the list is put back on it, and otherwise
    // the lines shown are those of whichever row is current then.
    const bool gone = documents::deletePendingLine(db, kindAt(s), n, p.lines->query()->current().integer(QStringLiteral("id")),
                                                   [&] {
                                                       if (s == Bundle)
                                                           recomputeBundleCost(db, n);
                                                   });
    searchPending(s);
    if (!gone)
        p.list->locate(QStringLiteral("gl_djh"), n);
    showPendingLines(s);
}

void TF_Cfkb::changePendingDate(int s)
{
    if (pendingNumber(s).isEmpty())
        return;
    TF_ModiDate changer(this);
    // A new date may bring a new number, so the one returned is used to find the document again.
    // An empty result means that there is nothing to refresh.
    const QString n = changer.change(pendingContext(s));
    if (n.isEmpty())
        return;
    searchPending(s);
    pending[s].list->locate(QStringLiteral("gl_djh"), n);
    showPendingLines(s);
    // The change may have taken the entry tab's proposed number.
    Entry &e = entry[s];
    // The number is drawn again for the date of the entry, and the lines are then read under it.
    e.number = documents::numberOverHeaders(MainDb(), kindAt(s), e.appliedDate);
    e.labNo->setText(QStringLiteral("单号：") + e.number);
    openLines(s);
    setEntryButtons(s);
}

// ---------------------------------------------------------------------------------------
// Query tabs

void TF_Cfkb::enterQuery(int s)
{
    const QDate t = QDate::currentDate();
    // The range starts on the first of the current month and ends today: on the 17th it covers 17
    // days. It is set again each time the tab is entered, and the goods code is emptied.
    query[s].dateRange->setRange(QDate(t.year(), t.month(), 1), t);
    query[s].tkey->clear();
    searchQuery(s);
}

void TF_Cfkb::searchQuery(int s)
{
    Query &q = query[s];
    SplitQueryFilter f;
    f.from = q.dateRange->startText();
    f.to = q.dateRange->endText();
    f.key = q.tkey->text();
    // Warehouse and handler are held by the window and not by the side, so conditions chosen on
    // one query tab also apply on the other until the dialog is used again.
    f.warehouseSn = m_ckSn;
    f.handlerSn = m_userSn;
    f.boundOperatorSn = boundOperator();
    Params p;
    const QString sql = auditedSql(kindAt(s), f, p);
    q.list->query()->setSQL(sql, p);
    q.list->query()->open();
    q.list->refreshFooter();
    showQueryLines(s);
    q.list->view()->setFocus();
}

// Shows the lines of the current audited document, or closes the lower query when the list is
// empty, so no lines of an earlier result stay on screen.
void TF_Cfkb::showQueryLines(int s)
{
    Query &q = query[s];
    const QString n = q.list->rowCount() ? q.list->query()->field(QStringLiteral("gl_djh")) : QString();
    q.labNumber->setText(QStringLiteral("单据详细信息：") + n);
    if (n.isEmpty()) {
        q.lines->query()->close();
        return;
    }
    q.lines->query()->setSQL(documentLinesSql(kindAt(s)), {n});
    q.lines->query()->open();
    q.lines->refreshFooter();
}

void TF_Cfkb::advancedQuery(int s)
{
    {
        TF_Cfkb_Cx dialog(s == Bundle, this);
        dialog.exec();
        ModeFlag.clear();
        m_ckSn = ComboCode(dialog.comCk);
        m_userSn = ComboCode(dialog.comUser);
        // The entry for all has the code "-1"; it is kept as an empty string, the same as before
        // the dialog was ever used.
        if (m_ckSn == QLatin1String("-1"))
            m_ckSn.clear();
        if (m_userSn == QLatin1String("-1"))
            m_userSn.clear();
    }
    searchQuery(s);
}

void TF_Cfkb::cancelAudit(int s)
{
    Query &q = query[s];
    if (q.list->rowCount() == 0)
        return;
    // The outcome comes back through this shared variable. It is cleared first, so an "ok" left by
    // an earlier cancellation cannot be taken for this one.
    CancelAuditResult.clear();
    const QString n = q.list->query()->field(QStringLiteral("gl_djh"));
    if (s == Split)
        CancelSplitAudit(MainDb(), n);
    else
        CancelBundleAudit(MainDb(), n);
    if (CancelAuditResult == QLatin1String("ok"))
        searchQuery(s);
}

// ---------------------------------------------------------------------------------------
// Printing and export

void TF_Cfkb::previewStored(const QString &n)
{
    if (!n.isEmpty())
        previewStoredBill(n, this);
}

void TF_Cfkb::printEntry(int s, bool previewOnly)
{
    Entry &e = entry[s];
    if (e.lines->rowCount() == 0 || IsTrue(NoPrintBeforeSave))
        return;
    const DocumentKind &k = kindAt(s);
    // Held in a member so that the report outlives this call. A new print replaces the one before.
    m_report = std::make_unique<report::Report>();
    report::Report &rep = *m_report;
    // The first template is for operators who may see costs, the second for the others.
    rep.loadFromFile(RightSeeCost ? k.templates.value(0) : k.templates.value(1));
    if (!rep.checkLoaded())
        return;
    // The query belongs to the data module and is shared, so its text and parameters are set anew
    // for each print.
    SharedQuery *lines = F_DataModule->query(QStringLiteral("Q_GoodsPrin"));
    const PrintLinesQuery pl = FillPrintLines(MainDb(), e.number, k.prefix);
    lines->setSQL(pl.sql, pl.params);
    lines->open();
    BindReportQuery(rep, lines);
    // The same rows are bound under a second name, so a template may refer to either.
    BindReportQuery(rep, lines, QStringLiteral("frxDBDataset2"));
    ListKit::setCompanyVariables(rep);
    // The header values are taken from the widgets, not from the database, since the entry has not
    // been saved at this point.
    const auto set = [&rep](const char *name, const QString &value) { rep.setVariable(QLatin1String(name), value); };
    set("title", k.documentName);
    set("gl_djh", e.number);
    set("jhDate", e.dateCf->date().toString(QStringLiteral("yyyy-MM-dd")));
    set("aName", CurAdminName);
    set("ckName", e.comCk->currentText());
    set("uName", e.comUser->currentText());
    set("gName", e.gname->text());
    set("gSn", e.tgsn->text());
    set("dwName", e.dwname->text());
    set("ggName", e.ggname->text());
    set("colorName", e.colorname->text());
    set("cfCbj", e.gcbj->text());
    set("cfSl", e.tsl->text());
    set("cfZje", e.gzje->text());
    set("cfNote", e.tnote->text());
    if (previewOnly) {
        rep.showPreview(this);
        return;
    }
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted)
        rep.print(printer);
}

void TF_Cfkb::printList(int s, bool audited)
{
    DocumentGrid *grid = audited ? query[s].list : pending[s].list;
    if (grid->rowCount() == 0)
        return;
    // Side and list together name the template: an audited bundle list gives kbd and cx, thus
    // kbdcx.fr3, and a pending split list gives cfddsh.fr3. The stem also serves as the second
    // dataset name below.
    const QString stem = (s == Split ? QStringLiteral("cfd") : QStringLiteral("kbd"))
                         + (audited ? QStringLiteral("cx") : QStringLiteral("dsh"));
    m_report = std::make_unique<report::Report>();
    report::Report &rep = *m_report;
    rep.loadFromFile(stem + QStringLiteral(".fr3"));
    if (!rep.checkLoaded())
        return;
    const report::ReportDataset rows = ListKit::datasetOfRows(grid->query()->rows());
    rep.setDataset(report::kLinesDataset, rows);
    rep.setDataset(stem, rows);
    ListKit::setCompanyVariables(rep);
    // Only the query tab has a date range, so the two dates are set for audited lists alone.
    if (audited) {
        rep.setVariable(QStringLiteral("date1"), query[s].dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")));
        rep.setVariable(QStringLiteral("date2"), query[s].dateRange->dateTo->date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    rep.showPreview(this);
}

void TF_Cfkb::exportGrid(DocumentGrid *grid) { ExportGridAsked(grid, this); }
