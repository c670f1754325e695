// Statements and recalculation of the account ledgers.
#include "accounts/AccountLedger.h"

#include "common/Accounts.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"

#include <tuple>

namespace accounts {

namespace {

// Decodes the UTF-8 literals of this file. Adjacent literals are joined by the compiler before the
// call, so a long statement can be split over several source lines.
QString u(const char *text) { return QString::fromUtf8(text); }

// The columns of a goods line in the detail view; entries carry them empty.
const char *const kGoodsColumns = "g.g_sn, g.g_name, g.gg_name, g.color_name, g.dw_name, g.gl_cbj, g.gl_lsj, g.gl_dj, "
                                  "g.gl_dzl, g.gl_sl, g.gl_zcb, g.gl_je, g.gl_tax, g.gl_taxdj, g.gl_taxje";
// Stands in for kGoodsColumns in the rows that have no goods line. Both lists must keep the same
// 15 columns in the same order, because the parts of the union are matched by position. The
// aliases are needed too: the first part of the detail union uses this list, and it gives the
// union its column names.
const char *const kNoGoods = "'' as g_sn, '' as g_name, '' as gg_name, '' as color_name, '' as dw_name, 0 as gl_cbj, "
                             "0 as gl_lsj, 0 as gl_dj, 0 as gl_dzl, 0 as gl_sl, 0 as gl_zcb, 0 as gl_je, 0 as gl_tax, "
                             "0 as gl_taxdj, 0 as gl_taxje";

// Refers to alias p, so the statement using it must also contain partnerJoin.
QString nameColumn(const LedgerSide &side) { return side.member ? u("p.hy_name") : u("p.ghs_name"); }

// Joins the account code to its member or supplier as p; suppliers only in use and, when
// the setting limits them, those of the operator's warehouses.
QString partnerJoin(const LedgerSide &side, const QString &code, Params &params)
{
    if (side.member)
        return u(" join jxc_hyxx p on p.hy_sn = ") + code;
    // An inner join: a supplier that is forbidden or has no row takes its account's rows out of
    // the result.
    QString sql = u(" join jxc_ghsxx p on p.ghs_sn = ") + code + u(" and p.ghs_forbid = 0");
    // A supplier stored with ck_sn '-1' passes for every operator; any other needs a warehouse
    // whose ck_asn matches the operator.
    if (IsTrue(OwnScopeOn) && CurRoleSn != AdminRoleSn) {
        sql += u(" and (p.ck_sn = '-1' or p.ck_sn in (select ck_sn from jxc_ckxx where ck_asn like ? escape '\\'))");
        // Bound at the moment its placeholder enters the text. Placeholders are matched by
        // position, so partnerJoin has to be called exactly where its text is appended, after the
        // binds of all the text before it.
        params << LikeContains(CurAdminSn);
    }
    return sql;
}

// Account, handler and keyword conditions on the entries of alias a.
QString entryFilters(const QString &a, const LedgerFilter &f, bool handler, Params &params)
{
    // Each condition starts with " and", so the text can only follow an existing where clause;
    // with no filter set it is empty.
    QString sql;
    if (f.byPartner) {
        sql += u(" and ") + a + u(".k_ghskh = ?");
        params << f.partnerSn;
    }
    // The detail view passes handler = false for its opening and closing rows, which show the
    // balance of the account and not the work of one handler.
    if (handler && !f.allHandlers()) {
        sql += u(" and ") + a + u(".u_sn = ?");
        params << f.handlerSn;
    }
    if (!f.key.isEmpty()) {
        sql += u(" and (") + a + u(".gl_djh like ? escape '\\' or ") + a + u(".k_note like ? escape '\\')");
        // Bound twice because the key is compared with the number and with the note.
        params << LikeContains(f.key) << LikeContains(f.key);
    }
    return sql;
}

// Per account with an entry before the period: its code k_ghskh and the k_ljje of its last
// entry before the first date.
QString lastBeforeSql(const LedgerSide &side, const LedgerFilter &f, Params &params)
{
    // The inner select picks one balance per account by date and then id: of two entries on the
    // same k_rq with ids 7 and 9, the balance of 9 is taken. The outer distinct list holds just
    // the accounts with such an entry, so new accounts yield no row here.
    QString sql = u("select a.k_ghskh, (select e.k_ljje from jxc_ysyfk_run e where e.k_type = ? and e.k_ghskh = a.k_ghskh "
                    "and e.k_rq < ? order by e.k_rq desc, e.id desc limit 1) as k_ljje from (select distinct k_ghskh "
                    "from jxc_ysyfk_run where k_type = ? and k_rq < ?");
    // The correlated select stands first in the text, so its two values are bound before the two
    // of the account list.
    params << side.type << f.from << side.type << f.from;
    if (f.byPartner) {
        sql += u(" and k_ghskh = ?");
        params << f.partnerSn;
    }
    return sql + u(") a");
}

// The k_ljje of the account's last entry up to the end of the period (an account of alias a).
QString closingOf(const LedgerSide &side, const QString &a, const LedgerFilter &f, Params &params)
{
    // The caller must already have bound everything that stands before this text. If the account
    // has no entry up to the end, the select yields null, and a test such as "<> 0" then drops the
    // row.
    params << side.type << f.to;
    return u("(select l.k_ljje from jxc_ysyfk_run l where l.k_type = ? and l.k_ghskh = ") + a
           + u(".k_ghskh and l.k_rq <= ? order by l.k_rq desc, l.id desc limit 1)");
}

// Builds the receivable texts and codes once, for ReceivableSide. A field added to LedgerSide has
// to be filled here and in payable.
LedgerSide receivable()
{
    LedgerSide s;
    s.type = u("kh");
    s.member = true;
    s.caption = u("应收款管理");
    s.recalcCaption = u("重新计算应收款");
    s.recalcQuestion = u("重新计算可能会修改期末应收金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
    s.opening = u("期初应收");
    s.before = u("上期应收");
    s.due = u("应收款");
    s.paid = u("收款");
    s.sale = u("商品销售");
    s.saleReturn = u("顾客退货");
    s.closing = u("期末应收");
    // The codes below go into conditions and must equal what is stored: dueKind and paidKind are
    // compared with k_djlx, saleFlag and returnFlag with gl_flag.
    s.dueKind = u("YS");
    s.paidKind = u("SK");
    s.saleFlag = u("xs");
    s.returnFlag = u("xt");
    s.codeCaption = u("客户编号");
    s.nameCaption = u("客户名称");
    s.wayCaption = u("收款方式");
    s.openingCaption = u("期初应收");
    s.dueCaption = u("本期应收");
    s.paidCaption = u("本期已收");
    s.closingCaption = u("期末应收");
    s.amountCaption = u("应收金额");
    s.allPartners = u("所有客户");
    s.hideZero = u("期末应收为零的客户不显示");
    s.nameLabel = u("客户名称：");
    s.layout = u("yskgl");
    // Equal to the layout name but used apart from it: this one marks the scratch rows in
    // jxc_tempspxf, so the account lists of the two ledgers of one operator stay separate.
    s.mark = u("yskgl");
    // The window appends ".fr3" for the file and uses the bare name as the dataset name, so a
    // template and its dataset must be renamed together.
    s.documentsTemplate = u("yskmxb");
    s.summaryTemplate = u("yskglhzb");
    s.detailsTemplate = u("yskglmxb");
    return s;
}

// The supplier counterpart of receivable, with the same fields in the same order.
LedgerSide payable()
{
    LedgerSide s;
    s.type = u("ghs");
    // Has to be set, since the member default in LedgerSide is true.
    s.member = false;
    s.caption = u("应付款管理");
    s.recalcCaption = u("重新计算应付款");
    s.recalcQuestion = u("重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
    s.opening = u("期初应付");
    s.before = u("上期应付");
    s.due = u("应付款");
    s.paid = u("付款");
    s.sale = u("采购进货");
    s.saleReturn = u("采购退货");
    s.closing = u("期末应付");
    s.dueKind = u("YF");
    s.paidKind = u("FK");
    s.saleFlag = u("cj");
    s.returnFlag = u("ct");
    s.codeCaption = u("供货商编号");
    s.nameCaption = u("供货商名称");
    s.wayCaption = u("付款方式");
    s.openingCaption = u("期初应付");
    s.dueCaption = u("本期应付");
    s.paidCaption = u("本期已付");
    s.closingCaption = u("期末应付");
    s.amountCaption = u("应付金额");
    s.allPartners = u("所有供货商");
    s.hideZero = u("期末应付为零的供货商不显示");
    s.nameLabel = u("供货商名称：");
    s.layout = u("yfkgl");
    s.mark = u("yfkgl");
    s.documentsTemplate = u("yfkmxb");
    s.summaryTemplate = u("yfkglhzb");
    s.detailsTemplate = u("yfkglmxb");
    return s;
}

} // namespace

const LedgerSide &ReceivableSide()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const LedgerSide s = receivable();
    return s;
}

const LedgerSide &PayableSide()
{
    static const LedgerSide s = payable();
    return s;
}

// Joins two selects by position: the opening rows with id 0 and sort_key 1, and the period entries
// with sort_key 2. Both must keep the same 20 columns in the same order.
QString ledgerDocumentsSql(const LedgerSide &side, const LedgerFilter &f, Params &params)
{
    params.clear();
    QString sql;
    // The opening balance belongs to the whole account and cannot be split by handler, so it is
    // left out when one handler is chosen. The key does not narrow these rows.
    if (f.allHandlers()) {
        sql = u("select 0 as id, o.k_ghskh, ") + nameColumn(side)
              + u(" as kh_name, '' as gl_djh, ? as k_rq, ? as k_fkfs, ? as k_djtxt, o.k_ljje as k_qcje, 0 as k_yfje, "
                  "0 as k_sfje, 0 as k_yhje, o.k_ljje as k_ljje, 0 as k_flag, '' as k_type, ? as k_djlx, '' as u_name, "
                  "'' as k_note, '' as u_sn, '' as a_name, 1 as sort_key from (");
        // The opening row carries the first date of the period, and the opening text fills the
        // way, the type text and k_djlx alike.
        params << f.from << side.opening << side.opening << side.opening;
        sql += lastBeforeSql(side, f, params) + u(") o") + partnerJoin(side, u("o.k_ghskh"), params);
        if (f.hideZero) {
            // Some entry of the account's latest date up to the end is not 0.
            sql += u(" where exists (select 1 from jxc_ysyfk_run z where z.k_type = ? and z.k_ghskh = o.k_ghskh "
                     "and z.k_ljje <> 0 and z.k_rq = (select max(m.k_rq) from jxc_ysyfk_run m where m.k_type = ? "
                     "and m.k_ghskh = o.k_ghskh and m.k_rq <= ?))");
            params << side.type << side.type << f.to;
        }
        sql += u(" union all ");
    }
    sql += u("select e.id, e.k_ghskh, ") + nameColumn(side)
           + u(" as kh_name, e.gl_djh, e.k_rq, e.k_fkfs, e.k_djtxt, e.k_qcje, e.k_yfje, e.k_sfje, e.k_yhje, e.k_ljje, "
               "e.k_flag, e.k_type, e.k_djlx, s.u_name, e.k_note, e.u_sn, e.a_name, 2 as sort_key from jxc_ysyfk e "
               "join jxc_user s on s.u_sn = e.u_sn");
    sql += partnerJoin(side, u("e.k_ghskh"), params);
    // f.to ends at 23:59:59, so entries made at any time on the last day are included.
    sql += u(" where e.k_type = ? and e.k_rq >= ? and e.k_rq <= ?");
    params << side.type << f.from << f.to;
    sql += entryFilters(u("e"), f, true, params);
    if (f.hideZero)
        sql += u(" and ") + closingOf(side, u("e"), f, params) + u(" <> 0");
    // The outer select lets the order apply to the whole union. The opening row bears the first
    // date, so together with sort_key it comes before the account's entries of that same date.
    return u("select * from (") + sql + u(") v order by k_ghskh, k_rq, sort_key, id");
}

// Works from the inside out: t sums the period entries per account, s adds the opening qcje, and
// the outer select adds the name and the closing wfje. An account opening at 100 with yfje 50 and
// sfje 30 closes at 100 + 50 - 30 = 120.
QString ledgerSummarySql(const LedgerSide &side, const LedgerFilter &f, Params &params)
{
    params.clear();
    // The opening of an account: on the latest date before the period among the entries
    // of the handler, the k_ljje of the account's last entry of that date.
    QString sql = u("select s.k_ghskh, ") + nameColumn(side)
                  + u(" as kh_name, s.qcje, s.yfje, s.sfje, R(s.qcje + s.yfje - s.sfje, 8) as wfje from (select "
                      "t.k_ghskh, t.yfje, t.sfje, coalesce((select e3.k_ljje from jxc_ysyfk_run e3 where e3.k_type = ? "
                      "and e3.k_ghskh = t.k_ghskh and e3.k_rq = (select max(e4.k_rq) from jxc_ysyfk e4 where "
                      "e4.k_type = ? and e4.k_ghskh = t.k_ghskh and e4.k_rq < ?");
    // The opening select precedes the sums in the text, so its values are bound first: one type
    // for e3, one for e4, then the date.
    params << side.type << side.type << f.from;
    if (!f.allHandlers()) {
        sql += u(" and e4.u_sn = ?");
        params << f.handlerSn;
    }
    // coalesce gives an account without an earlier entry the opening 0; a null would make wfje
    // null as well.
    sql += u(") order by e3.id desc limit 1), 0) as qcje from (select e.k_ghskh, sum(e.k_yfje) as yfje, "
             "sum(e.k_sfje) as sfje from jxc_ysyfk e where e.k_type = ? and e.k_rq >= ? and e.k_rq <= ?");
    params << side.type << f.from << f.to;
    sql += entryFilters(u("e"), f, true, params) + u(" group by e.k_ghskh) t) s");
    sql += partnerJoin(side, u("s.k_ghskh"), params);
    if (f.hideZero)
        sql += u(" where R(s.qcje + s.yfje - s.sfje, 8) <> 0");
    // These accounts have no entry that could be matched to a handler, so the branch is added just
    // when all handlers are shown.
    if (f.allPartners && f.allHandlers()) {
        // The accounts without a period entry, at their balance before the period.
        sql += u(" union all select o.k_ghskh, ") + nameColumn(side)
               + u(" as kh_name, o.k_ljje as qcje, 0 as yfje, 0 as sfje, o.k_ljje as wfje from (");
        sql += lastBeforeSql(side, f, params) + u(") o") + partnerJoin(side, u("o.k_ghskh"), params);
        sql += u(" where o.k_ghskh not in (select e.k_ghskh from jxc_ysyfk e where e.k_type = ? and e.k_rq >= ? "
                 "and e.k_rq <= ?");
        params << side.type << f.from << f.to;
        // The same conditions as in the first branch. They make the two branches exclude each
        // other, so no account is listed twice.
        sql += entryFilters(u("e"), f, true, params) + u(")");
        if (f.hideZero)
            sql += u(" and o.k_ljje <> 0");
    }
    return u("select * from (") + sql + u(") v order by k_ghskh");
}

// Unlike the other two statements this one needs a write first: it stores the accounts of the
// period and marks their opening and closing entries, then returns the select that reads them. The
// select must run before the next call for the same operator, which replaces those rows.
QString prepareLedgerDetails(Database &db, const LedgerSide &side, const LedgerFilter &f, Params &params)
{
    const QString op = f.operatorName;
    {
        // Clearing and refilling belong together: if a statement throws, the commit at the end of
        // the block is not reached.
        Transaction tx(db);
        db.exec(u("delete from jxc_tempspxf where a_name = ? and a_mark = ?"), {op, side.mark});
        // Cleared by operator alone, whichever ledger wrote the rows, because the select below
        // finds its marked entries by a_name and hz_flag.
        db.exec(u("delete from jxc_jxchz where a_name = ?"), {op});
        Params p{op, side.mark, side.saleFlag, side.returnFlag, f.from, f.to};
        // The accounts are collected from the goods lines first; the second insert adds those that
        // have entries but no goods line in the period.
        QString accounts = u("insert into jxc_tempspxf (ghs_sn, a_name, a_mark) select distinct g.ghs_sn, ?, ? from "
                             "jxc_goodslist g where g.gl_flag in (?, ?) and g.gl_kdrq >= ? and g.gl_kdrq <= ?");
        if (f.byPartner) {
            accounts += u(" and g.ghs_sn = ?");
            p << f.partnerSn;
        }
        db.exec(accounts, p);
        p = {op, side.mark, side.type, side.dueKind, side.paidKind, f.from, f.to};
        accounts = u("insert into jxc_tempspxf (ghs_sn, a_name, a_mark) select distinct e.k_ghskh, ?, ? from "
                     "jxc_ysyfk e where e.k_type = ? and e.k_djlx in (?, ?) and e.k_rq >= ? and e.k_rq <= ?");
        if (f.byPartner) {
            accounts += u(" and e.k_ghskh = ?");
            p << f.partnerSn;
        }
        // Skips accounts already stored by the first insert. The marking below runs once per
        // stored row, so an account stored twice would get two marks and show its opening and
        // closing rows double.
        accounts += u(" and e.k_ghskh not in (select t.ghs_sn from jxc_tempspxf t where t.a_name = ? and t.a_mark = ?)");
        p << op << side.mark;
        db.exec(accounts, p);
        // The last entry before the period ("1") and up to its end ("2") of each account.
        for (const auto &[flag, compare, bound] :
             {std::tuple{u("1"), u("<"), f.from}, std::tuple{u("2"), u("<="), f.to}})
            db.exec(u("insert into jxc_jxchz (id2, hz_flag, a_name) select x.id, ?, ? from (select (select e.id from "
                      "jxc_ysyfk_run e where e.k_type = ? and e.k_ghskh = t.ghs_sn and e.k_rq ")
                        + compare
                        + u(" ? order by e.k_rq desc, e.id desc limit 1) as id from jxc_tempspxf t where t.a_name = ? "
                            "and t.a_mark = ?) x where x.id is not null"),
                    {flag, op, side.type, bound, op, side.mark});
        tx.commit();
    }

    // The writes used their own list p. From here the values follow the text of the returned
    // select, beginning with the innermost union.
    params.clear();
    const QString entryHead = u("select e.k_ghskh, ");
    const QString noGoods = u(kNoGoods);
    // Opening and closing rows: the marked entries.
    QString rows = entryHead + u("? as k_rq, ? as djlx, '' as gl_djh, ") + noGoods
                   + u(", e.k_ljje as gl_zje, '' as u_name, '' as a_name, '' as gl_bz, 0 as id, 1 as sort_key from "
                       "jxc_jxchz h join jxc_ysyfk e on e.id = h.id2 where h.a_name = ? and h.hz_flag = '1'");
    // An account without an entry before the period has no mark "1" and therefore shows no opening
    // row, not one with 0.
    params << f.from << side.before << op;
    // Just the account condition is passed on, so the opening row stays when a handler or a key
    // narrows the other rows.
    rows += entryFilters(u("e"), LedgerFilter{.byPartner = f.byPartner, .partnerSn = f.partnerSn}, false, params);
    // Registrations and collections of the period.
    for (const auto &[kindCode, text, amount] :
         {std::tuple{side.dueKind, side.due, u("e.k_yfje")}, std::tuple{side.paidKind, side.paid, u("-e.k_sfje")}}) {
        // Collections are negated, so that the amount column shows their effect on the balance: a
        // due of 500 appears as 500 and a payment of 200 as -200. The left join keeps entries
        // whose handler has no staff row, which the document view drops.
        rows += u(" union all ") + entryHead + u("e.k_rq, ? as djlx, e.gl_djh, ") + noGoods + u(", ") + amount
                + u(" as gl_zje, s.u_name, e.a_name, e.k_note as gl_bz, e.id, 2 as sort_key from jxc_ysyfk e left join "
                    "jxc_user s on s.u_sn = e.u_sn where e.k_type = ? and e.k_djlx = ? and e.k_rq >= ? and e.k_rq <= ?");
        params << text << side.type << kindCode << f.from << f.to;
        rows += entryFilters(u("e"), f, true, params);
    }
    // The goods lines of the period.
    for (const auto &[flag, text] : {std::pair{side.saleFlag, side.sale}, std::pair{side.returnFlag, side.saleReturn}}) {
        // g.ghs_sn holds the account code on both sides, for customers as well as suppliers.
        rows += u(" union all select g.ghs_sn as k_ghskh, g.gl_kdrq as k_rq, ? as djlx, g.gl_djh, ") + u(kGoodsColumns)
                + u(", g.gl_zje, g.u_name, g.a_name, g.gl_bz, g.id, 2 as sort_key from jxc_goodslist g where "
                    "g.gl_flag = ? and g.gl_kdrq >= ? and g.gl_kdrq <= ?");
        params << text << flag << f.from << f.to;
        // Goods lines are matched by the handler's name, while entries are matched by the code
        // u_sn.
        if (!f.allHandlers()) {
            rows += u(" and g.u_name = ?");
            params << f.handlerName;
        }
        if (f.byPartner) {
            rows += u(" and g.ghs_sn = ?");
            params << f.partnerSn;
        }
        // Written out here because entryFilters uses the column names of the entries; the note of
        // a goods line is gl_bz.
        if (!f.key.isEmpty()) {
            rows += u(" and (g.gl_djh like ? escape '\\' or g.gl_bz like ? escape '\\')");
            params << LikeContains(f.key) << LikeContains(f.key);
        }
    }
    rows += u(" union all ") + entryHead + u("? as k_rq, ? as djlx, e.gl_djh, ") + noGoods
            + u(", e.k_ljje as gl_zje, '' as u_name, '' as a_name, '' as gl_bz, e.id, 3 as sort_key from jxc_jxchz h "
                "join jxc_ysyfk e on e.id = h.id2 where h.a_name = ? and h.hz_flag = '2'");
    // The last day at 23:59 together with sort_key 3 puts the closing row behind the account's
    // other rows: an entry of 18:20 that day sorts before it.
    params << f.toDay + u(" 23:59") << side.closing << op;
    // The key is applied here, unlike for the opening row: with a key set, the closing row appears
    // when the account's last entry itself contains it.
    rows += entryFilters(u("e"), LedgerFilter{.byPartner = f.byPartner, .partnerSn = f.partnerSn, .key = f.key}, false,
                         params);

    QString sql = u("select x.k_ghskh, ") + nameColumn(side)
                  + u(" as kh_name, x.k_rq, x.gl_djh, x.djlx, x.g_sn, x.g_name, x.gg_name, x.color_name, x.dw_name, "
                      "x.gl_cbj, x.gl_lsj, x.gl_dj, x.gl_dzl, x.gl_sl, x.gl_zcb, x.gl_je, x.gl_tax, x.gl_taxdj, "
                      "x.gl_taxje, x.gl_zje, x.u_name, x.a_name, x.gl_bz, x.id, x.sort_key from (")
                  + rows
                  + u(") x join (select distinct ghs_sn from jxc_tempspxf where a_name = ? and a_mark = ?) t on "
                      "t.ghs_sn = x.k_ghskh");
    // These two placeholders stand after the whole union and before the supplier condition, so
    // they are bound between the two.
    params << op << side.mark;
    sql += partnerJoin(side, u("x.k_ghskh"), params);
    return sql + u(" order by x.k_ghskh, x.k_rq, x.sort_key, x.id");
}

int recalcLedgerAccounts(Database &db, const LedgerSide &side, bool onePartner, const QString &partnerSn,
                         const QString &fromDate, const std::function<void(int, int)> &progress)
{
    QStringList codes;
    if (onePartner) {
        // An empty code re-runs nothing and returns 0; it does not fall back to all accounts.
        if (!partnerSn.isEmpty())
            codes << partnerSn;
    } else {
        // No forbidden or warehouse condition here: accounts that the views hide are recalculated
        // too.
        for (const Row &r : db.query(side.member ? u("select hy_sn from jxc_hyxx order by id")
                                                 : u("select ghs_sn from jxc_ghsxx order by id")))
            codes << r.text(0);
    }
    // One transaction spans all accounts, so an exception halfway leaves it uncommitted as a
    // whole.
    Transaction tx(db);
    for (int i = 0; i < codes.size(); ++i) {
        RecalcBalances(db, codes.at(i), side.type, fromDate);
        // Calling an empty std::function would throw, hence the test. The callback runs inside the
        // open transaction.
        if (progress)
            progress(i + 1, int(codes.size()));
    }
    tx.commit();
    return int(codes.size());
}

// Looks at both the amounts of the list row and those now stored with the document, since the list
// may be older than the database.
QString billPaymentRefusal(Database &db, const QString &billNo, double entryPaid, double entryDue)
{
    const QString noDebt = u("该单据不欠款，不需要付款！");
    if (billNo.startsWith(QLatin1String("CJ"))) {
        // What is still open: 1000 due less 300, 50 and 200 leaves 450, which may be paid.
        // coalesce counts a null column as 0.
        const double open = db.number(u("select coalesce(j_yfje, 0) - coalesce(j_sfje, 0) - coalesce(j_yhje, 0) - "
                                        "coalesce(j_hkje, 0) from jxc_jhd where j_sn = ?"),
                                      {billNo});
        return entryPaid >= entryDue || open <= 0 ? noDebt : QString();
    }
    if (billNo.startsWith(QLatin1String("CT"))) {
        // Returns hold their amounts negated: what is still to be refunded is negative.
        const double open = db.number(u("select coalesce(th_yfje, 0) - coalesce(th_sfje, 0) - coalesce(th_hkje, 0) "
                                        "from jxc_thd where gl_djh = ?"),
                                      {billNo});
        // The comparisons are turned round for the negative amounts. With -500 due and -200 paid,
        // -300 is open and paying is allowed; at -500 paid the entry is refused.
        return entryPaid <= entryDue || open >= 0 ? noDebt : QString();
    }
    // Opening rows, whose number is empty, and registrations end here as well.
    return u("只能对采购单或采购退货单进行付款！");
}

} // namespace accounts
