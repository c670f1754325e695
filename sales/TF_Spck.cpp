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

Column col(const char *field, const char *caption) { return {QString::fromLatin1(field), QString::fromUtf8(caption)}; }
Column qtyColumn(const char *field, const char *caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), QtyDecimals};
}

// The goods' names as every list of this window shows them.
QVector<Column> goodsNames(const char *unit, const char *size)
{
    return {col("g_sn", "商品编号"), col("g_name", "商品名称"), col("dw_name", unit), col("gg_name", size),
            col("color_name", "颜色")};
}

QVector<Column> entryColumns()
{
    return goodsNames("单位", "规格型号")
           << qtyColumn("ck_sl", "出库数量") << col("gl_djh2", "销售单号") << col("t_jhrq", "交货日期");
}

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

ListGrid *newGrid(const QString &query, QWidget *parent)
{
    return new ListGrid(new SharedQuery(
                            query, [] { return &MainDb(); }, {}, parent),
                        parent);
}

bool countsAsOn(const QString &v) { return v != QLatin1String("0") && v != QLatin1String("False") && !v.isEmpty(); }

} // namespace

TF_Spck::TF_Spck(QWidget *parent) : DocumentWindow(GoodsIssueKind(), issueScreen(), parent)
{
    setObjectName(QStringLiteral("F_Spck"));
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
    tcksl = new QLineEdit;
    tcksl->setReadOnly(true);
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
    g->addWidget(tnote, 2, 1, 1, 3);

    btnAdd->setText(QStringLiteral("商品添加(F2)"));
    connect(dateCg, &QDateEdit::dateChanged, this, [this] { applyDate(dateCg); });

    addTab(buildQueryTab(), QStringLiteral("出库查询"));
    addTab(buildAwaitingTab(), QStringLiteral("待出库单据查询"));
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2) {
            views->setView(QueryViews::Documents);
            btnSearch3Click();
        } else if (i == 3) {
            btnSearch4Click();
        } else if (i == 1 && !tchkKey->text().isEmpty()) {
            tchkKey->clear();
            btnSearch2Click();
        }
    });
    bindKey(Qt::Key_F2, [this] {
        const int i = tabs()->currentIndex();
        if (i == 2)
            btnSearch3Click();
        else if (i == 3)
            btnSearch4Click();
        else if (i == 0)
            actAdd->trigger();
        else
            btnSearch2Click();
    });
}

TF_Spck::~TF_Spck()
{
    for (SharedQuery *q : {views->gridDjb2->query(), views->gridHzb2->query()})
        disconnect(q, nullptr, this, nullptr);
}

QWidget *TF_Spck::buildQueryTab()
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    dateRange3 = new DateRangeBar(QStringLiteral("查询时间："), page);
    top->addWidget(dateRange3);
    top->addWidget(new QLabel(QStringLiteral("出货仓库：")));
    comCk3 = new QComboBox;
    top->addWidget(comCk3);
    top->addWidget(new QLabel(QStringLiteral("单据号：")));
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
    s.queryPrefix = QStringLiteral("Q_Ck");
    s.documents = [this](Params &p) { return issueDocumentsSql(queryFilter(), p); };
    s.documentLines = [](const Row &above, Params &p) {
        p = {above.text("gl_djh")};
        return issueLinesSql();
    };
    s.summary = [this](Params &p) { return issueSummarySql(queryFilter(), p); };
    s.summaryDocuments = [this](const Row &above, Params &p) {
        return issueSummaryLinesSql(queryFilter(), above.text("g_sn"), p);
    };
    s.details = [this](Params &p) { return issueDetailsSql(queryFilter(), p); };
    s.documentColumns = {col("gl_djh", "单据号"),     col("ck_rq", "开单日期"),      col("ck_name", "出库仓库"),
                         qtyColumn("ck_zsl", "出库数量"), col("ck_checker", "审核人"), col("ck_chkrq", "审核时间"),
                         col("u_name", "经办人"),     col("a_name", "操作员"),       col("ck_note", "备注")};
    s.documentLineColumns = goodsNames("单位", "产品规格")
                            << qtyColumn("ck_sl", "出库数量") << col("gl_djh2", "销售单号") << col("t_jhrq", "交货日期");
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
    views->setup(s);
    ListKit::countAndSumFooters(*views->gridDjb, QStringLiteral("gl_djh"), {QStringLiteral("ck_zsl")});
    for (ListGrid *g : {views->gridDjb2, views->gridHzb2, views->gridMxb})
        ListKit::countAndSumFooters(*g, QStringLiteral("g_sn"), {QStringLiteral("ck_sl")});
    ListKit::countAndSumFooters(*views->gridHzb, QStringLiteral("g_sn"),
                                {QStringLiteral("cksl"), QStringLiteral("xssl")});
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
    for (QPushButton *b : {btn_Chakan3, btn_Exit3, btn_Prin3, btn_Export3, btn_UnChk, btn_UnChkAll})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);

    connect(dateRange3, &DateRangeBar::presetChosen, this, &TF_Spck::btnSearch3Click);
    connect(views, &QueryViews::viewChosen, this, [this] {
        const bool documents = views->view() == QueryViews::Documents;
        labKey3->setVisible(!documents);
        tKey3->setVisible(!documents);
        Label6->setVisible(documents);
        gname->setVisible(views->view() == QueryViews::Summary);
    });
    connect(views, &QueryViews::rowDoubleClicked, this, &TF_Spck::btn_Chakan3Click);
    connect(views->gridDjb2->query(), &SharedQuery::reset, this, &TF_Spck::refreshLowerCaptions);
    connect(views->gridHzb2->query(), &SharedQuery::reset, this, &TF_Spck::refreshLowerCaptions);
    return page;
}

