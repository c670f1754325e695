// Statements of the counter-sale reports.
#include "statistics/PosReports.h"

#include "database/LikePattern.h"
#include "frame/CashierCombo.h"

namespace posreports {

namespace {

// The header d's date within the bounds, and the binding on its warehouse c.
QString periodAndBinding(const QString &dateColumn, const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral(" where ") + dateColumn + QStringLiteral(" >= ? and ") + dateColumn
                  + QStringLiteral(" <= ?");
    params << f.from << f.to;
    if (!f.boundOperator.isEmpty()) {
        sql += QStringLiteral(" and c.ck_asn like ? escape '\\'");
        params << LikeContains(f.boundOperator + QLatin1Char(','));
    }
    return sql;
}

// The row's date within the bounds, and its warehouse looked up by its code (one of the
// operator's when he is bound) as a condition of the row: a joined warehouse's cursor would be
// moved and read for every row, and for every line of a header joined before its lines. For
// the ledger, the code its date index holds, before the row's other part is read.
QString periodAndWarehouse(const QString &dateColumn, const QString &warehouseColumn, const PosFilter &f,
                           Params &params)
{
    params << f.from << f.to;
    const QString sql = QStringLiteral(" where ") + dateColumn + QStringLiteral(" >= ? and ") + dateColumn
                        + QStringLiteral(" <= ? and ") + warehouseColumn
                        + QStringLiteral(" in (select c.ck_sn from jxc_ckxx c");
    if (f.boundOperator.isEmpty())
        return sql + QLatin1Char(')');
    params << LikeContains(f.boundOperator + QLatin1Char(','));
    return sql + QStringLiteral(" where c.ck_asn like ? escape '\\')");
}

// Saved sale lines with their header d, goods g and the header's warehouse c.
const QString saleLinesFrom =
    QStringLiteral(" from jxc_lsxssp l join jxc_lsxsd d on d.gl_djh = l.gl_djh join jxc_goods g on g.g_sn = l.g_sn "
                   "join jxc_ckxx c on c.ck_sn = d.ck_sn");

const QString shownGoodsName = QStringLiteral("(g.g_name || coalesce(l.t_zp, ''))");

QString memberKey(const PosFilter &f, Params &params, const QStringList &more = {})
{
    return AnyColumnContains(QStringList{QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"),
                                         QStringLiteral("h.hy_jm"), QStringLiteral("h.hy_mobile")}
                                 + more,
                             f.key, params);
}

QString levelCondition(const PosFilter &f, Params &params)
{
    if (f.levelSn.isEmpty())
        return {};
    params << f.levelSn;
    return QStringLiteral(" and h.hl_sn = ?");
}

} // namespace

QString journalDocumentsSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select d.*, u.u_name, c.ck_name, h.hy_bh, h.hy_name from jxc_lsxsd d "
                                 "join jxc_user u on u.u_sn = d.u_sn join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                 "left join jxc_hyxx h on h.hy_sn = d.hy_sn")
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params);
    if (!f.handlerSn.isEmpty()) {
        sql += QStringLiteral(" and d.u_sn = ?");
        params << f.handlerSn;
    }
    sql += CashierCondition(QStringLiteral("d.a_name"), f.cashier, params);
    return sql + QStringLiteral(" order by d.ls_xsrq desc, d.id desc");
}

QString journalLinesSql(const PosFilter &f, Params &params)
{
    // The headers of the period newest first, as the journal's documents are listed, each with
    // its warehouse and member, then its lines in their order: an order the headers' date index
    // and the lines' number index give as they are read, so that the warehouse and the member
    // are found once a header and no line is sorted. (By the lines' number instead, every line
    // would be sorted, and the warehouse and member found again for each.) Only a row repeated
    // by a warehouse or member code that two rows share is placed otherwise: beside its twin.
    QString sql = QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.ls_dj, l.ls_sl, l.ls_zje, l.a_name, l.ls_dzl, "
                                 "l.ls_zhje, l.t_zp, ")
                  + shownGoodsName
                  + QStringLiteral(" g_name, g.dw_name, g.gg_name, g.color_name, d.ls_xsrq, d.hy_sn, h.hy_bh, "
                                   "h.hy_name from jxc_lsxsd d join jxc_ckxx c on c.ck_sn = d.ck_sn "
                                   "left join jxc_hyxx h on h.hy_sn = d.hy_sn join jxc_lsxssp l on l.gl_djh = d.gl_djh "
                                   "join jxc_goods g on g.g_sn = l.g_sn")
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params);
    sql += AnyColumnContains({QStringLiteral("l.gl_djh"), QStringLiteral("h.hy_bh"), QStringLiteral("h.hy_name"),
                              QStringLiteral("l.g_sn"), shownGoodsName},
                             f.key, params);
    return sql + QStringLiteral(" order by d.ls_xsrq desc, d.id desc, c.id, h.id, l.id");
}

