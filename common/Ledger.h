// The stock ledger jxc_goodslist: its movement flags, the re-run of the running columns
// (quantity, value and moving average), cost-price lookups, the stock-sufficiency check
// and the monthly stock snapshot jxc_kcjs. Every posting writes its ledger rows and then
// calls these; none of them shows a message, database errors propagate.
#pragma once
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <optional>

class Database;
class Row;

// The discount goods: carries document round-offs as ledger rows of quantity 0.
inline const QString DiscountGoodsSn = QStringLiteral("00000000");

// Decimals of the running values, from the loaded settings (TotalDecimals follows
// AmountDecimals when totals have no decimals of their own; the load sees to that).
int LedgerQtyDecimals();
int LedgerAmountDecimals();
int LedgerTotalDecimals();
// Scale of the numeric(28,8) columns: running balances are rounded to it, so that the
// remainders of binary arithmetic do not pile up along an account.
inline constexpr int ColumnScale = 8;

// Movement flags. Stock-signed rows store gl_sl with the sign of their effect on stock;
// issue-signed rows (xs, xt, dh, ly, lt, jh) store what leaves stock, so a return is negative.
bool IsStockSignedFlag(const QString &flag);
bool IsIssueSignedFlag(const QString &flag);
// Whether a row of this flag and quantity recomputes the moving average.
bool FlagRecomputesAverage(const QString &flag, double qty);
// Whether such a row sets the average to its own price when it brings stock to 0.
bool FlagTakesPriceAtZero(const QString &flag, double qty);
// Whether a re-run started from a row of this flag refreshes the warehouse's kc_cbj.
bool FlagRefreshesWarehouseCost(const QString &flag);
// The ledger views' label of a movement ("采购入库单", "库存调拨入库", ...); "" for none.
QString LedgerFlagLabel(const QString &flag, double qty);

// Re-runs gl_sqsl, gl_sqje, gl_pjjj, gl_kc and gl_kczje of the goods and warehouse of
// ledger row `entryId`, from the first row dated on or after that row's date to the end,
// starting from the last row dated strictly before it (or 0, 0 and the goods' g_pjjj).
// Mode "1" leaves out every row of the entry's own document (cancellations call it so
// before deleting those rows); any other mode ("0") re-runs every row. Afterwards, unless
// the fixed cost price is in use, a receipt-like entry flag sets the warehouse's kc_cbj
// to the final average. An id that names no row changes nothing.
// Reads the rows in one ordered query and writes back only the rows whose values
// changed, in one pass: the cost grows with the rows after the date, not with the ledger.
void RecostGoodsLedger(Database &db, qint64 entryId, const QString &mode = QStringLiteral("0"));

// Average cost of a goods over all warehouses, weighted by the book quantities kc_zsl;
// -1 when they sum to 0 (the caller then uses the row's price).
double GoodsWideAverage(Database &db, const QString &goodsSn);
// After a re-run: g_pjjj = the goods-wide average, or rowPrice when there is none or it
// is negative.
void ApplyGoodsWideAverage(Database &db, const QString &goodsSn, double rowPrice);

