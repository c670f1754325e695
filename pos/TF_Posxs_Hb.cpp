// The shift handover.
#include "pos/TF_Posxs_Hb.h"

#include "common/Receipt.h"
#include "common/Session.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "database/SharedQuery.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/StatisticsWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Counts a cashier's takings for a shift, records the handover with the money handed in, and lists
// earlier handovers. FormActivate sets the end time, fills the operator list and runs btnTjClick,
// which keeps the totals in m_counted and shows them in labels found by name. btnOKClick saves
// m_counted, not the label texts, so a count must come before it. Printing reads the saved row
// back by its id, for a new handover and an old one alike.
QString shown(double v) { return valueText(QVariant(R(v, 8))); }

// Doubles as the marker for "no filter": btnSearchClick compares the combo's text with it, so the
// entry must be added from this same constant.
const char *const kAllOperators = "所有操作员";

} // namespace

TF_Posxs_Hb::TF_Posxs_Hb(QWidget *parent) : MasterDialog(parent)
{
    setObjectName(QStringLiteral("F_Posxs_Hb"));
    setWindowTitle(QStringLiteral("交班小票"));
    setEnterMovesFocus(true);
    pages = new QTabWidget(this);

    auto *current = new QWidget(pages);
    aname = new QLabel(current);
    tsdate = new QDateEdit(current);
    tedate = new QDateEdit(current);
    tstime = new QTimeEdit(current);
    tetime = new QTimeEdit(current);
    for (QDateEdit *d : {tsdate, tedate})
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    for (QTimeEdit *t : {tstime, tetime})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("收  银  员："), current), 0, 0);
    grid->addWidget(aname, 0, 1);
    auto *shift = new QHBoxLayout;
    shift->addWidget(tsdate);
    shift->addWidget(tstime);
    shift->addWidget(new QLabel(QStringLiteral("至"), current));
    shift->addWidget(tedate);
    shift->addWidget(tetime);
    grid->addWidget(new QLabel(QStringLiteral("当班时间："), current), 1, 0);
    grid->addLayout(shift, 1, 1, 1, 3);
    // The names are the keys of m_totals. btnTjClick looks each of them up and uses the label
    // without a test, so a name it sets must be registered here, or separately as yjje is.
    const QVector<QPair<const char *, const char *>> sales{
        {"xj", "现金金额："},   {"czk", "储值卡额："}, {"yhk", "信用卡额："}, {"djq", "代金券额："},
        {"wx", "微信金额："},   {"zfb", "支付宝："},   {"xsje", "销售金额："}, {"mlje", "抹零金额："},
        {"zlje", "找零金额："}, {"thje", "退货金额："}, {"rkje", "入款金额："}, {"ckje", "已出款额："}};
    const QVector<QPair<const char *, const char *>> topUps{{"xj2", "现金金额："},  {"yhk2", "信用卡额："},
                                                            {"wx2", "微信金额："},  {"zfb2", "支付宝："},
                                                            {"xsje2", "充值金额："}, {"zlje2", "找零金额："}};
    // row is a copy, so each list counts down from its own start. The twelve sales totals fill
    // rows 3 to 14 in columns 0 and 1, and the top-ups start beside them at row 3, column 2. A
    // thirteenth sales total would land on row 15, where the amount due sits.
    const auto addTotals = [&](const QVector<QPair<const char *, const char *>> &list, int row, int column) {
        for (const auto &[name, caption] : list) {
            auto *value = new QLabel(QStringLiteral("0"), current);
            value->setObjectName(QString::fromLatin1(name));
            m_totals.insert(QString::fromLatin1(name), value);
            // The captions are Chinese and need decoding as UTF-8; the names are plain ASCII.
            grid->addWidget(new QLabel(QString::fromUtf8(caption), current), row, column);
            grid->addWidget(value, row++, column + 1);
        }
    };
    grid->addWidget(new QLabel(QStringLiteral("销售情况"), current), 2, 0);
    addTotals(sales, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("会员充值"), current), 2, 2);
    addTotals(topUps, 3, 2);
    auto *yjje = new QLabel(QStringLiteral("0"), current);
    yjje->setObjectName(QStringLiteral("yjje"));
    // Placed outside the two lists but kept in the same map, so one loop refreshes it with the
    // other totals.
    m_totals.insert(QStringLiteral("yjje"), yjje);
    tsjje = moneyBox(current);
    tsjje->setObjectName(QStringLiteral("tsjje"));
    tnote = new QLineEdit(current);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(64);
    chkPrin = new QCheckBox(QStringLiteral("打印交班小票(F4)"), current);
    chkPrin->setObjectName(QStringLiteral("chkPrin"));
    grid->addWidget(new QLabel(QStringLiteral("应交款额："), current), 15, 0);
    grid->addWidget(yjje, 15, 1);
    grid->addWidget(new QLabel(QStringLiteral("实交款额："), current), 16, 0);
    grid->addWidget(tsjje, 16, 1);
    grid->addWidget(new QLabel(QStringLiteral("单位：（元）"), current), 16, 2);
    grid->addWidget(new QLabel(QStringLiteral("备注："), current), 17, 0);
    grid->addWidget(tnote, 17, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkPrin);
    buttons->addStretch();
    buttons->addWidget(makeButton(QStringLiteral("重新统计(F3)"), [this] { btnTjClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("确定交班(F5)"), [this] { btnOKClick(); }));
    buttons->addWidget(makeButton(QStringLiteral("取消交班(Esc)"), [this] { reject(); }));
    auto *currentLay = new QVBoxLayout(current);
    currentLay->addLayout(grid);
    currentLay->addStretch();
    currentLay->addLayout(buttons);
    pages->addTab(current, QStringLiteral("当前交班信息"));

    auto *history = new QWidget(pages);
    tdate1 = new QDateEdit(history);
    tdate2 = new QDateEdit(history);
    for (QDateEdit *d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    comAdmin = new QComboBox(history);
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    // The grid shows this query's rows: btnSearchClick gives it new SQL and reopens it, and
    // btnViewClick takes the handover to print from its current row.
    Q_Jbgl = new SharedQuery(QStringLiteral("Q_Jbgl"), [] { return &MainDb(); }, {}, this);
    cxGrid = new ListGrid(Q_Jbgl, history);
    // Columns ending in 2, together with jb_xfje, belong to the top-ups; the other amounts are the
    // sales' and the settlement's. A new amount column also has to be named in the footer list and
    // in one of the bands below.
    cxGrid->setColumns({{QStringLiteral("a_name"), QStringLiteral("操作员")},
                        {QStringLiteral("jb_begintime"), QStringLiteral("开始时间")},
                        {QStringLiteral("jb_endtime"), QStringLiteral("结束时间")},
                        {QStringLiteral("jb_xjje"), QStringLiteral("现金"), 2},
                        {QStringLiteral("jb_czkje"), QStringLiteral("储值卡"), 2},
                        {QStringLiteral("jb_yhkje"), QStringLiteral("银行卡"), 2},
                        {QStringLiteral("jb_djqje"), QStringLiteral("代金券"), 2},
                        {QStringLiteral("jb_wxje"), QStringLiteral("微信金额"), 2},
                        {QStringLiteral("jb_zfbje"), QStringLiteral("支付宝金额"), 2},
                        {QStringLiteral("jb_xsje"), QStringLiteral("销售金额"), 2},
                        {QStringLiteral("jb_thje"), QStringLiteral("退货金额"), 2},
                        {QStringLiteral("jb_rkje"), QStringLiteral("入款金额"), 2},
                        {QStringLiteral("jb_ckje"), QStringLiteral("出款金额"), 2},
                        {QStringLiteral("jb_mlje"), QStringLiteral("抹零金额"), 2},
                        {QStringLiteral("jb_zlje"), QStringLiteral("找零金额"), 2},
                        {QStringLiteral("jb_xjje2"), QStringLiteral("现金金额"), 2},
                        {QStringLiteral("jb_yhkje2"), QStringLiteral("银行卡"), 2},
                        {QStringLiteral("jb_wxje2"), QStringLiteral("微信"), 2},
                        {QStringLiteral("jb_zfbje2"), QStringLiteral("支付宝"), 2},
                        {QStringLiteral("jb_zlje2"), QStringLiteral("找零金额"), 2},
                        {QStringLiteral("jb_xfje"), QStringLiteral("充值金额"), 2},
                        {QStringLiteral("jb_yjje"), QStringLiteral("应交金额"), 2},
                        {QStringLiteral("jb_sjje"), QStringLiteral("实交金额"), 2},
                        {QStringLiteral("jb_note"), QStringLiteral("备注")}});
    // Counts the handovers on a_name and sums the amounts; times and notes have no footer.
    ListKit::countAndSumFooters(*cxGrid, QStringLiteral("a_name"),
                                {QStringLiteral("jb_xjje"), QStringLiteral("jb_czkje"), QStringLiteral("jb_yhkje"),
                                 QStringLiteral("jb_djqje"), QStringLiteral("jb_wxje"), QStringLiteral("jb_zfbje"),
                                 QStringLiteral("jb_xsje"), QStringLiteral("jb_thje"), QStringLiteral("jb_rkje"),
                                 QStringLiteral("jb_ckje"), QStringLiteral("jb_mlje"), QStringLiteral("jb_zlje"),
                                 QStringLiteral("jb_xjje2"), QStringLiteral("jb_yhkje2"), QStringLiteral("jb_wxje2"),
                                 QStringLiteral("jb_zfbje2"), QStringLiteral("jb_zlje2"), QStringLiteral("jb_xfje"),
                                 QStringLiteral("jb_yjje"), QStringLiteral("jb_sjje")});
    // The top-ups' columns carry the same captions as the sales' ones: the band above tells them apart.
    bands = new BandHeader(cxGrid,
                           {{QStringLiteral("交班时间"),
                             {QStringLiteral("a_name"), QStringLiteral("jb_begintime"), QStringLiteral("jb_endtime")}},
                            {QStringLiteral("销售信息"),
                             {QStringLiteral("jb_xjje"), QStringLiteral("jb_czkje"), QStringLiteral("jb_yhkje"),
                              QStringLiteral("jb_djqje"), QStringLiteral("jb_wxje"), QStringLiteral("jb_zfbje"),
                              QStringLiteral("jb_xsje"), QStringLiteral("jb_thje"), QStringLiteral("jb_rkje"),
                              QStringLiteral("jb_ckje"), QStringLiteral("jb_mlje"), QStringLiteral("jb_zlje")}},
                            {QStringLiteral("会员充值情况"),
                             {QStringLiteral("jb_xjje2"), QStringLiteral("jb_yhkje2"), QStringLiteral("jb_wxje2"),
                              QStringLiteral("jb_zfbje2"), QStringLiteral("jb_zlje2"), QStringLiteral("jb_xfje")}},
                            {QStringLiteral("交款情况"),
                             {QStringLiteral("jb_yjje"), QStringLiteral("jb_sjje"), QStringLiteral("jb_note")}}},
                           history);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询日期："), history));
    top->addWidget(tdate1);
    top->addWidget(new QLabel(QStringLiteral("至"), history));
    top->addWidget(tdate2);
    top->addWidget(new QLabel(QStringLiteral("操作员："), history));
    top->addWidget(comAdmin);
    top->addWidget(makeButton(QStringLiteral("查询(F2)"), [this] { btnSearchClick(); }));
    top->addWidget(makeButton(QStringLiteral("查看单据"), [this] { btnViewClick(); }));
    // With no visible rows the export dialog doesn't open.
    top->addWidget(makeButton(QStringLiteral("导出"), [this] {
        if (cxGrid->visibleRowCount() > 0)
            ListKit::exportWithDialog(*cxGrid, this);
    }));
    top->addWidget(makeButton(QStringLiteral("退出"), [this] { reject(); }));
    top->addStretch();
    auto *historyLay = new QVBoxLayout(history);
    historyLay->addLayout(top);
    auto *banded = new QVBoxLayout;
    // No gap, so that the bands sit directly on the columns they group.
    banded->setSpacing(0);
    banded->addWidget(bands);
    banded->addWidget(cxGrid, 1);
    historyLay->addLayout(banded, 1);
    pages->addTab(history, QStringLiteral("历次交班记录"));
    // The history is loaded when its tab, index 1, is opened. Going back to the first tab starts
    // no query.
    connect(pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            btnSearchClick();
    });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pages);
    bindKey(Qt::Key_F2, [this] { btnSearchClick(); });
    bindKey(Qt::Key_F3, [this] { btnTjClick(); });
    bindKey(Qt::Key_F4, [this] { chkPrin->setChecked(!chkPrin->isChecked()); });
    bindKey(Qt::Key_F5, [this] { btnOKClick(); });
    // The shift starts at today's midnight by default. FormActivate leaves the start alone, so a
    // start given through setShiftStart before the dialog is shown is kept.
    const QDateTime now = QDateTime::currentDateTime();
    tsdate->setDate(now.date());
    tstime->setTime(QTime(0, 0));
    resize(760, 620);
}

