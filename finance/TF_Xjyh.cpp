// The cash and bank journal window.
#include "finance/TF_Xjyh.h"

#include "common/CashDocuments.h"
#include "frame/Combos.h"
#include "common/DocumentKind.h"
#include "frame/GridLayout.h"
#include "common/Rights.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "finance/CashBank.h"
#include "finance/CashTemplates.h"
#include "finance/TF_Xjyh_Entry.h"
#include "finance/TF_Yhzh.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

// Keeps the cash and bank journal on two pages: documents waiting for audit, and statistics of the
// journal as detail or as totals per account. Both pages live in one window; showPage hides the
// controls of the other page and turns the frame's date pointers to the bar in view. Each page has
// its own date bar, account combo and key, from which filterOf makes the filter for the SQL
// builders, and openQuery runs the result in the grid. Handlers that add, change, delete or audit
// search the pending list again afterwards, whether or not the work succeeded.
TF_Xjyh *F_Xjyh = nullptr;

namespace {

using C = StatisticsColumn;

// The values are the tab indexes, so they must follow the order of the addTab calls in the
// constructor.
enum Page { PendingPage = 0, StatisticsPage = 1 };

// Added as the first item of both account combos. Filters recognise it by its index 0, not by this
// text.
const QString allAccounts = QStringLiteral("全部账户");

// Shared by the pending and the detail grid, so their fields stay alike. They differ in xj_ljje:
// its caption changes, and the pending list marks it Never while the detail grid shows it to
// Anyone.
QVector<StatisticsColumn> journalColumns(bool pending)
{
    return {{"xj_rq", "日期"},
            {"gl_djh", "单据号"},
            {"xj_dlx", "单据类型"},
            {"xj_je", "发生金额", C::Amount},
            {"xj_ljje", pending ? "期末余额" : "累计余额", C::Amount, pending ? C::Never : C::Anyone},
            {"xj_kmmc", "账户名称"},
            {"ghs_name", "往来单位"},
            {"u_name", "经办人"},
            {"a_name", "操作员"},
            {"xj_note", "备注"}};
}

} // namespace

