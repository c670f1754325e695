// The expense and income register window.
#include "finance/TF_Fyjsr.h"

#include "frame/Combos.h"
#include "common/ExpensePosting.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/ExpenseData.h"
#include "finance/TF_Fyjsr_Add.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Lists expense and income entries on two pages, one for entries waiting for audit and one for
// audited ones. search1 fills cxGrid2 from the first page's filters; search2 fills cxGrid1 or
// cxGrid3 from the second page's, as the rMxb radio button decides. Adding, changing, deleting and
// auditing end with a new search, so the list is read again from the database. FormActivate has to
// set up the filters before its search runs, and m_activating keeps the signals it causes from
// searching as well. The grids stand on named queries of F_DataModule, which done closes again.
TF_Fyjsr *F_Fyjsr = nullptr;

namespace {

// Runs a change; a failure is shown (its transaction rolled back) and the window goes on.
template <class F>
bool guarded(F &&f)
{
    // Only std::exception and its descendants are caught; anything else passes on to the caller.
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        // The rollback comes before the message, so the failed transaction is not left open while
        // the user reads it.
        MainDb().rollbackAbandoned();
        Messages::error(ErrorText(e));
    }
    // Only btnCheckAllClick uses this result, to end its loop. The methods that need an outcome
    // set a variable inside f, which keeps its starting value when f throws.
    return false;
}

// The waiting and the audited list share these columns and differ only in the department caption
// and in which of the two person columns comes first. gl_djh has to stay first, because the
// constructor widens column 0 for the bill number.
QVector<QueryModel::Column> entryColumns(const QString &deptCaption, bool handlerLast)
{
    QVector<QueryModel::Column> c{{QStringLiteral("gl_djh"), QStringLiteral("单据号")},
                                  {QStringLiteral("fy_rq"), QStringLiteral("日期")},
                                  {QStringLiteral("fy_je"), QStringLiteral("金额"), 2},
                                  {QStringLiteral("de_name"), deptCaption},
                                  {QStringLiteral("fy_kmmc"), QStringLiteral("账户名称")},
                                  {QStringLiteral("fy_lx"), QStringLiteral("费用类型")}};
    if (handlerLast)
        c.append({{QStringLiteral("a_name"), QStringLiteral("操作员")}, {QStringLiteral("u_name"), QStringLiteral("经办人")}});
    else
        c.append({{QStringLiteral("u_name"), QStringLiteral("经办人")}, {QStringLiteral("a_name"), QStringLiteral("操作员")}});
    c.append({QStringLiteral("fy_note"), QStringLiteral("备注")});
    // These fields carry their own names as captions, not texts for the user. The window itself
    // reads id to print a voucher and fy_flag to find the side of an entry.
    for (const char *hidden : {"id", "fy_sc", "u_sn", "fy_flag", "fy_chk"})
        c.append({QLatin1String(hidden), QLatin1String(hidden), -1, false});
    return c;
}

// The kind's name serves as both text and code. "全部项目" has to stay at index 0: filterOf takes
// every index above 0 as a real kind.
void fillKindFilter(QComboBox *combo)
{
    FillCxComboWithCodesWhereFirst(combo, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("fy_lx"),
                                   QStringLiteral("id"), {}, {}, QStringLiteral("全部项目"));
    combo->setCurrentIndex(0);
}

// Here the code is de_sn, not the name. filterOf recognises "所有部门" by the code "-1" and not by its
// position, unlike the kind filter.
void fillDeptFilter(QComboBox *combo)
{
    FillCxComboWithCodesWhereFirst(combo, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                                   QStringLiteral("id"), {}, {}, QStringLiteral("所有部门"));
    combo->setCurrentIndex(0);
}

// The closing stretch keeps the widgets together at the left. The layout is returned without a
// parent; the page layout that receives it through addLayout takes ownership.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *r = new QHBoxLayout;
    for (QWidget *w : widgets)
        r->addWidget(w);
    r->addStretch();
    return r;
}

} // namespace

