// Month range bar.
#include "frame/MonthRange.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// A month shows with two digits, as the bounds read it.
class MonthSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

} // namespace

// The padding makes months compare as text in calendar order: "2024-03" comes before "2024-10",
// which "2024-3" would not. The month is not checked against 1 to 12.
QString MonthText(int year, int month)
{
    return QString::number(year) + QLatin1Char('-') + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

MonthDates MonthDateBounds(const QString &fromMonth, const QString &toMonth)
{
    QString before = toMonth;
    // An empty month has no last character to move, so it stays empty. After "2024-09" comes
    // "2024-0:", as ':' follows '9'; it sorts after "2024-09-30" and before "2024-10".
    if (!before.isEmpty())
        before.back() = QChar(before.back().unicode() + 1);
    return {fromMonth, before};
}

MonthRangeBar::MonthRangeBar(const QString &caption, QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new QLabel(caption, this));
    const auto spin = [this](int lo, int hi) {
        // The upper limit of 12 tells a month box from a year box; only months are padded.
        QSpinBox *s = hi == 12 ? new MonthSpin(this) : new QSpinBox(this);
        s->setRange(lo, hi);
        return s;
    };
    nian1 = spin(1990, 2099);
    yue1 = spin(1, 12);
    nian2 = spin(1990, 2099);
    yue2 = spin(1, 12);
    lay->addWidget(nian1);
    lay->addWidget(new QLabel(QStringLiteral("年"), this));
    lay->addWidget(yue1);
    lay->addWidget(new QLabel(QStringLiteral("月"), this));
    lay->addWidget(new QLabel(QStringLiteral("至"), this));
    lay->addWidget(nian2);
    lay->addWidget(new QLabel(QStringLiteral("年"), this));
    lay->addWidget(yue2);
    lay->addWidget(new QLabel(QStringLiteral("月"), this));
}

void MonthRangeBar::setRange(int year1, int month1, int year2, int month2)
{
    // The spin boxes pull values into their range, so month 0 becomes 1. A start later than the
    // end is accepted.
    nian1->setValue(year1);
    yue1->setValue(month1);
    nian2->setValue(year2);
    yue2->setValue(month2);
}

QString MonthRangeBar::startMonth() const { return MonthText(nian1->value(), yue1->value()); }
QString MonthRangeBar::endMonth() const { return MonthText(nian2->value(), yue2->value()); }

QString MonthRangeBar::startText() const
{
    // mid(5) drops the year and the hyphen, which fits because the box allows four-digit years
    // only.
    return QString::number(nian1->value()) + QStringLiteral("年 ") + startMonth().mid(5) + QStringLiteral("月");
}

QString MonthRangeBar::endText() const
{
    return QString::number(nian2->value()) + QStringLiteral("年 ") + endMonth().mid(5) + QStringLiteral("月");
}

QString MonthRangeBar::startDate() const { return startMonth() + QStringLiteral("-01"); }

QString MonthRangeBar::endExclusiveDate() const
{
    // addMonths carries over the year: 2024-12 gives "2025-01-01". Compared with "<", it keeps
    // times on the last day inside the range.
    return QDate(nian2->value(), yue2->value(), 1).addMonths(1).toString(QStringLiteral("yyyy-MM-dd"));
}
