// The goods issue window: its description on the screen, its header fields, saving and
// audit, the query of audited issues and the sales awaiting issue.
#include "sales/TF_Spck.h"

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
#include "frame/Panels.h"
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "sales/TF_Spck_Add.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace sales;

namespace {

using Column = QueryModel::Column;

// Field names are plain ASCII, while the captions are Chinese and have to be decoded as UTF-8.
Column col(const char *field, const char *caption) { return {QString::fromLatin1(field), QString::fromUtf8(caption)}; }
// The third value gives the column the decimals set for quantities; col() leaves it at its
// default.
Column qtyColumn(const char *field, const char *caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), QtyDecimals};
}

// The goods' names as every list of this window shows them.
QVector<Column> goodsNames(const char *unit, const char *size)
{
    // The unit and size captions are parameters because the lists word them differently, while the
    // five fields and their order stay the same. Callers append their own columns after these.
    return {col("g_sn", "商品编号"), col("g_name", "商品名称"), col("dw_name", unit), col("gg_name", size),
            col("color_name", "颜色")};
}

// The sale's number gl_djh2 stands on the line, not in the header, so the lines of one issue can
// name different sales.
QVector<Column> entryColumns()
{
    return goodsNames("单位", "规格型号")
           << qtyColumn("ck_sl", "出库数量") << col("gl_djh2", "销售单号") << col("t_jhrq", "交货日期");
}

// Built on the first call and kept until the program ends, so the reference handed to the base
// class outlives the constructor. The fields named in entrySums and pendingSums have to match
// columns listed here: ck_sl among the entry columns, ck_zsl among the pending ones.
const DocumentScreen &issueScreen()
{
    static const DocumentScreen s{
        .entryTab = QStringLiteral("商品出库"),
        .pendingTab = QStringLiteral("待审核出库单"),
        .pendingNote = {QStringLiteral("“待审核”的商品出库单只有变成“已审核”状态后，商品"),
                        QStringLiteral("库才会发生变化。“已审核”状态的单据不允许再修改，“待审核”"),
                        QStringLiteral("的单据允许修改。")},
        .entryColumns = entryColumns(),
        .pendingColumns = {col("gl_djh", "单据号"), col("ck_rq", "开单日期"), col("ck_name", "仓库"),
                           qtyColumn("ck_zsl", "出库数量"), col("u_name", "经办人"), col("a_name", "操作员"),
                           col("ck_note", "备注")},
        .pendingLineColumns = QVector<Column>{col("gl_djh", "单据号")} + goodsNames("单位", "规格型号")
                              + QVector<Column>{qtyColumn("ck_sl", "数量"), col("gl_djh2", "销售单号"),
                                                col("t_jhrq", "交货日期")},
        .entrySums = {QStringLiteral("ck_sl")},
        .pendingSums = {QStringLiteral("ck_zsl")},
        .auditQuestion = QStringLiteral("您确定要审核当前选中的单据吗！"),
        .pendingMenu = {{QStringLiteral("单据审核(&W)"), DocumentScreen::PendingCommand::Audit},
                        {QStringLiteral("查看单据(&X)"), DocumentScreen::PendingCommand::View},
                        {QStringLiteral("删除单据(&Y)"), DocumentScreen::PendingCommand::Delete},
                        {QStringLiteral("导出Excel表(&E)"), DocumentScreen::PendingCommand::Export},
                        {QStringLiteral("打印(&Z)"), DocumentScreen::PendingCommand::PrintList}},
    };
    return s;
}

// Describes the query and awaiting tabs, again as one static object. Its field names tie in with
// the column lists further down: cksl and xssl with the summary columns, ls_yfje and ls_sfje with
// awaitingColumns(), ls_taxdj and ls_zje with awaitingLineColumns(). Renaming a field in one place
// means renaming it in the other.
const AgainstSourceScreen &issueSourceScreen()
{
    static const AgainstSourceScreen s{
        .handlerSide = QStringLiteral("xs"),
        .queryTab = QStringLiteral("出库查询"),
        .awaitingTab = QStringLiteral("待出库单据查询"),
        .queryWarehouse = QStringLiteral("出货仓库："),
        .queryKey = QStringLiteral("单据号："),
        .summarySums = {QStringLiteral("cksl"), QStringLiteral("xssl")},
        .cancelButtonsLast = true,
        .listTemplates = {QStringLiteral("spckdjb.fr3"), QStringLiteral("spckhzb.fr3"), QStringLiteral("spckmxb.fr3")},
        .awaitingKey = QStringLiteral("按客户/单据号/单据备注查询："),
        .awaitingList = QStringLiteral("Q_Xsd"),
        .awaitingLines = QStringLiteral("Q_Xssp2"),
        .awaitingCaption = QStringLiteral("单据的详细信息："),
        .awaitingPartnerName = QStringLiteral("hy_name"),
        // Money of the sales only with the sale price right.
        .awaitingAmounts = {QStringLiteral("ls_yfje"), QStringLiteral("ls_sfje")},
        .awaitingLineAmounts = {QStringLiteral("ls_taxdj"), QStringLiteral("ls_zje")},
        .takeWhole = QStringLiteral("整单出库"),
        .writeOff = QStringLiteral("取消出库"),
        .writeOffAsk = QStringLiteral(
            "您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n将会自动生成一个新的销售单据"
            "\r\n\r\n冲平未出库商品的数量，确认吗？"),
    };
    return s;
}

} // namespace