TF_Fyjsr::TF_Fyjsr(QWidget *parent) : MasterDialog(parent)
{
    // The newest window takes over the global pointer, even if an earlier one still exists.
    F_Fyjsr = this;
    setWindowTitle(QStringLiteral("费用及收入"));
    cxPage = new QTabWidget(this);

    // Page of the entries waiting for audit.
    cxTab1 = new QWidget;
    dateBar1 = new DateRangeBar(cxTab1);
    comFylx = new QComboBox(cxTab1);
    comDept = new QComboBox(cxTab1);
    auto *search1Button = makeButton(QStringLiteral("查询(F2)"), [this] { search1(); });
    btnAddFy = makeButton(QStringLiteral("增加费用"), [this] { btnAddFyClick(); });
    btnAddSr = makeButton(QStringLiteral("增加收入"), [this] { btnAddSrClick(); });
    btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = makeButton(QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnCheckAll = makeButton(QStringLiteral("审核全部"), [this] { btnCheckAllClick(); });
    btnView1 = makeButton(QStringLiteral("查看单据"), [this] { btnView1Click(); });
    btnExport1 = makeButton(QStringLiteral("导出"), [this] { btnExport1Click(); });
    btnPrin1 = makeButton(QStringLiteral("打印"), [this] { btnPrin1Click(); });
    btnExit1 = makeButton(QStringLiteral("退出"), [this] { close(); });
    // The query belongs to the data module and is found by name. A change of this name has to be
    // repeated in done, which closes the same query.
    cxGrid2 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Fysr2")), cxTab1);
    cxGrid2->setColumns(entryColumns(QStringLiteral("部门"), false));
    ListKit::countAndSumFooters(*cxGrid2, QStringLiteral("gl_djh"), {QStringLiteral("fy_je")});
    auto *page1 = new QVBoxLayout(cxTab1);
    page1->addLayout(row({btnAddFy, btnAddSr, btnModi, btnDele, btnCheckAll, btnView1, btnExport1, btnPrin1,
                                  btnExit1}));
    page1->addLayout(row({dateBar1, new QLabel(QStringLiteral("项目类型："), cxTab1), comFylx,
                                  new QLabel(QStringLiteral("部门名称："), cxTab1), comDept, search1Button}));
    page1->addWidget(cxGrid2, 1);
    cxPage->addTab(cxTab1, QStringLiteral("费用及收入"));

    // Page of the audited entries.
    cxTab2 = new QWidget;
    dateBar2 = new DateRangeBar(cxTab2);
    comFylx2 = new QComboBox(cxTab2);
    comDept2 = new QComboBox(cxTab2);
    tkey = new QLineEdit(cxTab2);
    ListKit::refuseTypedCharacters(tkey);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), cxTab2);
    rMxb = new QRadioButton(QStringLiteral("明细表"), cxTab2);
    // Checked before the toggled handlers are connected below, so building the window starts no
    // search.
    rMxb->setChecked(true);
    auto *search2Button = makeButton(QStringLiteral("查询(F2)"), [this] { search2(); });
    btnView2 = makeButton(QStringLiteral("查看单据"), [this] { btnView2Click(); });
    btnUnCheck = makeButton(QStringLiteral("取消审核"), [this] { btnUnCheckClick(); });
    btnExport2 = makeButton(QStringLiteral("导出"), [this] { btnExport2Click(); });
    btnPrin2 = makeButton(QStringLiteral("打印"), [this] { btnPrin2Click(); });
    btnExit2 = makeButton(QStringLiteral("退出"), [this] { close(); });
    cxGrid1 = new ListGrid(F_DataModule->query(QStringLiteral("Q_Fysr1")), cxTab2);
    cxGrid1->setColumns(entryColumns(QStringLiteral("部门名称"), true));
    ListKit::countAndSumFooters(*cxGrid1, QStringLiteral("gl_djh"), {QStringLiteral("fy_je")});
    // The summary has its own query and its own field names: the total is fyje here, while the
    // detail rows carry fy_je. It has no gl_djh column, so its footer counts on de_name.
    cxGrid3 = new ListGrid(F_DataModule->query(QStringLiteral("Q_DhxsHZ")), cxTab2);
    cxGrid3->setColumns({{QStringLiteral("de_name"), QStringLiteral("部门名称")},
                         {QStringLiteral("fy_lx"), QStringLiteral("项目名称")},
                         {QStringLiteral("fyje"), QStringLiteral("总金额"), 2},
                         {QStringLiteral("fy_note"), QStringLiteral("附加说明")}});
    ListKit::countAndSumFooters(*cxGrid3, QStringLiteral("de_name"), {QStringLiteral("fyje")});
    // Second pointers to the two audited grids; showChosenGrid switches between them through
    // these.
    m_detailPanel = cxGrid1;
    m_summaryPanel = cxGrid3;
    auto *hint = new QLabel(QStringLiteral("明细表可以查询经办人"), cxTab2);
    hint->setStyleSheet(QStringLiteral("color: blue;"));
    auto *page2 = new QVBoxLayout(cxTab2);
    page2->addLayout(row({btnView2, btnUnCheck, btnExport2, btnPrin2, btnExit2}));
    page2->addLayout(row({dateBar2, new QLabel(QStringLiteral("项目类型："), cxTab2), comFylx2,
                                  new QLabel(QStringLiteral("部门名称："), cxTab2), comDept2}));
    page2->addLayout(row({new QLabel(QStringLiteral("单据号/账户/备注："), cxTab2), tkey, hint, rHzb, rMxb,
                                  search2Button}));
    page2->addWidget(cxGrid1, 1);
    page2->addWidget(cxGrid3, 1);
    cxPage->addTab(cxTab2, QStringLiteral("费用及收入统计"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxPage);

    m_menu1 = new QMenu(this);
    actCheck = m_menu1->addAction(QStringLiteral("审核(&Z)"), this, [this] { checkOneClick(); });
    m_menu2 = new QMenu(this);
    actUnCheck = m_menu2->addAction(QStringLiteral("取消审核(&Z)"), this, [this] { btnUnCheckClick(); });
    // The menu acts on the current row, so it does not open over an empty list.
    connect(cxGrid2, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        if (!cxGrid2->query()->isEmpty())
            m_menu1->exec(at);
    });
    connect(cxGrid1, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        if (!cxGrid1->query()->isEmpty())
            m_menu2->exec(at);
    });
    connect(cxGrid2, &ListGrid::rowDoubleClicked, this, &TF_Fyjsr::btnModiClick);
    // A page is searched when it comes to the front. That is how the waiting list gets its first
    // rows, since FormActivate searches only the audited page.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!m_activating)
            searchPageInFront();
    });
    connect(dateBar1, &DateRangeBar::presetChosen, this, &TF_Fyjsr::search1);
    connect(dateBar2, &DateRangeBar::presetChosen, this, &TF_Fyjsr::search2);
    // One click toggles both buttons, one on and one off. The handler leaves at once for the one
    // switched off, so going from rMxb to rHzb runs a single search.
    for (QRadioButton *r : {rHzb, rMxb})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            showChosenGrid();
            if (!m_activating)
                search2();
        });
    connect(tkey, &QLineEdit::returnPressed, this, &TF_Fyjsr::search2);
    // F2 serves both pages, so it has to ask which one is in front.
    bindKey(Qt::Key_F2, [this] { searchPageInFront(); });
    // Room for a whole 13-character number.
    for (ListGrid *g : {cxGrid1, cxGrid2})
        g->view()->setColumnWidth(0, 130);
    showChosenGrid();
    resize(1000, 600);
}

