// A range of months: "统计月份：" year "年" month "月" "至" year "年" month "月" in spin boxes; a
// bound reads as the year, "-" and the month padded to two digits ("2024-03").
#pragma once
#include <QWidget>

class QSpinBox;

class MonthRangeBar : public QWidget {
public:
    explicit MonthRangeBar(const QString &caption = QStringLiteral("统计月份："), QWidget *parent = nullptr);
    QSpinBox *nian1, *yue1, *nian2, *yue2;
    void setRange(int year1, int month1, int year2, int month2);
    QString startMonth() const;
    QString endMonth() const;
    // The months as the prints show them: "2024年 03月".
    QString startText() const;
    QString endText() const;
    // The first day of the start month, and the day after the end month, for date columns.
    QString startDate() const;
    QString endExclusiveDate() const;
};

// "yyyy-MM" of a year and a month typed as it may be ("3" gives "03").
QString MonthText(int year, int month);

// The bounds of a date column ("yyyy-MM-dd[ HH:mm:ss]") for the months from `fromMonth` to
// `toMonth` ("yyyy-MM"): `column >= from and column < before` holds for the dates of those months
// and no other, so that an index of the column serves where the month cut from each date would
// be compared. `before` is the last month with its last character one further ("2024-03" gives
// "2024-04", "2024-12" "2024-13"): it follows every text that begins with the last month and
// comes before the next month's, for a month as typed too ("2024-00").
struct MonthDates {
    QString from;
    QString before;
};
MonthDates MonthDateBounds(const QString &fromMonth, const QString &toMonth);
