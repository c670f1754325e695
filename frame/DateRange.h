// The date range of query tabs: "查询日期：" from "至" to, with the preset menu beside it
// ("今天" … "所有时间"). A range includes the whole of its last day.
#pragma once
#include <QDate>
#include <QString>
#include <QWidget>

class QDateEdit;
class QMenu;
class QToolButton;

enum class DatePreset { Today, Yesterday, DayBefore, LastSevenDays, LastMonth, ThisMonth, PreviousMonth, AllTime };

struct DateRange {
    QDate from, to;
};
// The range a preset stands for on the given day.
DateRange presetRange(DatePreset preset, const QDate &today);
// Bounds for comparing stored dates as text: the first day as "yyyy-MM-dd", the last one
// followed by " 23:59:59", so that every time of the last day is inside.
QString rangeStartText(const QDate &from);
QString rangeEndText(const QDate &to);

class DateRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeBar(QWidget *parent = nullptr);
    // The same under another caption than "查询日期：" (e.g. "提醒时间：").
    DateRangeBar(const QString &caption, QWidget *parent);

    QDateEdit *dateFrom;
    QDateEdit *dateTo;
    QToolButton *btnPreset; // opens the preset menu
    QMenu *presetMenu;

    void setRange(const QDate &from, const QDate &to);
    // Another caption than the one it was made with ("销售日期：").
    void setCaption(const QString &caption);
    // "最近一月(&X)" ends yesterday instead of today (windows that rank finished days).
    bool lastMonthEndsYesterday = false;
    // Sets the range of the preset on today (Clock::today) and announces it.
    void choose(DatePreset preset);
    QString startText() const;
    QString endText() const;

private:
    class QLabel *m_caption;

signals:
    // A preset was chosen; the window runs its query.
    void presetChosen();
};
