// The barcode payment log window.
#include "frontdesk/TF_Wxcx.h"

#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frontdesk/BarcodePayment.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/ReportTemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows the log of barcode payments and lets the operator search, delete, print and export it. One
// query, m_query, feeds the grid, and btnSearchClick is the single place that sets its statement
// and opens it: activation, a date preset, the button, F2 and a deletion all lead there. Printing
// and export work from the grid, and printing adds a template built here. Closing the window
// closes the query.
double sumOf(const ListGrid &g, const QString &field)
{
    double sum = 0;
    // Only visible rows count, so the footer total agrees with what the grid shows.
    for (const Row &r : g.visibleRows())
        sum += r.num(field);
    return sum;
}

// "微信支付宝付款信息表": our list template with the amount total under the rows.
report::ReportTemplate paymentListTemplate(const QString &from, const QString &to)
{
    using namespace report;
    // Captions, fields and widths are parallel lists of seven: the entries at one position
    // describe one column, so a new column needs an entry in each.
    ReportTemplate t = ListKit::simpleListTemplate(
        QStringLiteral("微信支付宝付款信息表"),
        {QStringLiteral("单据号"), QStringLiteral("发生金额"), QStringLiteral("交易类型"), QStringLiteral("发生时间"),
         QStringLiteral("操作员"), QStringLiteral("机器订单号"), QStringLiteral("授权码")},
        {QStringLiteral("gl_djh"), QStringLiteral("xsje"), QStringLiteral("trade_type"), QStringLiteral("wx_time"),
         QStringLiteral("a_name"), QStringLiteral("transaction_id"), QStringLiteral("auth_code")},
        {24, 18, 30, 32, 16, 40, 30});
    ReportBand *title = t.band(BandKind::Title);
    ReportObject range;
    range.text = QStringLiteral("查询日期：") + from + QStringLiteral(" 至 ") + to;
    range.x = 90;
    range.y = 11;
    // The range takes the rest of the line from x = 90; a content width of 190 would leave it 100.
    range.w = t.contentWidth() - 90;
    range.align = Align::Right;
    title->objects << range;
    ReportObject printed;
    printed.text = QStringLiteral("打印时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    printed.y = 0;
    printed.w = 60;
    printed.h = 5;
    printed.fontSize = 8;
    ReportBand *head = t.band(BandKind::PageHeader);
    // Moves the column captions down by 5 and grows the band by as much, which frees a strip for
    // the print time. The print time is added after the loop, otherwise it would be moved down
    // too.
    for (ReportObject &o : head->objects)
        o.y += 5;
    head->height += 5;
    head->objects.prepend(printed);
    // The amount column is found by its field name, so reordering the columns does not break its
    // format.
    for (ReportObject &o : t.band(BandKind::MasterData)->objects)
        if (o.field == QLatin1String("xsje")) {
            o.decimals = 2;
            o.align = Align::Right;
        }
    ReportBand *summary = t.band(BandKind::Summary);
    summary->height = 7;
    ReportObject label;
    label.text = QStringLiteral("金额合计：");
    label.w = 26;
    label.h = 7;
    label.bold = true;
    // The total sums the same field as the amount column. It starts at 26, just where the label of
    // width 26 ends.
    ReportObject total;
    total.kind = ObjectKind::Field;
    total.field = QStringLiteral("xsje");
    total.aggregate = QStringLiteral("sum");
    total.decimals = 2;
    total.x = 26;
    total.w = 20;
    total.h = 7;
    total.bold = true;
    total.align = Align::Right;
    summary->objects << label << total;
    return t;
}

} // namespace

