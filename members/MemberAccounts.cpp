// The member accounts queries.
#include "members/MemberAccounts.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"

namespace members {

namespace {

// With warehouses bound to operators, the warehouse of alias `w` must be the operator's.
QString ownWarehouses(const QString &w, Params &params)
{
    // With binding off, or for the administrator role, this returns an empty string and leaves
    // params untouched, so callers can append the result unconditionally.
    if (WarehouseBindingOn != QLatin1String("1") || CurRoleSn == AdminRoleSn)
        return {};
    // An operator's number counts in ck_asn only when a comma follows it, the last entry included.
    // For CurAdminSn "12" the pattern is "%12,%", which finds "7,12," but not "7,12". A null
    // ck_asn matches nobody.
    params << QStringLiteral("%") + CurAdminSn + QStringLiteral(",%");
    return QStringLiteral(" and ") + w + QStringLiteral(".ck_asn like ?");
}

// Placeholders are positional, so a caller must place this text after every placeholder whose
// value is already in params. The alias must expose hy_bh, hy_name and hy_jm. The text starts with
// " and", so a where has to stand before it.
QString memberKey(const QString &m, const QString &key, Params &params)
{
    const QString p = LikeContains(key);
    params << p << p << p;
    return QStringLiteral(" and (") + m + QStringLiteral(".hy_bh like ? escape '\\' or ") + m
           + QStringLiteral(".hy_name like ? escape '\\' or ") + m + QStringLiteral(".hy_jm like ? escape '\\')");
}

} // namespace

QString accountsSql(const QString &levelSn, Arrears arrears, const QString &key,
                    const memberquery::AdvancedQuery *advanced, Params &params)
{
    params.clear();
    const QString p = LikeContains(key);
    // One copy of the pattern for each of the five columns below; adding a searched column needs
    // another copy here.
    params << p << p << p << p << p;
    QString where = QStringLiteral(" where (a.hy_bh like ? escape '\\' or a.hy_jm like ? escape '\\' or a.hy_name like "
                                   "? escape '\\' or a.hy_tele like ? escape '\\' or a.hy_mobile like ? escape '\\')");
    // Both an empty level and "-1" stand for all levels.
    if (!levelSn.isEmpty() && levelSn != QLatin1String("-1")) {
        where += QStringLiteral(" and a.hl_sn = ?");
        params << levelSn;
    }
    // A null hy_zhje satisfies neither comparison, so such a member is listed only under
    // Arrears::All.
    if (arrears == Arrears::Owing)
        where += QStringLiteral(" and a.hy_zhje < 0");
    else if (arrears == Arrears::NotOwing)
        where += QStringLiteral(" and a.hy_zhje >= 0");
    if (advanced) {
        // Runs after the level value is pushed, so that its conditions and values land behind the
        // earlier ones in both where and params.
        memberquery::appendConditions(*advanced, QStringLiteral("a."), where, params);
        // A status other than 1 or 2 adds no condition, which lists enabled and disabled members
        // alike.
        if (advanced->status == 1)
            where += QStringLiteral(" and a.hy_status <> 0");
        else if (advanced->status == 2)
            where += QStringLiteral(" and a.hy_status = 0");
    }
    // Left joins keep members whose level or discount rule is not found; their hl_name, hl_zk or
    // hh_name is then null.
    return QStringLiteral("select a.*, b.hl_name, b.hl_zk, c.hh_name from jxc_hyxx a left join jxc_hyfl b on "
                          "b.hl_sn = a.hl_sn left join jxc_hyyh c on c.hh_sn = a.hh_sn")
           + where + QStringLiteral(" order by a.hy_sn");
}

QString boughtSql(const QString &memberSn, Params &params)
{
    // Assignment discards whatever the caller's list held, so the member is the only bound value.
    params = {memberSn};
    // Goods name, unit and specification come from the ledger row itself, not from jxc_goods. The
    // order follows the row id, not gl_kdrq.
    return QStringLiteral("select g_sn, g_name, dw_name, gl_dj, gl_dzl, gl_sl, gl_zje, gg_name, color_name, gl_djh, "
                          "gl_kdrq from jxc_goodslist where gl_flag in ('xs', 'xt') and ghs_sn = ? order by id desc");
}

QString purchaseJournalSql(const QString &from, const QString &to, const QString &memberKeyText,
                           const QString &goodsKey, Params &params)
{
    params.clear();
    QStringList parts;
    // Table and column names of one half of the union. Sales and returns have the same shape under
    // different names, so the loop writes the select once and takes the differences from here.
    struct Side {
        const char *lines, *head, *number, *status, *dj, *sl, *dzl, *zje, *date;
        bool negative;
    };
    // The documents of the period first, then their lines, goods, member and warehouse by
    // their keys ("cross join" keeps that order on the embedded engine; the joins' conditions stand
    // in the where, as "cross join" takes none on the server): a document's date is its lines'
    // date, and a planner starting from the goods would read every document once per goods.
    for (const Side &s : {Side{"jxc_lsxssp", "jxc_lsxsd", "gl_djh", "ls_status", "ls_dj", "ls_sl", "ls_dzl", "ls_zje",
                               "ls_xsrq", false},
                          Side{"jxc_xsthsp", "jxc_xsthd", "gl_djh", "th_status", "th_dj", "th_sl", "th_dzl", "th_zje",
                               "th_xsrq", true}}) {
        // Only quantity and amount change sign. A returned line of 2 pieces for 30 shows sl -2 and
        // zje -30, while dj, dzl and zhj stay as they are.
        const QString sign = s.negative ? QStringLiteral("-") : QString();
        // Both halves must give the same columns in the same order, since the union matches them
        // by position. hy_jm is selected because the member key outside the union searches it. A
        // line also needs its goods, member and warehouse rows to exist, or the where drops it.
        QString part = QStringLiteral("select h.") + QLatin1String(s.date)
                       + QStringLiteral(" xsrq, m.hy_bh, m.hy_name, "
                                        "m.hy_jm, l.g_sn, g.g_name, g.dw_name, g.gg_name, l.")
                       + QLatin1String(s.dj) + QStringLiteral(" dj, l.") + QLatin1String(s.dzl)
                       + QStringLiteral(" dzl, l.") + QLatin1String(s.dj) + QStringLiteral(" * l.")
                       + QLatin1String(s.dzl) + QStringLiteral(" zhj, ") + sign + QStringLiteral("l.")
                       + QLatin1String(s.sl) + QStringLiteral(" sl, ") + sign + QStringLiteral("l.")
                       + QLatin1String(s.zje) + QStringLiteral(" zje, h.gl_djh, l.a_name from ") + QLatin1String(s.head)
                       + QStringLiteral(" h cross join ") + QLatin1String(s.lines)
                       + QStringLiteral(" l cross join jxc_goods g cross join jxc_hyxx m cross join jxc_ckxx w "
                                        "where l.gl_djh = h.gl_djh and g.g_sn = l.g_sn and m.hy_sn = h.kh_sn and "
                                        "w.ck_sn = h.ck_sn and h.")
                       + QLatin1String(s.status) + QStringLiteral(" = 1 and h.") + QLatin1String(s.date)
                       + QStringLiteral(" >= ? and h.") + QLatin1String(s.date) + QStringLiteral(" <= ?");
        // Values are pushed in the order their placeholders appear: dates, goods key, warehouse,
        // then the same for the second half, and the member key last. With a goods key and bound
        // warehouses that is 2 * (2 + 3 + 1) + 3 = 15 values; with neither it is 2 * 2 + 3 = 7.
        params << from << to;
        if (!goodsKey.isEmpty()) {
            const QString p = LikeContains(goodsKey);
            part += QStringLiteral(" and (g.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? "
                                   "escape '\\')");
            params << p << p << p;
        }
        part += ownWarehouses(QStringLiteral("w"), params);
        parts << part;
    }
    // "union all" keeps two identical lines as two rows, where "union" would merge them. The
    // "where 1 = 1" gives the member key's " and" something to attach to.
    QString sql = QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all "))
                  + QStringLiteral(") u where 1 = 1");
    // Applied once outside the union, so it filters both halves and binds its three values last.
    sql += memberKey(QStringLiteral("u"), memberKeyText, params);
    return sql + QStringLiteral(" order by u.xsrq desc");
}

QString paymentsSql(const QString &from, const QString &to, const QString &key, Params &params)
{
    params = {from, to};
    // The coalesce on xf_zt keeps rows without a type, because a bare comparison with null would
    // drop them. Null amounts count as 0: xf_je 100 with a null xf_yhje gives sjje 100.
    return QStringLiteral("select f.*, m.hy_bh, m.hy_name, m.hy_jm, coalesce(f.xf_je, 0) + coalesce(f.xf_yhje, 0) sjje "
                          "from jxc_hyxf f join jxc_hyxx m on m.hy_sn = f.hy_sn where coalesce(f.xf_zt, '') <> "
                          "'计次卡续费' and f.xf_rq >= ? and f.xf_rq <= ?")
           + memberKey(QStringLiteral("m"), key, params) + QStringLiteral(" order by f.id desc");
}

QString rankingSql(const QString &from, const QString &to, const QString &key, Params &params)
{
    params = {from, to};
    // Fetched before the member key, as its placeholder sits in the inner query and its value must
    // directly follow the two dates.
    const QString own = ownWarehouses(QStringLiteral("w"), params);
    // The first seven characters of gl_kdrq form the month, so "2024-03-15" falls under "2024-03".
    // A period that starts or ends within a month sums only the part inside it. Ledger rows
    // without a warehouse row count too, except under the warehouse restriction, where their null
    // ck_asn fails the like.
    QString sql = QStringLiteral("select m.hy_sn, m.hy_bh, m.hy_name, m.hy_sex, b.hl_name, c.hh_name, r.xsrq, m.hy_jf, "
                                 "m.hy_zhje, r.xssl, r.xsje from (select l.ghs_sn, substr(l.gl_kdrq, 1, 7) xsrq, "
                                 "sum(l.gl_sl) xssl, sum(l.gl_zje) xsje from jxc_goodslist l left join jxc_ckxx w on "
                                 "w.ck_sn = l.ck_sn where l.gl_flag in ('xs', 'xt') and l.gl_kdrq >= ? and "
                                 "l.gl_kdrq <= ?")
                  + own
                  + QStringLiteral(" group by l.ghs_sn, substr(l.gl_kdrq, 1, 7)) r join jxc_hyxx m on m.hy_sn = "
                                   "r.ghs_sn left join jxc_hyfl b on b.hl_sn = m.hl_sn left join jxc_hyyh c on "
                                   "c.hh_sn = m.hh_sn where 1 = 1");
    // Filters after the grouping, so the key chooses which members appear and does not alter their
    // sums.
    sql += memberKey(QStringLiteral("m"), key, params);
    return sql + QStringLiteral(" order by r.xsrq desc, r.xsje desc, r.xssl desc, m.hy_sn");
}

} // namespace members
