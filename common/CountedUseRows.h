// How the stock ledger knows a counted-card use among its sale rows.
#pragma once
#include <QString>

class Database;

// A counted-card use stands in the ledger as an "xs" row at price and amount 0 of a sale
// document paid by counted card (pos_zffs 6): the sale queries and statistics list it, but
// it moves no stock and no cost, neither when it is written nor in any later re-run. Uses
// are known by what every such row already holds, so rows written before this rule count.

// The condition true for such a row of the ledger (or of its run part) under `alias`, the
// table's alias or name with its dot ("l.", "jxc_goodslist_run."), never empty.
QString CountedUseRowSql(const QString &alias);

// Whether the sale document is a counted-card use.
bool IsCountedUseBill(Database &db, const QString &billNo);