void TF_Posxs_Hb::setShiftStart(const QString &start)
{
    const QDateTime t = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Text that is empty or in another layout leaves the start unchanged.
    if (!t.isValid())
        return;
    tsdate->setDate(t.date());
    tstime->setTime(t.time());
}

// Gives the same layout that setShiftStart parses. The zero-padded parts make such texts sort in
// time order.
QString TF_Posxs_Hb::startText() const
{
    return tsdate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + tstime->time().toString(QStringLiteral("HH:mm:ss"));
}

QString TF_Posxs_Hb::endText() const
{
    return tedate->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
           + tetime->time().toString(QStringLiteral("HH:mm:ss"));
}

void TF_Posxs_Hb::FormActivate()
{
    applyFontSize();
    // Reopening returns to the current shift's page. The index is 0, so the history isn't searched
    // by this.
    pages->setCurrentIndex(0);
    aname->setText(CurAdminName);
    // Read once, so the end's date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    tedate->setDate(now.date());
    tetime->setTime(now.time());
    const QDate today = Clock::today();
    // The history's range starts at the first of the current month and runs to today.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    comAdmin->clear();
    // This role may choose any operator or all of them; another user gets just their own name,
    // which limits the history to their own handovers. If the names can't be read, the entry for
    // all stays available.
    if (CurRoleSn == QLatin1String("100001")) {
        comAdmin->addItem(QString::fromUtf8(kAllOperators));
        try {
            for (const Row &r : MainDb().query(QStringLiteral("select a_name from jxc_admin order by id")))
                comAdmin->addItem(r.text(0));
        } catch (const DatabaseError &e) {
            Messages::error(DatabaseErrorText(e));
        }
    } else {
        comAdmin->addItem(CurAdminName);
    }
    // findText gives -1 for a missing name and max turns that into the first entry. The privileged
    // role therefore also starts on its own name when it is listed, not on all operators.
    comAdmin->setCurrentIndex(std::max(0, comAdmin->findText(CurAdminName)));
    // Comes last, because the count reads the dates and times set above.
    btnTjClick();
}

