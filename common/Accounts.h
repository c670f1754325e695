// The running accounts of customers (k_type "kh", partner a member code) and suppliers
// ("ghs") in jxc_ysyfk: k_ljje after each row = previous + k_qcje + k_yfje − k_sfje over
// the partner's rows in (k_rq, id) order. Also the posting of audited collections ("SK")
// and payments ("FK") of jxc_ysyfk_dj, with their round-off write-off.
#pragma once
#include <QString>

class Database;

// An account row as the postings write it (k_flag 1 unless given, k_ljje 0 as a first
// value until RecalcBalances runs).
struct AccountRow {
    QString partnerSn;    // k_ghskh
    QString type;         // k_type: "kh" or "ghs"
    QString date;         // k_rq
    QString billNo;       // gl_djh
    QString linkedBillNo; // gl_djh2
    QString kindCode;     // k_djlx: "CJ", "CT", "XS", "XT", "YS", "SK", "YF", "FK"
    QString kindText;     // k_djtxt
    double due = 0;       // k_yfje: raises the balance
    double paid = 0;      // k_sfje: lowers it
    double opening = 0;   // k_qcje: raises it
    double discount = 0;  // k_yhje: shown only
    QString payWay;       // k_fkfs: the cash or bank account, or "应收款"/"应付款"
    int flag = 1;         // k_flag
    QString note;         // k_note
    QString handlerSn;    // u_sn
    QString operatorName; // a_name
};

// Appends the row and returns its id. Call RecalcBalances for the partner afterwards.
qint64 AddAccountRow(Database &db, const AccountRow &row);
// The same row for a posting that does not read its id: on a server it goes with the posting's
// next statement (Database::append).
void AppendAccountRow(Database &db, const AccountRow &row);
// The same row when no row of its partner and type is dated after it: its balance is the last
// one plus its opening and due less its paid amount, as RecalcBalances from its date gives it on
// balances that are as it leaves them, written by the one statement. Not for a supplier, whose
// record takes the balance too.
void AppendLastAccountRow(Database &db, const AccountRow &row);

// k_ljje of the last row of the partner and type dated on or before `date` (greatest
// k_rq, then id); with an entry id other than 0 only rows with a smaller id count.
// Text form; "0" when there is none.
QString GetBalanceBefore(Database &db, const QString &partnerSn, const QString &type, qint64 entryId,
                         const QString &date);
// The last row's k_ljje rounded to the total decimals; "0" when there is none.
QString GetCurrentBalance(Database &db, const QString &partnerSn, const QString &type);
// Rewrites k_ljje from `fromDate` on, starting from the last row dated strictly before
// it (or 0); for a supplier the final balance is also stored in jxc_ghsxx.ghs_lwje.
void RecalcBalances(Database &db, const QString &partnerSn, const QString &type, const QString &fromDate);

// Posts an audited collection (account row, round-off row with its discount-goods
// ledger row, balances, audit mark, cash journal row, log). Joins the caller's
// transaction; on failure nothing of it remains.
void PostCustomerReceipt(Database &db, const QString &billNo);
// The same for an audited payment to a supplier.
void PostSupplierPayment(Database &db, const QString &billNo);
