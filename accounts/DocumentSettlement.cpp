// Settlement of one document.
#include "accounts/DocumentSettlement.h"

#include "accounts/AccountDocs.h"
#include "common/Ledger.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

#include <cmath>

namespace accounts {

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Where each kind of document keeps what a settlement reads and writes.
struct SourceTable {
    // All members are table or column names that get spliced into SQL text, so they must stay
    // fixed literals and never come from input.
    const char *table, *key, *due, *paid, *later, *note, *account, *partner;
};

// sourceOf picks rows by index, so the order is fixed: 0 sales slip, 1 sales return, 2 purchase
// receipt, 3 purchase return. A new row belongs at the end.
const SourceTable kSources[] = {
    {"jxc_lsxsd", "gl_djh", "ls_yfje", "ls_sfje", "ls_hkje", "ls_note", "ls_kmmc", "kh_sn"},
    {"jxc_xsthd", "gl_djh", "th_yfje", "th_sfje", "th_hkje", "th_note", "th_kmmc", "kh_sn"},
    {"jxc_jhd", "j_sn", "j_yfje", "j_sfje", "j_hkje", "j_note", "j_kmmc", "ghs_sn"},
    {"jxc_thd", "gl_djh", "th_yfje", "th_sfje", "th_hkje", "th_note", "th_kmmc", "ghs_sn"},
};

// The collection flag is looked at before the prefix, so it must agree with the number: "CT..."
// passed with collection true would be looked up among the sales slips.
const SourceTable &sourceOf(const QString &billNo, bool collection)
{
    if (collection)
        return billNo.startsWith(QLatin1String("XT")) ? kSources[1] : kSources[0];
    return billNo.startsWith(QLatin1String("CT")) ? kSources[3] : kSources[2];
}

QString col(const char *name) { return QLatin1String(name); }

} // namespace

// With due 100, paid 30 and paidLater 20 this gives 50; a return with due -80 and paid -50 gives
// -30.
double SettledDocument::open() const { return due - paid - paidLater; }

// Any other number, the empty one included, counts as the payment side.
bool isCollectionSide(const QString &billNo)
{
    return billNo.startsWith(QLatin1String("XS")) || billNo.startsWith(QLatin1String("XT"));
}

SettledDocument readSettledDocument(Database &db, const QString &billNo, bool collection)
{
    const SourceTable &s = sourceOf(billNo, collection);
    const QString partner = collection ? u(" join jxc_hyxx p on p.hy_sn = d.kh_sn")
                                       : u(" join jxc_ghsxx p on p.ghs_sn = d.ghs_sn");
    const QString name = collection ? u("p.hy_name") : u("p.ghs_name");
    // Column names cannot be bound as parameters, so they are spliced in, while the number itself
    // is bound. The aliases due, paid and later let one reader serve all four tables; the first
    // five columns are read by position, so their order must match the text(0) to text(4) calls
    // below.
    const auto row = db.one(u("select d.") + col(s.partner) + u(", ") + name + u(", s.u_name, d.") + col(s.account)
                                + u(", d.") + col(s.note) + u(", d.") + col(s.due) + u(" as due, d.") + col(s.paid)
                                + u(" as paid, d.") + col(s.later) + u(" as later from ") + col(s.table) + u(" d") + partner
                                + u(" join jxc_user s on s.u_sn = d.u_sn where d.") + col(s.key) + u(" = ?"),
                            {billNo});
    SettledDocument d;
    d.billNo = billNo;
    if (!row)
        return d;
    d.found = true;
    d.partnerSn = row->text(0);
    d.partnerName = row->text(1);
    d.handlerName = row->text(2);
    d.accountName = row->text(3);
    d.note = row->text(4);
    d.due = row->num("due");
    d.paid = row->num("paid");
    d.paidLater = row->num("later");
    return d;
}

// The input checks run before the transaction opens. Every refusal after that returns ahead of
// tx.commit(), so the account document and the change to the settled document are kept together or
// not at all.
SettlementResult saveSettlement(Database &db, const SettlementInput &in)
{
    const DocumentKind &kind = in.collection ? CollectionKind() : PaymentKind();
    const QString word = in.collection ? u("收款") : u("付款");
    // This has to come first: NaN compares unequal to 0 and would pass the next check.
    if (!std::isfinite(in.amount))
        return {u("金额不是有效的数字！"), {}};
    // Only zero is refused here; negative amounts must pass because returns are settled with them.
    if (in.amount == 0)
        return {word + u("不能为0！"), {}};
    if (in.handlerSn.isEmpty())
        return {u("经办人不能为空！"), {}};
    // Nothing is booked when the debt is only cleared, so no account is needed then.
    if (!in.clearDebt && in.account.isEmpty())
        return {word + u("账户不能为空！"), {}};
    if (!FitsNumericColumn(in.amount))
        return {word + u("金额超出可保存的范围！"), {}};

    const SourceTable &s = sourceOf(in.billNo, in.collection);
    const QString note = SafeSQLText(in.note.trimmed());
    const double amount = R(in.amount, ColumnScale);
    Transaction tx(db);
    // Read again inside the transaction instead of relying on what the dialog showed, since the
    // partner and the old note feed the writes below.
    const SettledDocument doc = readSettledDocument(db, in.billNo, in.collection);
    if (!doc.found)
        return {u("该单据不存在！"), {}};
    QString number;
    QString added;
    if (in.clearDebt) {
        added = u("  单据清款:") + amountText(amount) + u("，清款日期：") + in.date + u(" ") + note;
    } else {
        AccountDocInput a;
        a.partnerSn = doc.partnerSn;
        a.partnerName = doc.partnerName;
        a.date = in.date;
        a.amount = amount;
        a.account = in.account;
        a.handlerSn = in.handlerSn;
        a.note = note;
        a.kindText = u("单据") + word;
        // Ties the new account document to the settled one; notePrefix repeats the same number in
        // readable form.
        a.linkedBillNo = in.billNo;
        a.notePrefix = u("单据【") + in.billNo + u("】") + word + u(" ");
        const SaveResult saved = saveAccountDocument(db, kind, a);
        if (!saved.refusal.isEmpty())
            return {saved.refusal, {}};
        number = saved.billNo;
        // Posting happens in the same transaction, so an exception here also prevents the new
        // document from being committed.
        if (IsTrue(AuditOnSave))
            auditAccountDocument(db, kind, number);
        added = u("  ") + word + u(":") + number + u("金额:") + amountText(amount) + u("，") + word + u("日期：") + in.date
                + u(" ") + note;
    }
    // The amount is added to what is stored, with NULL counted as 0: 20 stored and 30 settled
    // gives 50, so part settlements add up. The note keeps its first 200 characters; an old note
    // of 190 leaves room for 10 of the added text.
    db.exec(u("update ") + col(s.table) + u(" set ") + col(s.later) + u(" = R(coalesce(") + col(s.later)
                + u(", 0) + ?, 8), ") + col(s.note) + u(" = ? where ") + col(s.key) + u(" = ?"),
            {amount, (doc.note + added).left(200), in.billNo});
    tx.commit();
    return {{}, number};
}

} // namespace accounts
