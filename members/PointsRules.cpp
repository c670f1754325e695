// Points rules, special-points goods, gift goods and the gift query.
#include "members/PointsRules.h"

#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

namespace points {
namespace {

// Reads and writes the points settings, and marks goods as special-points or gift goods. loadRules
// turns the settings row into a Rules value and fills gaps with defaults, while saveRules blanks
// the fields that the chosen modes leave unused, so the two must agree on what a blank means. The
// goods functions write straight to jxc_goods, for the given goods or for a whole category.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QDate dateOr(const QString &text, const QDate &fallback)
{
    // Only the first ten characters count, so "2024-03-05 08:00:00" reads as 2024-03-05. Empty
    // text or an impossible date such as "2024-02-30" gives the fallback.
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : fallback;
}

} // namespace

Rules loadRules(Database &db, const QDate &today)
{
    Rules r;
    // The dates have no default in Rules, so they are set before the read; an empty table then
    // still returns valid dates.
    r.multiFrom = r.multiTo = r.periodFrom = r.periodTo = today;
    const auto row = db.one(QStringLiteral("select * from jxc_jfsz order by id"));
    if (!row)
        return r;
    r.rule = int(row->integer(QStringLiteral("jf_jfgz")));
    r.moneyPerPoint = row->num(QStringLiteral("jf_mfje"));
    r.referralAward = row->integer(QStringLiteral("jf_jsrjl"));
    r.passUpDivisor = row->integer(QStringLiteral("jf_jsrjf"));
    r.multiFrom = dateOr(row->text(QStringLiteral("jf_dbrq1")), today);
    r.multiTo = dateOr(row->text(QStringLiteral("jf_dbrq2")), today);
    r.multiple = row->integer(QStringLiteral("jf_dbjf"));
    r.birthdayMode = int(row->integer(QStringLiteral("jf_srjflx")));
    r.birthdayDays = row->integer(QStringLiteral("jf_srjfts"));
    r.birthdayMultiple = row->integer(QStringLiteral("jf_srjfbs"));
    r.carryRemainder = row->yes(QStringLiteral("jf_yelj"));
    r.memberDay = int(row->integer(QStringLiteral("jf_hyr")));
    // saveRules stores no month days unless the member day is monthly, and an empty value here
    // keeps the default "15".
    if (!row->text(QStringLiteral("jf_hyrmy1")).isEmpty())
        r.monthFrom = row->text(QStringLiteral("jf_hyrmy1"));
    if (!row->text(QStringLiteral("jf_hyrmy2")).isEmpty())
        r.monthTo = row->text(QStringLiteral("jf_hyrmy2"));
    r.periodFrom = dateOr(row->text(QStringLiteral("jf_hyr1")), today);
    r.periodTo = dateOr(row->text(QStringLiteral("jf_hyr2")), today);
    // saveRules writes 0 when no member day is kept; 0 and NULL both read back as 1.
    r.memberDayRate = row->isNull(QStringLiteral("jf_hyrzk")) || row->num(QStringLiteral("jf_hyrzk")) == 0
                          ? 1
                          : row->num(QStringLiteral("jf_hyrzk"));
    r.redeemLimit = int(row->integer(QStringLiteral("jf_icktype")));
    return r;
}

void saveRules(Database &db, const Rules &r)
{
    Transaction tx(db);
    // The update below has no where clause and would change nothing in an empty table. The
    // inserted row sets only columns that the update does not write.
    if (!db.one(QStringLiteral("select id from jxc_jfsz")))
        db.insert(QStringLiteral("jxc_jfsz"), {{QStringLiteral("jf_djjf"), 0},
                                               {QStringLiteral("jf_hysk"), 0},
                                               {QStringLiteral("jf_qchy"), 0},
                                               {QStringLiteral("jf_xgxf"), 0},
                                               {QStringLiteral("jf_ick"), 0}});
    const bool multiple = r.multiple != 0;
    // A rate outside the range drops the whole member day: with memberDay 1, a rate of 0.9 is
    // kept, but 0 or 1.2 stores day 0, rate 0 and no days or period.
    const bool memberDay = r.memberDay != 0 && r.memberDayRate > 0 && r.memberDayRate <= 1;
    // The values are bound by position, so they must follow the column order: the pass-up divisor
    // stands before the referral award, and the birthday multiple before the birthday days.
    db.exec(
        QStringLiteral(
            "update jxc_jfsz set jf_jfgz = ?, jf_icktype = ?, jf_mfje = ?, jf_jsrjf = ?, jf_jsrjl = ?, jf_dbjf = ?, "
            "jf_dbrq1 = ?, jf_dbrq2 = ?, jf_srjflx = ?, jf_srjfbs = ?, jf_srjfts = ?, jf_yelj = ?, "
            "jf_hyr = ?, jf_hyrzk = ?, jf_hyrmy1 = ?, jf_hyrmy2 = ?, jf_hyr1 = ?, jf_hyr2 = ?"),
        {r.rule, r.redeemLimit, R(r.moneyPerPoint, 8), r.passUpDivisor, r.referralAward, r.multiple,
         multiple ? QVariant(day(r.multiFrom)) : QVariant(), multiple ? QVariant(day(r.multiTo)) : QVariant(),
         r.birthdayMode, r.birthdayMultiple, r.birthdayDays, r.carryRemainder ? 1 : 0, memberDay ? r.memberDay : 0,
         memberDay ? R(r.memberDayRate, 8) : 0.0, memberDay && r.memberDay == 1 ? r.monthFrom : QString(),
         memberDay && r.memberDay == 1 ? r.monthTo : QString(),
         memberDay && r.memberDay == 2 ? day(r.periodFrom) : QString(),
         memberDay && r.memberDay == 2 ? day(r.periodTo) : QString()});
    tx.commit();
}

QString goodsPointsRefusal(double points)
{
    // This test comes first because a NaN is not below 0 and would pass the sign test.
    if (!FitsNumericColumn(points))
        return QStringLiteral("积分不是有效的数字！");
    return points < 0 ? QStringLiteral("积分不能为负数！") : QString();
}

void setSpecialPoints(Database &db, const QString &goodsSn, double value, bool wholeCategory)
{
    // The category is taken from the lowest-id row with this code; limit 1 keeps the subquery to a
    // single value.
    if (wholeCategory)
        db.exec(QStringLiteral("update jxc_goods set g_tsjf = ?, g_tssp = 1 where gc_sn = "
                               "(select gc_sn from jxc_goods where g_sn = ? order by id limit 1)"),
                {R(value, 2), goodsSn});
    else
        db.exec(QStringLiteral("update jxc_goods set g_tsjf = ?, g_tssp = 1 where g_sn = ?"), {R(value, 2), goodsSn});
}

void clearSpecialPoints(Database &db, const QString &goodsSn)
{
    // Resets the rows with this code alone, even if the points were given to the whole category.
    db.exec(QStringLiteral("update jxc_goods set g_tsjf = 0, g_tssp = 0 where g_sn = ?"), {goodsSn});
}

void setGift(Database &db, const QVector<qint64> &ids, qint64 value, const QString &warehouseSn, bool wholeCategory)
{
    // One commit after the loop marks all the chosen goods together. Two ids of one category just
    // write the same values twice.
    Transaction tx(db);
    for (qint64 id : ids) {
        if (wholeCategory)
            db.exec(QStringLiteral("update jxc_goods set g_zpjf = ?, g_iszp = 1, g_zpck = ? where gc_sn = "
                                   "(select gc_sn from jxc_goods where id = ?)"),
                    {value, warehouseSn, id});
        else
            db.exec(QStringLiteral("update jxc_goods set g_zpjf = ?, g_iszp = 1, g_zpck = ? where id = ?"),
                    {value, warehouseSn, id});
    }
    tx.commit();
}

void clearGifts(Database &db, const QVector<qint64> &ids)
{
    Transaction tx(db);
    for (qint64 id : ids)
        db.exec(QStringLiteral("update jxc_goods set g_zpjf = 0, g_iszp = 0, g_zpck = '' where id = ?"), {id});
    tx.commit();
}

QPair<QString, Params> giftRedemptionQuery(const QDate &from, const QDate &to, const QString &text)
{
    // The text may stand anywhere in the field; the same key is bound once for each of the three
    // columns.
    const QString key = QStringLiteral("%") + SafeSQLText(text.trimmed()) + QStringLiteral("%");
    // The end day gets a time because "2024-03-05 14:20:00" sorts after a bare "2024-03-05". The
    // inner joins leave out redemptions whose member or goods row does not exist.
    return {
        QStringLiteral("select a.*, b.hy_bh, b.hy_name, c.g_name, c.dw_name from jxc_hyzp a "
                       "join jxc_hyxx b on a.hy_sn = b.hy_sn join jxc_goods c on a.g_sn = c.g_sn "
                       "where a.hz_rq >= ? and a.hz_rq <= ? and (c.g_sn like ? or c.g_name like ? or c.g_jm like ?) "
                       "order by a.id desc"),
        {day(from), day(to) + QStringLiteral(" 23:59:59"), key, key, key}};
}

Rows giftRedemptions(Database &db, const QDate &from, const QDate &to, const QString &text)
{
    const auto q = giftRedemptionQuery(from, to, text);
    return db.query(q.first, q.second);
}

} // namespace points