void TF_Posxs_Hb::btnTjClick()
{
    try {
        m_counted = pos::handoverTotals(MainDb(), CurAdminName, tsdate->date().toString(QStringLiteral("yyyy-MM-dd")),
                                        endText());
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // A failed count resets the stored totals, so neither the labels nor a later save carry
        // figures from an earlier count.
        m_counted = {};
    }
    const pos::HandoverTotals &t = m_counted;
    // Pairs each label name with its counted figure. The amount due is not a stored field but
    // worked out by due() from the other totals.
    const QVector<QPair<const char *, double>> values{
        {"xj", t.cash},        {"czk", t.card},        {"yhk", t.bank},         {"djq", t.voucher},
        {"wx", t.wechat},      {"zfb", t.alipay},      {"xsje", t.sales},       {"mlje", t.roundOff},
        {"zlje", t.change},    {"thje", t.returns},    {"rkje", t.paidIn},      {"ckje", t.paidOut},
        {"xj2", t.topCash},    {"yhk2", t.topBank},    {"wx2", t.topWechat},    {"zfb2", t.topAlipay},
        {"xsje2", t.topUps},   {"zlje2", t.topChange}, {"yjje", t.due()}};
    // value() gives a null pointer for an unknown name, so each name in this list must have a
    // label in m_totals.
    for (const auto &[name, value] : values)
        m_totals.value(QString::fromLatin1(name))->setText(shown(value));
    // Proposes the amount due as the amount handed in, cut to cents while the label keeps up to
    // eight places: 120.456 due is proposed as 120.46. A recount replaces what was typed here.
    tsjje->setText(QString::number(R(t.due(), 2), 'f', 2));
    tsjje->setFocus();
    tsjje->selectAll();
}

