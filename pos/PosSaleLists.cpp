// Sales of a period and the lines of the chosen one.
#include "pos/PosSaleLists.h"

#include "database/DataModule.h"
#include "database/ErrorText.h"
#include "database/SharedQuery.h"
#include "frame/DateRange.h"
#include "frame/ListWindow.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QDateEdit>
#include <QLabel>

// Runs a window of two grids in which the sale chosen in the upper one decides the lines shown in
// the lower one. The subclass supplies both SQL statements through listStatement and
// linesStatement; this code handles the dates, the loading and the errors. Activation sets the
// range to today and searches, a chosen preset searches again, and a change of the current row
// reloads the lines. The two queries are the shared state: the lower one is filled by the number
// that currentNo reads from the upper one.
PosSaleLists::PosSaleLists(const QString &listName, const QString &linesName, QWidget *parent) : MasterDialog(parent)
{
    m_list = new SharedQuery(listName, [] { return &MainDb(); }, {}, this);
    m_lines = new SharedQuery(linesName, [] { return &MainDb(); }, {}, this);
    dateRange = new DateRangeBar(this);
    tdate1 = dateRange->dateFrom;
    tdate2 = dateRange->dateTo;
    tdate1->setObjectName(QStringLiteral("tdate1"));
    tdate2->setObjectName(QStringLiteral("tdate2"));
    detailCaption = new QLabel(this);
    cxGrid1 = new ListGrid(m_list, this);
    cxGrid2 = new ListGrid(m_lines, this);
    cxGrid2->setColumns({{QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                         {QStringLiteral("dj"), QStringLiteral("单价"), 2},
                         {QStringLiteral("dzl"), QStringLiteral("折扣"), 2},
                         {QStringLiteral("dhdj"), QStringLiteral("折后单价"), 2},
                         {QStringLiteral("sl"), QStringLiteral("数量"), 2},
                         {QStringLiteral("zje"), QStringLiteral("金额"), 2}});
    cxGrid2->setFooter(QStringLiteral("g_sn"), [](const ListGrid &g) {
        return QStringLiteral("记录数：") + QString::number(g.visibleRowCount());
    });
    // Each footer keeps only the pointer f, which stays valid after the loop because it points at
    // a string literal.
    for (const char *f : {"sl", "zje"})
        cxGrid2->setFooter(QString::fromLatin1(f), [f](const ListGrid &g) {
            double sum = 0;
            for (const Row &r : g.visibleRows())
                sum += r.num(QString::fromLatin1(f));
            return QString::number(sum, 'f', 2);
        });
    connect(dateRange, &DateRangeBar::presetChosen, this, [this] { search(); });
    connect(m_list, &SharedQuery::currentChanged, this, [this] { showLines(); });
}

// An empty result means that no sale is chosen; the list is tested first because an empty one has
// no row to read.
QString PosSaleLists::currentNo() const { return m_list->isEmpty() ? QString() : m_list->field(QStringLiteral("gl_djh")); }
QString PosSaleLists::fromText() const { return tdate1->date().toString(QStringLiteral("yyyy-MM-dd")); }
QString PosSaleLists::toText() const { return tdate2->date().toString(QStringLiteral("yyyy-MM-dd")); }

void PosSaleLists::FormActivate()
{
    applyFontSize();
    // The range must be set before the search, so that a statement built from fromText and toText
    // covers today.
    dateRange->setRange(Clock::today(), Clock::today());
    search();
}

void PosSaleLists::search()
{
    try {
        const pos::Statement st = listStatement();
        m_list->setSQL(st.sql, st.params);
        m_list->open();
        if (!m_list->isEmpty())
            m_list->setCurrentIndex(0);
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
    // Runs after an empty result or a failed search too, so the caption and the lower grid follow
    // the list without relying on currentChanged.
    showLines();
}

void PosSaleLists::showLines()
{
    const QString no = currentNo();
    detailCaption->setText(no.isEmpty() ? QString() : QStringLiteral("单据 ") + no + QStringLiteral(" 的详细信息"));
    try {
        // An empty number is still passed on, so the lower grid is queried again and does not
        // simply keep the lines of the previous sale.
        const pos::Statement st = linesStatement(no);
        m_lines->setSQL(st.sql, st.params);
        m_lines->open();
    } catch (const DatabaseError &e) {
        Messages::error(DatabaseErrorText(e));
    }
}