QString goodsTotalsSql(const PosFilter &f, Params &params)
{
    // The period's counter lines are summed per code as stored first, sorted on the stored text
    // itself, then those sums per lower-cased code (the same groups as the code compared without
    // regard to letter case); each sum then finds its goods (the search text a condition of that
    // join), whose name and texts are read once per goods instead of once per line.
    QString sql = QStringLiteral("select t.g_sn, g.g_name gname, t.sl, t.zje from (select max(s.g_sn) g_sn, "
                                 "sum(s.sl) sl, sum(s.zje) zje from (select l.g_sn collate \"binary\" g_sn, "
                                 "sum(l.ls_sl) sl, sum(l.ls_zje) zje from jxc_lsxsd d "
                                 "join jxc_lsxssp l on l.gl_djh = d.gl_djh")
                  + periodAndWarehouse(QStringLiteral("d.ls_xsrq"), QStringLiteral("d.ck_sn"), f, params)
                  + QStringLiteral(" and d.ls_zt = 'pos' group by l.g_sn collate \"binary\") s "
                                   "group by lower(s.g_sn)) t join jxc_goods g on g.g_sn = t.g_sn");
    sql += AnyColumnContains({QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_sn")}, f.key,
                             params);
    // By the goods' code, which ignores letter case as the lines' code did (the sum's own code
    // is the greatest of its spellings byte by byte).
    return sql + QStringLiteral(" order by g.g_sn");
}

QString goodsDetailSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select l.*, d.ls_xsrq, g.dw_name") + saleLinesFrom
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params)
                  + QStringLiteral(" and d.ls_zt = 'pos' and l.g_sn = ?");
    params << f.goodsSn;
    sql += CashierCondition(QStringLiteral("l.a_name"), f.cashier, params);
    return sql + QStringLiteral(" order by d.ls_xsrq desc, l.id");
}

QString memberDocumentsSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select d.*, h.hy_bh, h.hy_name, h.hy_zhje, h.hy_mobile, k.hl_name "
                                 "from jxc_lsxsd d join jxc_hyxx h on h.hy_sn = d.hy_sn "
                                 "join jxc_hyfl k on k.hl_sn = h.hl_sn join jxc_ckxx c on c.ck_sn = d.ck_sn")
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params)
                  + QStringLiteral(" and d.ls_zt = 'pos'");
    sql += levelCondition(f, params);
    sql += memberKey(f, params);
    return sql + QStringLiteral(" order by d.ls_xsrq desc, d.id desc");
}

QString saleLinesSql(const QString &billNo, Params &params)
{
    params << billNo;
    return QStringLiteral("select l.*, ") + shownGoodsName
           + QStringLiteral(" g_name, g.gg_name, g.dw_name, g.color_name from jxc_lsxssp l "
                            "join jxc_goods g on g.g_sn = l.g_sn where l.gl_djh = ? order by l.id");
}

QString memberLedgerSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select gl.*, h.hy_bh, h.hy_name, k.hl_name, h.hy_mobile, "
                                 "case when gl.gl_zje <> 0 then round(gl.gl_lr * 100.0 / gl.gl_zje, 2) else 0 end lrl "
                                 "from jxc_goodslist gl join jxc_lsxsd d on d.gl_djh = gl.gl_djh "
                                 "join jxc_hyxx h on h.hy_sn = d.hy_sn join jxc_hyfl k on k.hl_sn = h.hl_sn "
                                 "join jxc_ckxx c on c.ck_sn = d.ck_sn")
                  + periodAndBinding(QStringLiteral("gl.gl_kdrq"), f, params)
                  + QStringLiteral(" and d.ls_zt = 'pos'");
    sql += levelCondition(f, params);
    sql += memberKey(f, params, {QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_name")});
    return sql + QStringLiteral(" order by gl.gl_kdrq desc, gl.id");
}

QString cashierDetailSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select l.*, d.ls_xsrq, g.g_name, g.dw_name, g.gg_name, g.g_bz, g.g_sccs, u.u_name, "
                                 "h.hy_bh, h.hy_name, l.ls_zje - l.ls_zcb lr")
                  + saleLinesFrom
                  + QStringLiteral(" join jxc_user u on u.u_sn = d.u_sn join jxc_hyxx h on h.hy_sn = d.hy_sn")
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params)
                  + QStringLiteral(" and d.ls_zt = 'pos'");
    sql += CashierCondition(QStringLiteral("l.a_name"), f.cashier, params);
    return sql + QStringLiteral(" order by l.gl_djh desc, l.id");
}