QWidget *TF_Spck::buildAwaitingTab()
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    dateRange4 = new DateRangeBar(QStringLiteral("开单日期："), page);
    top->addWidget(dateRange4);
    top->addWidget(new QLabel(QStringLiteral("按客户/单据号/单据备注查询：")));
    tKey4 = new QLineEdit;
    ListKit::refuseTypedCharacters(tKey4);
    top->addWidget(tKey4);
    btnSearch4 = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearch4Click(); });
    top->addWidget(btnSearch4);
    top->addStretch();
    lay->addLayout(top);
    const int a = AmountDecimals;
    cxGrid41View = newGrid(QStringLiteral("Q_Xsd"), page);
    cxGrid41View->setColumns({col("gl_djh", "单据号"), col("ls_xsrq", "开单日期"),
                              {QStringLiteral("ls_yfje"), QStringLiteral("应收金额"), a},
                              {QStringLiteral("ls_sfje"), QStringLiteral("实收金额"), a}, col("ck_name", "仓库名称"),
                              col("hy_name", "客户商名称"), col("u_name", "经办人"), col("a_name", "操作员"),
                              col("ls_checker", "审核人"), col("ls_chkrq", "审核日期"), col("ls_note", "备注")});
    ListKit::countAndSumFooters(*cxGrid41View, QStringLiteral("gl_djh"), {});
    lay->addWidget(cxGrid41View, 3);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("单据的详细信息：")));
    khname4 = new QLabel;
    caption->addWidget(khname4);
    caption->addStretch();
    lay->addLayout(caption);
    cxGrid42View = newGrid(QStringLiteral("Q_Xssp2"), page);
    cxGrid42View->setColumns(QVector<Column>{col("gl_djh", "单据号")} + goodsNames("单位", "规格型号")
                             + QVector<Column>{qtyColumn("ls_cksl", "出库数量"), qtyColumn("ls_sl", "销售数量"),
                                               qtyColumn("dsl", "待出库数量"),
                                               {QStringLiteral("ls_taxdj"), QStringLiteral("单价"), a},
                                               {QStringLiteral("ls_zje"), QStringLiteral("总金额"), a}});
    ListKit::countAndSumFooters(*cxGrid42View, QStringLiteral("g_sn"), {QStringLiteral("dsl")});
    lay->addWidget(cxGrid42View, 2);
    auto *buttons = new QHBoxLayout;
    btn_Zdck4 = makeButton(QStringLiteral("整单出库"), [this] { btn_Zdck4Click(); });
    btn_Qxck = makeButton(QStringLiteral("取消出库"), [this] { btn_QxckClick(); });
    btn_Export4 = makeButton(QStringLiteral("导出"), [this] {
        if (cxGrid41View->visibleRowCount())
            ListKit::exportWithDialog(*cxGrid41View, this);
    });
    btn_Exit4 = makeButton(QStringLiteral("退出"), [this] { close(); });
    for (QPushButton *b : {btn_Zdck4, btn_Qxck, btn_Export4, btn_Exit4})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(dateRange4, &DateRangeBar::presetChosen, this, &TF_Spck::btnSearch4Click);
    connect(cxGrid41View->query(), &SharedQuery::currentChanged, this, [this] { setXssp(); });
    return page;
}