// The pointer is cleared only if it still names this window; a later window may have put itself
// there, and its entry must survive.
TF_Fyjsr::~TF_Fyjsr()
{
    if (F_Fyjsr == this)
        F_Fyjsr = nullptr;
}

// Brings the window to its starting state: current month, no filters, audited page, detail list.
// m_activating stays true while page and radio button are set, because their handlers would
// otherwise search in between.
void TF_Fyjsr::FormActivate()
{
    m_activating = true;
    applyFontSize();
    const QDate today = QDate::currentDate();
    // Both ranges run from the first of the month to today: on the 15th, from the 1st to the 15th.
    // today is read once, so both bars agree even around midnight.
    dateBar1->setRange(QDate(today.year(), today.month(), 1), today);
    dateBar2->setRange(QDate(today.year(), today.month(), 1), today);
    tkey->clear();
    fillKindFilter(comFylx);
    fillKindFilter(comFylx2);
    fillDeptFilter(comDept);
    fillDeptFilter(comDept2);
    cxPage->setCurrentWidget(cxTab2);
    rMxb->setChecked(true);
    showChosenGrid();
    // Cleared before the search, so from here on the user's own page and radio changes search
    // again.
    m_activating = false;
    search2();
    // The audit right: "费用及收入审核", the eleventh flag of the daily-work rights.
    const bool mayAudit = HasRight(QStringLiteral("rcgl"), 11);
    // checkOneClick and btnUnCheckClick ask this enabled state again before they act, so it
    // carries the right itself and is not mere appearance.
    btnCheckAll->setEnabled(mayAudit);
    btnUnCheck->setEnabled(mayAudit);
    actCheck->setEnabled(mayAudit);
    actUnCheck->setEnabled(mayAudit);
}