// One row of the stock ledger as a posting writes it. The running columns (gl_sqsl,
// gl_sqje, gl_kc) start at 0 and are set by RecostGoodsLedger; gl_pjjj and gl_kczje take
// the first values given here.
struct LedgerEntry {
    QString flag;                                  // gl_flag
    QString billNo;                                // gl_djh
    QString date;                                  // gl_kdrq, as the document stores it
    QString goodsSn;                               // g_sn
    QString goodsName, pinyin, unit, size, colour; // g_name, g_jm, dw_name, gg_name, color_name
    double price = 0;                              // gl_dj
    double cost = 0;                               // gl_cbj
    double totalCost = 0;                          // gl_zcb
    double qty = 0;                                // gl_sl, signed by the flag; written at the quantity decimals
    double discount = 1;                           // gl_dzl
    double grossAmount = 0;                        // gl_zje (with tax)
    double amount = 0;                             // gl_je (without tax): what the re-run adds to the stock value
    double taxRate = 0, taxPrice = 0, tax = 0;     // gl_tax, gl_taxdj, gl_taxje
    double retailPrice = 0;                        // gl_lsj
    double profit = 0;                             // gl_lr
    double writtenOff = 0;                         // gl_qxsl
    double sourceQty = 0;                          // gl_sysl
    double average = 0;                            // gl_pjjj first value (the goods' g_pjjj)
    double stockValue = 0;                         // gl_kczje first value
    QString checker, checkDate;                    // gl_checker, gl_chkrq
    QString note, lineNote;                        // gl_note, gl_bz
    QString handler, operatorName;                 // u_name, a_name
    QString warehouseSn, warehouseName;            // ck_sn, ck_name
    QString partnerSn, partnerName;                // ghs_sn, ghs_name
    std::optional<qint64> lineId;                  // id2; none: NULL (purchase returns set none)
    QString linkedBillNo;                          // gl_djh2
    QString mark;                                  // gl_fdmc

    // The goods' five names from a row that carries the goods' columns of the same names.
    void setGoodsNames(const Row &goods);
};

// Under a FollowingReruns scope, right before a poster writes a document's ledger rows into
// one warehouse: reads at once, for every goods of the document's lines (the rows of
// `linesTable` whose `billColumn` is `billNo`), what AddLedgerEntry reads of it one goods at
// a time, so that the document takes one read instead of one a line. A write of a goods'
// ledger rows or stock through this file forgets what was read of it; a goods written twice
// is read again. Outside a scope it does nothing.
void ReadLastRunning(Database &db, const QString &linesTable, const QString &billColumn, const QString &billNo,
                     const QString &warehouseSn);

// ReadLastRunning's read taken along by a read of the document's lines, the lines table named
// `l` (its goods in l.g_sn): `columns` goes into its select list, `join` after its other joins,
// each binding the warehouse once, in that order. KeepLastRunning then keeps what those rows
// carry as ReadLastRunning would have read it, when the document's goods, stock rows and
// ledger have not been written since the read; outside a FollowingReruns scope it does nothing.
struct LastRunningRead {
    QString columns, join;
};
const LastRunningRead &LastRunningSql();
void KeepLastRunning(Database &db, const QVector<Row> &lines, const QString &warehouseSn);

// What the poster does with a ledger row's id once it is written.
enum class LedgerIdUse {
    Read,      // reads it
    StockStep, // gives it only to its row's move of MoveStockOfLastRows, the goods on no other row
    Unread,    // nothing
};

// The one writer of ledger rows: appends the entry and returns its id. Refuses
// (PostingRefused) a number that does not fit its column. A row whose id is not read, or is read
// only for a stock move that finds the row without it (the row written with its running values
// under a FollowingReruns scope, its goods' stock row in the warehouse known to be there), is
// written without reading its id back: on a server it goes with the next statement. Its id is
// then given as 0.
qint64 AddLedgerEntry(Database &db, const LedgerEntry &entry, LedgerIdUse use = LedgerIdUse::Read);

// Deletes the ledger rows whose run columns meet `runWhere` and whose other columns meet
// `dataWhere` (either may be empty; unqualified column names, `?` bound in that order), on
// the two parts themselves: through the ledger's view a delete by a condition reads every
// row of the join. `runWhere` should be one an index answers.
void DeleteLedgerRows(Database &db, const QString &runWhere, const QVariantList &runParams,
                      const QString &dataWhere = {}, const QVariantList &dataParams = {});

// The one writer of stock rows: adds to a goods' stock row in a warehouse kc_sl by
// `physical`, kc_zsl by `book` and kc_xssl by `sold`, each result at the quantity
// decimals; a missing row is made with kc_cbj = price.
void AddToStockRow(Database &db, const QString &goodsSn, const QString &warehouseSn, double physical, double book,
                   double price, double sold = 0);

