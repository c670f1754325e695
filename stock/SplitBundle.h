// Data functions of the split and the bundle: the header goods list, the lines and picked
// rows with their own warehouses, the cost of a bundle, the two-step entry's checks and
// stock preview, saving, auditing, the pending and query lists.
#pragma once
#include "common/DocumentData.h"
#include "common/PostStock.h"
#include "database/Database.h"

#include <optional>

struct DocumentKind;

namespace stock {

// The kind of a split or bundle number ("CF…" / "KB…").
const DocumentKind &splitKindOf(const QString &number);
bool isSplit(const DocumentKind &k);

// The goods a split or bundle can be made of: enabled goods other than the discount goods
// and other than those already on the lines of the number (any operator's). A split lists
// the goods with a stock row in the warehouse (kc_sl, kc_cbj of it), a bundle every goods
// (kc_sl = its total stock g_kc). `orderBy` is a column of the list ("" = goods code).
QString headerGoodsSql(const DocumentKind &k, const QString &warehouseSn, const QString &number,
                       const QString &orderBy, bool descending, Params &params);
// The goods with its stock row in the warehouse (kc_sl, kc_cbj), or none.
std::optional<Row> goodsInWarehouse(Database &db, const QString &goodsSn, const QString &warehouseSn);

// The operator's lines of the number on the entry tab (values: number, operator, mark,
// mark), with goods and warehouse names; columns dj, sl, zje and ck_name.
QString entryLinesSql(const DocumentKind &k);
// Every line of a saved document (value: its number), in line order.
QString documentLinesSql(const DocumentKind &k);

// The bundle's cost over all lines of the number: Σ kb_zje and Σ kb_zje ÷ q (q = 1 when
// the quantity is not above 0).
struct BundleCost {
    double total = 0;
    double unit = 0;
};
BundleCost bundleCost(Database &db, const QString &number, double qty);
// Writes the cost of a pending bundle again: Σ kb_zje ÷ kb_sl of its header (1 when 0).
void recomputeBundleCost(Database &db, const QString &number);

// A picked row of a split or bundle picker, valued at the goods' cost in the warehouse at
// the date; the row carries its warehouse in ghs_sn.
double lineAmount(double qty, double cost);
void addPickedRow(Database &db, const QString &goods, const QString &warehouseSn, double cost, double qty,
                  const QString &operatorName);
// Copies the operator's picked rows to lines of the number (each with its warehouse).
void copyPickedRows(Database &db, const DocumentKind &k, const QString &number, const QString &operatorName);
// Writes a line as the line editor confirmed it.
void writeEditedLine(Database &db, const DocumentKind &k, LineDestination where, qint64 id, const QString &number,
                     const QString &goods, double cost, double qty, const QString &warehouseSn,
                     const QString &operatorName);

// The document keyed on an entry tab.
struct SplitEntry {
    QString number;
    QString warehouseSn;
    QString date;
    QString goodsSn;    // the header goods ("" until chosen)
    QString goodsName;  // as its label shows it
    double qty = 1;
    double cost = 0;    // the "成  本  价：" label
    double total = 0;   // the "拆分总额：" / "捆绑总额：" label
    double stock = 0;   // the "当前库存：" label
    QString handlerSn;
    QString note;
};
// The refusal of "下一步(&N)" ("" when it passes). `listedStock` is the stock of the
// embedded list's current row (none when the list is empty).
QString checkNext(Database &db, const DocumentKind &k, const SplitEntry &e, bool haveWarehouses,
                  std::optional<double> listedStock);
// Writes the stock preview of the operator at this place: the header goods first, then one
// row per line of the operator's place under the number, in the entry's order. Nothing is
// rounded.
void writePreview(Database &db, const DocumentKind &k, const SplitEntry &e, const QString &operatorName);
// The preview rows of the operator at this place (values: operator, place mark, place mark).
QString previewSql();

// Appends the pending header of the entry; without an audit on saving logs the count of
// the operator's lines. One transaction.
void saveEntry(Database &db, const DocumentKind &k, const SplitEntry &e, bool auditOnSave,
               const QString &operatorName);
// Audits a pending split or bundle (by its number's kind) in one transaction.
StockAuditResult auditSplitBundle(Database &db, const QString &number);

// The pending list: headers in state 0 with goods, warehouse and handler; the key in the
// header goods' name, pinyin code, code or size (gg_name); the operator's warehouses only
// when `boundOperatorSn` is given; by number.
QString pendingSql(const DocumentKind &k, const QString &key, const QString &boundOperatorSn, Params &params);
// Audited documents of a range ("yyyy-MM-dd", the whole last day) with the same key and
// the advanced codes ("" or "-1": none); newest number first.
struct SplitQueryFilter {
    QString from, to, key, warehouseSn, handlerSn, boundOperatorSn;
};
QString auditedSql(const DocumentKind &k, const SplitQueryFilter &f, Params &params);

} // namespace stock
