// The query tab of the stock documents.
#include "stock/StockDocumentQuery.h"

#include "common/DocumentKind.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/Panels.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "stock/TF_Kcdb_Cx.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {
namespace {

// Left joins, so a transfer stays listed when a warehouse or the handler has no master row.
// conditions() refers to the aliases co and ci, so every statement that uses it must include these
// joins first.
const QString headerJoins =
    QStringLiteral(" left join jxc_ckxx co on co.ck_sn = d.ck_out left join jxc_ckxx ci on ci.ck_sn = d.ck_in "
                   "left join jxc_user u on u.u_sn = d.u_sn");

// Audited transfers of the range, within the operator's warehouses and the advanced codes.
QString conditions(const TransferQueryFilter &f, Params &params)
{
    // The text starts with "where" and always holds a condition, so callers may append more with "
    // and ". Values are appended to `params`, not assigned; the callers clear it beforehand.
    QString sql = QStringLiteral(" where d.db_status = 1 and d.db_dbrq >= ? and d.db_dbrq <= ?");
    params << f.from << f.to;
    // An operator bound to warehouses sees a transfer when either end matches. Code 0003 gives the
    // pattern "%0003,%", so ck_asn must have a comma after each code, the last one included. A
    // warehouse without a master row has a null ck_asn and does not match.
    if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and (co.ck_asn like ? or ci.ck_asn like ?)");
        const QString p = QLatin1Char('%') + f.boundOperatorSn + QStringLiteral(",%");
        params << p << p;
    }
    // The entries hold references into `f`, which outlives this local array. An empty code or "-1"
    // adds neither a condition nor a value, which keeps placeholders and values in step.
    const struct {
        const char *column;
        const QString &value;
    } codes[] = {{"d.ck_out", f.outSn}, {"d.ck_in", f.inSn}, {"d.u_sn", f.handlerSn}};
    for (const auto &c : codes)
        if (!c.value.isEmpty() && c.value != QLatin1String("-1")) {
            sql += QStringLiteral(" and ") + QLatin1String(c.column) + QStringLiteral(" = ?");
            params << c.value;
        }
    return sql;
}

// Stops inside the from clause so that headerJoins, which needs the alias d, can follow directly.
// The inner join to the header supplies the status and date that conditions() tests; goods are
// left joined, so a line without a goods row still shows.
const QString lineColumns = QStringLiteral(
    "select l.*, d.db_dbrq, d.db_note, co.ck_name ck_outname, ci.ck_name ck_inname, u.u_name, g.g_name, g.dw_name, "
    "g.gg_name, "
    "g.color_name from jxc_dbsp l join jxc_kcdbd d on d.gl_djh = l.gl_djh left join jxc_goods g on g.g_sn = l.g_sn");

} // namespace

// Lists the headers, highest number first. `params` is cleared here because conditions() only
// appends.
QString transferDocumentsSql(const TransferQueryFilter &f, Params &params)
{
    params.clear();
    return QStringLiteral("select d.*, co.ck_name ck_outname, ci.ck_name ck_inname, u.u_name from jxc_kcdbd d")
           + headerJoins + conditions(f, params) + QStringLiteral(" order by d.gl_djh desc");
}

// Takes no filter, since the number comes from a row already listed under it. The assignment
// replaces whatever `params` held.
QString transferDocumentLinesSql(const QString &billNo, Params &params)
{
    params = {billNo};
    return QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name from jxc_dbsp l "
                          "left join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id");
}

// Totals per goods: lines of 2 and 5 of the same goods give dbsl 7. The max() calls are there
// because the query groups by l.g_sn alone, so the other goods columns need an aggregate. The
// header joins add nothing to the output but are needed by conditions().
QString transferSummarySql(const TransferQueryFilter &f, Params &params)
{
    params.clear();
    return QStringLiteral("select l.g_sn, max(g.g_name) g_name, max(g.dw_name) dw_name, max(g.gg_name) gg_name, "
                          "max(g.color_name) color_name, max(g.g_sccs) g_sccs, max(g.g_bz) g_bz, sum(l.db_sl) dbsl, "
                          "sum(l.db_zje) zje from jxc_dbsp l join jxc_kcdbd d on d.gl_djh = l.gl_djh "
                          "left join jxc_goods g on g.g_sn = l.g_sn")
           + headerJoins + conditions(f, params) + QStringLiteral(" group by l.g_sn order by l.g_sn");
}