QString TF_Spck::billDate() const { return dateCg->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString TF_Spck::warehouseSn() const { return ComboCode(comCk); }

TF_Spck_Add *TF_Spck::picker()
{
    if (!m_picker)
        m_picker = new TF_Spck_Add(this);
    return m_picker;
}

GoodsPicker *TF_Spck::goodsPicker() { return picker(); }

LineEditor *TF_Spck::lineEditor() { return TF_Spck_Sele::fresh(this); }

void TF_Spck::fillQueryWarehouses()
{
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

void TF_Spck::FormActivate()
{
    if (activationSkipped())
        return;
    applyFontSize();
    const QDate today = QDate::currentDate();
    dateRange3->setRange(QDate(today.year(), today.month(), 1), today);
    dateRange4->setRange(QDate(today.year(), today.month(), 1), today);
    for (QLineEdit *e : {tnote, tKey, tKey3, tKey4, tchkKey})
        e->clear();
    labKey3->hide();
    tKey3->hide();
    tcksl->setText(QStringLiteral("0"));
    {
        const QSignalBlocker block(dateCg);
        dateCg->setDate(today);
    }
    refillHeaderCombos(comUser, nullptr, QStringLiteral("xs"), comCk);
    fillQueryWarehouses();
    activateFrame(billDate());
    for (QWidget *w : std::initializer_list<QWidget *>{btnNew, btnPrintAll, btnChangeHeader, tghs, btnPartner})
        w->hide();
    const bool cancel = HasRight(m_kind.rights.group, m_kind.rights.cancel);
    btn_UnChk->setEnabled(cancel);
    btn_UnChkAll->setEnabled(cancel);
    // Money of the sales only with the sale price right.
    for (auto [grid, fields] : {std::pair{cxGrid41View, QStringList{"ls_yfje", "ls_sfje"}},
                                std::pair{cxGrid42View, QStringList{"ls_taxdj", "ls_zje"}}}) {
        auto columns = grid->query()->model()->columns();
        for (auto &c : columns)
            if (fields.contains(c.field))
                c.visible = RightSeeSalePrice;
        grid->setColumns(columns);
    }
    updateBottomJe();
}

void TF_Spck::updateBottomJe()
{
    setLineButtons();
    comCk->setEnabled(cxGridView->rowCount() == 0);
    const double total = outstanding::totalQuantity(db(), SaleOutstanding(), billNo());
    tcksl->setText(QString::number(total, 'f', QtyDecimals));
}

void TF_Spck::retotal(const QString &number) { retotalGoodsIssue(db(), number); }

QString TF_Spck::addByBarcode(const QString &code, bool)
{
    const auto r = addIssueLineByBarcode(db(), code, billNo(), billDate(), warehouseSn(), CurAdminName);
    tSptm->setText(r.shown);
    if (!r.refusal.isEmpty()) {
        Messages::info(r.refusal);
        return {};
    }
    tSptm->clear();
    return r.number;
}

bool TF_Spck::saveDocument()
{
    btnOKClick();
    return m_saved;
}

void TF_Spck::btnOKClick()
{
    m_saved = false;
    if (!btnOK->isEnabled())
        return;
    GoodsIssueHeader h;
    h.billNo = billNo();
    h.warehouseSn = warehouseSn();
    h.handlerSn = ComboCode(comUser);
    h.date = billDate();
    h.note = SafeSQLText(tnote->text().trimmed());
    const QString refusal = goodsIssueSaveRefusal(db(), h, CurAdminName);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // This window counts an empty cs_shdj as on.
    const bool auditNow = countsAsOn(AuditOnSave);
    if (!Messages::ask(goodsIssueSaveQuestion(auditNow)))
        return;
    btnOK->setEnabled(false);
    const QString check = auditNow ? CheckBeforeCancel(h.billNo, h.date) : QStringLiteral("ok");
    const QString audit = saveGoodsIssue(db(), h, auditNow && check == QLatin1String("ok"));
    m_saved = true;
    if (check != QLatin1String("ok"))
        Messages::info(check);
    else if (!audit.isEmpty())
        Messages::info(audit);
    FormActivate();
}

QString TF_Spck::checkDj(const QString &number) { return auditGoodsIssue(db(), number); }

QString TF_Spck::auditDocument(const QString &number)
{
    const QString date = db().text(QStringLiteral("select ck_rq from jxc_ckd where gl_djh = ? limit 1"), {number});
    const QString check = CheckBeforeCancel(number, date);
    if (check != QLatin1String("ok"))
        return check;
    return checkDj(number);
}

void TF_Spck::fillReport(const QString &number, bool stored, report::Report &rep)
{
    setPrinPara(number, stored ? QStringLiteral("2") : QStringLiteral("1"), rep);
}

void TF_Spck::setPrinPara(const QString &number, const QString &flag, report::Report &rep)
{
    rep.loadFromFile(m_kind.templates.at(0));
    rep.setDataset(report::kLinesDataset, ToReportDataset(db().query(issuePrintLinesSql(), {number})));
    rep.setVariable(QStringLiteral("comName"), CompanyName);
    rep.setVariable(QStringLiteral("comTele"), CompanyTele);
    rep.setVariable(QStringLiteral("comAddress"), CompanyAddress);
    if (flag == QLatin1String("1")) {
        rep.setVariable(QStringLiteral("ckName"), comCk->currentText());
        rep.setVariable(QStringLiteral("jhDate"), billDate());
        rep.setVariable(QStringLiteral("Note"), tnote->text());
        rep.setVariable(QStringLiteral("uName"), comUser->currentText());
        rep.setVariable(QStringLiteral("chkName"), QString());
    } else {
        const Row h = storedIssue(db(), number).value_or(Row());
        rep.setVariable(QStringLiteral("ckName"), h.text("ck_name"));
        rep.setVariable(QStringLiteral("jhDate"), h.text("ck_rq"));
        rep.setVariable(QStringLiteral("Note"), h.text("ck_note"));
        rep.setVariable(QStringLiteral("uName"), h.text("u_name"));
        rep.setVariable(QStringLiteral("chkName"), h.text("ck_checker"));
    }
    rep.setVariable(QStringLiteral("gl_djh"), number);
}

// ---------------------------------------------------------------------------------------
// Tab 3: audited issues

IssueQueryFilter TF_Spck::queryFilter() const
{
    IssueQueryFilter f;
    f.from = dateRange3->startText();
    f.to = dateRange3->endText();
    f.warehouseSn = comCk3->currentIndex() < 0 ? QStringLiteral("-1") : ComboCode(comCk3);
    f.key = SafeSQLText(tKey->text().trimmed());
    f.goodsKey = SafeSQLText(tKey3->text().trimmed());
    return f;
}

void TF_Spck::btnSearch3Click()
{
    if (comCk3->count() == 0)
        fillQueryWarehouses();
    views->run();
    refreshLowerCaptions();
    views->currentGrid()->view()->setFocus();
}

void TF_Spck::refreshLowerCaptions()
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

void TF_Spck::btn_Chakan3Click()
{
    ListGrid *grid = views->view() == QueryViews::Documents ? views->gridDjb
                     : views->view() == QueryViews::Summary ? views->gridHzb2
                                                            : views->gridMxb;
    SharedQuery *q = grid->query();
    if (!q->isOpen() || q->isEmpty() || grid->visibleRowCount() == 0)
        return;
    preview(q->field(QStringLiteral("gl_djh")), true);
}

void TF_Spck::btn_UnChkClick()
{
    if (views->view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    SharedQuery *q = views->gridDjb->query();
    if (!q->isOpen() || q->isEmpty())
        return;
    const QString number = q->field(QStringLiteral("gl_djh"));
    const QString refusal = issueCancelRefusal(db(), number, q->field(QStringLiteral("ck_checker")));
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    if (!Messages::ask(QStringLiteral("您的操作将取消当前已审核的单据，确认吗？")))
        return;
    const QString check = CheckBeforeCancel2(number);
    if (check != QLatin1String("ok")) {
        Messages::info(check);
        return;
    }
    cancelGoodsIssueAudit(db(), number);
    btnSearch3Click();
}

void TF_Spck::btn_UnChkAllClick()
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
        listed.append({r.text("gl_djh"), r.text("ck_checker")});
    const auto result = cancelGoodsIssueAudits(db(), listed);
    btnSearch3Click();
    Messages::info(issueCancelAllMessage(result));
}

void TF_Spck::btn_Prin3Click()
{
    static const char *const templates[] = {"spckdjb.fr3", "spckhzb.fr3", "spckmxb.fr3"};
    const QString name = QString::fromLatin1(templates[views->view()]);
    ListKit::printList(*views->currentGrid(), name, name.section(QLatin1Char('.'), 0, 0),
                       {{QStringLiteral("date1"), dateRange3->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("date2"), dateRange3->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))}},
                       this);
}

