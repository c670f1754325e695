// The window of a document query: the search bar with its kinds, the three views of the
// audited documents, the filters the advanced search keeps under the query's name, and the
// commands on the listed documents: view, continuous print, cancel one or all, return one as
// a whole and settle one. A query gives its name, kinds, statements, columns, rights and texts.
#pragma once
#include "database/Database.h"
#include "frame/MasterDialog.h"
#include "frame/QueryActions.h"
#include "frame/QueryViews.h"

#include <QList>
#include <QPair>
#include <QPushButton>
#include <QVector>
#include <functional>

class DateRangeBar;
class DocumentWindow;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class QuerySearch;
struct DocumentKind;

class DocumentQueryWindow : public MasterDialog {
    Q_OBJECT
public:
    // `queryName` keeps the advanced search's filters; `numberField` is the list's document
    // number; `kinds` are the entries of "数据过滤" (caption, code; "" for all).
    DocumentQueryWindow(const QString &queryName, const QString &numberField,
                        const QVector<QPair<QString, QString>> &kinds, QWidget *parent = nullptr);
    ~DocumentQueryWindow() override;

    void btnSearch2Click();
    void btn_ChaKanClick();
    void btn_LxdyClick();
    void btn_UnChkClick();
    void btn_UnChkAllClick();
    // "数据过滤": the kind code, then the search.
    void setKind(const QString &kind);
    // In return mode the chosen document fills this open return window and the query closes.
    void setReturnTarget(DocumentWindow *target) { m_returnTarget = target; }

    DateRangeBar *dateRange;
    QLineEdit *tchkKey;
    QComboBox *comRq, *comSort;
    QPushButton *btnSearch;
    QToolButton *btnFilter; // "数据过滤"
    QMenu *filterMenu;
    QueryViews *views;
    // The query makes these with commandButton(); the cancel commands test them.
    QPushButton *btn_UnChk = nullptr, *btn_UnChkAll = nullptr;
    QMenu *listMenu;   // the document list's menu, shown on a right click over a listed row
    QMenu *exportMenu; // "导出"'s menu of the upper and the lower grid

protected:
    // The kinds whose audits the list's cancel commands undo.
    virtual QList<const DocumentKind *> listedKinds() const = 0;
    // Runs after every search: the captions of the current rows.
    virtual void refreshCaptions() {}

    // A command button of the query, running `handler` on a click; without `autoDefault` it
    // never becomes the dialog's default button.
    template <class W>
    QPushButton *commandButton(const char *caption, void (W::*handler)(), bool autoDefault = true)
    {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        if (!autoDefault)
            b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, static_cast<W *>(this), handler);
        return b;
    }
    // The views as the query sets them up, every grid's number column wide enough for its number.
    void setupViews(const QueryViews::Setup &s);

    // The start of every activation but a continuous print's: no whole-document return
    // pending, this month up to today, the document list. False during a continuous print.
    bool startActivation();

    // The conditions of the bar, the kind and the kept advanced filters, with the operator
    // whose warehouses bound the rows when the binding is on.
    template <class Filter>
    Filter barFilter() const
    {
        Filter f;
        fillBarFilter(f.from, f.to, f.auditDate, f.ascending, f.kind, f.key, f.warehouseSn, f.operatorName,
                      f.categorySn, f.boundOperatorSn);
        return f;
    }

    // The number of the current document of the active view ("" when there is none).
    QString currentNumber() const;
    // "高级查询": the dialog, and when confirmed its filters kept and the search run.
    void advancedSearch(QuerySearch &dialog);
    // "整单退货" of the current document into the return window of `w`.
    void wholeReturn(const queryactions::WholeReturn &w);

    // Paying or collecting against the current listed document.
    struct Settlement {
        QPushButton *button;      // hidden when the setting, the right or the dialog is missing
        QString listOnly;         // refused outside the document list
        QString notOwed;          // refused for a document that owes nothing
        std::function<bool(const Row &)> owes;
        std::function<void()> open; // the dialog, on SeleSn; a saved one leaves PayAmount
    };
    // The dialog on the current listed document; true when it saved (the caller searches again).
    bool settleCurrent(const Settlement &s);

    QString m_kind;
    bool m_continuous = false;

private:
    void fillBarFilter(QString &from, QString &to, bool &auditDate, bool &ascending, QString &kind, QString &key,
                       QString &warehouseSn, QString &operatorName, QString &categorySn,
                       QString &boundOperatorSn) const;

    QString m_queryName;
    QString m_numberField;
    DocumentWindow *m_returnTarget = nullptr;
};