QString cashierSummarySql(const PosFilter &f, Params &params)
{
    // Summed per name as stored first, the headers sorted on the stored text itself, then those
    // few sums per lower-cased name (the same groups as the name compared without regard to
    // letter case), each then given the operator's code (see rankingSql).
    QString sql = QStringLiteral("select (select max(a.a_sn) from jxc_admin a where a.a_name = r.a_name) sn, r.* "
                                 "from (select max(t.a_name) a_name, sum(t.yfje) yfje, sum(t.sfje) sfje from "
                                 "(select d.a_name collate \"binary\" a_name, sum(d.ls_yfje) yfje, sum(d.ls_sfje) sfje "
                                 "from jxc_lsxsd d join jxc_ckxx c on c.ck_sn = d.ck_sn")
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params);
    sql += CashierCondition(QStringLiteral("d.a_name"), f.cashier, params);
    return sql
           + QStringLiteral(" group by d.a_name collate \"binary\") t group by lower(t.a_name)) r "
                            "where exists (select 1 from jxc_admin a where a.a_name = r.a_name)");
}

QString cashierDocumentsSql(const PosFilter &f, Params &params)
{
    QString sql = QStringLiteral("select d.*, h.hy_bh, h.hy_name from jxc_lsxsd d "
                                 "join jxc_ckxx c on c.ck_sn = d.ck_sn left join jxc_hyxx h on h.hy_sn = d.hy_sn")
                  + periodAndBinding(QStringLiteral("d.ls_xsrq"), f, params)
                  + QStringLiteral(" and d.a_name = ?");
    params << f.cashier;
    return sql + QStringLiteral(" order by d.ls_xsrq desc, d.id desc");
}

