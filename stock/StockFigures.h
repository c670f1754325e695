// Repairs of the stock figures outside documents: the check of the warehouse balances
// against the closing quantities of the ledger, the recalculation of the ledger and the
// goods totals, the synchronisation of one figure over the other and the change of a
// goods' average cost. Each change runs in one transaction; none shows a message.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace stock {

// done and total rows after each step of a long run.
using Progress = std::function<void(int done, int total)>;

// Goods whose stock kc_sl (with separate goods receipt or issue on, also the book stock
// kc_zsl) differs from gl_kc of their last ledger row in that warehouse (latest gl_kdrq,
// then highest id). warehouseSn "-1" is every warehouse; the keyword (already mapped)
// is contained in the goods code, name, pinyin code, size, colour or warehouse
// name of the ledger rows. Columns: g_sn, g_name, dw_name, gg_name, color_name, ck_sn,
// ck_name, kc_sl, kc_zsl, gl_kc, gl_kczje; by goods code, then warehouse.
QString stockMismatchesSql(const QString &warehouseSn, const QString &keyword, Params &params);
Rows stockMismatches(Database &db, const QString &warehouseSn, const QString &keyword);

// Removes the carried-forward and synchronisation opening rows "期初结转"/"库存同步", keeps
// of several stock rows of one goods and warehouse the one of lowest id, re-runs each
// goods' ledger in the warehouse (or every warehouse, "-1") from its first row dated on
// or after startDate, and rebuilds g_kc from kc_sl and kc_xssl from the sale rows.
// kc_sl and kc_zsl stay as they are.
void recalculateStock(Database &db, const QString &startDate, const QString &warehouseSn,
                      const Progress &progress = {});

// The synchronisation choices; with separate goods receipt or issue on the four
// "Book" items, else the two plain ones.
enum class SyncMode {
    StockFromLedger, // 用结存数量替换当前库存数量
    LedgerFromStock, // 用当前库存数量替换结存数量
    BookFromLedger,  // 用结存数量替换帐面库存数量
    LedgerFromBook,  // 用帐面库存数量替换结存数量
    BookFromStock,   // 用当前库存数量替换帐面库存数量
    StockFromBook,   // 用帐面库存数量替换当前库存数量
};
// The combo's items for the current settings, in order, with their modes.
QStringList syncModeTexts();
SyncMode syncModeAt(int index);

// Applies the mode to the rows of the check (stockMismatches). A row that sets the
// ledger's closing quantity appends an opening row "qc" of partner "同步", dated today,
// at the cost price of today.
void synchroniseStock(Database &db, const Rows &listed, SyncMode mode, const Progress &progress = {});

// Sets the average cost of a goods in one warehouse (warehouseSn) or in all ("-1"):
// kc_cbj, the average and value of the last ledger row there, and g_pjjj/g_cbj (in one
// warehouse the book-weighted average over all, left alone when it comes to 0). Returns
// the refusal text, "" when done.
QString changeAveragePrice(Database &db, const QString &goodsSn, const QString &warehouseSn, double price);

} // namespace stock
