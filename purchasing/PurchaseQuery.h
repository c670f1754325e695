// The purchase and return query without a window: the audited receipts and returns of a
// date range as a document list, a goods summary and a goods detail, the ledger rows
// under each, cancelling the audits of listed documents, and the whole-document return
// of a receipt into a new pending return.
#pragma once
#include "database/Database.h"
#include "frame/QueryActions.h"

#include <QString>

namespace purchasing {

// The conditions of every view. The range is given as text bounds (the last one takes the
// whole of its day).
struct PurchaseQueryFilter {
    QString from, to;
    bool auditDate = false;   // the audit date instead of the document date
    bool ascending = false;   // "顺序"; "倒序" is the default
    QString kind;             // "" all, "cj" receipts, "ct" returns, "qk" documents still owed
    QString key;              // the search text ("" matches every row)
    QString warehouseSn;      // the advanced search's warehouse ("" none)
    QString operatorName;     // its operator ("" none)
    QString categorySn;       // its goods category, a code prefix ("" none)
    QString boundOperatorSn;  // the operator whose warehouses bound the rows ("" all)
};

// "单据表": one row per audited document (djh, rq, yfje, sfje, yhje, j_sn2, gtype, wfje,
// dnote, a_name, j_th, dsort, checker, chkrq, hkje, ghs_name, ghs_jm, u_name, ck_name).
QString purchaseDocumentsSql(const PurchaseQueryFilter &f, Params &params);
// The posted ledger rows of one document.
QString purchaseDocumentLedgerSql(const QString &billNo, Params &params);
// "汇总表": per goods the net quantity and amounts of the matching ledger rows.
QString purchaseSummarySql(const PurchaseQueryFilter &f, Params &params);
// The matching ledger rows of one goods, in the detail order.
QString purchaseSummaryLedgerSql(const PurchaseQueryFilter &f, const QString &goodsSn, Params &params);
// "明细表": every matching ledger row.
QString purchaseDetailsSql(const PurchaseQueryFilter &f, Params &params);

// Cancels the audit of one listed document through its kind's cancel routine; true when
// the routine reported the cancellation done. Numbers of another prefix are left alone.
bool cancelListedAudit(Database &db, const QString &billNo);
using CancelAllResult = queryactions::CancelAllResult;
// Cancels every listed document in turn without asking again (OptFlag "kcpd"); the
// routines' refusals still appear per document. Each cancellation is its own transaction.
CancelAllResult cancelListedAudits(Database &db, const QStringList &billNos);
using queryactions::cancelAllMessage;
// Whether a listed document (a row of the document list) is still to be paid: a receipt while
// what was paid at once, the discount and the later payments stay below what is due; a return,
// whose amounts are stored negated, while the refund and later payments exceed its due amount.
bool documentStillOwed(const Row &listRow);
// The kinds the purchase query lists: receipts and returns.
QList<const DocumentKind *> purchaseQueryKinds();

// The whole-document return: the refusal shown to the operator ("" when the receipt may
// be returned as a whole).
QString wholeReturnRefusal(Database &db, const QString &billNo);
// The receipt header with its supplier, warehouse and handler names (none when a record is missing).
std::optional<Row> wholeReturnReceipt(Database &db, const QString &receiptNo);
// Copies every line of the receipt at its full quantity under the return number, each
// linked to the receipt (gl_djh2) and its line (id2), in one statement. The number of lines copied.
int copyReceiptIntoReturn(Database &db, const QString &receiptNo, const QString &returnNo,
                          const QString &operatorName);

} // namespace purchasing
