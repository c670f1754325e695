// Price proposals for sale and return lines.
#include "common/PriceProposal.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDateTime>

namespace {

// A rate that cannot be meant: empty, 0 or negative reads as full price, never as a
// free one.
double usableRate(const QString &text)
{
    const double rate = text.toDouble();
    return text.isEmpty() || rate <= 0 ? 1.0 : rate;
}

bool lastPriceFirst() { return SalePriceSource == QLatin1String("1"); }

} // namespace

// The promotion runs now: switched on, and either open-ended or now within g_ks..g_js.
// An end given as a date alone includes that whole day.
bool GoodsOnPromotion(const Row &g)
{
    if (!g.yes(QStringLiteral("g_tjsp")))
        return false;
    if (!g.yes(QStringLiteral("g_tjqx")))
        return true;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString from = g.text(QStringLiteral("g_ks"));
    QString to = g.text(QStringLiteral("g_js"));
    if (to.size() == 10)
        to += QStringLiteral(" 23:59:59");
    return now >= from && now <= to;
}

QString GetLastSalePrice(Database &db, const QString &goodsSn)
{
    QVariant price;
    if (lastPriceFirst())
        price =
            db.scalar(QStringLiteral("select l.ls_dj from jxc_lsxssp l where l.g_sn = ? and coalesce(l.t_zp, '') = '' "
                                     "and exists (select 1 from jxc_lsxsd h where h.gl_djh = l.gl_djh) "
                                     "order by l.id desc limit 1"),
                      {goodsSn});
    if (price.isNull())
        price = db.scalar(QStringLiteral("select g_sj from jxc_goods where g_sn = ? order by id limit 1"), {goodsSn});
    return valueText(R(price.toDouble(), AmountDecimals));
}

void GetGoodsPriceForMember(Database &db, const QString &memberSn, const QString &goodsSn)
{
    const bool walkIn = memberSn == WalkInMemberSn;
    const bool memberDay = MemberDayActive == QLatin1String("1");
    double rate = 1;
    if (memberDay && !walkIn)
        rate = usableRate(MemberDayDiscount);

    const auto g = db.one(QStringLiteral("select g_sj, g_dzll, g_tjsp, g_tjqx, g_ks, g_js, g_tj, g_hyj from jxc_goods "
                                         "where g_sn = ? order by id limit 1"),
                          {goodsSn});
    // A code that names no goods reads as empty values: price 0, no promotion.
    const Row goodsRow = g ? *g : Row();
    double price = goodsRow.num(QStringLiteral("g_sj"));
    if (lastPriceFirst())
        price = GetLastSalePrice(db, goodsSn).toDouble();

    if (!memberDay) {
        const bool promotion = GoodsOnPromotion(goodsRow);
        const double cardlessPrice = promotion ? goodsRow.num(QStringLiteral("g_tj")) : 0;
        const double memberPrice = promotion ? goodsRow.num(QStringLiteral("g_hyj")) : 0;

        QVariant item;
        if (walkIn) {
            item = db.scalar(QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn = ? and coalesce(hl_sn, '') = '' "
                                            "order by id limit 1"),
                             {goodsSn});
        } else {
            const QString level = db.text(QStringLiteral("select hl_sn from jxc_hyxx where hy_sn = ?"), {memberSn});
            if (!level.isEmpty())
                item = db.scalar(
                    QStringLiteral("select hl_dxzk from jxc_dxdz where g_sn = ? and hl_sn = ? order by id limit 1"),
                    {goodsSn, level});
        }
        const bool itemFound = !item.isNull();

        if (!walkIn)
            rate = MemberDiscount; // the member's level rate, put there by the window
        // The goods' own rate counts only where the level gives none; an empty or 0
        // g_dzll means no discount.
        const double goodsRate = usableRate(goodsRow.text(QStringLiteral("g_dzll")));
        if (goodsRate != 1 && rate == 1)
            rate = goodsRate;
        if (itemFound)
            rate = item.toDouble(); // as stored
        if (promotion && !itemFound) {
            if (!walkIn && memberPrice != 0) {
                price = memberPrice;
                rate = 1;
            } else if (walkIn && cardlessPrice != 0) {
                price = cardlessPrice;
                rate = 1;
            }
        }
    }
    MemberDiscount = rate;
    MemberPrice = price;
}

QString GetRetailPrice(Database &db, const QString &goodsSn)
{
    const QString price =
        db.text(QStringLiteral("select g_lsj from jxc_goods where g_sn = ? order by id limit 1"), {goodsSn});
    return price.isEmpty() ? QStringLiteral("0") : price;
}