// A ledger row's move of its goods' stock row, as AddToStockRow takes it.
struct StockMove {
    qint64 entryId; // the ledger row just written; 0 for one AddLedgerEntry wrote for its stock step
    QString goodsSn;
    double physical, book, price, sold;
};

// Under a FollowingReruns scope, once a document's ledger rows are written into one warehouse:
// of the moves whose AddToStockRow and RecostGoodsLedger(entryId) would write nothing but the
// stock row's update (the row given its running values at insert, the goods' stock row there,
// the goods on no other move of the list), makes those updates in one statement for the
// document, each row's figures as AddToStockRow gives them, and takes those re-runs as done.
// Returns for each move whether it was made; the caller moves the others one by one as before.
// A move of a row written without its id is always made (its goods on no other move).
QVector<bool> MoveStockOfLastRows(Database &db, const QString &warehouseSn, const QVector<StockMove> &moves);

// For a document's statement over several goods: "case <column> when ? then <each> ... else
// <otherwise> end", the goods and each value's parameters appended to `params` in that order.
// The else keeps a bound value of a numeric column numeric on the server.
QString CaseOfGoods(const QString &column, const QStringList &goods, const QString &each,
                    const std::function<QVariantList(int)> &valuesOf, const QString &otherwise, QVariantList &params);

// Cost prices, each rounded to the amount decimals; 0 when nothing is found.
// Current cost in a warehouse (counter sales).
double GetCostPrice(Database &db, const QString &goodsSn, const QString &warehouseSn);
// Cost as of a date (sale posting, line entry, transfers).
double GetCostPriceAt(Database &db, const QString &goodsSn, const QString &warehouseSn, const QString &date);
// GetCostPriceAt read with the goods' own row: what to select after other columns from
// jxc_goods aliased "g" (g_gdcbj, g_jj and g_pjjj among it; its parameters bound first, in
// order), and the cost from a row read with it.
struct CostColumns {
    QString sql;
    QVariantList params;
};
CostColumns CostPriceAtColumns(const QString &warehouseSn, const QString &date);
double CostPriceAtOf(const Row &goods);
// Cost just before a given ledger row (cost synchronisation of sales).
double GetCostPriceAtEntry(Database &db, const QString &goodsSn, const QString &warehouseSn, const QString &date,
                           qint64 entryId);

// The first goods of a document (by goods code) whose summed quantity exceeds its
// physical stock kc_sl in the warehouse, worded for the kind ("CJ", "CT", "XS", "XT",
// "DB", "JH") as a question when negative stock is allowed, else as a refusal; "" when
// every goods suffices. Goods without a stock row in the warehouse always pass.
QString CheckStockEnough(Database &db, const QString &billNo, const QString &warehouseSn, const QString &kind);

// Makes sure every warehouse has a discount-goods stock row and a snapshot row for the
// month ("yyyy-MM"); when it added one, every snapshot row of the month is marked to be set from
// the stock as it stands (the sums are taken before that stock moves or the row is read).
void InitStockSnapshot(Database &db, const QString &month);
// Physical quantity and value (kc_sl × kc_cbj) of one warehouse into its row of the month:
// the row is marked, and set from the stock as it stood at this call when it is settled.
void UpdateStockSnapshot(Database &db, const QString &warehouseSn, const QString &month);
// Called by a posting before it moves the warehouse's stock when it ends with
// UpdateStockSnapshot for the same month: the row's mark waits for that call instead of
// being settled by the posting's own stock moves. Leaving it out changes no figure.
void HoldStockSnapshot(Database &db, const QString &warehouseSn, const QString &month);
// Sets the marked snapshot rows (of one warehouse, or all when empty) to their figures:
// whatever reads jxc_kcjs, or moves a row by an amount, calls it first.
void SettleStockSnapshots(Database &db, const QString &warehouseSn = {});
