// The account-document list window.
#include "accounts/AccountDocumentWindow.h"

#include "accounts/AccountDocumentDialog.h"
#include "accounts/GuardedChange.h"
#include "common/Rights.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/DataModule.h"
#include "frame/DateRange.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/PartnerPickPanel.h"
#include "platform/Messages.h"
#include "platform/Report.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using accounts::guarded;

namespace {

// Shows the account documents of one kind in a grid and lets the user add, modify, delete, audit,
// cancel and print them. The filter boxes feed search(), which builds the statement with listSql
// and reopens the grid's query; FormActivate resets the filters and loads the list. Most actions
// start from the current grid row, but the list can be older than the table, so the AccountDocs
// functions test the stored state again before changing it and the list is reloaded afterwards.
// Two free functions at the end fill the note and list reports for the preview.
QString sumOf(const ListGrid &g, const QString &field)
{
    double s = 0;
    for (const Row &r : g.visibleRows())
        s += r.num(field);
    return QString::number(s, 'f', 2);
}

} // namespace

// The kind is kept by reference and has to outlive the window. The constructor loads no rows; that
// is left to FormActivate.
AccountDocumentWindow::AccountDocumentWindow(const DocumentKind &kind, QWidget *parent)
    : MasterDialog(parent), m_kind(kind), m_t(accounts::textsOf(kind))
{
    setWindowTitle(kind.caption);
    dateBar = new DateRangeBar(this);
    edtName = new QLineEdit(this);
    edtName->setPlaceholderText(QStringLiteral("回车键开始查询"));
    btnPick = new QToolButton(this);
    btnPick->setText(QStringLiteral("…"));
    edtKey = new QLineEdit(this);
    edtKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    ListKit::refuseTypedCharacters(edtKey);
    auto *btnSearch = makeButton(QStringLiteral("查询(F2)"), [this] { search(); });
    auto *filterBar = new QHBoxLayout;
    filterBar->addWidget(dateBar);
    filterBar->addWidget(new QLabel(m_t.partnerLabel, this));
    filterBar->addWidget(edtName);
    filterBar->addWidget(btnPick);
    filterBar->addWidget(new QLabel(QStringLiteral("单据号/备注："), this));
    filterBar->addWidget(edtKey);
    filterBar->addWidget(btnSearch);
    filterBar->addStretch();

    btnAdd = makeButton(QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = makeButton(QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDel = makeButton(QStringLiteral("删除"), [this] { btnDelClick(); });
    btnCheckAll = makeButton(QStringLiteral("审核全部"), [this] { btnCheckAllClick(); });
    btnView = makeButton(QStringLiteral("查看单据"), [this] {
        if (!grid->query()->isEmpty())
            prinDj(grid->query()->field(QStringLiteral("gl_djh")));
    });
    btnExport = makeButton(QStringLiteral("导出"), [this] { ListKit::exportWithDialog(*grid, this); });
    btnPrint = makeButton(QStringLiteral("打印"), [this] { btnPrintClick(); });
    btnExit = makeButton(QStringLiteral("退出"), [this] { close(); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnCheckAll, btnView, btnExport, btnPrint, btnExit})
        buttons->addWidget(b);
    auto *hint = new QLabel(QStringLiteral("已审核的单据选中后，点击鼠标右键可以取消审核，\n然后可以进行修改或删除。"), this);
    hint->setStyleSheet(QStringLiteral("color: blue;"));
    buttons->addWidget(hint);
    buttons->addStretch();

    // The query has the same name whatever the kind, so its rows belong to this window's kind only
    // once search() has set the statement.
    grid = new ListGrid(F_DataModule->query(QStringLiteral("Q_Yskdj")), this);
    const bool member = kind.partner == PartnerKind::Member;
    // The field names must match the columns of the list statement, where the partner is kh_name
    // for members and ghs_name for suppliers.
    QVector<QueryModel::Column> columns{{QStringLiteral("gl_djh"), QStringLiteral("单据编号")},
                                        {QStringLiteral("k_rq"), QStringLiteral("开单日期")},
                                        {member ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"), m_t.partnerColumn}};
    if (m_t.settlement) {
        columns.append({QStringLiteral("k_sfje"), m_t.amountColumn, 2});
        columns.append({QStringLiteral("k_mlje"), QStringLiteral("抹零金额"), 2});
        columns.append({QStringLiteral("k_fkfs"), m_t.wayColumn});
    } else {
        columns.append({QStringLiteral("k_yfje"), m_t.amountColumn, 2});
    }
    columns.append({{QStringLiteral("k_check"), QStringLiteral("审核")},
                    {QStringLiteral("u_name"), QStringLiteral("经办人")},
                    {QStringLiteral("a_name"), QStringLiteral("操作员")},
                    {QStringLiteral("k_note"), QStringLiteral("备注")}});
    grid->setColumns(columns);
    grid->setFooter(QStringLiteral("gl_djh"),
                    [](const ListGrid &g) { return QStringLiteral("记录数：%1").arg(g.visibleRowCount()); });
    const QStringList sums = m_t.settlement ? QStringList{QStringLiteral("k_sfje"), QStringLiteral("k_mlje")}
                                            : QStringList{QStringLiteral("k_yfje")};
    // The totals cover the visible rows only, the same rows that the record count and the printed
    // list use.
    for (const QString &field : sums)
        grid->setFooter(field, [field](const ListGrid &g) { return sumOf(g, field); });
    ListKit::showFootersInRed(*grid, sums);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connect(grid, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) { popMenu(at); });

    m_menu = new QMenu(this);
    actAdd = m_menu->addAction(QStringLiteral("增加(&W)"), this, [this] { btnAddClick(); });
    actModi = m_menu->addAction(QStringLiteral("修改(&X)"), this, [this] { btnModiClick(); });
    actDel = m_menu->addAction(QStringLiteral("删除(&Y)"), this, [this] { btnDelClick(); });
    actCheck = m_menu->addAction(QStringLiteral("审核(&Z)"), this, [this] { checkOneClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterBar);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);

    pickPanel = new PartnerPickPanel(kind.partner, this);
    pickPanel->hide();
    connect(pickPanel, &PartnerPickPanel::picked, this, [this](const QString &code, const QString &name) {
        // The code and the name must both be in place before search(), which applies the partner
        // condition only when the name box is filled and then compares this code.
        m_pickedSn = code;
        edtName->setText(name);
        search();
    });
    pickPanel->attach(edtName, btnPick);
    connect(edtName, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(edtKey, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(dateBar, &DateRangeBar::presetChosen, this, [this] { search(); });
    bindKey(Qt::Key_F2, [this] { search(); });
    resize(1000, 560);
}

void AccountDocumentWindow::FormActivate()
{
    applyFontSize();
    // Without a picked code, btnAddClick asks for a partner again instead of using the one from
    // the last visit.
    m_pickedSn.clear();
    pickPanel->hide();
    dateBar->setRange(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1), QDate::currentDate());
    edtName->clear();
    // Collections keep the key box; the other kinds clear it.
    if (m_kind.prefix != QLatin1String("SK"))
        edtKey->clear();
    pickPanel->openList();
    search();
    // popMenu reads the enabled state of this button as the answer to whether the operator may
    // audit, so changing it here affects the context menu as well.
    btnCheckAll->setEnabled(HasRight(m_kind.rights.group, m_kind.rights.audit));
}

void AccountDocumentWindow::search()
{
    accounts::ListFilter f;
    f.from = dateBar->startText();
    f.to = dateBar->endText();
    f.byPartner = !edtName->text().trimmed().isEmpty();
    f.partnerSn = m_pickedSn;
    f.key = edtKey->text();
    Params params;
    const QString sql = accounts::listSql(m_kind, f, params);
    guarded([&] {
        grid->query()->setSQL(sql, params);
        grid->query()->open();
    });
}

void AccountDocumentWindow::btnAddClick()
{
    if (m_pickedSn.isEmpty()) {
        Messages::info(m_t.noPartner);
        return;
    }
    AccountDocumentDialog dialog(m_kind, nullptr, m_pickedSn, edtName->text(), this);
    dialog.exec();
    const QString number = dialog.savedBillNo();
    if (number.isEmpty())
        return;
    // The reload has to come before checkDJ, which turns away a number that is not among the
    // loaded rows. A new document outside the current filter, such as one dated before the start
    // of the range, is therefore saved but stays unaudited.
    search();
    if (IsTrue(AuditOnSave))
        checkDJ(number);
    if (dialog.printAfterSave())
        prinDj(number);
}

void AccountDocumentWindow::btnModiClick()
{
    if (grid->query()->isEmpty())
        return;
    // The row is kept in its own variable because search() replaces the query's rows, and the
    // number is still needed after that.
    const Row row = grid->query()->current();
    // The document may have been audited elsewhere since the list was loaded, so the table is
    // asked. saveAccountDocument tests once more when it writes, as the dialog can stay open for a
    // long time.
    if (accounts::isAudited(MainDb(), row.text("gl_djh"))) {
        Messages::info(QStringLiteral("该单据已审核，不能修改！"));
        return;
    }
    AccountDocumentDialog dialog(m_kind, &row, {}, {}, this);
    dialog.exec();
    if (!dialog.savedBillNo().isEmpty())
        search();
    if (dialog.printAfterSave())
        prinDj(row.text("gl_djh"));
}

void AccountDocumentWindow::btnDelClick()
{
    if (grid->query()->isEmpty())
        return;
    const Row row = grid->query()->current();
    if (accounts::isAudited(MainDb(), row.text("gl_djh"))) {
        Messages::info(QStringLiteral("该单据已审核，不能删除！"));
        return;
    }
    if (!Messages::ask(m_t.askDelete))
        return;
    QString refusal;
    // The document can still be audited while the question is on screen; the delete then returns a
    // refusal to show. A document that is already gone gives no text, and the reload removes it
    // from the list.
    guarded([&] { refusal = accounts::deleteAccountDocument(MainDb(), m_kind, row.integer("id")); });
    if (!refusal.isEmpty())
        Messages::info(refusal);
    search();
}

// Audits one listed document and returns true only when this call did it. After an attempt the
// list is reloaded and the document selected again even if nothing was audited, so the grid shows
// the stored state.
bool AccountDocumentWindow::checkDJ(const QString &billNo)
{
    bool listed = false;
    for (const Row &r : grid->query()->rows())
        listed = listed || r.text("gl_djh") == billNo;
    if (!listed)
        return false;
    bool audited = false;
    guarded([&] { audited = accounts::auditAccountDocument(MainDb(), m_kind, billNo); });
    search();
    grid->locate(QStringLiteral("gl_djh"), billNo);
    return audited;
}

void AccountDocumentWindow::unCheck()
{
    if (grid->query()->isEmpty())
        return;
    const QString billNo = grid->query()->field(QStringLiteral("gl_djh"));
    // Registrations look at the table first and refresh an unaudited one without asking;
    // collections and payments ask first. Both read the state again while cancelling.
    if (!m_t.settlement && !accounts::isAudited(MainDb(), billNo)) {
        search();
        return;
    }
    if (!Messages::ask(m_t.askCancel))
        return;
    // The result is not needed here, because the reload below shows the stored state whether or
    // not this call took the audit back.
    guarded([&] { accounts::cancelAccountDocument(MainDb(), m_kind, billNo); });
    search();
    grid->locate(QStringLiteral("gl_djh"), billNo);
}

void AccountDocumentWindow::checkOneClick()
{
    if (grid->query()->isEmpty())
        return;
    // The grid's state only chooses the direction. If it is out of date, the audit or cancel
    // function finds the other state in the table and changes nothing.
    if (grid->query()->current().integer("k_check") != 0) {
        unCheck();
        return;
    }
    if (Messages::ask(m_t.askAudit))
        checkDJ(grid->query()->field(QStringLiteral("gl_djh")));
}

void AccountDocumentWindow::btnCheckAllClick()
{
    if (grid->query()->isEmpty())
        return;
    if (!Messages::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\n\n如需审核某个单据，请按右键！")))
        return;
    // The rows are copied because each checkDJ call that finds its document reloads the query,
    // which would replace the list while the loop runs over it.
    const Rows rows = grid->query()->rows();
    int audited = 0;
    // Each document is committed on its own, so one that fails does not undo those before it. The
    // message counts all listed rows as the total: 10 rows with 4 unaudited, one of which fails,
    // report 10 and 3.
    for (const Row &r : rows)
        if (r.integer("k_check") == 0 && checkDJ(r.text("gl_djh")))
            ++audited;
    Messages::info(QStringLiteral("审核完成，共 %1 个单据，\n\n审核成功 %2 个单据。").arg(rows.size()).arg(audited));
}

void AccountDocumentWindow::popMenu(const QPoint &at)
{
    if (grid->query()->isEmpty())
        return;
    // An audited document can only have its audit taken back, and modifying and deleting become
    // available after that. The same menu entry therefore switches between auditing and
    // cancelling.
    const bool audited = grid->query()->current().integer("k_check") != 0;
    actModi->setEnabled(!audited);
    actDel->setEnabled(!audited);
    actCheck->setEnabled(btnCheckAll->isEnabled());
    actCheck->setText(audited ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)"));
    m_menu->exec(at);
}

void AccountDocumentWindow::prinDj(const QString &billNo)
{
    report::Report note;
    // The preparation fails only when the note's template cannot be loaded; checkLoaded is then
    // called and no preview opens.
    if (!prepareAccountNote(note, m_kind, billNo)) {
        note.checkLoaded();
        return;
    }
    note.showPreview(this);
}

void AccountDocumentWindow::btnPrintClick()
{
    // The collection list prints also when it is empty; the others only with rows.
    if (grid->visibleRowCount() == 0 && m_kind.prefix != QLatin1String("SK"))
        return;
    report::Report list;
    if (!prepareAccountList(list, m_kind, *grid, dateBar->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")),
                            dateBar->dateTo->date().toString(QStringLiteral("yyyy-MM-dd")))) {
        list.checkLoaded();
        return;
    }
    list.showPreview(this);
}

bool prepareAccountNote(report::Report &report, const DocumentKind &kind, const QString &billNo)
{
    if (!report.loadFromFile(kind.templates.value(0)))
        return false;
    const Rows rows = accounts::noteRows(MainDb(), billNo);
    report.setDataset(QStringLiteral("ysyfkd"), ListKit::datasetOfRows(rows));
    // The same rows are supplied under both dataset names, so fields of the document can be read
    // through either one.
    report.setDataset(report::kLinesDataset, ListKit::datasetOfRows(rows));
    report.setVariable(QStringLiteral("comName"), CompanyName);
    report.setVariable(QStringLiteral("ysyfje"), accounts::noteBalance(MainDb(), kind, billNo));
    const bool settlement = accounts::textsOf(kind).settlement;
    // An unknown number returns no rows and is printed with an amount of 0. The amount is written
    // with two decimals before it is converted, so 1200.5 is passed on as "1200.50".
    const double amount = rows.isEmpty() ? 0.0 : rows.first().num(settlement ? "k_sfje" : "k_yfje");
    report.setVariable(QStringLiteral("yf"), AmountToCapital(QString::number(amount, 'f', 2)));
    return true;
}

bool prepareAccountList(report::Report &report, const DocumentKind &kind, const ListGrid &grid, const QString &date1,
                        const QString &date2)
{
    if (!ListKit::prepareListReport(report, grid, kind.listTemplate))
        return false;
    // listTemplate names both the template and its dataset, so the two must agree. Rows hidden in
    // the grid are left out of the print as well.
    report.setDataset(kind.listTemplate, ListKit::datasetOfRows(grid.visibleRows()));
    report.setVariable(QStringLiteral("date1"), date1);
    report.setVariable(QStringLiteral("date2"), date2);
    return true;
}
