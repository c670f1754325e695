// Posting of the audited stock documents (transfer, stocktake, loss, overflow, split,
// bundle): their ledger rows, stock rows, goods stock, monthly snapshot, re-run of each
// goods' ledger and the log row. Each kind turns its lines into movements; the one
// posting writes them.
#pragma once
#include "common/PostingRefused.h"

#include <QString>
#include <QVector>
#include <optional>

class Database;
struct DocumentKind;

// One line's movement into (+) or out of (−) one warehouse.
struct StockMovement {
    qint64 lineId = 0; // id2: the document line it comes from
    QString goodsSn;
    QString warehouseSn;
    double qty = 0;       // signed, at the quantity decimals
    double price = 0;     // gl_dj and gl_taxdj: the unit cost the ledger values it at
    double amount = 0;    // gl_zje and gl_je, signed like qty
    QString text;         // ghs_name: "调拨入库", "调拨出库", ...
    QString lineNote;     // gl_bz (losses and overflows)
    QString operatorName; // a_name of the line
    // A stocktake's counted quantity, the row's gl_sysl. The stock still moves by qty (the
    // count less the stock its line recorded): setting kc_sl and kc_zsl to the count would
    // lose what moved since the line was keyed and what is still to be issued or received.
    std::optional<double> counted;
};

// Posts the movements of an audited document of a stock kind, in their order: every
// ledger row first, then per row (in id order) the stock row, the goods' total stock (not
// for transfers), the month's snapshot and the re-run of the goods' ledger, then the log
// row and, for stocktakes, losses and overflows whose summed amount is not 0, the cost
// difference in jxc_yyfy ("费用" below 0, "收入" above). Refuses (PostingRefused) when a
// goods or warehouse record is missing or a value does not fit; a missing handler posts
// with an empty handler name. All or nothing.
void PostStockDocument(Database &db, const DocumentKind &kind, const QString &billNo,
                       const QVector<StockMovement> &moves);

// The transfer's movements: per line, in line order, first into the in-warehouse, then
// out of the out-warehouse, both valued at db_dj whatever the transfer's own amount basis.
void PostTransfer(Database &db, const QString &billNo);
// The stocktake's movements: one per line whose count differs from the stock it recorded,
// the difference valued at pd_zje; physical and book stock both move by that difference.
void PostStocktake(Database &db, const QString &billNo);
// A loss takes its lines out of the warehouse, an overflow puts them in, valued at the
// line's price and amount.
void PostLoss(Database &db, const QString &billNo);
void PostOverflow(Database &db, const QString &billNo);
// A split takes its goods out of the header warehouse at the header's cost and puts each
// line into its own warehouse at the line's price; a bundle puts its goods into the header
// warehouse and takes each line out of its own. What enters a split (what leaves a bundle)
// sets the goods' all-warehouse average; the whole difference is booked as "费用".
void PostSplit(Database &db, const QString &billNo);
void PostBundle(Database &db, const QString &billNo);

struct StockAuditResult {
    bool ok = true;
    QString message; // why it was not audited ("" when there was nothing to audit)
};
// Audits a saved document of a stock kind: marks the newest header of the number
// audited by the signed-in operator today, removes other pending headers of the number
// and posts it, all in one transaction. A document already audited changes nothing and
// answers not ok without a message. The stock question is the caller's, before this.
StockAuditResult AuditStockDocument(Database &db, const DocumentKind &kind, const QString &billNo);
