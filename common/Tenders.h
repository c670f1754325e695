// Tender arithmetic of a counter payment: the split of the amount due over the six tenders
// (cash, stored value, bank card, voucher, WeChat Pay, Alipay), the rounding-off granted,
// the change, the amount received, the checks before a payment is confirmed and the tender
// text of the receipt. Amounts are money with two decimals.
#pragma once
#include <QString>

namespace Tenders {

struct Split {
    double cash = 0;
    double storedValue = 0;
    double bankCard = 0;
    double voucher = 0;
    double wechat = 0;
    double alipay = 0;
    double roundOff = 0; // granted to the customer, not a tender
};

// Sum of the six tenders.
double tendered(const Split &s);
// Change = rounding-off + tenders − due, rounded to two decimals (negative: too little paid).
double change(double due, const Split &s);
// What the shop keeps: tenders − change.
double received(const Split &s, double changeGiven);

// The split a payment dialog opens with: all in cash, or all from stored value when the
// balance covers the amount due. The stored-value tender is offered unless the balance
// text is exactly "0".
struct Proposal {
    Split split;
    bool storedValueEnabled = true;
};
Proposal propose(double due, const QString &balanceText);

// The checks of confirming, in order. A refusal stops; a question needs a yes.
struct Check {
    QString refusal;  // text of the refusal box ("" = none)
    QString question; // text of the question ("" = none)
    bool ok() const { return refusal.isEmpty(); }
};
struct Context {
    double due = 0;
    double balance = 0; // the member's stored value
    bool storedValueEnabled = true;
    bool memberShown = true;  // the caller shows a member
    double roundOffLimit = 0; // the operator's a_zreoje
};
// 1. change below 0; 2. rounding-off above the limit; 3. cash above both the due and 99999;
// 4. stored value above the due less the rounding-off (no change is paid out of stored
// value); 5. the tenders less the change must equal the due less the rounding-off; then
// the question when the balance is below the due (stored value may go below zero on yes).
Check check(const Context &context, const Split &s);

// Tender text of the receipt: the name of the only positive tender ("现金结账", "储值卡结账",
// "银行卡结账", "代金券结账", "微信结账", "支付宝结账"), "联合结账" for several, "" for none.
QString tenderText(const Split &s);

// A refund rounded up to the decimals of the counter payment (cs_posfkws, "" = 2): cut there,
// and one unit of the last place kept added when something was cut off (12.345 with "2" gives
// 12.35, with "0" 13).
double roundRefundUp(double total, const QString &decimals);

} // namespace Tenders
