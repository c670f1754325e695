// The invoice register's list statements and operations.
#include "accounts/InvoiceRegister.h"

#include "accounts/AccountDocs.h"
#include "common/BillNo.h"
#include "common/Invoice.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "database/Rounding.h"
#include "platform/Clock.h"

#include <cmath>

namespace invoices {

namespace {

// Builds the four list statements over jxc_fpdjb and carries out the changes to its rows, for the
// purchase or the sales side as the given InvoiceSide tells. The statement builders run nothing:
// they return the text and fill params in the order of its question marks, so text and parameters
// must be changed together. A row is pending while fp_check is 0 and counted otherwise, and the
// balance lookups read counted rows alone. Changes to an existing row read it again in the state
// they need and give up without a commit when it no longer fits; all but modifyManualInvoice then
// re-run the partner's balances.
QString u(const char *text) { return QString::fromUtf8(text); }

// The partner join of a view: the name under the side's column, suppliers kept to the
// active ones where the side asks for it.
QString partnerJoin(const InvoiceSide &side, const QString &alias, const QString &rows)
{
    // This is an inner join, so a row whose partner is not in the partner table drops out of the
    // list. `rows` is the alias that owns fp_ghskh: f for register rows, s for the grouped rows of
    // ledgerSummarySql.
    QString sql = u(" join ") + side.partnerTable + u(" ") + alias + u(" on ") + alias + u(".") + side.partnerCode
                  + u(" = ") + rows + u(".fp_ghskh");
    if (side.activeOnly)
        sql += u(" and ") + alias + u(".ghs_forbid = 0");
    return sql;
}

QString nameColumn(const InvoiceSide &side, const QString &alias)
{
    // The member name is hy_name in its table but kh_name in the result, because the window's
    // grids look it up under side.partnerName.
    return side.type == QLatin1String("kh") ? alias + u(".hy_name as kh_name") : alias + u(".ghs_name");
}

// Date range, partner and keyword of the rows aliased `f`.
QString filterSql(const InvoiceFilter &f, Params &params, bool withKey = true)
{
    // Both bounds are inclusive, so `to` has to reach the end of its day to take in that day's
    // rows. The values are appended to params, so the caller must already have added those for the
    // question marks in front of this text.
    QString sql = u(" and f.fp_rq >= ? and f.fp_rq <= ?");
    params << f.from << f.to;
    if (f.byPartner) {
        sql += u(" and f.fp_ghskh = ?");
        params << f.partnerSn;
    }
    const QString key = SafeSQLText(f.key.trimmed());
    if (withKey && !key.isEmpty()) {
        sql += u(" and (f.gl_djh like ? escape '\\' or f.fp_no like ? escape '\\' or f.fp_note like ? escape '\\')");
        params << LikeContains(key) << LikeContains(key) << LikeContains(key);
    }
    return sql;
}

// fp_ljje of the partner's last counted row dated before the bound date, as a sub-select
// over the register's run part, which is kept in (type, partner, date, id) order.
QString openingRowId(const QString &partnerExpr)
{
    // Takes two parameters, the side's type and then the bound date. The comparison is strict:
    // with a bound of 2025-03-01 and counted rows 7 and 9, both of 2025-02-20, it yields 9, while
    // a row of 2025-03-01 belongs to the range itself. Without an earlier row it yields null.
    return u("(select r.id from jxc_fpdjb_run r where r.fp_type = ? and r.fp_ghskh = ") + partnerExpr
           + u(" and r.fp_check <> 0 and r.fp_rq < ? order by r.fp_rq desc, r.id desc limit 1)");
}

InvoiceResult refused(const QString &text) { return {text, {}, 0}; }

void log(Database &db, const InvoiceSide &side, const char *what, const QString &partnerSn, double amount)
{
    WriteLog(db, u(what) + side.logPartner + partnerName(db, side, partnerSn) + u("，金额：")
                     + accounts::amountText(amount));
}

} // namespace

const InvoiceSide &purchaseSide()
{
    static const InvoiceSide s{.type = u("ghs"),
                               .manualKind = u("CP"),
                               .documentKind = u("CJ"),
                               .returnKind = u("CT"),
                               .partnerTable = u("jxc_ghsxx"),
                               .partnerCode = u("ghs_sn"),
                               .partnerName = u("ghs_name"),
                               .activeOnly = true,
                               .logPartner = u("供货商："),
                               .allPartners = u("所有供货商"),
                               .pendingDetailReport = u("fpcgdshmxb"),
                               .pendingSummaryReport = u("fpcgdshhzb"),
                               .ledgerDetailReport = u("fpcgmxb"),
                               .ledgerSummaryReport = u("fpcghzb")};
    return s;
}

// partnerName differs from the table's column here: kh_name exists only as the alias given by
// nameColumn, while jxc_hyxx itself has hy_name. Statements that read the table directly must use
// hy_name.
const InvoiceSide &salesSide()
{
    static const InvoiceSide s{.type = u("kh"),
                               .manualKind = u("XP"),
                               .documentKind = u("XS"),
                               .returnKind = u("XT"),
                               .partnerTable = u("jxc_hyxx"),
                               .partnerCode = u("hy_sn"),
                               .partnerName = u("kh_name"),
                               .activeOnly = false,
                               .logPartner = u("客户："),
                               .allPartners = u("所有客户"),
                               .pendingDetailReport = u("fpxsdshmxb"),
                               .pendingSummaryReport = u("fpxsdshhzb"),
                               .ledgerDetailReport = u("fpxsmxb"),
                               .ledgerSummaryReport = u("fpxshzb")};
    return s;
}

QString pendingDetailSql(const InvoiceSide &side, const InvoiceFilter &f, Params &params)
{
    params = {side.type};
    QString sql =
        u("select f.id, f.gl_djh, f.fp_rq, f.fp_no, f.fp_yfje, f.fp_kpje, f.fp_djtxt, f.fp_djlx, f.fp_ghskh, ")
        + nameColumn(side, u("p")) + u(", u.u_name, f.u_sn, f.a_name, f.fp_note, f.fp_kprq from jxc_fpdjb f")
        + partnerJoin(side, u("p"), u("f"))
        + u(" join jxc_user u on u.u_sn = f.u_sn where f.fp_type = ? and f.fp_check = 0");
    sql += filterSql(f, params);
    return sql + u(" order by f.id desc");
}

QString pendingSummarySql(const InvoiceSide &side, const InvoiceFilter &f, Params &params)
{
    params = {side.type};
    QString sql = u("select f.fp_ghskh, ") + nameColumn(side, u("p"))
                  + u(", sum(f.fp_yfje) as wkje from jxc_fpdjb f join ") + side.partnerTable + u(" p on p.")
                  + side.partnerCode + u(" = f.fp_ghskh where f.fp_type = ? and f.fp_check = 0");
    sql += filterSql(f, params);
    return sql + u(" group by f.fp_ghskh, ") + (side.type == QLatin1String("kh") ? u("p.hy_name") : u("p.ghs_name"))
           + u(" order by f.fp_ghskh");
}

// The values follow the question marks from left to right: the from-date shown on the opening row,
// type and from-date of the sub-select, the partner if given, then type and filter of the second
// half. With partner and keyword that makes 1 + 2 + 1 + 1 + 6 = 11 values.
QString ledgerDetailSql(const InvoiceSide &side, const InvoiceFilter &f, Params &params)
{
    // Opening rows: the partner filter applies, the keyword does not.
    QString partners = u("select x.") + side.partnerCode + u(" as sn, ") + openingRowId(u("x.") + side.partnerCode)
                       + u(" as lid from ") + side.partnerTable + u(" x where 1 = 1");
    params = {side.type, f.from};
    if (side.activeOnly)
        partners += u(" and x.ghs_forbid = 0");
    if (f.byPartner) {
        partners += u(" and x.") + side.partnerCode + u(" = ?");
        params << f.partnerSn;
    }
    // The opening row shows the fp_ljje of the partner's last earlier row as both opening and
    // closing balance, with zero amounts. It keeps that row's real id but an empty number, which
    // is how the window tells it apart. A partner without an earlier row has a null lid and drops
    // out at the join.
    QString sql =
        u("select * from (select f.id, f.fp_ghskh, ") + nameColumn(side, u("p"))
        + u(", ? as fp_rq, '' as gl_djh, '' as fp_no, f.fp_ljje as fp_qcje, 0 as fp_yfje, 0 as fp_kpje, "
            "f.fp_ljje, '期初应开' as fp_djtxt, '' as fp_djlx, '' as fp_kprq, u.u_name, f.u_sn, '' as a_name, "
            "'' as fp_note, 0 as px from (")
        + partners + u(") o join jxc_fpdjb f on f.id = o.lid") + partnerJoin(side, u("p"), u("f"))
        + u(" join jxc_user u on u.u_sn = f.u_sn");
    params.prepend(f.from); // the opening row's date comes first in the text
    sql += u(" union all select f.id, f.fp_ghskh, ") + nameColumn(side, u("p"))
           + u(", f.fp_rq, f.gl_djh, f.fp_no, f.fp_qcje, f.fp_yfje, f.fp_kpje, f.fp_ljje, f.fp_djtxt, f.fp_djlx, "
               "f.fp_kprq, u.u_name, f.u_sn, f.a_name, f.fp_note, 1 as px from jxc_fpdjb f")
           + partnerJoin(side, u("p"), u("f"))
           + u(" join jxc_user u on u.u_sn = f.u_sn where f.fp_type = ? and f.fp_check <> 0");
    params << side.type;
    sql += filterSql(f, params);
    // The outer select lets one order cover both halves. px decides a tie on the date: an opening
    // row and a document both dated 2025-03-01 sort as 0 and 1.
    return sql + u(") t order by fp_ghskh, fp_rq, px, id");
}

QString ledgerSummarySql(const InvoiceSide &side, const InvoiceFilter &f, Params &params)
{
    // The opening balance stands in the select list, ahead of the inner statement, so its type and
    // from-date come first and the inner type third; filterSql then adds the rest.
    params = {side.type, f.from, side.type};
    QString inner = u("select f.fp_ghskh, sum(f.fp_yfje) as yfje, sum(f.fp_kpje) as kpje from jxc_fpdjb f "
                      "where f.fp_type = ? and f.fp_check <> 0");
    inner += filterSql(f, params);
    inner += u(" group by f.fp_ghskh");
    const QString opening = u("coalesce((select r.fp_ljje from jxc_fpdjb_run r where r.fp_type = ? and r.fp_ghskh = "
                              "s.fp_ghskh and r.fp_check <> 0 and r.fp_rq < ? order by r.fp_rq desc, r.id desc "
                              "limit 1), 0)");
    // The closing figure is worked out from the other three: an opening 100, 50 due and 30
    // invoiced give 120. The opening falls back to 0 through coalesce, as a null would make wfje
    // null too.
    QString sql = u("select t.*, t.qcje + t.yfje - t.kpje as wfje from (select s.fp_ghskh, ") + nameColumn(side, u("p"))
                  + u(", ") + opening + u(" as qcje, s.yfje, s.kpje from (") + inner + u(") s")
                  + partnerJoin(side, u("p"), u("s")) + u(") t order by t.fp_ghskh");
    return sql;
}

QString currentBalance(Database &db, const InvoiceSide &side, const QString &partnerSn)
{
    const auto row = db.one(u("select fp_ljje from jxc_fpdjb_run where fp_type = ? and fp_ghskh = ? and fp_check <> 0 "
                              "order by fp_rq desc, id desc limit 1"),
                            {side.type, partnerSn});
    return row ? accounts::amountText(row->num("fp_ljje")) : QString();
}

QString partnerName(Database &db, const InvoiceSide &side, const QString &partnerSn)
{
    const QString column = side.type == QLatin1String("kh") ? u("hy_name") : u("ghs_name");
    return db.text(u("select ") + column + u(" from ") + side.partnerTable + u(" where ") + side.partnerCode
                       + u(" = ?"),
                   {partnerSn});
}

QString checkInput(const InvoiceInput &in)
{
    // This comes first because a NaN would pass the zero test below: its comparison with 0 is
    // false.
    if (!std::isfinite(in.amount))
        return u("开票金额不是有效的数字！");
    // Zero is judged after rounding, so at two decimals 0.004 is refused as 0 while 0.01 passes.
    // Negative amounts are let through.
    if (R(in.amount, AmountDecimals) == 0)
        return u("开票金额不能为0！");
    if (in.handlerSn.isEmpty())
        return u("经办人不能为空！");
    if (!FitsNumericColumn(in.amount))
        return u("开票金额超出可保存的范围！");
    return {};
}

InvoiceResult addManualInvoice(Database &db, const InvoiceSide &side, const InvoiceInput &in)
{
    if (const QString refusal = checkInput(in); !refusal.isEmpty())
        return refused(refusal);
    const double amount = R(in.amount, ColumnScale);
    const bool audited = IsTrue(AuditOnSave);
    Transaction tx(db);
    const QString billNo = GetNextBillNoForDate(db, u("jxc_fpdjb"), u("gl_djh"), side.manualKind, in.date);
    const double before = GetInvoiceBalanceBefore(db, in.partnerSn, side.type, 0, in.date).toDouble();
    // A manual invoice has nothing due, so it lowers the balance: 500 before and an amount of 120
    // give an fp_ljje of 380. When audited on saving, the audit date is the invoice date, whereas
    // auditRow takes today's.
    const qint64 id = db.insert(u("jxc_fpdjb"), {{"gl_djh", billNo},
                                                 {"fp_rq", in.date},
                                                 {"fp_no", in.invoiceNo.trimmed()},
                                                 {"fp_yfje", 0.0},
                                                 {"fp_sfje", 0.0},
                                                 {"fp_kpje", amount},
                                                 {"fp_qcje", 0.0},
                                                 {"fp_ljje", R(before - amount, ColumnScale)},
                                                 {"fp_flag", 1},
                                                 {"fp_type", side.type},
                                                 {"fp_djlx", side.manualKind},
                                                 {"fp_djtxt", u("增加发票")},
                                                 {"fp_note", in.note.trimmed()},
                                                 {"fp_ghskh", in.partnerSn},
                                                 {"fp_check", audited ? 1 : 0},
                                                 {"fp_checker", audited ? CurAdminName : QString()},
                                                 {"fp_chkrq", audited ? in.date : QString()},
                                                 {"fp_kprq", in.date},
                                                 {"u_sn", in.handlerSn},
                                                 {"a_name", CurAdminName}});
    // A pending row does not count, so the balances are re-run just for an audited one. The start
    // is the invoice date because a back-dated invoice also shifts the counted rows after it.
    if (audited)
        RecalcInvoiceBalances(db, in.partnerSn, side.type, in.date);
    log(db, side, "增加开票，", in.partnerSn, amount);
    tx.commit();
    return {{}, billNo, id};
}

InvoiceResult modifyManualInvoice(Database &db, const InvoiceSide &side, const InvoiceInput &in)
{
    if (const QString refusal = checkInput(in); !refusal.isEmpty())
        return refused(refusal);
    const double amount = R(in.amount, ColumnScale);
    Transaction tx(db);
    // The state is tested in the query, not taken from the list, because the row may have been
    // audited or deleted since the list was loaded.
    const auto row = db.one(u("select gl_djh, fp_ghskh from jxc_fpdjb where id = ? and fp_type = ? and fp_djlx = ? "
                              "and fp_check = 0"),
                            {in.id, side.type, side.manualKind});
    if (!row)
        return refused(u("该发票已审核或已被删除，不能修改！"));
    // The new date goes to fp_kprq alone; fp_rq and the number stay, so the row keeps its place by
    // date. No balance is re-run, because the row is pending and auditRow does that once it
    // counts.
    db.exec(
        u("update jxc_fpdjb set a_name = ?, u_sn = ?, fp_kpje = ?, fp_no = ?, fp_note = ?, fp_kprq = ? where id = ?"),
        {CurAdminName, in.handlerSn, amount, in.invoiceNo.trimmed(), in.note.trimmed(), in.date, in.id});
    log(db, side, "修改开票，", row->text(1), amount);
    tx.commit();
    return {{}, row->text(0), in.id};
}

bool deleteManualInvoice(Database &db, const InvoiceSide &side, qint64 id)
{
    Transaction tx(db);
    const auto row = db.one(u("select fp_ghskh, fp_rq from jxc_fpdjb where id = ? and fp_type = ? and fp_djlx = ? "
                              "and fp_check = 0"),
                            {id, side.type, side.manualKind});
    if (!row)
        return false;
    db.exec(u("delete from jxc_fpdjb where id = ?"), {id});
    RecalcInvoiceBalances(db, row->text(0), side.type, row->text(1));
    tx.commit();
    return true;
}

InvoiceResult registerInvoice(Database &db, const InvoiceSide &side, const InvoiceInput &in)
{
    if (const QString refusal = checkInput(in); !refusal.isEmpty())
        return refused(refusal);
    const double amount = R(in.amount, ColumnScale);
    Transaction tx(db);
    const auto row = db.one(u("select gl_djh, fp_ghskh, fp_rq from jxc_fpdjb where id = ? and fp_type = ? and "
                              "fp_djlx = ? and fp_check <> 0"),
                            {in.id, side.type, side.documentKind});
    if (!row)
        return refused(u("该单据已不在发票统计中，不能登记！"));
    // The amount replaces the earlier one: registering 30 on a row that holds 100 leaves 30, not
    // 130.
    db.exec(
        u("update jxc_fpdjb set a_name = ?, u_sn = ?, fp_kpje = ?, fp_no = ?, fp_note = ?, fp_kprq = ? where id = ?"),
        {CurAdminName, in.handlerSn, amount, in.invoiceNo.trimmed(), in.note.trimmed(), in.date, in.id});
    // The start is the document's fp_rq, not the invoice date, because the running balance is
    // ordered by fp_rq.
    RecalcInvoiceBalances(db, row->text(1), side.type, row->text(2));
    log(db, side, "发票登记，", row->text(1), amount);
    tx.commit();
    return {{}, row->text(0), in.id};
}

bool setAside(Database &db, const InvoiceSide &side, qint64 id)
{
    Transaction tx(db);
    const auto row = db.one(u("select fp_ghskh, fp_rq from jxc_fpdjb where id = ? and fp_type = ? and fp_check <> 0 "
                              "and coalesce(gl_djh, '') <> ''"),
                            {id, side.type});
    if (!row)
        return false;
    db.exec(u("update jxc_fpdjb set fp_check = 0, fp_checker = '', fp_chkrq = '' where id = ?"), {id});
    // The row has just stopped counting, so the balances that follow it must be carried on without
    // it.
    RecalcInvoiceBalances(db, row->text(0), side.type, row->text(1));
    tx.commit();
    return true;
}

bool auditRow(Database &db, const InvoiceSide &side, qint64 id)
{
    Transaction tx(db);
    // No kind is tested, so document rows that were set aside come back to the ledger this way as
    // well as manual invoices.
    const auto row = db.one(u("select fp_ghskh, fp_rq from jxc_fpdjb where id = ? and fp_type = ? and fp_check = 0"),
                            {id, side.type});
    if (!row)
        return false;
    db.exec(u("update jxc_fpdjb set fp_check = 1, fp_checker = ?, fp_chkrq = ? where id = ?"),
            {CurAdminName, Clock::today().toString(u("yyyy-MM-dd")), id});
    RecalcInvoiceBalances(db, row->text(0), side.type, row->text(1));
    tx.commit();
    return true;
}

bool checkDj(Database &db, const InvoiceSide &side, const QString &billNo)
{
    Transaction tx(db);
    const auto row = db.one(u("select id from jxc_fpdjb where gl_djh = ? and fp_type = ? and fp_check = 0 "
                              "order by id limit 1"),
                            {billNo, side.type});
    // auditRow opens its own transaction inside this one, so Transaction must allow nesting. With
    // several pending rows of one number the lowest id is audited and the rest stay pending.
    if (!row || !auditRow(db, side, row->integer("id")))
        return false;
    tx.commit();
    return true;
}

void recalcPartners(Database &db, const InvoiceSide &side, const QString &fromDate, const QString &partnerSn,
                    const std::function<void(int, int)> &progress)
{
    Transaction tx(db);
    QStringList partners;
    if (!partnerSn.isEmpty())
        partners << partnerSn;
    else
        for (const Row &r :
             db.query(u("select ") + side.partnerCode + u(" from ") + side.partnerTable + u(" order by id")))
            partners << r.text(0);
    for (int i = 0; i < partners.size(); ++i) {
        RecalcInvoiceBalances(db, partners[i], side.type, fromDate);
        // progress runs inside the open transaction, so the last call, such as 5 of 5, comes
        // before the commit.
        if (progress)
            progress(i + 1, int(partners.size()));
    }
    tx.commit();
}

} // namespace invoices
