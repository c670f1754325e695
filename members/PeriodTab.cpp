// The history tab of the member windows.
#include "members/PeriodTab.h"

#include "frame/DateRange.h"
#include "frame/ListWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds one history tab as a search row above a stretching grid that reads the caller's shared
// query.
PeriodTab makePeriodTab(QWidget *parent, SharedQuery *query, const std::function<void()> &run)
{
    PeriodTab t;
    t.tab = new QWidget(parent);
    t.dates = new DateRangeBar(t.tab);
    t.key = new QLineEdit(t.tab);
    ListKit::refuseTypedCharacters(t.key);
    t.grid = new ListGrid(query, t.tab);
    t.row = new QHBoxLayout;
    t.row->addWidget(t.dates);
    t.row->addWidget(new QLabel(QStringLiteral("会员卡号或姓名："), t.tab));
    t.row->addWidget(t.key, 1);
    // With the tab as context object, the connection and its copy of run end when the tab is
    // destroyed.
    QObject::connect(t.dates, &DateRangeBar::presetChosen, t.tab, run);
    auto *lay = new QVBoxLayout(t.tab);
    lay->addLayout(t.row);
    lay->addWidget(t.grid, 1);
    return t;
}