// QDialog's accept and reject both end in done, so the shared queries are closed whichever way the
// window is left. A query added to the window belongs in this list too.
void TF_Fyjsr::done(int r)
{
    for (const char *q : {"Q_DhxsHZ", "Q_Fysr1", "Q_Fysr2"})
        F_DataModule->query(QLatin1String(q))->close();
    MasterDialog::done(r);
}

// Turns the filter widgets of one page into a Filter. kind and deptSn are set only for a real
// choice and otherwise keep their initial values.
expenses::Filter TF_Fyjsr::filterOf(const DateRangeBar &range, QComboBox *kind, QComboBox *dept) const
{
    expenses::Filter f;
    f.from = range.startText();
    f.to = range.endText();
    // Index 0 is "全部项目" and -1 is no choice at all; neither sets a kind.
    if (kind->currentIndex() > 0)
        f.kind = kind->currentText();
    const QString code = GetCxComboCode(dept, dept->currentIndex());
    // Both tests are needed: a negative index has no department behind it, and "-1" is the code
    // that stands for all departments.
    if (dept->currentIndex() >= 0 && code != QLatin1String("-1"))
        f.deptSn = code;
    return f;
}

// waitingSql returns the text and fills params in the same call. The two belong together and are
// handed to setSQL as a pair.
void TF_Fyjsr::search1()
{
    Params params;
    const QString sql = expenses::waitingSql(filterOf(*dateBar1, comFylx, comDept), params);
    guarded([&] {
        cxGrid2->query()->setSQL(sql, params);
        cxGrid2->query()->open();
    });
}

// Searches only the grid on show. The other one keeps its earlier rows until its radio button is
// chosen, which runs this search again.
void TF_Fyjsr::search2()
{
    expenses::Filter f = filterOf(*dateBar2, comFylx2, comDept2);
    // The key word exists only on this page, so it is added here and not in filterOf.
    f.key = tkey->text().trimmed();
    Params params;
    // Grid and SQL have to follow the same radio button, since the columns of cxGrid3 do not fit
    // detail rows.
    ListGrid *grid = rMxb->isChecked() ? cxGrid1 : cxGrid3;
    const QString sql = rMxb->isChecked() ? expenses::detailSql(f, params) : expenses::summarySql(f, params);
    guarded([&] {
        grid->query()->setSQL(sql, params);
        grid->query()->open();
    });
}

void TF_Fyjsr::searchPageInFront()
{
    if (cxPage->currentWidget() == cxTab1)
        search1();
    else
        search2();
}

