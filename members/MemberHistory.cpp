// The member history queries and the referral tree.
#include "members/MemberHistory.h"

#include "database/LikePattern.h"

#include <QSet>

namespace members {

namespace {

// The date range and key on the union's or journal's columns.
QString rangeAndKey(const QString &date, const QString &from, const QString &to, const QString &key, Params &params)
{
    // The column names carry no alias, so the caller has to wrap its select in a derived table
    // that exposes hy_bh, hy_name and hy_jm once. The text opens the where itself, and its five
    // values go behind those already in params.
    params << from << to << LikeContains(key) << LikeContains(key) << LikeContains(key);
    return QStringLiteral(" where ") + date + QStringLiteral(" >= ? and ") + date
           + QStringLiteral(" <= ? and (hy_bh like ? escape '\\' or hy_name like ? escape '\\' "
                            "or hy_jm like ? escape '\\')");
}

} // namespace

QString consumptionSql(const QString &from, const QString &to, const QString &key, Params &params)
{
    params.clear();
    // The first select names the columns, and the second must match it by position. Returns select
    // only pos_xj and pos_czk; zeros fill the other payment columns. Return amounts are passed on
    // as stored, with no sign change.
    return QStringLiteral(
               "select * from (select s.ls_xsrq xsrq, m.hy_bh, m.hy_name, m.hy_jm, s.gl_djh, s.ls_yfje yfje, "
               "s.ls_sfje sfje, s.pos_xfcs, s.pos_xj, s.pos_czk, s.pos_yhk, s.pos_djq, s.pos_wxje, s.pos_zfbje, "
               "s.pos_zlje, s.pos_mlje, s.a_name from jxc_lsxsd s join jxc_hyxx m on m.hy_sn = s.kh_sn "
               "where s.ls_status = 1 "
               "union all select r.th_xsrq, m.hy_bh, m.hy_name, m.hy_jm, r.gl_djh, r.th_yfje, r.th_sfje, 0, "
               "r.pos_xj, r.pos_czk, 0, 0, 0, 0, 0, 0, r.a_name from jxc_xsthd r join jxc_hyxx m on m.hy_sn = r.kh_sn "
               "where r.th_status = 1) u")
           + rangeAndKey(QStringLiteral("xsrq"), from, to, key, params) + QStringLiteral(" order by xsrq desc");
}

QString journalSql(const QString &from, const QString &to, const QString &key, Params &params)
{
    params.clear();
    // Rows of type '计次卡续费' stay in the list with sjje 0, unlike in paymentsSql, which leaves them
    // out. A null xf_zt takes the else branch.
    return QStringLiteral("select * from (select f.*, m.hy_bh, m.hy_name, m.hy_jm, case when f.xf_zt = '计次卡续费' "
                          "then 0 else coalesce(f.xf_je, 0) + coalesce(f.xf_yhje, 0) end sjje from jxc_hyxf f "
                          "join jxc_hyxx m on m.hy_sn = f.hy_sn) u")
           + rangeAndKey(QStringLiteral("xf_rq"), from, to, key, params) + QStringLiteral(" order by id desc");
}

QHash<QString, QString> referralParents(const QVector<QPair<QString, QString>> &members)
{
    // A member number given twice keeps the referrer of its last pair.
    QHash<QString, QString> parent;
    for (const auto &[sn, referrer] : members)
        parent.insert(sn, referrer);
    // Results go to a separate map so that each walk follows the original referrers, whatever was
    // decided for members handled earlier.
    QHash<QString, QString> out;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        const QString &sn = it.key();
        QString p = it.value();
        // No referrer, an unknown one or the member itself makes a root without any walk.
        if (p.isEmpty() || !parent.contains(p) || p == sn) {
            out.insert(sn, QString());
            continue;
        }
        // Walk up until the chain ends or repeats: one that comes back to the member is a loop,
        // and the member a root; one that runs into a loop elsewhere leaves it under its referrer.
        QSet<QString> seen{sn};
        QString up = p;
        bool loop = false;
        while (!up.isEmpty() && parent.contains(up)) {
            // Example: A is referred by B, B by C and C by B. From A the walk meets B again, which
            // is not A, so A stays under B. From B it returns to B, so B becomes a root, and C
            // likewise. Without this test the walk would never end.
            if (seen.contains(up)) {
                loop = up == sn;
                break;
            }
            seen.insert(up);
            up = parent.value(up);
        }
        // Every member on a loop becomes a root, so the resulting parent links contain no cycle.
        out.insert(sn, loop ? QString() : p);
    }
    return out;
}

Rows treeMembers(Database &db)
{
    return db.query(QStringLiteral("select hy_sn, hy_fsn, hy_name from jxc_hyxx order by hy_sn"));
}

namespace {
// Ends before any where, so that users can append their own condition and order.
const QString WithNames = QStringLiteral("select a.*, b.hl_name, c.hh_name from jxc_hyxx a left join jxc_hyfl b on "
                                         "b.hl_sn = a.hl_sn left join jxc_hyyh c on c.hh_sn = a.hh_sn");
}

std::optional<Row> treeMember(Database &db, const QString &memberSn)
{
    return db.one(WithNames + QStringLiteral(" where a.hy_sn = ? limit 1"), {memberSn});
}

QString referredSql(const QString &referrerSn, Params &params)
{
    params.clear();
    QString sql = WithNames;
    // An empty referrer adds no condition and lists all members, not just those without a
    // referrer.
    if (!referrerSn.isEmpty()) {
        sql += QStringLiteral(" where a.hy_fsn = ?");
        params << referrerSn;
    }
    return sql + QStringLiteral(" order by a.id desc");
}

QString findMember(Database &db, const QString &text)
{
    // The lowest id wins among several matches, whichever column matched.
    const QString pattern = LikeContains(text);
    return db.text(QStringLiteral("select hy_sn from jxc_hyxx where hy_bh like ? escape '\\' or hy_name like ? "
                                  "escape '\\' or hy_jm like ? escape '\\' order by id limit 1"),
                   {pattern, pattern, pattern});
}

} // namespace members
