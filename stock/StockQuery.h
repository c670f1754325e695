// The statements of the stock query: current stock per goods over one warehouse or all,
// its footer totals, and the stock of a warehouse at the end of a day read from the ledger.
#pragma once
#include "database/Database.h"
#include "database/GoodsSearchIndex.h"
#include "frame/KeyedList.h"

#include <QString>

class CategoryNames;

namespace stock {

struct CurrentStockFilter {
    QString warehouseSn = QStringLiteral("-1"); // "-1": all warehouses
    QString categorySn;                         // "" : every category
    QString keyword;                            // already trimmed and mapped
    bool hideZero = false;                      // "不显示库存为零的商品"
    bool showDisabled = false;                  // "显示禁用商品"
    // Warehouses listing this operator in ck_asn only (the operator works in his own
    // warehouses); empty: every warehouse.
    QString boundOperatorSn;
    QString sortField; // a column alias; "" orders by goods code
    bool descending = false;
    // The conditions of "查找" (the list only, not its totals): the goods' default
    // supplier, and the current stock compared with a number ("=", ">=", "<=", "<>", ">",
    // "<"; "" none).
    bool bySupplier = false;
    QString supplierSn;
    QString comparison;
    double stockBound = 0;
};

// Columns: g_sn, g_name, gc_name, kcsl, kczsl, xssl, g_scjj, cbjj, g_sj, xszje, kczje,
// dw_name, gg_name, color_name, g_sccs, g_jy, g_bz, g_zdkc. With the database, a keyword first
// takes the goods that the goods search indexes offer and tests only those; the rows are the same.
QString currentStockSql(const CurrentStockFilter &f, Params &params);
QString currentStockSql(Database &db, const CurrentStockFilter &f, Params &params);

// The current stock list read page by page, in the order of currentStockSql (which leaves
// rows of equal sort values in code order, and then in the order of the goods' and category
// rows' ids, as the pages read them): each page starts after the last row of the one before,
// so that a page in code order is read from the code index at the same cost however long the
// list; a page in another column's order reads every row that the sort puts before it. A page
// before a row, and the last page, are read in the order reversed term by term and turned
// back. A row's id stands for its goods and category row (a category code given twice makes
// two rows of one goods). The whole list is read only by the count, an export and a print.
class CurrentStockPages : public KeyedPages {
public:
    CurrentStockPages(Database &db, const CurrentStockFilter &filter);

    RowPage first(int n) const override;
    RowPage after(const Row &last, int n) const override;
    RowPage before(const Row &first, int n) const override;
    RowPage last(int n) const override;
    // The rows of currentStockSql, streamed or at once. Unless they are ordered by the category
    // name, they are read without the category rows joined, the names looked up once per code;
    // streamed in code order, each goods' stock rows are summed as they come where the engine
    // leaves that to the reader (see database/ReaderSums.h).
    void forEach(const std::function<void(const RowView &)> &each) const override;
    Rows all() const override;
    QPair<QString, Params> aggregateStatement(const QString &expressions,
                                              const Params &expressionParams = {}) const override;
    using KeyedPages::positionOf;
    std::optional<Row> rowWithId(qint64 id) const override;
    int positionOf(const Row &row) const override;

private:
    // The list's statement with more conditions (on the goods, and on the sums), without order.
    QString statement(const QString &where, const Params &whereParams, const QString &having,
                      const Params &havingParams, Params &params) const;
    QString order(bool reversed) const;
    // The rows after the row in the list's order (before it when asked) as conditions.
    void beyond(const Row &r, bool before, QString &where, Params &whereParams, QString &having,
                Params &havingParams) const;
    // n rows after the row (from the start without one), or the n before it (the last n).
    RowPage page(const Row *from, bool backwards, int n) const;
    // Calls `each` with every name of the category code of a list row read without the category
    // rows joined, in the order the list gives its rows.
    void forEachCategoryName(CategoryNames &names, const QVariant &code,
                             const std::function<void(const QVariant &)> &each) const;

    Database &m_db;
    CurrentStockFilter m_filter;
    GoodsSearchIndex::Narrowing m_narrowed;
    QString m_field; // the sort column; "g_sn" the code order
    bool m_nullsFirst;
    qint64 m_span; // above every category row's id: id = goods id × span + category row id
};

struct StockTotals {
    double qty = 0, bookQty = 0, sold = 0, saleValue = 0, stockValue = 0;
};
// The footer: Σ kc_sl, Σ kc_zsl, Σ kc_xssl, Σ kc_sl × g_sj and Σ kc_sl × kc_cbj under the
// warehouse, category, keyword, disabled and zero-stock conditions of the list; its one-row
// statement (to read elsewhere) and the totals of that row.
StockTotals currentStockTotals(Database &db, const CurrentStockFilter &f);
QString currentStockTotalsSql(Database &db, const CurrentStockFilter &f, Params &params);
StockTotals stockTotalsOf(const Row &row);

struct HistoryFilter {
    QString warehouseSn;
    QString day; // "yyyy-MM-dd": the stock at the end of that day
    QString categorySn;
    QString keyword;
};
// Rebuilds the operator's jxc_jxchz rows (one per goods: its last ledger row in the
// warehouse up to the end of the day) and answers the list over them: g_sn, g_name,
// gc_name, dw_name, gg_name, color_name, gl_pjjj, gl_kc, gl_kczje.
QString historyStockSql(Database &db, const HistoryFilter &f, const QString &operatorName, Params &params);

} // namespace stock
