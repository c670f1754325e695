// Working lines and look-ups of the counter gift redemption.
#include "pos/PosGift.h"

#include "common/Session.h"
#include "database/Rounding.h"

#include <cmath>

namespace pos {

// Looks up the member and the gift for a counter redemption and keeps the chosen gifts as rows in
// jxc_dhzp until they are confirmed or dropped. Rows belong to a document number and to the
// signed-in operator, CurAdminName, which the statements on these lines filter by, so operators do
// not touch each other's lines. A line begins with one piece, and setGiftQty later recalculates
// its points from the stored points per piece.
std::optional<Row> findRedeemingMember(Database &db, const QString &text)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    // A null status counts as disabled. The left join keeps a member who has no level, and when
    // several members match, the lowest id wins.
    return db.one(QStringLiteral("select m.hy_sn, m.hy_bh, m.hy_name, m.hy_jf, l.hl_name from jxc_hyxx m "
                                 "left join jxc_hyfl l on l.hl_sn = m.hl_sn "
                                 "where coalesce(m.hy_status, 0) <> 0 and (m.hy_bh = ? or m.hy_tele = ? or m.hy_mobile = ?) "
                                 "order by m.id limit 1"),
                  {key, key, key});
}

std::optional<Row> findGift(Database &db, const QString &text, const QString &warehouseSn)
{
    const QString key = text.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    // The inner join drops goods without a stock row in this warehouse, but the quantity itself is
    // not tested. The warehouse comes first in the parameters because its placeholder stands in
    // the join.
    return db.one(QStringLiteral("select g.*, k.kc_sl from jxc_goods g join jxc_kcsp k on k.g_sn = g.g_sn and k.ck_sn = ? "
                                 "where coalesce(g.g_iszp, 0) <> 0 and (g.g_sn = ? or g.g_sptm = ?) order by g.id limit 1"),
                  {warehouseSn, key, key});
}

QString giftLinesSql()
{
    return QStringLiteral("select z.id, z.g_sn, g.g_name, z.dh_zpjf, z.dh_sl, z.dh_jf from jxc_dhzp z "
                          "left join jxc_goods g on g.g_sn = z.g_sn where z.gl_djh = ? and z.a_name = ? order by z.id");
}

// The order, number then operator, must match the placeholders of the three statements that use
// it.
Params giftLinesParams(const QString &number) { return {number, CurAdminName}; }

bool hasGiftLines(Database &db, const QString &number)
{
    return db.number(QStringLiteral("select count(*) from jxc_dhzp where gl_djh = ? and a_name = ?"),
                     giftLinesParams(number))
           > 0;
}

void addGiftLine(Database &db, const QString &number, const Row &gift)
{
    // With one piece, the points per piece and the line's total are the same value.
    const double points = R(gift.num(QStringLiteral("g_zpjf")), 8);
    db.insert(QStringLiteral("jxc_dhzp"), {{QStringLiteral("gl_djh"), number},
                                           {QStringLiteral("g_sn"), gift.text(QStringLiteral("g_sn"))},
                                           {QStringLiteral("dh_zpjf"), points},
                                           {QStringLiteral("dh_sl"), 1},
                                           {QStringLiteral("dh_jf"), points},
                                           {QStringLiteral("a_name"), CurAdminName}});
}

QString setGiftQty(Database &db, qint64 lineId, double qty)
{
    // The finite test must come first: NaN compares false with 0 and would pass the next check.
    if (!std::isfinite(qty) || !FitsNumericColumn(qty))
        return QStringLiteral("输入的数值不正确，请重新输入！");
    if (qty <= 0)
        return QStringLiteral("数量必须大于0！");
    // The total is derived from the points per piece, not from the old total, so repeated changes
    // do not add up: 12.5 points with quantity 3 gives 37.5.
    db.exec(QStringLiteral("update jxc_dhzp set dh_sl = ?, dh_jf = round(dh_zpjf * ?, 8) where id = ? and a_name = ?"),
            {R(qty, 8), qty, lineId, CurAdminName});
    return {};
}

void deleteGiftLine(Database &db, qint64 lineId)
{
    db.exec(QStringLiteral("delete from jxc_dhzp where id = ? and a_name = ?"), {lineId, CurAdminName});
}

void clearGiftLines(Database &db, const QString &number)
{
    db.exec(QStringLiteral("delete from jxc_dhzp where gl_djh = ? and a_name = ?"), giftLinesParams(number));
}

} // namespace pos
