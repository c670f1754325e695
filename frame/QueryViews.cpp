// The three views of a query tab.
#include "frame/QueryViews.h"

#include "database/DataModule.h"
#include "frame/ListWindow.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// Runs the views of a query tab, where a radio button's id is also the page index in the stack.
// setup() must come before the first run, since it creates the grids and keeps the statements, and
// addView() must follow it so that the chart page lands at index 3. Choosing a button switches the
// page, emits viewChosen and calls run(), which opens the upper grid's query. runLower() then
// refills the grid below from the upper grid's current row, and does so again whenever that row
// changes.
QueryViews::QueryViews(QWidget *parent) : QWidget(parent)
{
    rbDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rbHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rbMxb = new QRadioButton(QStringLiteral("明细表"), this);
    auto *group = m_group = new QButtonGroup(this);
    group->addButton(rbDjb, Documents);
    group->addButton(rbHzb, Summary);
    group->addButton(rbMxb, Details);
    rbDjb->setChecked(true);
    m_stack = new QStackedWidget(this);
    labDetail = new QLabel(QStringLiteral("单据详细信息："), this);
    gridDjb = gridDjb2 = gridHzb = gridHzb2 = gridMxb = nullptr;

    auto *radios = m_radios = new QHBoxLayout;
    radios->addWidget(rbDjb);
    radios->addWidget(rbHzb);
    radios->addWidget(rbMxb);
    radios->addStretch();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(radios);
    lay->addWidget(m_stack, 1);

    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // One choice toggles two buttons, the old one off and the new one on; only the second
        // counts. Changes made by setView() are skipped.
        if (!on || m_setting)
            return;
        m_stack->setCurrentIndex(id);
        emit viewChosen();
        run();
    });
}

QueryViews::~QueryViews()
{
    // The queries come from F_DataModule by name rather than being created here, so they are
    // closed explicitly. The grids are still null if setup() never ran.
    for (ListGrid *g : {gridDjb, gridDjb2, gridHzb, gridHzb2, gridMxb})
        if (g)
            g->query()->close();
}

void QueryViews::setup(const Setup &s)
{
    m_setup = s;
    const auto grid = [&](const char *suffix, const QVector<QueryModel::Column> &columns) {
        auto *g = new ListGrid(F_DataModule->query(s.queryPrefix + QLatin1String(suffix)), this);
        g->setColumns(columns);
        connect(g, &ListGrid::rowDoubleClicked, this, &QueryViews::rowDoubleClicked);
        return g;
    };
    gridDjb = grid("Djb", s.documentColumns);
    gridDjb2 = grid("Djb2", s.documentLineColumns);
    gridHzb = grid("Hzb", s.summaryColumns);
    gridHzb2 = grid("Hzb2", s.summaryDocumentColumns);
    gridMxb = grid("Mxb", s.detailColumns);

    auto *documents = new QWidget(m_stack);
    auto *dl = new QVBoxLayout(documents);
    dl->setContentsMargins(0, 0, 0, 0);
    auto *split1 = new QSplitter(Qt::Vertical, documents);
    auto *lower = new QWidget(split1);
    auto *ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    // The constructor made the label a child of the whole widget; it moves into the lower pane to
    // sit above the document lines.
    labDetail->setParent(lower);
    ll->addWidget(labDetail);
    ll->addWidget(gridDjb2, 1);
    split1->addWidget(gridDjb);
    split1->addWidget(lower);
    dl->addWidget(split1);
    auto *split2 = new QSplitter(Qt::Vertical, m_stack);
    split2->addWidget(gridHzb);
    split2->addWidget(gridHzb2);
    // The order of these three calls must match the View values 0, 1 and 2, because the ids are
    // used as page indexes.
    m_stack->addWidget(documents);
    m_stack->addWidget(split2);
    m_stack->addWidget(gridMxb);

    connect(gridDjb->query(), &SharedQuery::currentChanged, this, [this] { runLower(Documents); });
    connect(gridHzb->query(), &SharedQuery::currentChanged, this, [this] { runLower(Summary); });
}

void QueryViews::addView(const QString &caption, QWidget *page, std::function<void()> run)
{
    rbChart = new QRadioButton(caption, this);
    m_group->addButton(rbChart, Chart);
    // Position 3 is after the three fixed buttons and before the stretch that keeps them to the
    // left.
    m_radios->insertWidget(3, rbChart);
    m_stack->insertWidget(Chart, page);
    m_runChart = std::move(run);
}

QueryViews::View QueryViews::view() const
{
    // rbChart is null until addView() has run.
    if (rbChart && rbChart->isChecked())
        return Chart;
    return rbHzb->isChecked() ? Summary : rbMxb->isChecked() ? Details : Documents;
}

void QueryViews::setView(View v)
{
    // While this is raised the toggle handler does nothing, so setView() neither emits viewChosen
    // nor runs a statement; a caller that wants fresh rows calls run() itself.
    m_setting = true;
    (v == Chart && rbChart ? rbChart : v == Summary ? rbHzb : v == Details ? rbMxb : rbDjb)->setChecked(true);
    m_stack->setCurrentIndex(v);
    m_setting = false;
}

ListGrid *QueryViews::currentGrid() const
{
    switch (view()) {
    case Summary:
        return gridHzb;
    case Details:
        return gridMxb;
    case Documents:
    // No break is missing here: both cases leave the switch for the document list below.
    case Chart: // a chart has no grid: the document list stands for it
        break;
    }
    return gridDjb;
}

void QueryViews::run()
{
    const View v = view();
    if (v == Chart) {
        if (m_runChart)
            m_runChart();
        return;
    }
    SharedQuery *q = currentGrid()->query();
    // A summary reader takes precedence over the summary statement, which is then not called.
    if (v == Summary && m_setup.summaryReader) {
        q->setReader(m_setup.summaryReader);
    } else {
        const Statement &statement =
            v == Summary ? m_setup.summary : v == Details ? m_setup.details : m_setup.documents;
        if (!statement)
            return;
        Params params;
        // The statement fills params while it builds its text, so it has to run before setSQL() is
        // given both.
        const QString sql = statement(params);
        q->setSQL(sql, params);
    }
    q->open();
    // The detail view has no grid below it, and a chart has already returned above.
    if (v != Details)
        runLower(v);
}

void QueryViews::runLower(View v)
{
    ListGrid *upper = v == Summary ? gridHzb : gridDjb;
    ListGrid *lower = v == Summary ? gridHzb2 : gridDjb2;
    const LowerStatement &statement = v == Summary ? m_setup.summaryDocuments : m_setup.documentLines;
    // An upper query that is not open has no current row to build the lower statement from.
    if (!statement || !upper->query()->isOpen())
        return;
    SharedQuery *q = lower->query();
    if (upper->query()->isEmpty() || upper->query()->currentIndex() < 0) {
        q->close();
        // With no row above, a statement that yields no rows replaces the previous one, so the
        // lower grid does not keep the lines of an earlier document or goods row.
        q->setSQL(QStringLiteral("select 1 where 1 = 0"));
        q->open();
        return;
    }
    Params params;
    const QString sql = statement(upper->query()->current(), params);
    q->setSQL(sql, params);
    q->open();
}