void TF_Posxs_Hb::btnOKClick()
{
    if (!Messages::ask(QStringLiteral("您确认要换班吗？")))
        return;
    bool ok = false;
    // An empty box means 0. ok stays false in that case, which is why the test below looks at the
    // text again before refusing. An amount that can't be parsed or doesn't fit the column is
    // refused.
    const double handed = tsjje->text().trimmed().isEmpty() ? 0 : tsjje->text().toDouble(&ok);
    if ((!ok && !tsjje->text().trimmed().isEmpty()) || !FitsNumericColumn(handed)) {
        Messages::info(QStringLiteral("输入的数值不正确，请重新输入！"));
        tsjje->setFocus();
        return;
    }
    qint64 id = 0;
    try {
        // The amount handed in is saved beside the counted totals and isn't compared with the
        // amount due, so a shortage or surplus can be recorded.
        id = pos::writeHandover(MainDb(), {.begin = startText(),
                                           .end = endText(),
                                           .cashier = aname->text(),
                                           .totals = m_counted,
                                           .handedOver = handed,
                                           .note = tnote->text()});
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // Nothing further happens after a failed write: no slip is printed, and the dialog stays
        // open with its entries.
        return;
    }
    // Printed after the write, since the slip is read from the saved row. A printing problem
    // doesn't undo the handover, and the dialog still closes as accepted.
    if (chkPrin->isChecked())
        printHandover(id);
    // Set after a successful write and before the dialog closes, so the flag is in place when
    // control returns to the caller.
    OptFlag = QStringLiteral("1");
    accept();
}

