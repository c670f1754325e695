// Cash out, cash in and transfers, the journal's searches and its vouchers.
#include "finance/CashBank.h"

#include "common/BillNo.h"
#include "common/CashJournal.h"
#include "common/DocumentKind.h"
#include "common/Ledger.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "finance/VoucherBoxes.h"

#include <cmath>

namespace finance {

namespace {

// Table and column in which document numbers are drawn; cash out, cash in and transfers share them
// and differ by prefix.
const QString journal = QStringLiteral("jxc_xjyh");
const QString number = QStringLiteral("gl_djh");

const DocumentKind &kindOf(CashEntryKind k) { return k == CashEntryKind::Out ? CashOutKind() : CashInKind(); }

// The journal keeps money leaving an account as negative: a cash out of 200 is stored as −200, a
// cash in of 200 as 200.
double signedAmount(const CashEntry &e) { return e.kind == CashEntryKind::Out ? -e.amount : e.amount; }

QString storedNote(const QString &note) { return SafeNameText(note.trimmed()); }

// Fills a journal row that waits for audit. The amount must come already signed, since no sign is
// applied here.
CashJournalRow pendingRow(const QString &billNo, const QString &kind, const QString &date, double amount,
                          const QString &account, const QString &handler, const QString &note)
{
    CashJournalRow r;
    r.date = date;
    r.billNo = billNo;
    r.kind = kind;
    r.amount = amount;
    r.account = account;
    r.handler = handler;
    r.note = storedNote(note);
    r.operatorName = CurAdminName;
    r.pending = true;
    return r;
}

// The period, the account and the typed key, as both pages filter.
QString conditions(const JournalFilter &f, Params &params, bool withKey)
{
    // The text starts after an "and" that the caller has written. Both bounds are inclusive and
    // compared as text, which follows the calendar for "yyyy-MM-dd".
    QString where = QStringLiteral(" xj_rq >= ? and xj_rq <= ?");
    // Values are appended in the order of their question marks: from, to, account, then the key's.
    // A new condition must keep text and values in step.
    params << f.from << f.to;
    if (!f.account.isEmpty()) {
        where += QStringLiteral(" and xj_kmmc = ?");
        params << f.account;
    }
    if (withKey)
        where += AnyColumnContains({QStringLiteral("gl_djh"), QStringLiteral("xj_dlx"), QStringLiteral("ghs_name"),
                                    QStringLiteral("xj_note")},
                                   f.key, params);
    return where;
}

QVector<report::ReportVariable> voucherVariables(const QString &title, const QString &operatorName,
                                                 const QString &handler, const QString &kindText,
                                                 const QString &account, const QString &note, const QString &date,
                                                 const QString &billNo, double amount)
{
    const VoucherAmount figures = VoucherFigures(amount, CurrencySymbol);
    QVector<report::ReportVariable> v{{QStringLiteral("bTitle"), CompanyShortName + title},
                                      {QStringLiteral("aname"), operatorName},
                                      {QStringLiteral("uname"), handler},
                                      {QStringLiteral("fymc"), kindText},
                                      {QStringLiteral("fkfs"), account},
                                      {QStringLiteral("pnote"), note},
                                      {QStringLiteral("rq"), date},
                                      {QStringLiteral("gldjh"), billNo},
                                      {QStringLiteral("sf"), figures.capitals}};
    // Names and digits are paired by index, so box i of the figures must belong to name i.
    for (std::size_t i = 0; i < kVoucherBoxNames.size(); ++i)
        v.append({QString::fromLatin1(kVoucherBoxNames[i]), figures.boxes[i]});
    return v;
}

} // namespace

QString CheckCashEntry(const CashEntry &entry)
{
    // Only zero is refused, not a negative amount: a cash out of −50 is stored as +50. NaN is not
    // equal to 0 and falls to the next test.
    if (entry.amount == 0)
        return QStringLiteral("金额必须填写！");
    if (!std::isfinite(entry.amount) || !FitsNumericColumn(entry.amount))
        return QStringLiteral("金额超出允许的范围！");
    if (entry.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    // A row without an account would count in no balance.
    if (entry.account.isEmpty())
        return QStringLiteral("请选择账户！");
    return {};
}

QString SaveCashEntry(Database &db, const CashEntry &entry)
{
    const DocumentKind &kind = kindOf(entry.kind);
    Transaction tx(db);
    // The number is drawn and its row written in one transaction; split apart, a second operator
    // could draw the same number in between.
    const QString billNo = GetNextBillNoForDate(db, journal, number, kind.prefix, entry.date);
    // The caption becomes xj_dlx, the text by which JournalVoucher later tells receipts from
    // payments.
    AddCashJournalRow(db, pendingRow(billNo, kind.caption, entry.date, signedAmount(entry), entry.account,
                                     entry.handler, entry.note));
    tx.commit();
    return billNo;
}

bool ChangeCashEntry(Database &db, qint64 rowId, const CashEntry &entry)
{
    RequireFits(entry.amount, QStringLiteral("金额"));
    Transaction tx(db);
    // Writes through the journal's view count no changed rows: the row is looked up first.
    if (!db.one(QStringLiteral("select 1 from jxc_xjyh where id = ? and xj_chk = '0'"), {rowId}))
        return false;
    // The kind is not rewritten, so entry.kind must be that of the row; it only decides the sign
    // here.
    db.exec(QStringLiteral("update jxc_xjyh set xj_rq = ?, u_name = ?, xj_je = ?, xj_kmmc = ?, xj_note = ? "
                           "where id = ? and xj_chk = '0'"),
            {entry.date, entry.handler, R(signedAmount(entry), ColumnScale), entry.account, storedNote(entry.note),
             rowId});
    tx.commit();
    return true;
}

QString CheckTransfer(Database &db, const CashTransfer &t)
{
    if (t.from == t.to)
        return QStringLiteral("出款、入款不能为同一个账户！");
    // Written as a negation so that NaN is refused too: each comparison with NaN is false.
    // Infinity passes and is caught by the next test.
    if (!(t.amount > 0))
        return QStringLiteral("金额必须大于0！");
    if (!std::isfinite(t.amount) || !FitsNumericColumn(t.amount))
        return QStringLiteral("金额超出允许的范围！");
    if (t.handler.isEmpty())
        return QStringLiteral("请选择经办人！");
    // Only audited rows count; pending documents do not lower the balance.
    if (t.amount > GetAccountBalance(db, t.from).toDouble())
        return QStringLiteral("转出的金额不能大于出款账户中的金额！");
    return {};
}

QString SaveTransfer(Database &db, const CashTransfer &t, QString *refusal)
{
    const DocumentKind &kind = CashTransferKind();
    // The balance is tested again under the write lock the number is drawn in.
    Transaction tx(db);
    const QString why = CheckTransfer(db, t);
    // Set on success as well, to an empty text, so the caller's variable never keeps an old
    // refusal.
    if (refusal)
        *refusal = why;
    if (!why.isEmpty())
        return {};
    const QString billNo = GetNextBillNoForDate(db, journal, number, kind.prefix, t.date);
    // Both legs carry one number and opposite amounts: moving 300 writes −300 on the source and
    // +300 on the target, so the total over all accounts is unchanged.
    AddCashJournalRow(db, pendingRow(billNo, kind.caption, t.date, -t.amount, t.from, t.handler, t.note));
    AddCashJournalRow(db, pendingRow(billNo, kind.caption, t.date, t.amount, t.to, t.handler, t.note));
    tx.commit();
    return billNo;
}

void DeleteCashDocument(Database &db, const QString &billNo)
{
    Transaction tx(db);
    // Deleting by number takes both legs of a waiting transfer at once. Audited rows of that
    // number stay.
    db.exec(QStringLiteral("delete from jxc_xjyh where gl_djh = ? and xj_chk = '0'"), {billNo});
    tx.commit();
}

void RecalcCashAccounts(Database &db, const QString &account, const QString &fromDate,
                        const std::function<void(int, int)> &progress)
{
    Transaction tx(db);
    QStringList accounts;
    // An empty name stands for every account in jxc_yhzh; a given name is used as it is, without
    // looking it up there.
    if (account.isEmpty()) {
        for (const Row &r : db.query(QStringLiteral("select yh_name from jxc_yhzh order by id")))
            accounts << r.text(0);
    } else {
        accounts << account;
    }
    for (int i = 0; i < accounts.size(); ++i) {
        // Reports accounts finished before the current one: with three accounts the calls are 0, 1
        // and 2 of 3, then 3 of 3 after the loop. The last call comes before the commit.
        if (progress)
            progress(i, accounts.size());
        RecalcAccountBalances(db, accounts.at(i), fromDate);
    }
    if (progress)
        progress(accounts.size(), accounts.size());
    tx.commit();
}

QString PendingSql(const JournalFilter &f, Params &params)
{
    return QStringLiteral("select * from jxc_xjyh where xj_chk = '0' and") + conditions(f, params, true)
           + QStringLiteral(" order by id desc");
}

QString DetailSql(const JournalFilter &f, Params &params)
{
    return QStringLiteral("select * from jxc_xjyh where xj_chk = '1' and") + conditions(f, params, true)
           + QStringLiteral(" order by xj_kmmc, xj_rq, id");
}

QString SummarySql(const JournalFilter &f, Params &params)
{
    // The closing subquery stands first in the text, so its bound comes first: the values run to,
    // from, to, then account and key.
    params << f.to;
    // Takes the running balance of the account's last audited row up to the end bound; on the same
    // date the higher id wins. The start bound plays no part, so a row from before the period can
    // supply it.
    const QString closing = QStringLiteral(
        "(select c.xj_ljje from jxc_xjyh_run c where c.xj_kmmc = s.xj_kmmc and c.xj_chk = '1' and c.xj_rq <= ? "
        "order by c.xj_rq desc, c.id desc limit 1)");
    // The inner select sums the filtered rows per account; the closing balance is then fetched for
    // each resulting account through s.xj_kmmc. An account without a matching row does not appear,
    // even if it has a balance.
    return QStringLiteral("select s.xj_kmmc, s.sfje, ") + closing
           + QStringLiteral(" as ljje from (select xj_kmmc, sum(xj_je) as sfje from jxc_xjyh where xj_chk = '1' and")
           + conditions(f, params, true) + QStringLiteral(" group by xj_kmmc) s order by s.xj_kmmc");
}

QVector<report::ReportVariable> JournalVoucher(Database &db, qint64 rowId)
{
    const auto r = db.one(QStringLiteral("select * from jxc_xjyh where id = ?"), {rowId});
    // A row deleted meanwhile gives an empty list, which the caller must tell apart from a
    // voucher.
    if (!r)
        return {};
    const QString kind = r->text(QStringLiteral("xj_dlx"));
    const double je = r->num(QStringLiteral("xj_je"));
    // Both legs of a transfer have the same kind, so the sign decides: +300 is a receipt, −300 a
    // payment.
    const bool receipt = kind == CashInKind().caption || (kind == CashTransferKind().caption && je > 0);
    // Payments are negated back to the money moved: −80 prints as 80. A payment stored as +50
    // prints as −50.
    return voucherVariables(receipt ? QStringLiteral("收款单") : QStringLiteral("付款单"), r->text(QStringLiteral("a_name")),
                            r->text(QStringLiteral("u_name")), kind, r->text(QStringLiteral("xj_kmmc")),
                            r->text(QStringLiteral("xj_note")), r->text(QStringLiteral("xj_rq")),
                            r->text(QStringLiteral("gl_djh")), receipt ? je : -je);
}

QVector<report::ReportVariable> EntryVoucher(const CashEntry &entry, const QString &operatorName)
{
    const bool out = entry.kind == CashEntryKind::Out;
    // The amount goes in as typed, without the sign the journal would store, and the number is
    // left empty because none is drawn before saving.
    return voucherVariables(out ? QStringLiteral("付款单") : QStringLiteral("收款单"), operatorName, entry.handler,
                            entry.account + (out ? QStringLiteral("(出款)") : QStringLiteral("(进款)")),
                            entry.account, entry.note.trimmed(), entry.date, QString(), entry.amount);
}

} // namespace finance