// The base class receives the document kind, both screen descriptions and the rules for issuing
// against sales; what remains here is laying out the header fields and adding the source tabs.
TF_Spck::TF_Spck(QWidget *parent)
    : AgainstSourceWindow(GoodsIssueKind(), issueScreen(), IssueAgainstSales(), issueSourceScreen(), parent)
{
    setObjectName(QStringLiteral("F_Spck"));
    auto *g = headerLayout;
    auto label = [](const QString &t) { return new QLabel(t); };
    // An issue has no partner field of its own in the header, so the base class's partner box and
    // button are hidden and get no place in the grid.
    tghs->hide();
    btnPartner->hide();
    g->addWidget(label(QStringLiteral("出货仓库：")), 0, 0);
    g->addWidget(comCk, 0, 1);
    g->addWidget(label(QStringLiteral("收货日期：")), 0, 2);
    g->addWidget(dateCg, 0, 3);
    g->addWidget(label(QStringLiteral("经  办  人：")), 1, 0);
    g->addWidget(comUser, 1, 1);
    g->addWidget(label(QStringLiteral("出库数量：")), 1, 2);
    g->addWidget(tcksl, 1, 3);
    g->addWidget(label(QStringLiteral("备         注：")), 2, 0);
    // The remark spans the three remaining columns of its row.
    g->addWidget(tnote, 2, 1, 1, 3);
    addSourceTabs();
}

// Wires up three queries: issues with their lines, a summary by goods with the lines behind it,
// and a flat detail list. The functions call queryFilter() when they run, not when they are set
// up, so a search uses the filter as it stands at that moment.
QueryViews::Setup TF_Spck::querySetup()
{
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_Ck");
    s.documents = [this](Params &p) { return issueDocumentsSql(queryFilter(), p); };
    // The selected issue's number is the sole parameter; assigning p replaces whatever it held.
    // The query filter plays no part here, so an issue found by the search shows its lines
    // unfiltered.
    s.documentLines = [](const Row &above, Params &p) {
        p = {above.text("gl_djh")};
        return issueLinesSql();
    };
    s.summary = [this](Params &p) { return issueSummarySql(queryFilter(), p); };
    // Unlike the lines of an issue, this list takes the filter again together with the goods code,
    // so that it covers the same search as the summary row above it.
    s.summaryDocuments = [this](const Row &above, Params &p) {
        return issueSummaryLinesSql(queryFilter(), above.text("g_sn"), p);
    };
    s.details = [this](Params &p) { return issueDetailsSql(queryFilter(), p); };
    s.documentColumns = {col("gl_djh", "单据号"),     col("ck_rq", "开单日期"),      col("ck_name", "出库仓库"),
                         qtyColumn("ck_zsl", "出库数量"), col("ck_checker", "审核人"), col("ck_chkrq", "审核时间"),
                         col("u_name", "经办人"),     col("a_name", "操作员"),       col("ck_note", "备注")};
    s.documentLineColumns = goodsNames("单位", "产品规格")
                            << qtyColumn("ck_sl", "出库数量") << col("gl_djh2", "销售单号") << col("t_jhrq", "交货日期");
    // g_kc is the total stock of the goods, shown beside the issued and the sold quantities.
    s.summaryColumns = goodsNames("单位", "规格型号")
                       << qtyColumn("g_kc", "总库存数") << qtyColumn("cksl", "出库数量") << qtyColumn("xssl", "销售数量")
                       << col("g_bz", "备注");
    s.summaryDocumentColumns = QVector<Column>{col("gl_djh", "单据号")} + goodsNames("单位名称", "规格名称")
                               + QVector<Column>{qtyColumn("ck_sl", "出库数量"), qtyColumn("ls_sl", "销售数量"),
                                                 col("a_name", "操作员"), col("gl_djh2", "销售单号"),
                                                 col("t_jhrq", "交货日期")};
    s.detailColumns = QVector<Column>{col("gl_djh", "单据号"), col("ck_rq", "开单日期")} + goodsNames("单位", "规格型号")
                      + QVector<Column>{qtyColumn("ck_sl", "出库数量"), qtyColumn("ls_sl", "销售数量"),
                                        col("ck_checker", "审核人"), col("ck_chkrq", "审核日期"),
                                        col("a_name", "操作员"), col("gl_djh2", "销售单号"),
                                        col("t_jhrq", "交货日期"), col("ck_note", "备注")};
    return s;
}

