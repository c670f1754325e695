// The shared commands of the document queries.
#include "frame/QueryActions.h"

#include "frame/Combos.h"
#include "common/DocumentKind.h"
#include "common/PrintPrep.h"
#include "common/Session.h"
#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/DocumentWindow.h"
#include "frame/ListPrint.h"
#include "frame/ListWindow.h"
#include "frame/QueryFilters.h"
#include "frame/QuerySearch.h"
#include "frame/QueryViews.h"
#include "platform/Messages.h"
#include "platform/Report.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace queryactions {

// The first kind that can cancel and whose prefix begins the number decides, so where one prefix
// begins another the longer has to stand earlier in kinds. With XS before XST, a number XST001
// goes to XS. False means that no kind fits or that the cancel did not report "ok".
bool cancelListedAudit(Database &db, const QString &billNo, const QList<const DocumentKind *> &kinds)
{
    for (const DocumentKind *k : kinds)
        if (k->cancel && billNo.startsWith(k->prefix)) {
            // cancel answers through this shared variable; an "ok" left from the bill before would
            // otherwise count as this bill's result.
            CancelAuditResult.clear();
            k->cancel(db, billNo);
            return CancelAuditResult == QLatin1String("ok");
        }
    return false;
}

CancelAllResult cancelListedAudits(Database &db, const QStringList &billNos, const QList<const DocumentKind *> &kinds)
{
    CancelAllResult r;
    r.listed = int(billNos.size());
    const QString saved = OptFlag;
    OptFlag = QStringLiteral("kcpd");
    // Whatever is thrown, the flag gets its earlier value back before the exception goes on to the
    // caller; the bills after the failing one are not tried.
    try {
        for (const QString &n : billNos)
            if (cancelListedAudit(db, n, kinds))
                ++r.cancelled;
    } catch (...) {
        OptFlag = saved;
        throw;
    }
    OptFlag.clear();
    return r;
}

QString cancelAllMessage(const CancelAllResult &r)
{
    return QStringLiteral("取消审核完成，共 ") + QString::number(r.listed)
           + QStringLiteral(" 个单据，\r\n\r\n取消审核 ") + QString::number(r.cancelled)
           + QStringLiteral(" 个单据，\r\n\r\n如果有未取消审核的单据，\r\n\r\n请单独取消审核！");
}

// Five signals lead to the same search function. The combos use activated, which comes only from
// the operator, so code may set them without starting a query. The widgets belong to parent, and
// as context object parent also ends the connections.
QueryBar makeQueryBar(QWidget *parent, const QVector<QPair<QString, QString>> &kinds,
                      const std::function<void(const QString &kind)> &choose, const std::function<void()> &search)
{
    QueryBar b;
    b.dateRange = new DateRangeBar(parent);
    b.key = new QLineEdit(parent);
    b.key->setPlaceholderText(QStringLiteral("回车键开始查询"));
    ListKit::refuseTypedCharacters(b.key);
    b.dateColumn = new QComboBox(parent);
    b.dateColumn->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
    b.sort = new QComboBox(parent);
    b.sort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
    b.search = new QPushButton(QStringLiteral("查询(F2)"), parent);
    b.filter = new QToolButton(parent);
    b.filter->setText(QStringLiteral("数据过滤"));
    fillKindMenu(b.filter, kinds, choose);
    QObject::connect(b.dateRange, &DateRangeBar::presetChosen, parent, search);
    QObject::connect(b.search, &QPushButton::clicked, parent, search);
    QObject::connect(b.key, &QLineEdit::returnPressed, parent, search);
    QObject::connect(b.dateColumn, &QComboBox::activated, parent, search);
    QObject::connect(b.sort, &QComboBox::activated, parent, search);
    return b;
}

void fillKindMenu(QToolButton *button, const QVector<QPair<QString, QString>> &kinds,
                  const std::function<void(const QString &kind)> &choose)
{
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    // The action copies choose and kind, because both are references here and may be gone when a
    // menu entry is clicked.
    for (const auto &[caption, kind] : kinds)
        menu->addAction(caption, button, [choose, kind] { choose(kind); });
    button->setMenu(menu);
}

