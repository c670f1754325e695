// The three views of a query tab, chosen by radio buttons: "单据表" (the documents, with
// the lines of the current one below under "单据详细信息："), "汇总表" (one row per goods,
// with the documents holding the current goods below) and "明细表" (every line). The
// window gives the statements; the views run them and keep the lower grids in step.
#pragma once
#include "database/Database.h"
#include "database/SharedQuery.h"

#include <QWidget>
#include <functional>

class ListGrid;
class QLabel;
class QRadioButton;
class QStackedWidget;

class QueryViews : public QWidget {
    Q_OBJECT
public:
    // Chart: a fourth view a window may add (addView), with its own page and search.
    enum View { Documents = 0, Summary = 1, Details = 2, Chart = 3 };

    // A statement and its bound values; the lower grids' statements get the current row above.
    using Statement = std::function<QString(Params &params)>;
    using LowerStatement = std::function<QString(const Row &above, Params &params)>;
    struct Setup {
        QString queryPrefix; // the shared queries are named prefix + "Djb", "Djb2", "Hzb", "Hzb2", "Mxb"
        Statement documents, summary, details;
        // In place of the summary's statement: a function that reads the summary's rows itself.
        SharedQuery::Reader summaryReader;
        LowerStatement documentLines, summaryDocuments;
        QVector<QueryModel::Column> documentColumns, documentLineColumns, summaryColumns, summaryDocumentColumns,
            detailColumns;
    };

    explicit QueryViews(QWidget *parent = nullptr);
    ~QueryViews() override;
    void setup(const Setup &s);
    // Adds the fourth view: its radio button after the three, its page, and what run() does
    // for it. Before that, Chart is never the view.
    void addView(const QString &caption, QWidget *page, std::function<void()> run);
    QRadioButton *rbChart = nullptr;

    QRadioButton *rbDjb, *rbHzb, *rbMxb;
    ListGrid *gridDjb, *gridDjb2, *gridHzb, *gridHzb2, *gridMxb;
    QLabel *labDetail; // "单据详细信息："

    View view() const;
    void setView(View v);
    // The upper grid of the current view (what printing and exporting take).
    ListGrid *currentGrid() const;
    // Runs the current view's statement (and its lower grid's).
    void run();

signals:
    // Another view was chosen by its radio button (the view is run after this).
    void viewChosen();
    // A double click on any grid of the views.
    void rowDoubleClicked();

private:
    void runLower(View v);
    Setup m_setup;
    QStackedWidget *m_stack;
    class QButtonGroup *m_group;
    class QHBoxLayout *m_radios;
    std::function<void()> m_runChart;
    bool m_setting = false;
};
