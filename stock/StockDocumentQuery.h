// The query tab of the stock documents: audited documents of a date range in the three
// views, printing of the views, the preview of a document and the cancel of its audit.
#pragma once
#include "database/Database.h"
#include "frame/QueryViews.h"

#include <QWidget>
#include <functional>

struct DocumentKind;
class DateRangeBar;
class QHBoxLayout;
class QPushButton;
namespace report {
class Report;
}

namespace stock {

// The conditions of the query: the range as text bounds, the advanced-query codes ("" for
// none) and the operator whose warehouses bound the documents ("" for all).
struct TransferQueryFilter {
    QString from, to;
    QString outSn, inSn, handlerSn;
    QString boundOperatorSn;
};
QString transferDocumentsSql(const TransferQueryFilter &f, Params &params);
QString transferDocumentLinesSql(const QString &billNo, Params &params);
QString transferSummarySql(const TransferQueryFilter &f, Params &params);
QString transferSummaryDocumentsSql(const TransferQueryFilter &f, const QString &goodsSn, Params &params);
QString transferDetailsSql(const TransferQueryFilter &f, Params &params);

} // namespace stock

// "库存调拨查询" and its like: the tab of a stock document window. The transfer's views
// are built in; another kind gives its own statements and columns.
class StockQueryTab : public QWidget {
    Q_OBJECT
public:
    explicit StockQueryTab(const DocumentKind &kind, QWidget *parent = nullptr);
    // A kind's own views; `printStem` names its list templates (stem + "djb.fr3", "hzb.fr3", "mxb.fr3").
    StockQueryTab(const DocumentKind &kind, const std::function<QueryViews::Setup(StockQueryTab *)> &views,
                  const QString &printStem, QWidget *parent = nullptr);

    DateRangeBar *dateRange;
    QPushButton *btnSearch; // "查询(F2)"
    QueryViews *views;
    QPushButton *btnView;     // "查看单据"
    QPushButton *btnAdvanced; // "高级查询"
    QPushButton *btnUnChk;    // "取消审核"
    QPushButton *btnPrin;     // "打印"
    QPushButton *btnExport;   // "导出"
    QPushButton *btnExit;     // "退出"
    QHBoxLayout *buttons;     // a kind adds its own commands here
    // A kind's own variables of the list prints, set after the range.
    std::function<void(report::Report &)> printVariables;

    // Switching to the tab: this month up to today, "单据表", the query run.
    void enterTab();
    void btnSearchClick();
    void btnAdvancedClick(); // "库存调拨高级查询": the three codes, then the query
    void btn_UnChkClick();
    void btnPrinClick();

signals:
    void closeRequested();
    // The preview of a stored document (print mode 2) is the window's.
    void viewDocument(const QString &billNo);

public:
    // The range of the query and the operator whose warehouses bound it.
    stock::TransferQueryFilter filter() const;

private:
    void build(const QueryViews::Setup &s);
    const DocumentKind &m_kind;
    QString m_printStem;
    QString m_outSn, m_inSn, m_handlerSn; // the advanced-query codes
};
