// The books recomputed from scratch and compared with what they hold: the stock ledger's running
// values re-run from each goods and warehouse's first row, the stock rows against the ledger, the
// partner accounts, the invoice register and the cash journal re-run from their first rows.
// A member card's stored value, points, spend and counted uses are not recomputed: no rows of
// the books give them. An import or a batch issue sets them without movements, a points
// adjustment leaves only a log text, a clean-up that keeps the members empties the histories
// and the counted-service lines but keeps the cards' figures, and a deleted member's lines stay
// behind for a later member of the same code. The move compares their column sums instead.
#pragma once
#include <QStringList>

class Database;

// Every difference between a stored value and its recomputation, in Chinese ("库存台账
// jxc_goodslist id 17 字段 gl_kc：现为 5，重算为 6"), at most `limit` of them and then a line
// with their number. Nothing is changed: the recomputation runs in a transaction rolled back at
// the end. Uses the loaded settings (decimals, cost method) of the books.
QStringList RecheckBooks(Database &db, int limit = 200);