// Exactly one of the two grids is visible, so it gets all the room they would otherwise share.
// rMxb alone decides; rHzb is not asked.
void TF_Fyjsr::showChosenGrid()
{
    m_detailPanel->setVisible(rMxb->isChecked());
    m_summaryPanel->setVisible(!rMxb->isChecked());
}

// Saving, the optional audit, then printing and the new search run in this order. The list is
// therefore read after the audit and shows its outcome.
void TF_Fyjsr::addEntry(const expenses::Side &side)
{
    // The null row makes the dialog add an entry instead of changing one.
    ExpenseEntryDialog dialog(side, nullptr, this);
    dialog.exec();
    // With audit on saving the new entry is audited at once, whatever the operator's rights.
    if (!dialog.savedBillNo().isEmpty() && IsTrue(AuditOnSave)) {
        // Stays false when the audit throws, so the message of success cannot follow a message of
        // failure.
        bool audited = false;
        guarded([&] { audited = AuditExpenseEntry(MainDb(), dialog.savedBillNo()); });
        if (audited)
            Messages::info(QStringLiteral("数据审核结束，在费用及收入统计界面查询！"));
    }
    afterDialog(dialog);
}

// Common ending for adding and changing, also when the dialog was left without saving: the list is
// then just read again.
void TF_Fyjsr::afterDialog(const ExpenseEntryDialog &dialog)
{
    // The id is 0 unless the user saved with "打印(F4)".
    if (dialog.printId() != 0)
        printVoucher(dialog.printId());
    search1();
    // Located after the search, because a new entry is not among the rows before it.
    if (!dialog.savedBillNo().isEmpty())
        cxGrid2->locate(QStringLiteral("gl_djh"), dialog.savedBillNo());
}

void TF_Fyjsr::btnAddFyClick() { addEntry(expenses::ExpenseSide()); }

void TF_Fyjsr::btnAddSrClick() { addEntry(expenses::IncomeSide()); }

// Reached by the button and by a double click on a waiting row, hence the test for an empty list.
// Unlike addEntry it starts no audit after saving.
void TF_Fyjsr::btnModiClick()
{
    SharedQuery *q = cxGrid2->query();
    if (q->isEmpty())
        return;
    // A copy of the row, so the values stay fixed while the dialog is open.
    const Row current = q->current();
    const expenses::Side *side = expenses::SideOfFlag(current.text("fy_flag"));
    // A flag that belongs to neither side gives a null pointer; such a row is not opened.
    if (!side)
        return;
    ExpenseEntryDialog dialog(*side, &current, this);
    dialog.exec();
    afterDialog(dialog);
}

