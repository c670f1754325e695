// Data functions of the invoice windows over the invoice register jxc_fpdjb: the four list
// statements of the pending and the ledger tab, and the register's own operations (manual
// invoices, registration on a document row, set-aside, audit, recalculation). Every change
// reads the row afresh by its id, writes it and re-runs the partner's running balance from
// the row's own date in one transaction.
#pragma once
#include "database/Database.h"

#include <QString>
#include <functional>

namespace invoices {

// One side of the register and what differs between the purchase and the sales window.
struct InvoiceSide {
    QString type;            // fp_type: "ghs" or "kh"
    QString manualKind;      // "CP" / "XP"
    QString documentKind;    // the kind an invoice is registered on: "CJ" / "XS"
    QString returnKind;      // "CT" / "XT"
    QString partnerTable;    // jxc_ghsxx / jxc_hyxx
    QString partnerCode;     // ghs_sn / hy_sn
    QString partnerName;     // ghs_name / kh_name, the name column of every view
    bool activeOnly = false; // suppliers with ghs_forbid = 0 only
    QString logPartner;      // "供货商：" / "客户："
    QString allPartners;     // "所有供货商" / "所有客户"
    // Report templates and datasets: pending detail and summary, ledger detail and summary.
    QString pendingDetailReport, pendingSummaryReport, ledgerDetailReport, ledgerSummaryReport;
};
const InvoiceSide &purchaseSide();
const InvoiceSide &salesSide();

struct InvoiceFilter {
    QString from, to;       // "yyyy-MM-dd" and the end of the last day
    bool byPartner = false; // the tab's partner box is not blank
    QString partnerSn;      // the partner last picked
    QString key;            // number, invoice number or note contains it
};

// Pending rows of the side, joined to partner and handler, newest first.
QString pendingDetailSql(const InvoiceSide &side, const InvoiceFilter &f, Params &params);
// Per partner with pending rows: fp_ghskh, the name and wkje, the sum of fp_yfje.
QString pendingSummarySql(const InvoiceSide &side, const InvoiceFilter &f, Params &params);
// Per partner its opening row "期初应开" (its last counted row before the from-date, dated
// the from-date, sort 0), then its counted rows of the range (sort 1); by partner, date,
// sort and id.
QString ledgerDetailSql(const InvoiceSide &side, const InvoiceFilter &f, Params &params);
// Per partner with counted rows in the range: qcje (opening balance), yfje, kpje and wfje.
QString ledgerSummarySql(const InvoiceSide &side, const InvoiceFilter &f, Params &params);

// The partner's balance still to be invoiced (fp_ljje of its latest counted row), empty
// when it has none.
QString currentBalance(Database &db, const InvoiceSide &side, const QString &partnerSn);
QString partnerName(Database &db, const InvoiceSide &side, const QString &partnerSn);

// What the manual invoice and the registration dialogs hand over.
struct InvoiceInput {
    qint64 id = 0;     // the row modified or registered on; 0 for a new manual invoice
    QString partnerSn; // a new manual invoice's partner
    QString handlerSn;
    QString date; // the invoice date, "yyyy-MM-dd"
    double amount = 0;
    QString invoiceNo;
    QString note;
};
struct InvoiceResult {
    QString refusal; // empty when done
    QString billNo;
    qint64 id = 0;
};
// The dialogs' checks, in their order: the amount, then the handler.
QString checkInput(const InvoiceInput &in);
// A manual invoice, numbered for its date inside the saving transaction; audited at once
// when documents are audited on saving.
InvoiceResult addManualInvoice(Database &db, const InvoiceSide &side, const InvoiceInput &in);
// Changes a pending manual invoice (amount, handler, invoice date and number, note).
InvoiceResult modifyManualInvoice(Database &db, const InvoiceSide &side, const InvoiceInput &in);
// Deletes a pending manual invoice; false when the row is no longer one.
bool deleteManualInvoice(Database &db, const InvoiceSide &side, qint64 id);
// Puts the invoice on the counted document row (CJ or XS), replacing its invoiced amount.
InvoiceResult registerInvoice(Database &db, const InvoiceSide &side, const InvoiceInput &in);
// Moves a counted row with a number to the pending list; false when it is not one.
bool setAside(Database &db, const InvoiceSide &side, qint64 id);
// Audits the pending row (checker the operator, today's date); false when it is not pending.
bool auditRow(Database &db, const InvoiceSide &side, qint64 id);
// Audits the first pending row of the number; false when the number has none.
bool checkDj(Database &db, const InvoiceSide &side, const QString &billNo);

// Re-runs the running balance from the date of one partner, or of every partner of the
// side in id order when partnerSn is empty, in one transaction. progress(done, total)
// after each partner.
void recalcPartners(Database &db, const InvoiceSide &side, const QString &fromDate, const QString &partnerSn,
                    const std::function<void(int, int)> &progress = {});

} // namespace invoices