void TF_Posxs_Hb::btnSearchClick()
{
    // The entry for all operators is passed on as an empty name; another choice is passed as it is
    // shown.
    const QString who = comAdmin->currentText() == QString::fromUtf8(kAllOperators) ? QString() : comAdmin->currentText();
    try {
        const pos::Statement st = pos::handoverHistoryStatement(
            tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")),
            who);
        Q_Jbgl->setSQL(st.sql, st.params);
        Q_Jbgl->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}

void TF_Posxs_Hb::btnViewClick()
{
    // Without this test an empty history would have no current row to take the id from.
    if (!Q_Jbgl->isEmpty())
        printHandover(Q_Jbgl->current().integer(QStringLiteral("id")));
}

void TF_Posxs_Hb::printHandover(qint64 id)
{
    Database &db = MainDb();
    std::optional<Row> row;
    Receipt::PrinterSettings settings;
    // The row and the printer settings are both needed, so a failure of either read ends the
    // printing with one message.
    try {
        row = db.one(QStringLiteral("select * from jxc_poshb where id = ?"), {id});
        settings = Receipt::loadPrinterSettings(db);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    // No handover has this id, so there is nothing to print and no message is shown.
    if (!row)
        return;
    report::Report report;
    // The paper width setting picks the template: "0" takes jbxp58.fr3, another value jbxp.fr3.
    // Both receive the same variables.
    if (!report.loadFromFile(settings.paperWidth == QLatin1String("0") ? QStringLiteral("jbxp58.fr3")
                                                                        : QStringLiteral("jbxp.fr3"))) {
        report.checkLoaded();
        return;
    }
    // Maps the template's variables to columns of the saved row. Most names match the labels on
    // the first page, but the top-up total xsje2 comes from jb_xfje, not from a column ending in
    // 2. A renamed variable has to be changed in the templates as well.
    const QVector<QPair<const char *, const char *>> vars{
        {"aname", "a_name"},    {"czk", "jb_czkje"},   {"xj", "jb_xjje"},     {"thje", "jb_thje"},
        {"yhk", "jb_yhkje"},    {"rkje", "jb_rkje"},   {"djq", "jb_djqje"},   {"ckje", "jb_ckje"},
        {"wx", "jb_wxje"},      {"zfb", "jb_zfbje"},   {"xsje", "jb_xsje"},   {"mlje", "jb_mlje"},
        {"zlje", "jb_zlje"},    {"xj2", "jb_xjje2"},   {"yhk2", "jb_yhkje2"}, {"wx2", "jb_wxje2"},
        {"zfb2", "jb_zfbje2"},  {"xsje2", "jb_xfje"},  {"zlje2", "jb_zlje2"}, {"yjje", "jb_yjje"},
        {"sjje", "jb_sjje"},    {"stime", "jb_begintime"}, {"etime", "jb_endtime"}, {"note", "jb_note"}};
    // Values go in as the row's own text, without the rounding that the labels get.
    for (const auto &[name, column] : vars)
        report.setVariable(QString::fromLatin1(name), row->text(QString::fromLatin1(column)));
    ListKit::setCompanyVariables(report);
    // With the preview setting on, the slip is shown over this dialog; otherwise it goes straight
    // to the printer.
    if (settings.preview)
        report.showPreview(this);
    else
        report.printDirect(1);
}
