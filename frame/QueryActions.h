// The commands the document queries share on their document list: printing every listed
// document in one run, cancelling the audit of one or all listed documents through their
// kinds' routines (with the count message), and handing a document to its return window
// for a whole-document return. The query gives its kinds and its statements; the flow is here.
#pragma once
#include "database/Database.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <tuple>
#include <optional>

class DateRangeBar;
class DocumentWindow;
class ListGrid;
class QDialog;
class QComboBox;
class QLineEdit;
class QPushButton;
class QMenu;
class QToolButton;
class QuerySearch;
class QueryViews;
struct DocumentKind;

namespace queryactions {

// Cancels the audit of one listed document through its kind's cancel routine when the number
// is of one of the kinds; true when the routine reported the cancellation done.
bool cancelListedAudit(Database &db, const QString &billNo, const QList<const DocumentKind *> &kinds);
struct CancelAllResult {
    int listed = 0;    // N
    int cancelled = 0; // M
};
// Cancels every listed document in turn without asking again (OptFlag "kcpd"); the routines'
// refusals still appear per document. Each cancellation is its own transaction.
CancelAllResult cancelListedAudits(Database &db, const QStringList &billNos, const QList<const DocumentKind *> &kinds);
// "取消审核完成，共 N 个单据，…取消审核 M 个单据，…请单独取消审核！"
QString cancelAllMessage(const CancelAllResult &r);

// The search controls every document query starts with: the date range, the search box, "开单日期"
// or "审核日期", "倒序" or "顺序", "查询(F2)" and "数据过滤" with the kinds (caption, code; "" for all).
// A preset range, Enter in the box, the button and either combo run `search`; a kind runs `choose`.
struct QueryBar {
    DateRangeBar *dateRange;
    QLineEdit *key;
    QComboBox *dateColumn, *sort;
    QPushButton *search;
    QToolButton *filter;
    // For std::tie into the window's own members, in the order above.
    auto parts() const { return std::tuple{dateRange, key, dateColumn, sort, search, filter}; }
};
QueryBar makeQueryBar(QWidget *parent, const QVector<QPair<QString, QString>> &kinds,
                      const std::function<void(const QString &kind)> &choose, const std::function<void()> &search);

// "数据过滤": the button's menu of the kinds (caption, kind code; "" for all), each running `choose`.
void fillKindMenu(QToolButton *button, const QVector<QPair<QString, QString>> &kinds,
                  const std::function<void(const QString &kind)> &choose);
// The number of the current document of the active view: the list's row (its number field), the
// summary's lower row or the detail's row ("gl_djh"); "" when that grid shows no row or in a chart.
QString currentNumber(const QueryViews &views, const QString &listNumberField);
// Takes over a confirmed advanced search: its dates into the range, its partner text into the
// search box, and its warehouse, operator and category (SeleSn) kept under the query's name.
void takeAdvancedSearch(const QuerySearch &dialog, const QString &queryName, DateRangeBar &range, QLineEdit &key);
// "导出": the detail straight to a file; the list and the summary through a menu of the upper and
// the lower grid, under the captions given for them (list upper, list lower, summary upper, summary lower).
void exportView(QueryViews &views, QMenu &menu, QWidget *button, const QStringList &captions);

// The document list's colours: the type of a document returned as a whole (its mark field 1) in
// red, collections or payments ("hkje") in blue, what is owed ("wfje") in red.
void colourListCells(ListGrid &list, const QString &wholeReturnMark);

// "打印": the upper grid of the active view through its template (one per view: list, summary,
// detail), with the range as "date1" and "date2".
void printView(QueryViews &views, const QStringList &templates, const DateRangeBar &range, QWidget *parent);

// "查看单据": previews a stored document from its template, or prints it straight to the
// printer when `direct` (a continuous print, which never offers the print style).
void viewStoredDocument(const QString &number, bool direct, QWidget *parent);
// "连续打印": only in the document list; asks, then prints every listed document straight to
// the printer through `printDirect`, with `running` raised meanwhile.
void printAllListed(QueryViews &views, const QString &numberField, bool &running,
                    const std::function<void(const QString &number)> &printDirect);
// "取消审核" of the current document; true when it was cancelled (the caller searches again).
bool cancelCurrent(QueryViews &views, const QString &number, const QList<const DocumentKind *> &kinds);
// "全部取消" over the listed documents: asks, cancels, searches again, reports the counts.
void cancelAllListed(QueryViews &views, const QString &numberField, const QList<const DocumentKind *> &kinds,
                     const std::function<void()> &search);

// What a whole-document return needs of its subsystem.
struct WholeReturn {
    QString returnWindow; // the registry name of the return window the main window keeps
    std::function<QString(Database &, const QString &number)> refusal;
    std::function<std::optional<Row>(Database &, const QString &number)> source;
    std::function<std::unique_ptr<DocumentWindow>(QWidget *parent)> makeWindow;
    std::function<int(Database &, const QString &source, const QString &returnNo, const QString &operatorName)>
        copyLines;
};
// Returns the document as a whole: refused with its message, or its header into the return
// window (`target` when the return window asked, else the kept one, else one made and shown
// here), its lines copied under the window's number and ReturnSourceBillNo set. True when the
// lines went to `target` (the query then closes); otherwise the window was shown and `search` runs.
bool startWholeReturn(QDialog *query, const QString &number, DocumentWindow *target, const WholeReturn &w,
                      const std::function<void()> &search);

} // namespace queryactions
