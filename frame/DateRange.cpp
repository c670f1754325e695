// The date range of query tabs.
#include "frame/DateRange.h"

#include "platform/Clock.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

// The day comes in as an argument, so the result depends on nothing else. Both ends belong to the
// range: for 2024-03-15, PreviousMonth gives 2024-02-01 to 2024-02-29, and LastMonth gives
// 2024-02-01 to 2024-03-15.
DateRange presetRange(DatePreset preset, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    // Stepping back from the first of a month always lands on a first, and from January it reaches
    // December of the year before.
    const QDate previousMonthStart = monthStart.addMonths(-1);
    switch (preset) {
    case DatePreset::Today:
        return {today, today};
    case DatePreset::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case DatePreset::DayBefore:
        return {today.addDays(-2), today.addDays(-2)};
    case DatePreset::LastSevenDays:
        return {today.addDays(-7), today};
    case DatePreset::LastMonth:
        return {previousMonthStart, today};
    case DatePreset::ThisMonth:
        return {monthStart, today};
    case DatePreset::PreviousMonth:
        return {previousMonthStart, monthStart.addDays(-1)};
    // AllTime leaves the switch for the fixed range below it.
    case DatePreset::AllTime:
        break;
    }
    return {QDate(2000, 1, 1), QDate(9999, 12, 31)};
}

QString rangeStartText(const QDate &from) { return from.toString(QStringLiteral("yyyy-MM-dd")); }
QString rangeEndText(const QDate &to)
{
    // The time takes in the whole last day: a bare date compares as text before any time on that
    // day, so rows stamped during it would fall outside.
    return to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

DateRangeBar::DateRangeBar(QWidget *parent) : DateRangeBar(QStringLiteral("查询日期："), parent) {}

DateRangeBar::DateRangeBar(const QString &caption, QWidget *parent) : QWidget(parent)
{
    dateFrom = new QDateEdit(this);
    dateTo = new QDateEdit(this);
    for (QDateEdit *e : {dateFrom, dateTo}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        // This equals the upper end of AllTime, so that preset can be shown without being cut.
        e->setMaximumDate(QDate(9999, 12, 31));
    }
    btnPreset = new QToolButton(this);
    btnPreset->setText(QStringLiteral("▼"));
    btnPreset->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is made the menu's parent and frees it.
    presetMenu = new QMenu(btnPreset);
    const struct {
        const char *caption;
        DatePreset preset;
    } entries[] = {{"今天(&T)", DatePreset::Today},         {"昨天(&U)", DatePreset::Yesterday},
                   {"前天(&V)", DatePreset::DayBefore},     {"最近七天(&W)", DatePreset::LastSevenDays},
                   {"最近一月(&X)", DatePreset::LastMonth}, {"本月(&Y)", DatePreset::ThisMonth},
                   {"上月(&Z)", DatePreset::PreviousMonth}, {"所有时间(&A)", DatePreset::AllTime}};
    for (const auto &e : entries) {
        // The lambda keeps a copy, because the entries table is gone once the constructor returns.
        const DatePreset p = e.preset;
        presetMenu->addAction(QString::fromUtf8(e.caption), this, [this, p] { choose(p); });
    }
    btnPreset->setMenu(presetMenu);

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(caption, this);
    lay->addWidget(m_caption);
    lay->addWidget(dateFrom);
    lay->addWidget(new QLabel(QStringLiteral("至"), this));
    lay->addWidget(dateTo);
    lay->addWidget(btnPreset);
}

void DateRangeBar::setRange(const QDate &from, const QDate &to)
{
    // The two edits change one after the other, so a listener on the first sees the new start with
    // the old end for a moment. presetChosen is not emitted here.
    dateFrom->setDate(from);
    dateTo->setDate(to);
}

void DateRangeBar::setCaption(const QString &caption) { m_caption->setText(caption); }

void DateRangeBar::choose(DatePreset preset)
{
    DateRange r = presetRange(preset, Clock::today());
    // Only LastMonth is shortened, and only when the window asks for it: on 2024-03-15 it then
    // ends on 2024-03-14.
    if (preset == DatePreset::LastMonth && lastMonthEndsYesterday)
        r.to = r.to.addDays(-1);
    setRange(r.from, r.to);
    // Emitted after both dates are set, so a listener that calls startText() and endText() reads
    // the new range.
    emit presetChosen();
}

QString DateRangeBar::startText() const { return rangeStartText(dateFrom->date()); }
QString DateRangeBar::endText() const { return rangeEndText(dateTo->date()); }
