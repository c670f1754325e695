// The window of a document query.
#include "frame/DocumentQueryWindow.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/ErrorText.h"
#include "frame/DateRange.h"
#include "frame/DocumentWindow.h"
#include "frame/ListWindow.h"
#include "frame/QueryFilters.h"
#include "frame/QuerySearch.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace {
// Runs a query over documents: it gathers the conditions of the search bar, lets the views load,
// and hands the commands on the current document to queryactions. A chosen kind, F2, a confirmed
// advanced search and the cancel and return commands lead back to btnSearch2Click, which reloads
// the active view and then its captions. The advanced filters are kept under the query's name with
// the keys below and read again by fillBarFilter. Dialogs answer through the shared variables
// SeleSn, OptFlag and PayAmount, which therefore have to be cleared before a dialog opens.
const QString WarehouseKey = QStringLiteral("warehouse");
const QString OperatorKey = QStringLiteral("operator");
const QString CategoryKey = QStringLiteral("category");
} // namespace

DocumentQueryWindow::DocumentQueryWindow(const QString &queryName, const QString &numberField,
                                         const QVector<QPair<QString, QString>> &kinds, QWidget *parent)
    : MasterDialog(parent), m_queryName(queryName), m_numberField(numberField)
{
    const auto bar = queryactions::makeQueryBar(
        this, kinds, [this](const QString &kind) { setKind(kind); }, [this] { btnSearch2Click(); });
    // The order has to match parts(). comRq and comSort have the same type, so swapping those two
    // would still compile and exchange date kind and sort order.
    std::tie(dateRange, tchkKey, comRq, comSort, btnSearch, btnFilter) = bar.parts();
    filterMenu = btnFilter->menu();
    views = new QueryViews(this);
    listMenu = new QMenu(this);
    exportMenu = new QMenu(this);
    connect(views, &QueryViews::rowDoubleClicked, this, &DocumentQueryWindow::btn_ChaKanClick);
    bindKey(Qt::Key_F2, [this] { btnSearch2Click(); });
}

DocumentQueryWindow::~DocumentQueryWindow()
{
    // The views close the shared queries as they go: this window, half gone by then, must no
    // longer hear their resets.
    for (ListGrid *g : {views->gridDjb, views->gridDjb2, views->gridHzb, views->gridHzb2, views->gridMxb})
        disconnect(g->query(), nullptr, this, nullptr);
}

void DocumentQueryWindow::setupViews(const QueryViews::Setup &s)
{
    views->setup(s);
    connect(views->gridDjb, &ListGrid::rightButtonReleased, this, [this](const QPoint &at) {
        if (views->gridDjb->visibleRowCount() > 0)
            listMenu->popup(at);
    });
    for (ListGrid *g : {views->gridDjb, views->gridDjb2, views->gridHzb2, views->gridMxb})
        g->view()->setColumnWidth(0, 130);
}

void DocumentQueryWindow::fillBarFilter(QString &from, QString &to, bool &auditDate, bool &ascending, QString &kind,
                                        QString &key, QString &warehouseSn, QString &operatorName,
                                        QString &categorySn, QString &boundOperatorSn) const
{
    from = dateRange->startText();
    to = dateRange->endText();
    // Entry 1 stands for the audit date; entry 0, or no entry at all (-1), leaves the flag false.
    // The sort order on the next line works alike.
    auditDate = comRq->currentIndex() == 1;
    ascending = comSort->currentIndex() == 1;
    kind = m_kind;
    key = SafeSQLText(tchkKey->text().trimmed());
    warehouseSn = QueryFilters::value(m_queryName, WarehouseKey);
    operatorName = QueryFilters::value(m_queryName, OperatorKey);
    categorySn = QueryFilters::value(m_queryName, CategoryKey);
    // Without the binding, or for the admin role, boundOperatorSn is not written and keeps what
    // the filter was made with.
    if (WarehouseBindingOn == QLatin1String("1") && CurRoleSn != AdminRoleSn)
        boundOperatorSn = CurAdminSn;
}

bool DocumentQueryWindow::startActivation()
{
    // Leaving here keeps the date range, the view and ReturnSourceBillNo as the running print
    // found them.
    if (m_continuous)
        return false;
    ReturnSourceBillNo.clear();
    const QDate today = Clock::today();
    // On 17 March the range becomes 1 March to 17 March.
    dateRange->setRange(QDate(today.year(), today.month(), 1), today);
    views->setView(QueryViews::Documents);
    return true;
}

void DocumentQueryWindow::setKind(const QString &kind)
{
    m_kind = kind;
    btnSearch2Click();
}

void DocumentQueryWindow::btnSearch2Click()
{
    try {
        views->run();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
        // After a failed search the captions and the focus stay as they were.
        return;
    }
    refreshCaptions();
    if (views->view() != QueryViews::Chart)
        views->currentGrid()->view()->setFocus();
}

QString DocumentQueryWindow::currentNumber() const { return queryactions::currentNumber(*views, m_numberField); }

void DocumentQueryWindow::btn_ChaKanClick()
{
    const QString number = currentNumber();
    if (!number.isEmpty())
        queryactions::viewStoredDocument(number, false, this);
}

void DocumentQueryWindow::btn_LxdyClick()
{
    queryactions::printAllListed(*views, m_numberField, m_continuous,
                                 [this](const QString &n) { queryactions::viewStoredDocument(n, true, this); });
}

void DocumentQueryWindow::btn_UnChkClick()
{
    // The command is public and can run without a click, so the button's state is tested here too.
    // The button starts as null: the query must have made it before this runs.
    if (!btn_UnChk->isEnabled())
        return;
    if (queryactions::cancelCurrent(*views, currentNumber(), listedKinds()))
        btnSearch2Click();
}

void DocumentQueryWindow::btn_UnChkAllClick()
{
    if (!btn_UnChkAll->isEnabled())
        return;
    queryactions::cancelAllListed(*views, m_numberField, listedKinds(), [this] { btnSearch2Click(); });
}

void DocumentQueryWindow::advancedSearch(QuerySearch &dialog)
{
    // Cleared before the dialog opens, since a "1" left by an earlier dialog would count as a
    // confirmation.
    SeleSn.clear();
    OptFlag.clear();
    dialog.exec();
    if (OptFlag == QLatin1String("1")) {
        OptFlag.clear();
        queryactions::takeAdvancedSearch(dialog, m_queryName, *dateRange, *tchkKey);
        btnSearch2Click();
    }
    SeleSn.clear();
}

void DocumentQueryWindow::wholeReturn(const queryactions::WholeReturn &w)
{
    queryactions::startWholeReturn(this, currentNumber(), m_returnTarget, w, [this] { btnSearch2Click(); });
}

bool DocumentQueryWindow::settleCurrent(const Settlement &s)
{
    if (s.button->isHidden())
        return false;
    if (views->view() != QueryViews::Documents) {
        Messages::info(s.listOnly);
        return false;
    }
    SharedQuery *list = views->gridDjb->query();
    // Rows can be listed without one being current, so both are tested before current() is read.
    if (views->gridDjb->visibleRowCount() == 0 || list->currentIndex() < 0)
        return false;
    const Row row = list->current();
    if (!s.owes(row)) {
        Messages::info(s.notOwed);
        return false;
    }
    SeleSn = row.text(m_numberField);
    // An amount left from an earlier settlement would make a cancelled dialog look like a saved
    // one.
    PayAmount.clear();
    s.open();
    // The dialog tells of a saved payment or collection by the amount it leaves.
    const bool saved = !PayAmount.isEmpty();
    SeleSn.clear();
    PayAmount.clear();
    return saved;
}