QString rankingSql(Ranking by, const PosFilter &f, Params &params)
{
    const auto figures = [](const char *sl, const char *zje, const char *lr) {
        const QString zjeSum = QStringLiteral("sum(") + QLatin1String(zje) + QLatin1Char(')');
        const QString lrSum = QStringLiteral("sum(") + QLatin1String(lr) + QLatin1Char(')');
        return QStringLiteral("sum(") + QLatin1String(sl) + QStringLiteral(") sl, ") + zjeSum + QStringLiteral(" zje, ")
               + lrSum + QStringLiteral(" lr, case when ") + zjeSum + QStringLiteral(" <> 0 then round(") + lrSum
               + QStringLiteral(" * 100.0 / ") + zjeSum + QStringLiteral(", 2) else 0 end lrl");
    };
    // The period's marked rows of warehouses that exist, read by the ledger's index of the till's
    // rows (whose condition these are) in the order of their ids, so that each row's other part,
    // where it is read, is the next one. (Summed on a key compared without regard to letter case,
    // the rows would be read in the order of the ledger's goods key, every row of every period.)
    // A ranking that needs nothing of the other part reads the run part itself: summed through
    // the ledger's view, the rows would still be joined to their other part one by one.
    const auto marked = [&f, &params](bool runPartOnly = true) {
        return (runPartOnly ? QStringLiteral(" from jxc_goodslist_run gl") : QStringLiteral(" from jxc_goodslist gl"))
               + periodAndWarehouse(QStringLiteral("gl.gl_kdrq"), QStringLiteral("gl.ck_sn"), f, params)
               + QStringLiteral(" and gl.gl_flag in ('xs', 'xt') and gl.gl_fdmc = '99'");
    };
    // A key as it is stored, compared byte by byte ("binary", which a server knows by that name
    // too, where the key's own type still ignores letter case): rows summed on it are sorted on
    // the stored text itself, neither lower-cased one by one nor compared letter by letter.
    const auto stored = [](const char *key) {
        return QStringLiteral("gl.") + QLatin1String(key) + QStringLiteral(" collate \"binary\"");
    };
    switch (by) {
    case Ranking::Goods: {
        // Summed per code as stored first, with the greatest of the names its rows carry, then
        // those few sums per lower-cased code (the same groups as the code compared without
        // regard to letter case), in the order of that code. Each goods then takes the name of
        // its spelling whose name is the greatest without regard to letter case (a name the
        // ledger lacks is no name), picked by the lower-cased names: over the sums the name is a
        // computed text, which the embedded engine would compare byte by byte.
        // Summed on the lower-cased code at once, every row of the period would be sorted on a
        // text computed for it, with its code and name beside.
        QString sql = QStringLiteral("with s as (select ") + stored("g_sn")
                      + QStringLiteral(" g_sn, max(gl.g_name) gname, sum(gl.gl_sl) sl, sum(gl.gl_zje) zje, "
                                       "sum(gl.gl_lr) lr")
                      + marked(false);
        sql += AnyColumnContains({QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_name"), QStringLiteral("gl.g_jm")},
                                 f.key, params);
        return sql + QStringLiteral(" group by ") + stored("g_sn")
               + QStringLiteral("), m as (select lower(s.g_sn) k, s.g_sn, s.gname, s.sl, s.zje, s.lr from s), "
                                "r as (select m.k, max(m.g_sn) g_sn, ")
               + figures("m.sl", "m.zje", "m.lr")
               + QStringLiteral(" from m group by m.k) select r.g_sn, (select max(n.gname) from m n where n.k = r.k "
                                "and lower(n.gname) = (select max(lower(o.gname)) from m o where o.k = r.k)) gname, "
                                "r.sl, r.zje, r.lr, r.lrl from r order by r.k");
    }
    case Ranking::Cashiers: {
        // The ledger is summed per name as stored first, then those few sums per lower-cased
        // name (the same groups as the name compared without regard to letter case), and each
        // sum looks its operator up. Joined to the operators instead, the ledger would be read
        // once per operator.
        QString sql = QStringLiteral("select (select max(a.a_sn) from jxc_admin a where a.a_name = r.a_name) a_sn, "
                                     "r.* from (select max(t.a_name) a_name, ")
                      + figures("t.sl", "t.zje", "t.lr") + QStringLiteral(" from (select ") + stored("a_name")
                      + QStringLiteral(" a_name, sum(gl.gl_sl) sl, sum(gl.gl_zje) zje, sum(gl.gl_lr) lr") + marked();
        sql += CashierCondition(QStringLiteral("gl.a_name"), f.cashier, params);
        return sql + QStringLiteral(" group by ") + stored("a_name")
               + QStringLiteral(") t group by lower(t.a_name)) r where exists (select 1 from jxc_admin a "
                                "where a.a_name = r.a_name) order by r.lrl desc, r.a_name");
    }
    case Ranking::Categories: {
        // Summed per goods code as stored first; each goods' sums then find its goods (whose
        // code compares without regard to letter case, so a code stored in two cases brings its
        // goods both sums) and so its category code. Only the few category sums look their
        // category up, for its name and whether it exists (a goods of a deleted category counts
        // nowhere): the category a code names is the same for every goods summed under it.
        QString sql = QStringLiteral("with m as (select ") + stored("g_sn")
                      + QStringLiteral(" g_sn, sum(gl.gl_sl) sl, sum(gl.gl_zje) zje, sum(gl.gl_lr) lr") + marked()
                      + QStringLiteral(" group by ") + stored("g_sn")
                      + QStringLiteral(") select g.gc_sn, (select max(k.gc_name) from jxc_goodsclass k where "
                                       "k.gc_sn = g.gc_sn) gcname, ")
                      + figures("m.sl", "m.zje", "m.lr")
                      + QStringLiteral(" from m join jxc_goods g on g.g_sn = m.g_sn");
        if (!f.categorySn.isEmpty()) {
            sql += QStringLiteral(" where g.gc_sn like ? escape '\\'");
            params << LikeContains(f.categorySn).mid(1);
        }
        // Equal rates by code from the last, as the embedded engine has always given them.
        return sql + QStringLiteral(" group by g.gc_sn having exists (select 1 from jxc_goodsclass k where "
                                    "k.gc_sn = g.gc_sn) order by lrl desc, g.gc_sn desc");
    }
    }
    return {};
}

} // namespace posreports
