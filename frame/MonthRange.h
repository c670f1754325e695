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