TF_Wxcx::TF_Wxcx(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Wxcx"));
    setWindowTitle(QStringLiteral("微信支付宝业务查询"));
    // Created before the grid, which takes it as its data source.
    m_query = new SharedQuery(QStringLiteral("Q_Wxcx"), [] { return &MainDb(); }, {}, this);

    dateRange = new DateRangeBar(this);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    comType = new QComboBox(this);
    // The position in this list is passed to the search as the kind (0 for all, 1 for WeChat, 2
    // for Alipay), so the order must not change on its own.
    comType->addItems({QStringLiteral("全部"), QStringLiteral("微信支付"), QStringLiteral("支付宝支付")});
    btnSearch = makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); });
    btnExport = makeButton(QStringLiteral("导出"), [this] { btnExportClick(); });
    btnDele = makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnPrin = makeButton(QStringLiteral("打印"), [this] { btnPrinClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { reject(); });
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });

    cxGrid = new ListGrid(m_query, this);
    // Columns flagged false still take up a position, and the widths further down address columns
    // by position. Inserting or moving a column here means adjusting those numbers.
    cxGrid->setColumns({{QStringLiteral("id"), QStringLiteral("id"), -1, false},
                        {QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                        {QStringLiteral("auth_code"), QStringLiteral("授权码")},
                        {QStringLiteral("out_trade_no"), QStringLiteral("out_trade_no"), -1, false},
                        {QStringLiteral("xsje"), QStringLiteral("交易额"), 2},
                        {QStringLiteral("refund_fee"), QStringLiteral("refund_fee"), -1, false},
                        {QStringLiteral("service"), QStringLiteral("service"), -1, false},
                        {QStringLiteral("out_refund_no"), QStringLiteral("out_refund_no"), -1, false},
                        {QStringLiteral("err_code"), QStringLiteral("错误代码"), -1, false},
                        {QStringLiteral("refund_id"), QStringLiteral("refund_id"), -1, false},
                        {QStringLiteral("trade_type"), QStringLiteral("交易类型")},
                        {QStringLiteral("wx_flag"), QStringLiteral("业务类型")},
                        {QStringLiteral("mch_create_ip"), QStringLiteral("操作员IP")},
                        {QStringLiteral("wx_time"), QStringLiteral("时间")},
                        {QStringLiteral("a_name"), QStringLiteral("操作员")},
                        {QStringLiteral("err_msg"), QStringLiteral("提示信息")},
                        {QStringLiteral("transaction_id"), QStringLiteral("机器订单号")},
                        {QStringLiteral("out_transaction_id"), QStringLiteral("第三方订单号")},
                        {QStringLiteral("mch_id"), QStringLiteral("mch_id"), -1, false},
                        {QStringLiteral("time_end"), QStringLiteral("time_end"), -1, false}});
    cxGrid->setFooter(QStringLiteral("gl_djh"), [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    // The sum is always written with two decimals, so 12.5 shows as 12.50.
    cxGrid->setFooter(QStringLiteral("xsje"),
                      [](const ListGrid &g) { return QString::number(sumOf(g, QStringLiteral("xsje")), 'f', 2); });

    // auth_code, trade_type, wx_time, err_msg, transaction_id, out_transaction_id
    for (const auto &[column, width] : {std::pair{2, 150}, std::pair{10, 150}, std::pair{13, 140}, std::pair{15, 140},
                                        std::pair{16, 170}, std::pair{17, 170}})
        cxGrid->view()->setColumnWidth(column, width);
    auto *top = new QHBoxLayout;
    top->addWidget(dateRange);
    top->addWidget(new QLabel(QStringLiteral("单号/操作员："), this));
    top->addWidget(tkey, 1);
    top->addWidget(new QLabel(QStringLiteral("支付方式："), this));
    top->addWidget(comType);
    top->addWidget(btnSearch);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    for (QPushButton *b : {btnExport, btnDele, btnPrin, btnExit})
        foot->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(cxGrid, 1);
    lay->addLayout(foot);
    // Choosing a preset searches at once; a changed keyword or payment kind waits for the button
    // or F2.
    connect(dateRange, &DateRangeBar::presetChosen, this, &TF_Wxcx::btnSearchClick);
    resize(1100, 560);
}

void TF_Wxcx::FormActivate()
{
    applyFontSize();
    const QDate today = Clock::today();
    // The range runs from the first of the current month to today, so on 18 March it covers 1 to
    // 18 March.
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    comType->setCurrentIndex(0);
    // Must come after the range and the kind are set, since the search reads both from the
    // controls. The keyword is not reset here, so one left in the field still applies.
    btnSearchClick();
}

void TF_Wxcx::btnSearchClick()
{
    barpay::LogFilter f{.from = dateRange->startText(),
                        .to = dateRange->endText(),
                        .keyword = SafeSQLText(tkey->text().trimmed()),
                        .kind = comType->currentIndex()};
    // logStatement returns the statement and fills params with its values; the two belong together
    // and must go into setSQL as a pair.
    Params params;
    const QString sql = barpay::logStatement(f, &params);
    try {
        m_query->setSQL(sql, params);
        m_query->open();
    } catch (const DatabaseError &e) {
        // A failed search is only reported, and the window stays open for another try.
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Wxcx::btnDeleClick()
{
    // Both tests are needed: the query may have no rows, or have rows with none of them current.
    if (m_query->isEmpty() || m_query->currentIndex() < 0)
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除该信息吗！")))
        return;
    try {
        // The row is identified by the hidden id column of the current record.
        barpay::deleteLogRow(MainDb(), m_query->current().integer(QStringLiteral("id")));
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Runs after a failed deletion too, so the list shows what the database really holds.
    btnSearchClick();
}

void TF_Wxcx::btnPrinClick()
{
    // With no visible rows nothing is printed, not even an empty form.
    if (cxGrid->visibleRowCount() == 0)
        return;
    // The template gets the dates as plain yyyy-MM-dd text for its heading, while the rows come
    // from the grid.
    ListKit::printList(*cxGrid,
                       paymentListTemplate(dateRange->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")),
                                           dateRange->dateTo->date().toString(QStringLiteral("yyyy-MM-dd"))),
                       this);
}

void TF_Wxcx::btnExportClick()
{
    // An empty list ends here without opening the export dialog.
    if (cxGrid->visibleRowCount() > 0)
        ListKit::exportWithDialog(*cxGrid, this);
}

// Every accept or reject passes through here, so the log query does not stay open behind a closed
// window. The next activation opens it again through the search.
void TF_Wxcx::done(int result)
{
    m_query->close();
    MasterDialog::done(result);
}
