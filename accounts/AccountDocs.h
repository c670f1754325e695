// Data functions of the account-document windows (receivable and payable registrations,
// collections and payments): the list statement, saving with the number drawn in the same
// transaction, audit, cancelled audit and delete, each one transaction that reads the
// document's state afresh. The kinds themselves are the DocumentKind descriptions; what
// only these windows read of a kind is AccountDocTexts.
#pragma once
#include "common/DocumentKind.h"
#include "database/Database.h"

#include <QString>

namespace accounts {

// Captions, messages and log texts of one kind, as the windows show them.
struct AccountDocTexts {
    QString type;           // k_type: "kh" or "ghs"
    QString payWay;         // k_fkfs of a registration ("应收款"); empty: the chosen account
    QString kindText;       // k_djtxt
    int flag = 1;           // k_flag
    bool settlement = false;  // a collection or payment: account and round-off
    QString partnerColumn;  // grid caption of the partner: "客户名称" / "供货商名称"
    QString partnerLabel;   // "客户名称：" / "供货商名称："
    QString partnerGroup;   // "客户信息" / "供货商信息"
    QString balanceLabel;   // "应收金额：" / "应付金额："
    QString amountColumn;   // "应收金额", "应付金额", "收款金额", "付款金额"
    QString amountLabel;    // the dialog's amount caption
    QString wayColumn;      // "收款方式" / "付款方式"
    QString accountLabel;   // "收款账户：" / "付款账户："
    QString addCaption, modifyCaption;
    QString noPartner, zeroAmount, noAccount;
    QString askAudit, askCancel, askDelete;
    QString logAdd, logModify; // followed by the partner name, "，金额：" and the amount
    QString titleOfNote;       // the note's title
};
const AccountDocTexts &textsOf(const DocumentKind &kind);

struct ListFilter {
    QString from, to;       // "yyyy-MM-dd", the last day whole
    bool byPartner = false; // the name box is not blank
    QString partnerSn;      // the code last confirmed in the pick panel
    QString key;            // number or remark contains it
};
// The list of the kind: documents joined to handler (u_name) and partner (kh_name /
// ghs_name), newest first; payables and payments keep to the operator's suppliers when
// the setting restricts them.
QString listSql(const DocumentKind &kind, const ListFilter &filter, Params &params);

struct AccountDocInput {
    qint64 id = 0; // 0: a new document
    QString partnerSn, partnerName;
    QString date; // "yyyy-MM-dd"
    double amount = 0;
    double roundOff = 0;
    QString account; // the account's name (collections and payments)
    QString handlerSn;
    QString note;
    // A settlement of one document: its own kind text ("单据收款"), the settled document's
    // number (gl_djh2) and the text written before the trimmed note.
    QString kindText;
    QString linkedBillNo;
    QString notePrefix;
};
struct SaveResult {
    QString refusal; // the message when refused; empty when saved
    QString billNo;
};
// Checks the input (amount, handler, account, a modified document still unaudited) and
// writes it; a new document's number is drawn for its date inside the transaction.
SaveResult saveAccountDocument(Database &db, const DocumentKind &kind, const AccountDocInput &input);

// Whether the table holds the document audited.
bool isAudited(Database &db, const QString &billNo);
// Audits the document by its kind's posting when the table holds it unaudited; true when
// it was audited now.
bool auditAccountDocument(Database &db, const DocumentKind &kind, const QString &billNo);
// Takes the audit back when the table holds it audited; true when it was cancelled now.
bool cancelAccountDocument(Database &db, const DocumentKind &kind, const QString &billNo);
// Deletes an unaudited document; a collection or payment made against a document gives its
// amount back to that document's collected or paid amount. The refusal text, or empty.
QString deleteAccountDocument(Database &db, const DocumentKind &kind, qint64 id);

// The document as its note prints it (handler u_name, partner name as hy_name / ghs_name).
Rows noteRows(Database &db, const QString &billNo);
// The balance the note shows: the partner's current balance, plus the amount of a
// registration that is not yet audited.
QString noteBalance(Database &db, const DocumentKind &kind, const QString &billNo);

// The shortest decimal text of an amount, as the log writes it.
QString amountText(double amount);

} // namespace accounts