// Builds the controls of both pages side by side and leaves it to showPage, called last, to hide
// those not in use. That call touches nearly every widget made here, so it has to stay at the end.
TF_Xjyh::TF_Xjyh(QWidget *parent)
    : StatisticsWindow(
          [] {
              // Runs before the base class is constructed, which is why the lambda captures
              // nothing.
              StatisticsDescription d;
              d.caption = QStringLiteral("现金银行");
              d.goodsCaption.clear();
              d.warehouse = false;
              d.documents = true;
              return d;
          }(),
          parent)
{
    F_Xjyh = this;
    PageControl1 = new QTabBar(this);
    PageControl1->addTab(QStringLiteral("现金银行"));
    PageControl1->addTab(QStringLiteral("现金银行统计"));
    // Relies on the frame's top layout being a QVBoxLayout; index 0 puts the tabs above everything
    // else.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, PageControl1);

    // The frame's period is the statistics page's; the pending page has one of its own.
    dates2 = dateRange;
    dates1 = new DateRangeBar(QStringLiteral("统计日期："), this);
    tdate11 = dates1->dateFrom;
    tdate12 = dates1->dateTo;
    tdate21 = dates2->dateFrom;
    tdate22 = dates2->dateTo;
    connect(dates1, &DateRangeBar::presetChosen, this, [this] { btnSearch1Click(); });
    comYhzh = new QComboBox(this);
    comYhzh2 = new QComboBox(this);
    tKey1 = new QLineEdit(this);
    tKey2 = new QLineEdit(this);
    for (QLineEdit *k : {tKey1, tKey2}) {
        k->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
        ListKit::refuseTypedCharacters(k);
        connect(k, &QLineEdit::returnPressed, this, [this] { btnSearch1Click(); });
    }
    for (QComboBox *c : {comYhzh, comYhzh2}) {
        c->setMinimumWidth(110);
        // Filling a combo from code changes its index as well; activating() keeps that from
        // starting a search.
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!activating())
                btnSearch1Click();
        });
    }
    filterBar()->insertWidget(1, dates1);
    int at = 2;
    filterBar()->insertWidget(at++, new QLabel(QStringLiteral("账户名称："), this));
    // The label took position 2, so these follow at 3 to 6. Only the two key fields get a stretch
    // of 1 and share the spare width.
    for (QWidget *w : std::initializer_list<QWidget *>{comYhzh, comYhzh2, tKey1, tKey2})
        filterBar()->insertWidget(at++, w, w == tKey1 || w == tKey2 ? 1 : 0);

    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    buttonBar()->insertWidget(1, rHzb);
    buttonBar()->insertWidget(2, rMxb);
    // clicked comes from the operator and not from setChecked, so showView can set both buttons
    // without being called again.
    connect(rHzb, &QRadioButton::clicked, this, [this] { showView(false); });
    connect(rMxb, &QRadioButton::clicked, this, [this] { showView(true); });

    const auto button = [this](const QString &caption, void (TF_Xjyh::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnQcjz = button(QStringLiteral("期初建账"), &TF_Xjyh::btnQcjzClick);
    btnZz = button(QStringLiteral("银行转账"), &TF_Xjyh::btnZzClick);
    btnJk = button(QStringLiteral("进款"), &TF_Xjyh::btnJkClick);
    btnCk = button(QStringLiteral("出款"), &TF_Xjyh::btnCkClick);
    btnModi = button(QStringLiteral("修改"), &TF_Xjyh::btnModiClick);
    btnDel = button(QStringLiteral("删除"), &TF_Xjyh::btnDelClick);
    btnChk = button(QStringLiteral("审核"), &TF_Xjyh::btnChkClick);
    btnRecalc = button(QStringLiteral("重新计算"), &TF_Xjyh::btnRecalcClick);
    // Each button goes in at the place btnChakan2 had and pushes it one further, which keeps the
    // order of the list.
    at = buttonBar()->indexOf(btnChakan2);
    for (QPushButton *b : {btnQcjz, btnZz, btnJk, btnCk, btnModi, btnDel, btnChk, btnRecalc})
        buttonBar()->insertWidget(at++, b);
    // "导出" before "查看单据" on the pending page, as the operators know it.
    buttonBar()->insertWidget(buttonBar()->indexOf(btnChakan2), btn_Export);

    // Each grid has a query of its own, so filling one view does not replace the rows of another.
    gridPending = new ListGrid(F_DataModule->query(QStringLiteral("Q_Xjyh2")), this);
    gridDetail = new ListGrid(F_DataModule->query(QStringLiteral("Q_Dhxssp")), this);
    gridSummary = new ListGrid(F_DataModule->query(QStringLiteral("Q_Xjyh1")), this);
    gridPending->setColumns(StatisticsColumns(journalColumns(true)));
    gridDetail->setColumns(StatisticsColumns(journalColumns(false)));
    gridSummary->setColumns(StatisticsColumns(
        {{"xj_kmmc", "账户名称"}, {"sfje", "发生金额", C::Amount}, {"ljje", "累计余额", C::Amount}}));
    ListKit::countAndSumFooters(*gridPending, QStringLiteral("xj_rq"), {QStringLiteral("xj_je"), QStringLiteral("xj_ljje")});
    // The running balance is left out of this sum because adding balances gives no useful figure:
    // amounts 100 and 50 leave balances of 100 and 150, whose sum of 250 is nobody's money.
    ListKit::countAndSumFooters(*gridDetail, QStringLiteral("xj_rq"), {QStringLiteral("xj_je")});
    ListKit::countAndSumFooters(*gridSummary, QStringLiteral("xj_kmmc"), {QStringLiteral("sfje"), QStringLiteral("ljje")});
    m_views = new QStackedWidget(this);
    for (ListGrid *g : {gridPending, gridDetail, gridSummary})
        m_views->addWidget(g);
    body()->addWidget(m_views);

    popPending = new QMenu(this);
    actChk = popPending->addAction(QStringLiteral("审核(&Z)"), this, &TF_Xjyh::btnChkClick);
    // This action has no slot; popupMenu recognises it by the pointer that exec returns. The same
    // holds for the layout action of the other menu.
    m_layoutPending = popPending->addAction(LayoutMenuText());
    popDetail = new QMenu(this);
    actUnChk = popDetail->addAction(QStringLiteral("取消审核(&Z)"), this, &TF_Xjyh::btn_UnChkClick);
    m_layoutDetail = popDetail->addAction(LayoutMenuText());
    connect(gridPending, &ListGrid::rightButtonReleased, this, [this](const QPoint &pos) {
        popupMenu(popPending, m_layoutPending, gridPending, QStringLiteral("xjyh"), pos);
    });
    connect(gridDetail, &ListGrid::rightButtonReleased, this, [this](const QPoint &pos) {
        popupMenu(popDetail, m_layoutDetail, gridDetail, QStringLiteral("xjyhtj"), pos);
    });
    connect(gridPending, &ListGrid::rowDoubleClicked, this, &TF_Xjyh::btnModiClick);
    // Comes when the operator changes the tab. showPage sets the index itself too, but with
    // signals blocked, so it does not end up here.
    connect(PageControl1, &QTabBar::currentChanged, this, [this](int index) {
        showPage(index);
        if (!activating())
            btnSearch1Click();
    });
    showPage(StatisticsPage);
}

// Opens the context menu of either journal grid, and only when the grid has rows. The layout name
// must match the one resetFilters loads for that grid.
void TF_Xjyh::popupMenu(QMenu *menu, QAction *layoutAction, ListGrid *grid, const QString &layout, const QPoint &pos)
{
    if (grid->visibleRowCount() == 0)
        return;
    layoutAction->setText(LayoutMenuText());
    // exec waits until the menu closes. Any other action has by then run its own slot, and a
    // dismissed menu returns null, so both cases just leave.
    QAction *chosen = menu->exec(pos);
    if (chosen != layoutAction)
        return;
    if (LayoutFlag == QLatin1String("1"))
        SaveGridLayout(layout, grid->view());
    else
        ShowLayoutHint(grid->view());
}

bool TF_Xjyh::pendingInView() const { return PageControl1->currentIndex() == PendingPage; }
// False on the pending page whatever the radio button says, because the button keeps its state
// while it is hidden.
bool TF_Xjyh::detailInView() const { return !pendingInView() && rMxb->isChecked(); }

ListGrid *TF_Xjyh::gridInView() const
{
    // Tells the frame and the print which grid counts: pending first, then detail or totals by the
    // radio button.
    return pendingInView() ? gridPending : detailInView() ? gridDetail : gridSummary;
}

// Switches everything that depends on the page, but does not search; that is left to the caller.
void TF_Xjyh::showPage(int index)
{
    {
        // Without the blocker setCurrentIndex would emit currentChanged, which calls showPage
        // again and may start a search.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(index);
    }
    const bool pending = index == PendingPage;
    // The frame reads its period from dateRange: the bar of the page in view.
    dateRange = pending ? dates1 : dates2;
    // These must move together with dateRange, since code such as btn_PrinClick reads the period
    // through them.
    tdate1 = dateRange->dateFrom;
    tdate2 = dateRange->dateTo;
    dates1->setHidden(!pending);
    dates2->setHidden(pending);
    comYhzh->setHidden(!pending);
    tKey1->setHidden(!pending);
    comYhzh2->setHidden(pending);
    tKey2->setHidden(pending);
    for (QWidget *w : std::initializer_list<QWidget *>{btnQcjz, btnZz, btnJk, btnCk, btnModi, btnDel, btnChk,
                                                       btnChakan2})
        w->setHidden(!pending);
    for (QWidget *w : std::initializer_list<QWidget *>{rHzb, rMxb, btnRecalc, btn_UnChk})
        w->setHidden(pending);
    // The statistics page comes back in the view it was left in, as the radio button still holds
    // the choice.
    m_views->setCurrentWidget(pending ? gridPending : rMxb->isChecked() ? gridDetail : gridSummary);
}

void TF_Xjyh::resetFilters()
{
    // Copied as values before anything else, because showPage below may point tdate1 and tdate2 at
    // the other bar. Both bars then start with the same period.
    const QDate from = tdate1->date(), to = tdate2->date();
    for (DateRangeBar *bar : {dates1, dates2})
        bar->setRange(from, to);
    // Has to precede showPage, which reads this button to choose between the detail and the totals
    // grid.
    rMxb->setChecked(true);
    showPage(StatisticsPage);
    tKey1->clear();
    tKey2->clear();
    LoadGridLayout(QStringLiteral("xjyh"), gridPending->view());
    LoadGridLayout(QStringLiteral("xjyhtj"), gridDetail->view());
    for (QComboBox *c : {comYhzh, comYhzh2}) {
        FillCxComboWithCodes(c, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                             QStringLiteral("id"), allAccounts);
        // Selects the entry for all accounts, or nothing if the combo stayed empty.
        c->setCurrentIndex(c->count() ? 0 : -1);
    }
    // The cash-and-bank audit right is the twelfth flag of the daily-work group.
    const bool audit = HasRight(QStringLiteral("rcgl"), 12);
    // The click handlers ask whether these buttons are enabled, so the right also holds when they
    // are reached from a context menu.
    for (QWidget *w : std::initializer_list<QWidget *>{btnChk, btn_UnChk})
        w->setEnabled(audit);
    actChk->setEnabled(audit);
    actUnChk->setEnabled(audit);
    // The voucher and the lists show no cost: every operator of the window may print them.
    btnChakan2->setEnabled(true);
    btn_Prin->setEnabled(true);
}

namespace {

// Turns the controls of one page into a filter. The caller passes the three controls of the same
// page, so periods, accounts and keys are not mixed.
finance::JournalFilter filterOf(const DateRangeBar *dates, const QComboBox *account, const QLineEdit *key)
{
    finance::JournalFilter f;
    f.from = dates->startText();
    f.to = dates->endText();
    // Index 0 is the entry for all accounts and -1 means no selection; both leave the account
    // empty. From index 1 on the shown name is the filter.
    f.account = account->currentIndex() > 0 ? account->currentText() : QString();
    f.key = SafeSQLText(key->text().trimmed());
    return f;
}

// Common end of all searches. A database error is shown here and not passed on, so callers
// continue as after a successful search.
void openQuery(ListGrid *grid, const QString &sql, const Params &params)
{
    try {
        grid->query()->setSQL(sql, params);
        grid->query()->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // The number reads whole.
    const auto &columns = grid->query()->model()->columns();
    // Found by field name, not by position. The totals grid has no gl_djh, so its widths stay
    // untouched.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == QLatin1String("gl_djh"))
            grid->view()->setColumnWidth(i, 112);
}

} // namespace

void TF_Xjyh::searchPending()
{
    Params p;
    // PendingSql fills p while it builds the text, so p is complete only after this line.
    const QString sql = finance::PendingSql(filterOf(dates1, comYhzh, tKey1), p);
    openQuery(gridPending, sql, p);
}

void TF_Xjyh::searchStatistics()
{
    Params p;
    const finance::JournalFilter f = filterOf(dates2, comYhzh2, tKey2);
    // The radio button decides both the SQL and the grid; they must fit together, as the columns
    // of the two grids differ.
    if (rMxb->isChecked()) {
        const QString sql = finance::DetailSql(f, p);
        openQuery(gridDetail, sql, p);
    } else {
        const QString sql = finance::SummarySql(f, p);
        openQuery(gridSummary, sql, p);
    }
}

void TF_Xjyh::btnSearch1Click()
{
    // Stops searches while the window is still being set up, for callers that do not ask
    // activating() themselves.
    if (activating())
        return;
    pendingInView() ? searchPending() : searchStatistics();
}

void TF_Xjyh::showView(bool detail)
{
    // Both buttons are set explicitly, so they agree with the view whichever of them was clicked.
    // The pending page hides them, so the statistics can be searched directly.
    rMxb->setChecked(detail);
    rHzb->setChecked(!detail);
    m_views->setCurrentWidget(detail ? gridDetail : gridSummary);
    searchStatistics();
}

// Audits one document without asking; the question and the check of the right belong to
// btnChkClick.
void TF_Xjyh::checkDj(const QString &billNo)
{
    try {
        AuditCashDocument(MainDb(), billNo);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Also reached after an error, so the list shows what the database holds now.
    searchPending();
}

void TF_Xjyh::btnChkClick()
{
    if (!btnChk->isEnabled() || gridPending->visibleRowCount() == 0)
        return;
    // The number is taken before the question, so the answer applies to the row that was current
    // when the operator clicked.
    const QString billNo = gridPending->query()->field(QStringLiteral("gl_djh"));
    if (!Messages::ask(QStringLiteral("您确定要审核当前信息吗！")))
        return;
    checkDj(billNo);
}

// Common end of the three entry dialogs. An empty number means nothing was saved; the list is then
// only searched again.
void TF_Xjyh::afterNewDocument(const QString &billNo)
{
    // Audited at once when the settings say so; the audit right is not asked here.
    if (!billNo.isEmpty() && IsTrue(AuditOnSave))
        checkDj(billNo);
    else
        searchPending();
}

void TF_Xjyh::btnCkClick()
{
    TF_Xjyh_Ck dialog(std::nullopt, this);
    // The result of exec is not needed: savedNumber alone tells afterNewDocument whether there is
    // a document. The other two entry handlers work the same way.
    dialog.exec();
    afterNewDocument(dialog.savedNumber());
}

void TF_Xjyh::btnJkClick()
{
    TF_Xjyh_Jk dialog(std::nullopt, this);
    dialog.exec();
    afterNewDocument(dialog.savedNumber());
}

void TF_Xjyh::btnZzClick()
{
    TF_Xjyh_Zz dialog(this);
    dialog.exec();
    afterNewDocument(dialog.savedNumber());
}

void TF_Xjyh::btnModiClick()
{
    if (gridPending->visibleRowCount() == 0)
        return;
    // A copy of the row, taken before the dialog opens, as the prefix and the dialog both need it.
    const Row row = gridPending->query()->current();
    // The first two characters decide which dialog opens, in upper case so that a number starting
    // with ab is compared as AB. Other kinds, transfers among them, get the message and no new
    // search.
    const QString prefix = row.text(QStringLiteral("gl_djh")).left(2).toUpper();
    if (prefix == CashOutKind().prefix) {
        TF_Xjyh_Ck dialog(row, this);
        dialog.exec();
    } else if (prefix == CashInKind().prefix) {
        TF_Xjyh_Jk dialog(row, this);
        dialog.exec();
    } else {
        Messages::info(QStringLiteral("只能修改出款和入款信息！"));
        return;
    }
    searchPending();
}

void TF_Xjyh::btnDelClick()
{
    if (gridPending->visibleRowCount() == 0)
        return;
    const QString billNo = gridPending->query()->field(QStringLiteral("gl_djh"));
    if (!Messages::ask(QStringLiteral("您确定要删除该信息吗！")))
        return;
    try {
        // Only the number is passed on; removing what belongs to the document is left to
        // DeleteCashDocument.
        finance::DeleteCashDocument(MainDb(), billNo);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    searchPending();
}

void TF_Xjyh::btn_UnChkClick()
{
    // Also called from the context menu, so the right, the view and the presence of rows are
    // checked here again.
    if (!btn_UnChk->isEnabled() || !detailInView() || gridDetail->visibleRowCount() == 0)
        return;
    const QString billNo = gridDetail->query()->field(QStringLiteral("gl_djh"));
    // The journal also holds rows that are not cash documents; these are turned away before the
    // frame's handler does the actual work.
    if (!IsCashDocumentNumber(billNo)) {
        Messages::info(QStringLiteral("只能取消审核出款、入款和转账信息！"));
        return;
    }
    StatisticsWindow::btn_UnChkClick();
}

void TF_Xjyh::btnRecalcClick()
{
    // Account and start date come from the statistics page, the only one that shows this button.
    // The end of the period plays no part.
    const QString account = comYhzh2->currentText();
    const QString from = tdate21->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString crlf = QStringLiteral("\r\n\r\n");
    if (!Messages::ask(QStringLiteral("当前账户：") + account + QStringLiteral("，") + QStringLiteral("开始计算日期：") + from
                       + crlf + QStringLiteral("重新计算可能会修改期末金额，") + crlf
                       + QStringLiteral("并且不可恢复。现在是否重新计算？")))
        return;
    // The question shows the text of the first entry, but the calculation gets an empty name for
    // it, which stands for all accounts.
    const QString only = comYhzh2->currentIndex() > 0 ? account : QString();
    // A long journal takes seconds per account: the cursor says the window is working.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = RunWithProgress(this, QStringLiteral("正在重新计算..."), [&](const WorkProgress &progress) {
        finance::RecalcCashAccounts(MainDb(), only, from, progress);
    });
    // Override cursors are stacked, so the one set above has to be taken off again, and before the
    // message appears.
    QApplication::restoreOverrideCursor();
    // The success message depends on the result, but the search below runs either way.
    if (done)
        Messages::info(QStringLiteral("重新计算完成！"));
    searchStatistics();
}

void TF_Xjyh::btnQcjzClick()
{
    {
        // The inner block destroys the dialog before the list is searched again.
        TF_Yhzh accounts(this);
        accounts.exec();
    }
    searchPending();
}

void TF_Xjyh::btnChakan2Click()
{
    // Only the pending page offers the voucher; the check also covers calls that come while the
    // button is hidden.
    if (!pendingInView() || gridPending->visibleRowCount() == 0)
        return;
    setPrinPara(gridPending->query()->current().integer(QStringLiteral("id")));
}

void TF_Xjyh::setPrinPara(qint64 rowId)
{
    report::Report report;
    // A missing template is reported with the file it was looked for in.
    if (!report.loadFromFile(QStringLiteral("xjyhd.fr3"))) {
        // Called for its report of the failure only; there is nothing to preview, so the method
        // ends here.
        report.checkLoaded();
        return;
    }
    // Clearing comes first, or it would remove the company and voucher variables set after it.
    report.clearVariables();
    ListKit::setCompanyVariables(report);
    try {
        // The variables come from the database by row id, not from the grid. On an error the
        // preview is skipped, so no half-filled voucher appears.
        for (const report::ReportVariable &v : finance::JournalVoucher(MainDb(), rowId))
            report.setVariable(v.name, v.value);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return;
    }
    report.showPreview(this);
}

void TF_Xjyh::btn_PrinClick()
{
    // The template name below is chosen by the same conditions as this grid, so rows and layout
    // fit together.
    const ListGrid *grid = gridInView();
    if (grid->visibleRowCount() == 0)
        return;
    // The list prints are part of the program: their layouts live in its resources.
    const QString name = pendingInView() ? QStringLiteral("xjyhdsh")
                         : detailInView() ? QStringLiteral("xjyhmxb")
                                          : QStringLiteral("xjyhhzb");
    report::Report report;
    ListKit::prepareListReport(report, *grid, finance::BuiltInTemplate(name));
    // tdate1 and tdate2 point to the bar of the page in view, so the printed period is that page's
    // own.
    report.setVariable(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
    report.setVariable(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    report.showPreview(this);
}
