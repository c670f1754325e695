// The supplier statement without a window.
#include "purchasing/SupplierStatement.h"

#include "database/LikePattern.h"

namespace purchasing {
namespace {

// The warehouse binding on the row's warehouse column: only warehouses whose operator list
// names the operator (codes each followed by ",").
QString boundWarehouse(const QString &operatorSn, const QString &warehouseColumn, Params &params)
{
    // No operator means no condition and no bound value, which keeps placeholders and params in
    // step.
    if (operatorSn.isEmpty())
        return {};
    // The comma belongs to the pattern: operator "12" is found in "12,15," but not in "123,",
    // where the code only begins another one.
    params << QLatin1Char('%') + operatorSn + QStringLiteral(",%");
    // An exists test adds no rows to the outer query, so the sums of the summaries are not
    // multiplied by it.
    return QStringLiteral(" and exists (select 1 from jxc_ckxx c where c.ck_sn = ") + warehouseColumn
           + QStringLiteral(" and c.ck_asn like ?)");
}

// Ledger rows of the flags over the period, on the alias l.
QString ledgerPeriod(const char *flags, const SuppliedFilter &f, Params &params)
{
    // The clause opens the where, so whatever callers append has to start with "and". The two
    // dates are bound here, so a caller must not place an earlier placeholder without binding it
    // first. The flags are pasted in as a quoted SQL list and take no placeholder.
    params << f.from << f.to;
    return QStringLiteral(" where l.gl_flag in (") + QString::fromLatin1(flags)
           + QStringLiteral(") and l.gl_kdrq >= ? and l.gl_kdrq <= ?");
}

// A rate in per cent of two sums, two decimals; 0 when the base is 0.
QString profitRate(const QString &profit, const QString &base)
{
    // A profit of 25 on a base of 200 gives 25 * 100.0 / 200 = 12.5. The base is tested at eight
    // decimals, so a tiny remainder of a floating sum counts as 0 and is not divided by; a null
    // base also gives 0.
    return QStringLiteral("case when R(coalesce(%2, 0), 8) = 0 then 0 else R(%1 * 100.0 / %2, 2) end")
        .arg(profit, base);
}

// The columns carry the alias g, so the list only fits queries that join jxc_goods under that
// name.
const QStringList goodsKeyColumns{QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")};

// The sale rows of the goods whose default supplier matches the text, from the ledger l
// joined to the goods g and the supplier s; the summary also compares the supplier's code.
QString soldRows(const SuppliedFilter &f, bool withCode, Params &params)
{
    // The matching goods drive the ledger, which is kept in goods order.
    QString sql = QStringLiteral(" from jxc_ghsxx s join jxc_goods g on g.ghs_sn = s.ghs_sn cross join jxc_goodslist l")
                  + ledgerPeriod("'xs', 'xt'", f, params) + QStringLiteral(" and l.g_sn = g.g_sn");
    // Both joins are inner ones: goods without a matching default supplier never reach the result,
    // whatever the text is.
    QStringList supplierColumns{QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm")};
    if (withCode)
        supplierColumns << QStringLiteral("s.ghs_sn");
    // An empty text matches every supplier, as a contains condition does.
    sql += AnyColumnContains(supplierColumns, f.supplierText, params);
    // Conditions are appended in the order their values are bound: period, supplier text,
    // operator, goods key. Moving one means moving its binding with it.
    sql += boundWarehouse(f.boundOperatorSn, QStringLiteral("l.ck_sn"), params);
    sql += AnyColumnContains(goodsKeyColumns, f.goodsKey, params);
    return sql;
}

} // namespace

// Receipts and returns are two selects joined by union all, and the first one names the columns.
// The second is matched by position alone, so a column added to one half needs its partner at the
// same place in the other. Amount owed on a receipt: due 1000, paid 600, discount 50, hkje 100
// leaves 250. Returns have no discount, so theirs is shown as 0 and left out of the subtraction.
QString statementDocumentsSql(const StatementFilter &f, Params &params)
{
    // The same condition is written once per half because the aliases differ; each copy has its
    // own placeholder.
    const QString receiptSupplier = f.supplierSn.isEmpty() ? QString() : QStringLiteral(" and d.ghs_sn = ?");
    const QString returnSupplier = f.supplierSn.isEmpty() ? QString() : QStringLiteral(" and t.ghs_sn = ?");
    // Receipts in every state, saved ones waiting for audit included; returns once audited.
    QString sql =
        QStringLiteral(
            "select x.*, s.ghs_name, s.ghs_jm, u.u_name, c.ck_name from ("
            "select d.j_sn djh, d.ghs_sn, d.ck_sn, d.u_sn, d.j_jhrq rq, d.j_yfje yfje, d.j_sfje sfje, "
            "coalesce(d.j_yfje, 0) - coalesce(d.j_sfje, 0) - coalesce(d.j_yhje, 0) - coalesce(d.j_hkje, 0) wfje, "
            "d.j_yhje yhje, '进货支付' zflx, d.j_note dnote, d.a_name, '1' dsort, d.j_checker checker, "
            "d.j_chkrq chkrq, d.j_hkje hkje from jxc_jhd d where d.j_jhrq >= ? and d.j_jhrq <= ?")
        + receiptSupplier
        + QStringLiteral(" union all select t.gl_djh, t.ghs_sn, t.ck_sn, t.u_sn, t.th_thrq, t.th_yfje, t.th_sfje, "
                         "coalesce(t.th_yfje, 0) - coalesce(t.th_sfje, 0) - coalesce(t.th_hkje, 0), 0, '退货还款', "
                         "t.th_note, t.a_name, '2', t.th_checker, t.th_chkrq, t.th_hkje from jxc_thd t "
                         "where t.th_status = 1 and t.th_thrq >= ? and t.th_thrq <= ?")
        + returnSupplier
        + QStringLiteral(") x join jxc_ghsxx s on s.ghs_sn = x.ghs_sn join jxc_user u on u.u_sn = x.u_sn "
                         "join jxc_ckxx c on c.ck_sn = x.ck_sn where 1 = 1");
    // Values follow the placeholders through the text: period and supplier of the receipts, then
    // both again for the returns. That makes four values without a supplier and six with one.
    params << f.from << f.to;
    if (!f.supplierSn.isEmpty())
        params << f.supplierSn;
    params << f.from << f.to;
    if (!f.supplierSn.isEmpty())
        params << f.supplierSn;
    // Applied outside the union, so one condition covers the numbers of both halves.
    sql += AnyColumnContains({QStringLiteral("x.djh")}, f.key, params);
    // The warehouse is already joined as c here, so its operator list is tested directly, without
    // the subquery of boundWarehouse.
    if (!f.boundOperatorSn.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ?");
        params << QLatin1Char('%') + f.boundOperatorSn + QStringLiteral(",%");
    }
    // dsort stays ascending in both directions: at the same rq, receipts come before returns even
    // when the newest are listed first.
    sql += f.ascending ? QStringLiteral(" order by x.rq, x.dsort, x.djh")
                       : QStringLiteral(" order by x.rq desc, x.dsort, x.djh desc");
    return sql;
}

QString statementLinesSql(const QString &billNo, Params &params)
{
    params << billNo;
    return QStringLiteral("select * from jxc_goodslist where gl_djh = ? order by id");
}

double supplierClosingBalance(Database &db, const QString &supplierSn, const QString &to)
{
    // Several rows can share the same k_rq; the highest id then decides. The inner select yields
    // null when no row qualifies, which coalesce turns into 0.
    if (!supplierSn.isEmpty())
        return db.number(QStringLiteral("select coalesce((select k_ljje from jxc_ysyfk where k_type = 'ghs' and "
                                        "k_ghskh = ? and k_rq <= ? order by k_rq desc, id desc limit 1), 0)"),
                         {supplierSn, to});
    // Each supplier's latest row up to the day, found through the account's own order.
    return db.number(QStringLiteral("select coalesce(sum((select b.k_ljje from jxc_ysyfk b where b.k_type = 'ghs' "
                                    "and b.k_ghskh = p.k_ghskh and b.k_rq <= ? order by b.k_rq desc, b.id desc "
                                    "limit 1)), 0) from (select distinct k_ghskh from jxc_ysyfk where k_type = "
                                    "'ghs') p"),
                     {to});
}

QString suppliedSummarySql(const SuppliedFilter &f, Params &params)
{
    // The ledger is filtered and totalled per goods first, and the goods record is joined to the
    // finished totals. This text stays open until "group by" is added below, so further ledger
    // conditions have to be appended before that.
    QString inner = QStringLiteral("select l.g_sn, R(sum(l.gl_sl), 8) sl, R(sum(l.gl_zje), 8) zje, "
                                   "R(sum(l.gl_je), 8) je, R(sum(l.gl_taxje), 8) taxje, max(l.gl_kdrq) rq "
                                   "from jxc_goodslist l")
                    + ledgerPeriod("'cj', 'ct'", f, params);
    if (!f.supplierSn.isEmpty()) {
        inner += QStringLiteral(" and l.ghs_sn = ?");
        params << f.supplierSn;
    }
    inner += boundWarehouse(f.boundOperatorSn, QStringLiteral("l.ck_sn"), params);
    // Disabled goods and the discount goods stay out of the summary.
    QString sql = QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, "
                                 "g.g_bz, g.g_kc, x.sl, x.zje, x.je, x.taxje, x.rq from (")
                  + inner
                  + QStringLiteral(" group by l.g_sn) x join jxc_goods g on g.g_sn = x.g_sn "
                                   "where coalesce(g.g_jy, 0) = 0 and g.g_sn <> '00000000'");
    // The key is compared with the goods record after grouping. Its values still come last, since
    // those of the inner select were bound while that was built.
    sql += AnyColumnContains(goodsKeyColumns, f.goodsKey, params);
    return sql + QStringLiteral(" order by g.g_sn");
}

// Only the ledger is read, with the names stored on its rows. Disabled goods and the discount
// goods, which the summary leaves out, therefore do appear here.
QString suppliedDetailsSql(const SuppliedFilter &f, Params &params)
{
    QString sql = QStringLiteral("select l.* from jxc_goodslist l") + ledgerPeriod("'cj', 'ct'", f, params);
    if (!f.supplierSn.isEmpty()) {
        sql += QStringLiteral(" and l.ghs_sn = ?");
        params << f.supplierSn;
    }
    sql += boundWarehouse(f.boundOperatorSn, QStringLiteral("l.ck_sn"), params);
    sql += AnyColumnContains({QStringLiteral("l.g_name"), QStringLiteral("l.g_jm"), QStringLiteral("l.g_sn")},
                             f.goodsKey, params);
    // The id comes last, to give rows of one document and day a fixed order.
    return sql
           + (f.ascending ? QStringLiteral(" order by l.gl_kdrq, l.gl_djh, l.id")
                          : QStringLiteral(" order by l.gl_kdrq desc, l.gl_djh desc, l.id desc"));
}

// The rate is taken from the summed profit and amount, not averaged over the rows: profits of 10
// on 100 and 10 on 50 give 20 / 150 = 13.33, not 15. Descriptive columns go through max() to yield
// one value per goods, even where ledger rows carry different names.
QString soldSummarySql(const SuppliedFilter &f, Params &params)
{
    return QStringLiteral("select l.g_sn, max(l.g_name) gname, max(l.dw_name) dwname, max(l.gg_name) ggname, "
                          "max(l.color_name) colorname, R(sum(l.gl_sl), 8) xssl, R(sum(l.gl_zje), 8) xsje, "
                          "R(sum(l.gl_lr), 8) xslr, R(sum(l.gl_je), 8) je, R(sum(l.gl_taxje), 8) taxje, ")
           + profitRate(QStringLiteral("sum(l.gl_lr)"), QStringLiteral("sum(l.gl_je)"))
           + QStringLiteral(" lrl, max(s.ghs_name) ghsname, max(s.ghs_jm) ghsjm, max(g.g_sccs) gsccs, "
                            "max(g.g_bz) gbz, max(g.g_kc) gkc")
           + soldRows(f, true, params) + QStringLiteral(" group by l.g_sn");
}

QString soldDetailsSql(const SuppliedFilter &f, Params &params)
{
    // Here the rate is worked out for each row from its own profit and amount. The order is fixed
    // to newest first; f.ascending is not read.
    return QStringLiteral("select l.*, s.ghs_jm, ") + profitRate(QStringLiteral("l.gl_lr"), QStringLiteral("l.gl_je"))
           + QStringLiteral(" lrl") + soldRows(f, false, params)
           + QStringLiteral(" order by l.gl_kdrq desc, l.id desc");
}

} // namespace purchasing
