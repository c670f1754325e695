// Bringing the cost of cost-priced ledger rows (sales and returns, losses and overflows,
// gift redemptions, loans, department and material issues) into line with the moving
// average before each of them, and on request the cost on their document lines. Neither
// recomputes averages or balances. Each run is one transaction: a failure leaves nothing
// written.
#pragma once
#include "database/Database.h"

#include <QString>
#include <functional>

namespace statistics {

// done and total pairs of goods and warehouse after each step.
using SyncProgress = std::function<void(int done, int total)>;

// Rewrites the cost-priced rows of the goods in the warehouse dated on or after startDate,
// in ledger order, each to the cost just before it (GetCostPriceAtEntry); with
// rewriteLines also the lines of their documents. The caller holds the transaction.
void updateglist(Database &db, const QString &goodsSn, const QString &warehouseSn, bool rewriteLines,
                 const QString &startDate);

// "出库成本价同步": every goods (not the discount goods) and warehouse ("-1": all) with a
// cost-priced row on or after startDate, by goods code, then warehouse code.
void synchroniseIssueCosts(Database &db, const QString &startDate, const QString &warehouseSn, bool rewriteLines,
                           const SyncProgress &progress = {});

// One row of the summary that the difference check looks at.
struct SummaryDifference {
    QString goodsSn;
    double amount = 0; // ceje
};
// "进销存差额核对": for each warehouse ("-1": every one of jxc_ckxx in id order), the goods
// of the rows whose amount difference exceeds 1 either way are synchronised.
void checkDifferences(Database &db, const QVector<SummaryDifference> &rows, const QString &startDate,
                      const QString &warehouseSn, bool rewriteLines, const SyncProgress &progress = {});

} // namespace statistics
