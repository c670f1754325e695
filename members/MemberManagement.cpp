// The member management data functions.
#include "members/MemberManagement.h"

#include "common/OperationLog.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"
#include "masterdata/Pictures.h"

namespace members {

namespace {

// The status and level conditions of the search bar, and the key over the given columns.
QString barConditions(const SearchBar &bar, const QStringList &keyColumns, Params &params)
{
    // Values are bound by position, so each condition appends its parameter in the same order as
    // its placeholder. A new condition has to keep the two in step.
    QString where;
    if (!bar.levelSn.isEmpty()) {
        where += QStringLiteral(" and a.hl_sn like ? escape '\\'");
        params << LikeContains(bar.levelSn);
    }
    if (!bar.key.isEmpty()) {
        QStringList parts;
        // The key is bound once per column, three times for ClearingKey. The parentheses around
        // the alternatives are essential: "or" binds looser than "and", and without them a key
        // match would bypass the other conditions.
        for (const QString &c : keyColumns) {
            parts << QStringLiteral("a.") + c + QStringLiteral(" like ? escape '\\'");
            params << LikeContains(bar.key);
        }
        where += QStringLiteral(" and (") + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // Any other status value adds no condition. A member whose hy_status is null meets neither
    // comparison and shows up only without a status filter.
    if (bar.status == 1)
        where += QStringLiteral(" and a.hy_status <> 0");
    else if (bar.status == 2)
        where += QStringLiteral(" and a.hy_status = 0");
    return where;
}

// Narrower than the key of memberSearchSql, which also covers hy_tele and hy_mobile: a member
// found there by phone number alone is not matched here.
const QStringList ClearingKey{QStringLiteral("hy_bh"), QStringLiteral("hy_jm"), QStringLiteral("hy_name")};

QString clearingWhere(const SearchBar &bar, Params &params)
{
    // The condition that is true for every row lets each added condition begin with "and", even
    // when the bar is empty.
    return QStringLiteral(" where 1 = 1") + barConditions(bar, ClearingKey, params);
}

int clearWith(Database &db, const SearchBar &bar, const QString &set, const QString &what, const QString &statusText,
              const QString &levelText)
{
    // The count is taken before the update because clearing can change what matches: clearPoints
    // resets hl_sn, so counting afterwards under a level filter would miss the members just moved.
    Transaction tx(db);
    const int n = clearingCount(db, bar);
    Params params;
    const QString where = clearingWhere(bar, params);
    // The conditions use the alias a, hence the subselect. The text in set is joined in as it is
    // and must hold no placeholder, since params covers the conditions only.
    db.exec(QStringLiteral("update jxc_hyxx set ") + set + QStringLiteral(" where id in (select a.id from jxc_hyxx a")
                + where + QLatin1Char(')'),
            params);
    // statusText and levelText serve the log alone; the rows are chosen from bar, so the caller
    // must pass texts that describe the same filter.
    WriteLog(db, QStringLiteral("清除当前") + QString::number(n) + QStringLiteral("个会员的") + what
                     + QStringLiteral("。会员状态：") + statusText + QStringLiteral("，会员等级：") + levelText
                     + QStringLiteral("，会员信息：") + bar.key);
    tx.commit();
    return n;
}

} // namespace

QString memberSearchSql(const SearchBar &bar, const memberquery::AdvancedQuery *advanced, Params &params)
{
    // Replaces whatever params held, and comes first because the walk-in placeholder opens the
    // where clause.
    params = {WalkInSn};
    QString where = QStringLiteral(" where a.hy_sn <> ?")
                    + barConditions(bar,
                                    {QStringLiteral("hy_bh"), QStringLiteral("hy_jm"), QStringLiteral("hy_name"),
                                     QStringLiteral("hy_tele"), QStringLiteral("hy_mobile")},
                                    params);
    // Must follow the bar conditions, so that its parameters land after theirs.
    if (advanced)
        memberquery::appendConditions(*advanced, QStringLiteral("a."), where, params);
    // Left joins keep a member in the list when its level or rule row is missing; the joined names
    // are then null.
    return QStringLiteral("select a.*, case when a.hy_status = 0 then '不可用' else '可用' end status, "
                          "case when a.hy_qx = 0 then '无期限' else '有期限' end qx, "
                          "case when a.hy_sj = 0 then '否' else '是' end jfsj, b.hl_zk, b.hl_name, c.hh_name "
                          "from jxc_hyxx a left join jxc_hyfl b on b.hl_sn = a.hl_sn "
                          "left join jxc_hyyh c on c.hh_sn = a.hh_sn")
           + where + QStringLiteral(" order by a.id desc");
}

QString deleteRefusal(Database &db, const QString &memberSn)
{
    return db.one(QStringLiteral("select id from jxc_lsxsd where kh_sn = ? limit 1"), {memberSn})
               ? QStringLiteral("该会员已发生过业务，不能删除！")
               : QString();
}

void deleteMember(Database &db, const QString &memberSn)
{
    Transaction tx(db);
    // The referrer has to be read before the member's row is deleted below, as the link is stored
    // only there.
    const QString referrer = db.text(QStringLiteral("select hy_fsn from jxc_hyxx where hy_sn = ?"), {memberSn});
    const qint64 award = ReferralReward.trimmed().toLongLong();
    // The award raised the referrer's balance only (enrolment, import, points rules).
    if (!referrer.isEmpty() && award != 0)
        db.exec(QStringLiteral("update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) - ? where hy_sn = ?"),
                {award, referrer});
    db.exec(QStringLiteral("delete from jxc_hyxx where hy_sn = ?"), {memberSn});
    db.exec(QStringLiteral("delete from jxc_hyxf where hy_sn = ?"), {memberSn});
    // The card's counted uses go with it: the next member is given the highest code plus one, so
    // after the newest member is deleted a new card would take its code and spend its uses.
    db.exec(QStringLiteral("delete from jxc_hycs where hy_sn = ?"), {memberSn});
    tx.commit();
    // Comes after the commit, so a member whose deletion did not go through keeps the picture.
    // Code 100025 gives HY100025.jpg.
    pictures::removePicture(QStringLiteral("HY") + memberSn + QStringLiteral(".jpg"));
}

int clearingCount(Database &db, const SearchBar &bar)
{
    Params params;
    const QString where = clearingWhere(bar, params);
    // Shares clearingWhere with clearWith, so the number counted and the rows cleared follow the
    // same conditions.
    return int(db.number(QStringLiteral("select count(*) from jxc_hyxx a") + where, params));
}

int clearPoints(Database &db, const SearchBar &bar, const QString &statusText, const QString &levelText)
{
    // Clearing points also returns the members to the default level; '100001' is levels::DefaultSn
    // written out.
    return clearWith(db, bar, QStringLiteral("hy_zjf = 0, hy_jf = 0, hl_sn = '100001'"), QStringLiteral("积分"),
                     statusText, levelText);
}

int clearSpend(Database &db, const SearchBar &bar, const QString &statusText, const QString &levelText)
{
    return clearWith(db, bar, QStringLiteral("hy_zje = 0, hy_ye = 0"), QStringLiteral("消费金额"), statusText,
                     levelText);
}

void clearWalkInSpend(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_hyxx set hy_zje = 0, hy_ye = 0 where hy_sn = ?"), {WalkInSn});
    WriteLog(db, QStringLiteral("清除无卡客户的消费金额。"));
    tx.commit();
}

void toggleStatus(Database &db, const QString &memberSn)
{
    // Any status other than 0, null included, becomes 0, and 0 becomes 1. This agrees with the
    // list, which shows only 0 as "不可用".
    db.exec(QStringLiteral("update jxc_hyxx set hy_status = case when hy_status = 0 then 1 else 0 end "
                           "where hy_sn = ?"),
            {memberSn});
}

} // namespace members