// Uses the same conditions as the summary, so the lines listed for a goods are those its total was
// summed from.
QString transferSummaryDocumentsSql(const TransferQueryFilter &f, const QString &goodsSn, Params &params)
{
    params.clear();
    QString sql =
        lineColumns + headerJoins + conditions(f, params) + QStringLiteral(" and l.g_sn = ? order by l.id desc");
    // The goods placeholder is last in the text, so its value must be added after conditions() has
    // appended its own.
    params << goodsSn;
    return sql;
}

QString transferDetailsSql(const TransferQueryFilter &f, Params &params)
{
    params.clear();
    return lineColumns + headerJoins + conditions(f, params) + QStringLiteral(" order by d.gl_djh desc, l.id");
}

} // namespace stock

namespace {

// The transfer's three views.
QueryViews::Setup transferViews(StockQueryTab *tab)
{
    // The lambdas below call tab->filter() when a query runs, not now. This matters because the
    // constructor calls the setup before build() has created the date range that filter() reads.
    const int q = QtyDecimals, a = AmountDecimals;
    QueryViews::Setup s;
    s.queryPrefix = QStringLiteral("Q_kcdb");
    s.documents = [tab](Params &p) { return stock::transferDocumentsSql(tab->filter(), p); };
    s.documentLines = [](const Row &above, Params &p) {
        return stock::transferDocumentLinesSql(above.text(QStringLiteral("gl_djh")), p);
    };
    s.summary = [tab](Params &p) { return stock::transferSummarySql(tab->filter(), p); };
    s.summaryDocuments = [tab](const Row &above, Params &p) {
        return stock::transferSummaryDocumentsSql(tab->filter(), above.text(QStringLiteral("g_sn")), p);
    };
    s.details = [tab](Params &p) { return stock::transferDetailsSql(tab->filter(), p); };
    s.documentColumns = {{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                         {QStringLiteral("ck_outname"), QStringLiteral("调出仓库")},
                         {QStringLiteral("ck_inname"), QStringLiteral("调入仓库")},
                         {QStringLiteral("db_dbrq"), QStringLiteral("调拨日期")},
                         {QStringLiteral("u_name"), QStringLiteral("经办人")},
                         {QStringLiteral("a_name"), QStringLiteral("操作员")},
                         {QStringLiteral("db_checker"), QStringLiteral("审核人")},
                         {QStringLiteral("db_chkrq"), QStringLiteral("审核日期")},
                         {QStringLiteral("db_note"), QStringLiteral("备注")}};
    const QVector<QueryModel::Column> goods{{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                                            {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                                            {QStringLiteral("dw_name"), QStringLiteral("单位")},
                                            {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                                            {QStringLiteral("color_name"), QStringLiteral("颜色")}};
    // Shared by three lists, which works because each of their queries selects l.* from the
    // transfer lines. The unit price is tied to the right to see costs and the sale price to the
    // right to see sale prices.
    const QVector<QueryModel::Column> amounts{{QStringLiteral("db_sl"), QStringLiteral("调拨数量"), q},
                                              {QStringLiteral("db_dj"), QStringLiteral("单价"), a, RightSeeCost},
                                              {QStringLiteral("db_sj"), QStringLiteral("售价"), a, RightSeeSalePrice},
                                              {QStringLiteral("db_zje"), QStringLiteral("金额"), a}};
    s.documentLineColumns = goods + amounts;
    // The summary has its own quantity and amount columns because its query returns the sums as
    // dbsl and zje, not under the line column names.
    s.summaryColumns = goods
                       + QVector<QueryModel::Column>{{QStringLiteral("g_sccs"), QStringLiteral("生产厂商")},
                                                     {QStringLiteral("g_bz"), QStringLiteral("备注")},
                                                     {QStringLiteral("dbsl"), QStringLiteral("调拨数量"), q},
                                                     {QStringLiteral("zje"), QStringLiteral("总金额"), a}};
    // The document number must stay first: build() widens column 0 of the grids that start with
    // it.
    const QVector<QueryModel::Column> head{{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                           {QStringLiteral("db_dbrq"), QStringLiteral("调拨日期")},
                                           {QStringLiteral("ck_outname"), QStringLiteral("调出仓库")},
                                           {QStringLiteral("ck_inname"), QStringLiteral("调入仓库")},
                                           {QStringLiteral("u_name"), QStringLiteral("经办人")}};
    s.summaryDocumentColumns = head + amounts;
    s.detailColumns = head + goods + amounts;
    return s;
}

} // namespace

// The transfer tab: the kind's code doubles as the first part of its print template names.
StockQueryTab::StockQueryTab(const DocumentKind &kind, QWidget *parent)
    : StockQueryTab(kind, transferViews, kind.code, parent)
{
}

StockQueryTab::StockQueryTab(const DocumentKind &kind, const std::function<QueryViews::Setup(StockQueryTab *)> &setup,
                             const QString &printStem, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_printStem(printStem)
{
    // The setup receives this tab while its widgets do not exist yet, so it may only keep the
    // pointer for later and must not call filter().
    build(setup(this));
}

void StockQueryTab::build(const QueryViews::Setup &s)
{
    dateRange = new DateRangeBar(this);
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    views = new QueryViews(this);
    btnView = new QPushButton(QStringLiteral("查看单据"), this);
    btnAdvanced = new QPushButton(QStringLiteral("高级查询"), this);
    btnUnChk = new QPushButton(QStringLiteral("取消审核"), this);
    btnPrin = new QPushButton(QStringLiteral("打印"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnExit = new QPushButton(QStringLiteral("退出"), this);

    // Setup comes before the widths because QTableView ignores a width for a column that does not
    // exist yet.
    views->setup(s);
    // Document numbers are 13 characters long.
    for (ListGrid *g : {views->gridDjb, views->gridHzb2, views->gridMxb})
        g->view()->setColumnWidth(0, 130);

    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(btnSearch);
    top->addStretch();
    buttons = new QHBoxLayout;
    top->addLayout(buttons);
    for (QPushButton *b : {btnView, btnAdvanced, btnUnChk, btnPrin, btnExport, btnExit})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(views, 1);

    connect(dateRange, &DateRangeBar::presetChosen, this, &StockQueryTab::btnSearchClick);
    connect(btnSearch, &QPushButton::clicked, this, &StockQueryTab::btnSearchClick);
    // Choosing another view drops the advanced codes, so its queries are limited by the date range
    // and the operator's warehouses only. Within one view the codes stay in force for later
    // searches.
    connect(views, &QueryViews::viewChosen, this, [this] {
        m_outSn.clear();
        m_inSn.clear();
        m_handlerSn.clear();
    });
    connect(btnAdvanced, &QPushButton::clicked, this, &StockQueryTab::btnAdvancedClick);
    connect(btnUnChk, &QPushButton::clicked, this, &StockQueryTab::btn_UnChkClick);
    connect(btnPrin, &QPushButton::clicked, this, &StockQueryTab::btnPrinClick);
    connect(btnExport, &QPushButton::clicked, this, [this] {
        if (views->currentGrid()->visibleRowCount() > 0)
            ListKit::exportWithDialog(*views->currentGrid(), this);
    });
    connect(btnExit, &QPushButton::clicked, this, &StockQueryTab::closeRequested);
    // Shared by the button and the double click. It emits only for a current row with a document
    // number, so the goods summary, whose query selects no gl_djh, opens nothing.
    const auto view = [this] {
        SharedQuery *q = views->currentGrid()->query();
        if (!q->isEmpty() && q->currentIndex() >= 0 && !q->field(QStringLiteral("gl_djh")).isEmpty())
            emit viewDocument(q->field(QStringLiteral("gl_djh")));
    };
    connect(btnView, &QPushButton::clicked, this, view);
    connect(views, &QueryViews::rowDoubleClicked, this, view);
}

// Built afresh from the widgets and the advanced codes on each call, so a query always runs with
// the state of that moment.
stock::TransferQueryFilter StockQueryTab::filter() const
{
    stock::TransferQueryFilter f;
    f.from = dateRange->startText();
    f.to = dateRange->endText();
    f.outSn = m_outSn;
    f.inSn = m_inSn;
    f.handlerSn = m_handlerSn;
    // The warehouse limit applies only when binding is switched on and the operator is not in the
    // admin role. Otherwise boundOperatorSn stays empty and conditions() leaves the limit out.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        f.boundOperatorSn = CurAdminSn;
    return f;
}

void StockQueryTab::enterTab()
{
    // Each entry resets the range to the current month so far: on 17 May it becomes 1 May to 17
    // May. The view is set before the search at the end, which runs whichever view is current.
    const QDate today = QDate::currentDate();
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    views->setView(QueryViews::Documents);
    // Rights are read again on each entry, so the buttons follow the operator signed in at that
    // time.
    btnUnChk->setEnabled(HasRight(m_kind.rights.group, m_kind.rights.cancel));
    btnPrin->setEnabled(RightSeeCost);
    btnSearchClick();
}

void StockQueryTab::btnSearchClick() { views->run(); }

void StockQueryTab::btnAdvancedClick()
{
    // The dialog's outcome is read from the global ModeFlag, not from exec(). It is cleared first
    // so that a "1" left by another dialog cannot pass for a confirmation; on any other value the
    // earlier codes stay as they were.
    ModeFlag.clear();
    TF_Kcdb_Cx dialog(this);
    dialog.exec();
    if (ModeFlag != QLatin1String("1"))
        return;
    ModeFlag.clear();
    m_outSn = ComboCode(dialog.comCkOut);
    m_inSn = ComboCode(dialog.comCkIn);
    m_handlerSn = ComboCode(dialog.comUser);
    btnSearchClick();
}

void StockQueryTab::btn_UnChkClick()
{
    // Cancelling works on the current row of the document grid, so it is refused while another
    // view is showing.
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    SharedQuery *q = views->gridDjb->query();
    if (q->isEmpty() || q->currentIndex() < 0)
        return;
    // The document's own kind cancels it (a tab may list either of two kinds).
    const QString number = q->field(QStringLiteral("gl_djh"));
    // The first two characters of the number select the kind. An unknown prefix, or a kind without
    // a cancel function, ends here without a message.
    const DocumentKind *kind = DocumentKindByPrefix(number.left(2));
    if (!kind || !kind->cancel)
        return;
    // cancel() reports through this global. Clearing it first keeps an "ok" from an earlier call
    // from triggering the reload below.
    CancelAuditResult.clear();
    try {
        kind->cancel(MainDb(), number);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // Only "ok" reloads the list; with any other result it stays as it is.
    if (CancelAuditResult == QLatin1String("ok"))
        btnSearchClick();
}

void StockQueryTab::btnPrinClick()
{
    ListGrid *grid = views->currentGrid();
    if (grid->visibleRowCount() == 0)
        return;
    // Indexed by the current view, so the order must match the values of the view enumeration, and
    // a further view would need its own name here. The stem goes in front, giving stem + "djb.fr3"
    // for index 0.
    const char *names[] = {"djb.fr3", "hzb.fr3", "mxb.fr3"};
    const QString templateName = m_printStem + QString::fromLatin1(names[views->view()]);
    report::Report r;
    if (!ListKit::prepareListReport(r, *grid, templateName)) {
        r.checkLoaded();
        return;
    }
    // Takes the plain calendar dates of the two pickers, not the text bounds that filter() passes
    // to the queries.
    r.setVariable(QStringLiteral("date1"), dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.setVariable(QStringLiteral("date2"), dateRange->dateTo->date().toString(QStringLiteral("yyyy-MM-dd")));
    // Optional hook for a tab's own report variables; it may be unset, and it runs last before the
    // preview opens.
    if (printVariables)
        printVariables(r);
    r.showPreview(this);
}
