// The cash and bank journal jxc_xjyh: one row per money movement of an account
// (xj_kmmc), xj_je positive for money in, and the running balance xj_ljje per account.
#pragma once
#include <QString>

class Database;

// A journal row as document posting writes it: counted (xj_chk "1"), xj_ljje 0 as a
// first value until RecalcAccountBalances runs.
struct CashJournalRow {
    QString date;   // xj_rq, "yyyy-MM-dd"
    QString billNo; // gl_djh
    QString kind;   // xj_dlx: "采购进货", "采购退货", "商品销售", "顾客退货", "收款单", "付款单"
    double amount = 0;    // xj_je: + money in, − money out
    QString handler;      // u_name
    QString partnerName;  // ghs_name
    QString partnerSn;    // ghs_sn
    QString warehouse;    // ck_name
    QString account;      // xj_kmmc; a document without an account gives ""
    QString note;         // xj_note
    QString operatorName; // a_name
    bool pending = false; // written waiting for audit (xj_chk "0"): finance's own documents
};

// Appends the row (amount at the total decimals) and returns its id. Does not
// recalculate: call RecalcAccountBalances for its account and date afterwards.
qint64 AddCashJournalRow(Database &db, const CashJournalRow &row);
// The same row for a posting that does not read its id: on a server it goes with the posting's
// next statement (Database::append).
void AppendCashJournalRow(Database &db, const CashJournalRow &row);
// The same counted row when no counted row of its account is dated after it: its balance is
// the account's last one plus its amount, as RecalcAccountBalances from its date gives it on
// balances that are as it leaves them, written by the one statement.
void AppendLastCashJournalRow(Database &db, const CashJournalRow &row);
// For a document's read: 1 when a counted row of the account `account` (an expression of the
// statement) is dated after the day `day` (another, a key text: a bound value or KeyText()), else
// 0; with 0 the document's cash row is written by AppendLastCashJournalRow. The last such row is
// looked for in the index's order: a server's plan made for any day then reads it through the
// index, where an existence test would scan the whole journal for a row that a document of
// today never finds.
QString CashRowsAfter(const QString &account, const QString &day);

// xj_ljje of the account's last counted row (greatest xj_rq, then id) in its text form;
// "0" when there is none.
QString GetAccountBalance(Database &db, const QString &account);
// Rewrites xj_ljje of every counted row of the account dated on or after `fromDate`,
// in (xj_rq, id) order, starting from the last counted row dated strictly before it
// (or 0). Rows whose xj_chk is not "1" keep their xj_ljje.
void RecalcAccountBalances(Database &db, const QString &account, const QString &fromDate);