// The chart has no row to name. The summary's number comes from its lower grid, gridHzb2, and the
// details' from gridMxb; both use the field gl_djh, while the document list uses the field passed
// in. A closed or empty list, or no current row, gives an empty string, which cancelCurrent and
// startWholeReturn turn away.
QString currentNumber(const QueryViews &views, const QString &listNumberField)
{
    const QueryViews::View v = views.view();
    if (v == QueryViews::Chart)
        return {};
    ListGrid *grid = v == QueryViews::Documents ? views.gridDjb
                     : v == QueryViews::Summary ? views.gridHzb2
                                                : views.gridMxb;
    SharedQuery *q = grid->query();
    if (!q->isOpen() || q->isEmpty() || q->currentIndex() < 0)
        return {};
    return q->field(v == QueryViews::Documents ? listNumberField : QStringLiteral("gl_djh"));
}

void takeAdvancedSearch(const QuerySearch &dialog, const QString &queryName, DateRangeBar &range, QLineEdit &key)
{
    range.setRange(dialog.tdate1->date(), dialog.tdate2->date());
    key.setText(dialog.tpartner->text().trimmed());
    const QString ck = GetCxComboCode(dialog.comCk, dialog.comCk->currentIndex());
    // The code "-1" here and the text "所有操作员" below stand for no particular choice, so an empty
    // value is stored for them.
    QueryFilters::set(queryName, QStringLiteral("warehouse"), ck == QLatin1String("-1") ? QString() : ck);
    const QString op = dialog.comAdmin->currentText();
    QueryFilters::set(queryName, QStringLiteral("operator"), op == QStringLiteral("所有操作员") ? QString() : op);
    // SeleSn is shared state, taken as it stands at this moment, so this function has to run
    // before other code changes it.
    QueryFilters::set(queryName, QStringLiteral("category"), SeleSn);
}

// captions holds four texts in a fixed order: entries 0 and 1 for the document view's upper and
// lower grid, 2 and 3 for the summary's. The detail view has one grid and exports it without a
// menu, the chart exports nothing, and a grid without visible rows is passed over.
void exportView(QueryViews &views, QMenu &menu, QWidget *button, const QStringList &captions)
{
    QWidget *parent = button->window();
    const auto exportGrid = [parent](ListGrid *g) {
        if (g->visibleRowCount() > 0)
            ListKit::exportWithDialog(*g, parent);
    };
    const QueryViews::View v = views.view();
    if (v == QueryViews::Chart)
        return;
    if (v == QueryViews::Details) {
        exportGrid(views.gridMxb);
        return;
    }
    const bool list = v == QueryViews::Documents;
    menu.clear();
    ListGrid *upper = list ? views.gridDjb : views.gridHzb;
    ListGrid *lower = list ? views.gridDjb2 : views.gridHzb2;
    menu.addAction(captions.value(list ? 0 : 2), &menu, [exportGrid, upper] { exportGrid(upper); });
    menu.addAction(captions.value(list ? 1 : 3), &menu, [exportGrid, lower] { exportGrid(lower); });
    menu.popup(button->mapToGlobal(QPoint(0, button->height())));
}

void colourListCells(ListGrid &list, const QString &wholeReturnMark)
{
    // A default QColor is invalid and stands for no colour of its own. Only a mark of exactly 1
    // turns the type red, whereas for the two amounts below any value but 0 counts, negative ones
    // too.
    list.setCellColour(QStringLiteral("gtype"), [wholeReturnMark](const Row &r) {
        return r.integer(wholeReturnMark) == 1 ? QColor(Qt::red) : QColor();
    });
    list.setCellColour(QStringLiteral("hkje"),
                       [](const Row &r) { return r.num(QStringLiteral("hkje")) != 0 ? QColor(Qt::blue) : QColor(); });
    list.setCellColour(QStringLiteral("wfje"),
                       [](const Row &r) { return r.num(QStringLiteral("wfje")) != 0 ? QColor(Qt::red) : QColor(); });
}

void printView(QueryViews &views, const QStringList &templates, const DateRangeBar &range, QWidget *parent)
{
    if (views.view() == QueryViews::Chart)
        return;
    // The view's number is the index, so templates has to follow the order of the View values. The
    // name also gives the file: "X" prints with X.fr3.
    const QString name = templates.value(views.view());
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    ListKit::printList(*views.currentGrid(), name + QStringLiteral(".fr3"), name,
                       {{QStringLiteral("date1"), range.dateFrom->date().toString(fmt)},
                        {QStringLiteral("date2"), range.dateTo->date().toString(fmt)}},
                       parent);
}

