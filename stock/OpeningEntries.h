// Opening stock entries of goods in a warehouse outside documents: the lists of the
// opening-stock window, adding one goods or a whole category, changing an entry while the
// goods has no business there, and removing entries. Each change is one transaction and
// books through the one opening-stock routine; none shows a message.
#pragma once
#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace stock {

// The goods with a stock row in the warehouse (enabled, not the discount goods): g_sn,
// g_name, gc_sn, gc_name, dw_name, gg_name, color_name, kc_sl, kc_cbj and busy (1 when a
// ledger row with a document number exists for it there); by category code, then goods id.
QString openingEntriesSql(const QString &warehouseSn, Params &params);
// The enabled goods except the discount goods, by code: g_sn, g_name, g_jm, g_sptm, gc_sn,
// gc_name, dw_name, gg_name, color_name, g_jj and entered (1 when it has a stock row in the
// warehouse).
QString openingGoodsSql(const QString &warehouseSn, Params &params);
// The fields the typed filter of the window's grids looks in.
QStringList openingSearchFields();

// Whether a ledger row with a document number exists for the goods in the warehouse.
bool hasBusinessInWarehouse(Database &db, const QString &goodsSn, const QString &warehouseSn);

// Puts the goods into the warehouse with the quantity at the cost: the stock row, the "qc"
// ledger row, the month's totals, g_kc raised and g_jj = g_scjj = g_pjjj = cost. Returns
// the refusal text ("" when done).
QString addOpeningEntry(Database &db, const QString &goodsSn, const QString &warehouseSn,
                        const QString &warehouseName, double qty, double cost);
// Changes the entry of the goods in the warehouse to the quantity at the cost: the stock
// row, the goods' opening ledger row only (flag "qc", no number, partner "期初建账"; other
// rows without a number, such as synchronisation rows, stay), the running columns after it,
// g_kc by the difference, the three prices and the month's totals. Returns the refusal text.
QString changeOpeningEntry(Database &db, const QString &goodsSn, const QString &warehouseSn, double qty,
                           double cost);

using Progress = std::function<void(int done, int total)>;
// Puts every goods (except the discount goods, disabled ones included) that has no stock
// row in the warehouse, of the category branch or of all goods (categorySn empty), into it
// with the quantity at its preset purchase price g_jj, in code order. Returns the count.
int addOpeningEntries(Database &db, const QString &categorySn, const QString &warehouseSn,
                      const QString &warehouseName, double qty, const Progress &progress = {});

struct OpeningDeletion {
    int deleted = 0;
    QStringList refusals; // one line per goods with business, in the order given
};
// Removes the entries of the goods in the warehouse in the order given: a goods named by a
// purchase receipt or a sale of the warehouse (any state) or by a ledger row other than
// "qc" there is skipped and reported; of the others the stock row and every ledger row in
// the warehouse go, g_kc is lowered by the stock and the month's totals follow. A log row
// is written per goods removed.
OpeningDeletion deleteOpeningEntries(Database &db, const QStringList &goodsSns, const QString &warehouseSn);

} // namespace stock
