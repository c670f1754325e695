// The options of the advanced member query and the conditions they add to a member search.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>

namespace memberquery {

struct Compare {
    bool on = false;
    QString op = QStringLiteral("="); // "=", ">" or "<"
    double value = 0;
};
struct Range {
    bool on = false;
    QDate from, to;
};

struct AdvancedQuery {
    bool ruleOn = false;
    QString ruleSn;
    Compare points, spend, balance;
    Range birthday, joined, expiry;
    bool idNumberOn = false;
    QString idNumber;
    bool addressOn = false; // "联系地址", matched against hy_tele
    QString address;
    int status = 0; // 0 全部, 1 可用, 2 不可用 (used by the member accounts window)
};

// Appends " and ..." for every ticked option to where, the values to params. Columns are
// prefixed with prefix ("a." for a joined statement). A date range takes its whole last day.
void appendConditions(const AdvancedQuery &q, const QString &prefix, QString &where, Params &params);

} // namespace memberquery