// The two amounts are written out as full columns because they need the decimals for money, which
// neither col() nor qtyColumn() gives.
QVector<Column> TF_Spck::awaitingColumns() const
{
    const int a = AmountDecimals;
    return {col("gl_djh", "单据号"), col("ls_xsrq", "开单日期"),
                              {QStringLiteral("ls_yfje"), QStringLiteral("应收金额"), a},
                              {QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), a}, col("ck_name", "仓库名称"),
                              col("hy_name", "客户商名称"), col("u_name", "经办人"), col("a_name", "操作员"),
                              col("ls_checker", "审核人"), col("ls_chkrq", "审核日期"), col("ls_note", "备注")};
}

// The three quantities show how far a sale line has been issued: the issued quantity ls_cksl, the
// sold quantity ls_sl, and the quantity still awaiting issue, dsl.
QVector<Column> TF_Spck::awaitingLineColumns() const
{
    const int a = AmountDecimals;
    return QVector<Column>{col("gl_djh", "单据号")} + goodsNames("单位", "规格型号")
                             + QVector<Column>{qtyColumn("ls_cksl", "出库数量"), qtyColumn("ls_sl", "销售数量"),
                                               qtyColumn("dsl", "待出库数量"),
                                               {QStringLiteral("ls_taxdj"), QStringLiteral("单价"), a},
                                               {QStringLiteral("ls_zje"), QStringLiteral("总金额"), a}};
}

// Created on first use and then kept, so later calls return the same picker. The window is passed
// as its parent and owns it.
TF_Spck_Add *TF_Spck::picker()
{
    if (!m_picker)
        m_picker = new TF_Spck_Add(this);
    return m_picker;
}

GoodsPicker *TF_Spck::goodsPicker() { return picker(); }

// Unlike the picker, the editor is not held in a member of this window; each call goes through
// fresh().
LineEditor *TF_Spck::lineEditor() { return TF_Spck_Sele::fresh(this); }

// The amounts of this window depend on the right to see sale prices, since its documents are
// issued against sales.
bool TF_Spck::amountsShown() const { return RightSeeSalePrice; }

// Nothing below runs when the activation is skipped. Otherwise the frame is activated with the
// bill date, the controls an issue does not use are hidden, and the rights are applied last.
void TF_Spck::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    activateQueryTabs();
    activateFrame(billDate());
    // The partner box and button were already hidden in the constructor; they are hidden again
    // here, after activateFrame(), along with three buttons that this window does without.
    for (QWidget *w : std::initializer_list<QWidget *>{btnNew, btnPrintAll, btnChangeHeader, tghs, btnPartner})
        w->hide();
    activateRights();
}

// ---------------------------------------------------------------------------------------
// Tab 4: sales awaiting issue

QString TF_Spck::awaitingSql(Params &params)
{
    // The period comes from the tab's own date range and the key from its search box. The key is
    // trimmed and passed through SafeSQLText before it reaches the filter.
    AwaitingSalesFilter f;
    f.from = dateRange4->startText();
    f.to = dateRange4->endText();
    f.key = SafeSQLText(tKey4->text().trimmed());
    return awaitingSalesSql(f, params);
}

QString TF_Spck::awaitingLinesSql(const QString &saleNo, Params &params)
{
    return awaitingSaleLinesSql(saleNo, QtyDecimals, params);
}

// Asks for goods of the sale that are short in the sale's own warehouse, its ck_sn, not in the one
// chosen in the header. An empty answer means that nothing is short and the whole sale may be
// taken without a question.
bool TF_Spck::mayTakeWhole(const Row &sale)
{
    const QString shortGoods = shortGoodsOfSale(db(), sale.text("gl_djh"), sale.text("ck_sn"));
    if (!shortGoods.isEmpty()) {
        // Without negative stock a shortage ends the matter with a message. With it the operator
        // decides, and answering No also returns false. The message names one of the goods as an
        // example, though others may be short too.
        if (!IsTrue(AllowNegativeStock)) {
            Messages::info(QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + shortGoods
                           + QStringLiteral("’不能整单出库！"));
            return false;
        }
        if (!Messages::ask(QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + shortGoods
                           + QStringLiteral("’继续出库吗？")))
            return false;
    }
    return true;
}

void TF_Spck::takeWholeLines(const Row &sale, const QString &number)
{
    // Every line under the number goes: the sale's outstanding lines replace them.
    auto &dbase = db();
    // The delete and the base class's insertion belong together: the commit comes after both, so a
    // failure while the new lines are written does not leave the issue emptied.
    Transaction tx(dbase);
    // This has to run before the base class's call, because it removes lines by number alone and
    // would otherwise take the new ones with it. Lines keyed by hand or taken from another sale
    // under this number go as well.
    dbase.exec(QStringLiteral("delete from jxc_cksp where gl_djh = ?"), {number});
    AgainstSourceWindow::takeWholeLines(sale, number);
    tx.commit();
}
