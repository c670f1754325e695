// The statements of the counter-sale reports: the journal of every sale header and line,
// the goods totals of counter sales with the lines behind one goods, the members' counter
// sales with their lines and ledger rows, the cashiers' lines and takings, and the ranking
// of the ledger rows the point of sale marks ("99", returns netted off). Plain statements
// with bound values; the windows open them on their shared queries.
#pragma once
#include "database/Database.h"

#include <QString>

namespace posreports {

// What a report is asked for; a condition left empty does not restrict.
struct PosFilter {
    QString from, to;      // text bounds compared with the stored date
    QString boundOperator; // the operator whose warehouses bound the rows ("" all)
    QString key;           // the report's search text, already trimmed and made safe
    QString cashier;       // a cashier's exact name ("" every cashier)
    QString handlerSn;     // the journal's salesperson
    QString levelSn;       // the member consumption's level
    QString goodsSn;       // the goods of the goods detail
    QString categorySn;    // the ranking's category and its sub-categories
};

// Journal: every sale header of the period whatever its origin and state, with the salesperson
// and warehouse (a header whose staff or warehouse row is missing is not listed) and the
// member; newest first.
QString journalDocumentsSql(const PosFilter &f, Params &params);
// Journal: every line of a saved sale, its goods name with the gift mark, searched over the
// number, the member's card and name, the goods code and the shown name.
QString journalLinesSql(const PosFilter &f, Params &params);

// Counter sales ("pos") summed per goods: g_sn, gname, sl, zje.
QString goodsTotalsSql(const PosFilter &f, Params &params);
// The counter-sale lines of one goods, newest first.
QString goodsDetailSql(const PosFilter &f, Params &params);

// The members' counter sales (members without a record or level row are left out).
QString memberDocumentsSql(const PosFilter &f, Params &params);
// The lines of one sale with the goods name and its gift mark.
QString saleLinesSql(const QString &billNo, Params &params);
// The ledger rows of the members' counter sales with their margin lrl.
QString memberLedgerSql(const PosFilter &f, Params &params);

// Counter-sale lines with cost and profit lr; ordered by number (newest first), then line.
QString cashierDetailSql(const PosFilter &f, Params &params);
// Every sale header's amounts due and received per operator (sn, a_name, yfje, sfje).
QString cashierSummarySql(const PosFilter &f, Params &params);
// The sale headers of one operator (f.cashier), newest first.
QString cashierDocumentsSql(const PosFilter &f, Params &params);

// The ranking of the marked ledger rows: sl, zje, lr and the rate lrl over each group.
enum class Ranking { Goods, Cashiers, Categories };
QString rankingSql(Ranking by, const PosFilter &f, Params &params);

} // namespace posreports
