// The cash and bank journal as finance keeps it: cash out, cash in and transfers entered
// waiting for audit, the searches of the journal window, the re-run of the balances and
// the voucher's values. No widgets: the windows call these.
#pragma once
#include "database/Database.h"
#include "platform/ReportTemplate.h"

#include <QString>
#include <QVector>
#include <functional>

namespace finance {

enum class CashEntryKind { Out, In };

// What the cash-out and cash-in dialogs save.
struct CashEntry {
    CashEntryKind kind = CashEntryKind::Out;
    QString account; // xj_kmmc
    double amount = 0; // as typed: a cash out stores −amount
    QString handler; // u_name
    QString note;    // as typed; stored trimmed through SafeNameText
    QString date;    // "yyyy-MM-dd"
};

// The first refusal of a cash out or cash in ("" when it may be saved).
QString CheckCashEntry(const CashEntry &entry);
// Draws the "XC"/"XJ" number for the entry's date and writes its row, in one write
// transaction, so two operators saving at once never share a number. Returns the number.
QString SaveCashEntry(Database &db, const CashEntry &entry);
// Changes a row waiting for audit in place: date, handler, signed amount, account, note;
// number, kind, state and operator stay. False when the row is no longer waiting.
bool ChangeCashEntry(Database &db, qint64 rowId, const CashEntry &entry);

struct CashTransfer {
    QString from, to; // source and target accounts
    double amount = 0;
    QString handler;
    QString note;
    QString date;
};
// The first refusal of a transfer, the balance test included ("" when it may be saved).
QString CheckTransfer(Database &db, const CashTransfer &transfer);
// Tests again and writes the source row (−amount) and the target row (+amount) under one
// new "XZ" number, all in one write transaction. The number, or "" with the refusal.
QString SaveTransfer(Database &db, const CashTransfer &transfer, QString *refusal = nullptr);

// Deletes the rows of a document that still wait for audit.
void DeleteCashDocument(Database &db, const QString &billNo);

// Re-runs the running balances from the date: of one account, or (empty name) of every
// account of jxc_yhzh in id order; rows of a name without an account keep theirs. One
// transaction; progress gets (accounts done, accounts).
void RecalcCashAccounts(Database &db, const QString &account, const QString &fromDate,
                        const std::function<void(int, int)> &progress = {});

// The filters of both pages. from/to are the bounds compared with xj_rq as text.
struct JournalFilter {
    QString from, to;
    QString account; // "" for every account
    QString key;     // trimmed and mapped by SafeSQLText: number, kind, counterparty or note
};
// Rows waiting for audit, newest first.
QString PendingSql(const JournalFilter &f, Params &params);
// Audited rows of the period by account, date and id.
QString DetailSql(const JournalFilter &f, Params &params);
// One row per account with audited rows in the period: xj_kmmc, sfje (their sum) and ljje
// (the closing balance at the end bound, the key not applied), by account name.
QString SummarySql(const JournalFilter &f, Params &params);

// The variables of the voucher "xjyhd" of a journal row: title, operator, handler, kind,
// account, note, date, number, capitals and digit boxes. A receipt ("现金银行收款") and the
// incoming leg of a transfer print as "收款单", everything else as "付款单"; the voucher
// amount is the money moved, its sign kept for the capitals.
QVector<report::ReportVariable> JournalVoucher(Database &db, qint64 rowId);
// The same for a document being entered (no number yet).
QVector<report::ReportVariable> EntryVoucher(const CashEntry &entry, const QString &operatorName);

} // namespace finance