void viewStoredDocument(const QString &number, bool direct, QWidget *parent)
{
    StoredBillPrint how = StoredBillPrintFor(number);
    if (how.templateFile.isEmpty())
        return;
    // The kind's print style is offered first, never inside a continuous print.
    if (!direct && !how.styleFamily.isEmpty() && WindowRegistry::hasWindow(QStringLiteral("PrinSele"))) {
        // The flag stands only while the dialog runs. The print settings are then read a second
        // time, because the choice made there can change the template.
        PrintStyleFlag = how.styleFamily;
        if (auto *style = qobject_cast<QDialog *>(WindowRegistry::instance(QStringLiteral("PrinSele"), parent)))
            style->exec();
        PrintStyleFlag.clear();
        how = StoredBillPrintFor(number);
    }
    report::Report rep;
    rep.loadFromFile(how.templateFile);
    if (!rep.checkLoaded())
        return;
    const PrintLinesQuery lines = FillPrintLines(MainDb(), number, how.prefix);
    rep.setDataset(report::kLinesDataset, ToReportDataset(MainDb().query(lines.sql, lines.params)));
    PrepareBillReport(MainDb(), rep, number, how.kind);
    if (direct)
        rep.printDirect();
    else
        rep.showPreview(parent);
}

void printAllListed(QueryViews &views, const QString &numberField, bool &running,
                    const std::function<void(const QString &number)> &printDirect)
{
    if (views.view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("连续打印只能在“单据表”进行。"));
        return;
    }
    if (views.gridDjb->visibleRowCount() == 0)
        return;
    if (!Messages::ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
        return;
    // running is the caller's variable, so code reached through printDirect can see that a
    // continuous print is under way.
    running = true;
    for (const Row &r : views.gridDjb->visibleRows())
        printDirect(r.text(numberField));
    running = false;
}

bool cancelCurrent(QueryViews &views, const QString &number, const QList<const DocumentKind *> &kinds)
{
    if (views.view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return false;
    }
    if (number.isEmpty())
        return false;
    // False covers a wrong view, an empty number, a cancel that did not succeed and a database
    // error; the error has already been shown by then.
    try {
        return cancelListedAudit(MainDb(), number, kinds);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
}

void cancelAllListed(QueryViews &views, const QString &numberField, const QList<const DocumentKind *> &kinds,
                     const std::function<void()> &search)
{
    if (views.view() != QueryViews::Documents) {
        Messages::info(QStringLiteral("取消审核只能在单据表进行！"));
        return;
    }
    if (views.gridDjb->visibleRowCount() == 0)
        return;
    if (!Messages::ask(
            QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按"
                           "【否(N)】！），\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消"
                           "审核！")))
        return;
    // The numbers are collected before the first cancel, so the run works on a fixed list; rows
    // hidden by a filter are not part of it.
    QStringList numbers;
    for (const Row &r : views.gridDjb->visibleRows())
        numbers << r.text(numberField);
    CancelAllResult result;
    try {
        result = cancelListedAudits(MainDb(), numbers, kinds);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Runs after a database error too, because bills before the failing one may already be
    // cancelled and the list must show it. The closing message is then left out, since result was
    // not assigned.
    search();
    if (result.listed)
        Messages::info(cancelAllMessage(result));
}

// True comes only when the caller passed a target: the query closes and the caller's window goes
// on with the return. Otherwise the return window runs from here, the list is searched again
// afterwards, and the result is false although a return was started.
bool startWholeReturn(QDialog *query, const QString &number, DocumentWindow *target, const WholeReturn &w,
                      const std::function<void()> &search)
{
    if (number.isEmpty())
        return false;
    Database &db = MainDb();
    const QString refusal = w.refusal(db, number);
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return false;
    }
    const auto source = w.source(db, number);
    if (!source)
        return false;
    // The return window the main window keeps serves when there is one; one made here goes afterwards.
    const bool asked = target != nullptr;
    // Owns a window made here until the function ends; one passed in or found in the registry is
    // only borrowed.
    std::unique_ptr<DocumentWindow> own;
    if (!target)
        target = qobject_cast<DocumentWindow *>(WindowRegistry::existing(w.returnWindow));
    if (!target) {
        own = w.makeWindow(query);
        target = own.get();
    }
    // Comes before copyLines, which is given the target's bill number.
    target->takeWholeReturn(*source, !asked);
    try {
        w.copyLines(db, number, target->billNo(), CurAdminName);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        return false;
    }
    ReturnSourceBillNo = number;
    if (asked) {
        query->accept();
        return true;
    }
    target->exec();
    search();
    return false;
}

} // namespace queryactions