// ---------------------------------------------------------------------------------------
// Tab 4: sales awaiting issue

void TF_Spck::btnSearch4Click()
{
    AwaitingSalesFilter f;
    f.from = dateRange4->startText();
    f.to = dateRange4->endText();
    f.key = SafeSQLText(tKey4->text().trimmed());
    Params params;
    const QString sql = awaitingSalesSql(f, params);
    SharedQuery *q = cxGrid41View->query();
    q->setSQL(sql, params);
    q->open();
    if (cxGrid41View->visibleRowCount())
        cxGrid41View->selectRow(0);
    setXssp();
    cxGrid41View->view()->setFocus();
}

void TF_Spck::setXssp()
{
    khname4->clear();
    SharedQuery *list = cxGrid41View->query();
    SharedQuery *lines = cxGrid42View->query();
    if (!list->isOpen() || list->isEmpty() || list->currentIndex() < 0) {
        lines->close();
        return;
    }
    khname4->setText(list->field(QStringLiteral("gl_djh")) + QStringLiteral(" ")
                     + list->field(QStringLiteral("hy_name")));
    Params params;
    const QString sql = awaitingSaleLinesSql(list->field(QStringLiteral("gl_djh")), QtyDecimals, params);
    lines->setSQL(sql, params);
    lines->open();
}

