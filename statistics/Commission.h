// Salesperson commissions: the rule rows computed into the operator's rows of jxc_jxchz
// (the summary, one row per salesperson and rule code) and the lines behind them (the
// detail). One computation serves the salesperson statistics, the counter-sale commission
// window and the daily report mail; each says which of its switches it uses.
//
// Rule codes: "1001" by sales amount, "1002" its part still owed, "2001" by profit,
// "3001" goods per piece, "4001" goods by amount, "5001" goods by profit. "101" and "201"
// are intermediate rows that live only inside one computation.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace commission {

struct Filter {
    QString from, to;      // text bounds of the period; the last one takes the whole day
    QString boundOperator; // the operator whose warehouses bound the rows ("" no restriction)
    QString staffSn;       // one salesperson by code ("" every salesperson)
    // The rule-kind choice: 0 all, 1 by sales amount, 2 by profit, 3 goods per piece,
    // 4 goods by amount, 5 goods by profit.
    int ruleKind = 0;
    // "赠品不参与提成": ledger rows whose goods name ends in "(赠品)" leave groups B and G
    // (goods by amount excepted).
    bool leaveOutGifts = false;
    // The counter-sale form: the commissionable margin on the undiscounted price, and the
    // profit of gift and discount lines added once more to the profit basis.
    bool counterSale = false;

    // The daily report mail's form: every salesperson, every rule, no warehouse
    // restriction, no gift switch.
    static Filter mail(const QString &from, const QString &to);
};

// Deletes the operator's rows and computes the summary into them, all or nothing.
void fillSummary(Database &db, const Filter &f, const QString &operatorName);
// The operator's summary rows in the order shown: salesperson code, then rule code.
QString summarySql(const QString &operatorName, Params &params);
// The detail: every line behind the rules of the chosen kinds (all rows kept), in no order;
// arrangeDetail puts its rows in the order shown: salesperson code, rule code and date (latest
// first). The engine would sort the many wide lines row by row with all their columns, where
// a salesperson's lines of a rule need only be kept together and their dates ordered.
QString detailSql(const Filter &f, Params &params);
void arrangeDetail(Rows &rows);

// A column of the commission grids (the summary's as the mail exports it). Quantities and
// amounts are summed in the footer; a price (or minimum) has the money format, unsummed.
struct Column {
    enum Kind { Text, Quantity, Amount, Price, Rate };
    const char *field, *caption;
    Kind kind;
};
const QVector<Column> &summaryColumns();
const QVector<Column> &detailColumns();

} // namespace commission