// A row with an empty fy_flag is passed over without a question. The search at the end runs after
// a failed deletion too, so the list again shows what is stored.
void TF_Fyjsr::btnDeleClick()
{
    SharedQuery *q = cxGrid2->query();
    if (q->isEmpty() || q->field(QStringLiteral("fy_flag")).isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您确定要删除该信息吗！")))
        return;
    guarded([&] { expenses::deleteEntry(MainDb(), q->field(QStringLiteral("gl_djh"))); });
    search1();
}

// A failure is shown by guarded and comes back as false, the same value as for an entry that
// AuditExpenseEntry did not audit.
bool TF_Fyjsr::checkDj(const QString &billNo)
{
    bool audited = false;
    guarded([&] { audited = AuditExpenseEntry(MainDb(), billNo); });
    return audited;
}

void TF_Fyjsr::checkOneClick()
{
    SharedQuery *q = cxGrid2->query();
    // The right is tested through the action, since this slot is public and can be called without
    // the menu.
    if (q->isEmpty() || !actCheck->isEnabled())
        return;
    if (!Messages::ask(QStringLiteral("您确定要审核当前信息吗！")))
        return;
    checkDj(q->field(QStringLiteral("gl_djh")));
    search1();
}

void TF_Fyjsr::btnCheckAllClick()
{
    SharedQuery *q = cxGrid2->query();
    if (q->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\n\n（如需审核某个单据，请按右键！）")))
        return;
    // Entry by entry, each in its own transaction: a failure keeps the ones before it.
    const Rows rows = q->rows();
    // With five rows and an error at the third, the first two stay audited, the third is rolled
    // back and the last two are not tried. Only an exception stops the loop; an entry for which
    // AuditExpenseEntry merely returns false does not.
    for (const Row &r : rows)
        if (!guarded([&] { AuditExpenseEntry(MainDb(), r.text("gl_djh")); }))
            break;
    search1();
}

// Serves both the button and the right-click menu. It works only in the detail list, because a
// summary row has no bill number to take back.
void TF_Fyjsr::btnUnCheckClick()
{
    SharedQuery *q = cxGrid1->query();
    if (!rMxb->isChecked() || q->isEmpty() || !btnUnCheck->isEnabled())
        return;
    if (!expenses::SideOfFlag(q->field(QStringLiteral("fy_flag"))))
        return;
    if (!Messages::ask(QStringLiteral("您确定要取消审核当前信息吗！")))
        return;
    guarded([&] { CancelExpenseAudit(MainDb(), q->field(QStringLiteral("gl_djh"))); });
    search2();
}

// Prints the voucher of the entry with this row id, not its bill number. The preview opens only if
// the data was prepared and the report has loaded; ready stays false when the preparation throws.
void TF_Fyjsr::printVoucher(qint64 id)
{
    report::Report voucher;
    bool ready = false;
    guarded([&] { ready = expenses::prepareVoucher(voucher, MainDb(), id); });
    if (ready && voucher.checkLoaded())
        voucher.showPreview(this);
}

void TF_Fyjsr::btnView1Click()
{
    if (!cxGrid2->query()->isEmpty())
        printVoucher(cxGrid2->query()->current().integer("id"));
}

void TF_Fyjsr::btnView2Click()
{
    // A summary row stands for a sum and not for one entry, so there is a voucher only in the
    // detail list.
    if (rMxb->isChecked() && !cxGrid1->query()->isEmpty())
        printVoucher(cxGrid1->query()->current().integer("id"));
}

// Prints the rows visible in the grid, not all rows of its query. name is used twice, to find the
// template and to name the dataset, so a template has to refer to its data by that same name.
void TF_Fyjsr::printList(const ListGrid &grid, const QString &name, const DateRangeBar &range)
{
    if (grid.visibleRowCount() == 0)
        return;
    report::Report list;
    expenses::loadTemplateOrBuiltIn(list, name);
    if (!list.checkLoaded())
        return;
    ListKit::prepareListReport(list, grid, list.reportTemplate());
    list.setDataset(name, ListKit::datasetOfRows(grid.visibleRows()));
    list.setVariable(QStringLiteral("date1"), range.dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")));
    list.setVariable(QStringLiteral("date2"), range.dateTo->date().toString(QStringLiteral("yyyy-MM-dd")));
    list.showPreview(this);
}

void TF_Fyjsr::btnPrin1Click() { printList(*cxGrid2, QStringLiteral("fyjsrdsh"), *dateBar1); }

// Each list has its own template, so the grid and the name have to change together.
void TF_Fyjsr::btnPrin2Click()
{
    if (rMxb->isChecked())
        printList(*cxGrid1, QStringLiteral("fyjsrmxb"), *dateBar2);
    else
        printList(*cxGrid3, QStringLiteral("fyjsrhzb"), *dateBar2);
}

void TF_Fyjsr::btnExport1Click()
{
    if (cxGrid2->visibleRowCount() > 0)
        ListKit::exportWithDialog(*cxGrid2, this);
}

void TF_Fyjsr::btnExport2Click()
{
    // Chosen as in search2, so the export takes the list the user is looking at.
    ListGrid *grid = rMxb->isChecked() ? cxGrid1 : cxGrid3;
    if (grid->visibleRowCount() > 0)
        ListKit::exportWithDialog(*grid, this);
}