void TF_Spck::btn_Zdck4Click()
{
    SharedQuery *list = cxGrid41View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    const Row sale = list->current();
    auto &dbase = db();
    const QString shortGoods = shortGoodsOfSale(dbase, sale.text("gl_djh"), sale.text("ck_sn"));
    if (!shortGoods.isEmpty()) {
        if (!IsTrue(AllowNegativeStock)) {
            Messages::info(QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + shortGoods
                           + QStringLiteral("’不能整单出库！"));
            return;
        }
        if (!Messages::ask(QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") + shortGoods
                           + QStringLiteral("’继续出库吗？")))
            return;
    }
    DocumentContext c = entryContext();
    const QString number = c.ownNumber(dbase, CurAdminName);
    jsn->setText(number);
    {
        // Every line under the number goes: the sale's outstanding lines replace them.
        Transaction tx(dbase);
        dbase.exec(QStringLiteral("delete from jxc_cksp where gl_djh = ?"), {number});
        outstanding::takeWholeDocument(dbase, SaleOutstanding(), sale.text("gl_djh"), number,
                                       QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), CurAdminName,
                                       QtyDecimals);
        tx.commit();
    }
    comCk->setCurrentIndex(comCk->findText(sale.text("ck_name")));
    comUser->setCurrentIndex(comUser->findText(sale.text("u_name")));
    tnote->setText(sale.text("ls_note"));
    openGridViewData(number);
    updateBottomJe();
    tabs()->setCurrentIndex(0);
}

void TF_Spck::btn_QxckClick()
{
    SharedQuery *list = cxGrid41View->query();
    if (!list->isOpen() || list->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral(
            "您的操作将取消当前未出库的单据，\r\n\r\n未出库的商品数量将不再出库，\r\n\r\n将会自动生成一个新的销售单据"
            "\r\n\r\n冲平未出库商品的数量，确认吗？")))
        return;
    writeOffSale(db(), list->field(QStringLiteral("gl_djh")));
    btnSearch4Click();
}
