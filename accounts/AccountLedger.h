// The customer and supplier account ledgers without a window: the statements of the
// document, summary and detail views over the running account jxc_ysyfk, the
// recalculation of every account's running balance, and the checks before a purchase
// document is paid from the document view. The two ledgers differ only in their side.
#pragma once
#include "database/Database.h"

#include <QString>
#include <functional>

namespace accounts {

// What differs between the receivable (members) and the payable (suppliers) ledger.
struct LedgerSide {
    QString type;        // k_type: "kh" / "ghs"
    bool member = true;  // accounts are members (jxc_hyxx) or suppliers (jxc_ghsxx)
    QString caption;     // "应收款管理" / "应付款管理"
    QString recalcCaption, recalcQuestion;
    // Kind texts of the rows.
    QString opening, before, due, paid, sale, saleReturn, closing;
    QString dueKind, paidKind;     // "YS", "SK" / "YF", "FK"
    QString saleFlag, returnFlag;  // goods-ledger flags "xs", "xt" / "cj", "ct"
    // Captions.
    QString codeCaption, nameCaption, wayCaption, openingCaption, dueCaption, paidCaption, closingCaption,
        amountCaption, allPartners, hideZero, nameLabel;
    QString layout;      // grid layout name "yskgl" / "yfkgl"
    QString mark;        // a_mark of the detail view's scratch rows
    // Templates and their datasets (without ".fr3"); the receivable summary is ours too.
    QString documentsTemplate, summaryTemplate, detailsTemplate;
};
const LedgerSide &ReceivableSide();
const LedgerSide &PayableSide();

struct LedgerFilter {
    QString from;         // "yyyy-MM-dd"
    QString to;           // the end of the second date, "yyyy-MM-dd 23:59:59"
    QString toDay;        // the second date "yyyy-MM-dd"
    bool byPartner = false;
    QString partnerSn;    // the account last picked
    QString handlerSn;    // "" or "-1": every handler
    QString handlerName;  // the goods-ledger lines name their handler
    QString key;          // number or note contains it ("" none)
    bool hideZero = false;    // "期末应收为零的客户不显示"
    bool allPartners = false; // "所有客户" (summary)
    QString operatorName;     // owner of the detail view's scratch rows
    bool allHandlers() const { return handlerSn.isEmpty() || handlerSn == QLatin1String("-1"); }
};

// "单据表": an opening row per account (only for every handler), then the period entries
// whose handler has a staff row; ordered by account, date, opening first, id.
QString ledgerDocumentsSql(const LedgerSide &side, const LedgerFilter &f, Params &params);
// "汇总表": per account qcje, yfje, sfje and wfje.
QString ledgerSummarySql(const LedgerSide &side, const LedgerFilter &f, Params &params);
// "明细表": writes the operator's scratch rows (its accounts and their last entries before
// and up to the period) in one transaction and returns the statement that reads the rows.
QString prepareLedgerDetails(Database &db, const LedgerSide &side, const LedgerFilter &f, Params &params);

// Re-runs the running balances from the date of every account of the side in id order, or
// only of partnerSn when onePartner, in one transaction; progress(done, total) after each
// account. The number of accounts re-run.
int recalcLedgerAccounts(Database &db, const LedgerSide &side, bool onePartner, const QString &partnerSn,
                         const QString &fromDate, const std::function<void(int, int)> &progress = {});

// Why a document-view entry (number, k_sfje, k_yfje) may not be paid; "" when it may.
QString billPaymentRefusal(Database &db, const QString &billNo, double entryPaid, double entryDue);

} // namespace accounts
