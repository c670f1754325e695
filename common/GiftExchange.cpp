// Gift exchanges of members and their stock movements.
#include "common/GiftExchange.h"

#include "common/BillNo.h"
#include "common/Combos.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/Rounding.h"
#include "platform/Clock.h"

#include <cmath>

namespace GiftExchange {
namespace {

QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
double whole(double x) { return std::trunc(x); }

Row goodsRow(Database &db, const QString &goodsSn)
{
    return db
        .one(QStringLiteral("select g.*, c.ck_name from jxc_goods g left join jxc_ckxx c on c.ck_sn = g.g_zpck "
                            "where g.g_sn = ?"),
             {goodsSn})
        .value_or(Row());
}

void refuseUnfit(double qty)
{
    if (!std::isfinite(qty) || !FitsNumericColumn(qty))
        throw PostingRefused(QStringLiteral("输入的数值不正确，请重新输入！"));
    if (qty < 0)
        throw PostingRefused(QStringLiteral("数量不能为负数！"));
}

QString requireWarehouse(const Row &goods)
{
    const QString warehouse = goods.text(QStringLiteral("g_zpck"));
    if (warehouse.isEmpty())
        throw PostingRefused(QStringLiteral("没有指定赠品仓库，不能兑换！"));
    return warehouse;
}

// Writes and applies the "dh" row of quantity q for the member in the gift warehouse, logs
// it and refreshes the month's snapshot. Returns the DH number.
QString moveStock(Database &db, const Row &goods, const QString &memberSn, double q, const QString &note,
                  const QString &logText)
{
    const QString number =
        GetNextBillNo(db, QStringLiteral("jxc_goodslist"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    const QString today = dateText(Clock::today());
    const QString warehouse = goods.text(QStringLiteral("g_zpck"));
    const QString goodsSn = goods.text(QStringLiteral("g_sn"));
    const double average = goods.num(QStringLiteral("g_pjjj"));
    LedgerEntry e;
    e.flag = QStringLiteral("dh");
    e.billNo = number;
    e.date = today;
    e.goodsSn = goodsSn;
    e.setGoodsNames(goods);
    e.price = average;
    e.average = average;
    e.taxPrice = average;
    e.qty = q;
    e.sourceQty = q;
    e.grossAmount = R(q * average, 8);
    e.amount = e.grossAmount;
    e.handler = GetDefaultUserName(db);
    e.operatorName = CurAdminName;
    e.checker = CurAdminName;
    e.checkDate = today;
    e.warehouseSn = warehouse;
    e.warehouseName = goods.text(QStringLiteral("ck_name"));
    e.partnerSn = memberSn;
    e.partnerName = db.text(QStringLiteral("select hy_name from jxc_hyxx where hy_sn = ?"), {memberSn});
    e.note = note;
    const qint64 id = AddLedgerEntry(db, e);
    AddToStockRow(db, goodsSn, warehouse, -q, -q, average, q);
    db.exec(QStringLiteral("update jxc_goods set g_kc = coalesce(g_kc, 0) - ? where g_sn = ?"), {q, goodsSn});
    RecostGoodsLedger(db, id, QStringLiteral("0"));
    WriteLog(db, logText + number + QStringLiteral("，共1种商品"));
    const QString month = Clock::today().toString(QStringLiteral("yyyy-MM"));
    InitStockSnapshot(db, month);
    UpdateStockSnapshot(db, warehouse, month);
    return number;
}

double memberPoints(Database &db, const QString &memberSn)
{
    return db.number(QStringLiteral("select coalesce(hy_jf, 0) from jxc_hyxx where hy_sn = ?"), {memberSn});
}

void addPoints(Database &db, const QString &memberSn, double points)
{
    db.exec(QStringLiteral("update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) + ? where hy_sn = ?"),
            {R(points, 8), memberSn});
}

Row exchangeRow(Database &db, qint64 rowId)
{
    const auto row = db.one(QStringLiteral("select * from jxc_hyzp where id = ?"), {rowId});
    if (!row)
        throw PostingRefused(QStringLiteral("该赠品兑换记录已经不存在！"));
    return *row;
}

} // namespace

QString limitRefusal(Database &db, const QString &memberSn, const QDate &today, int limitType)
{
    if (limitType == 0)
        return QString();
    QDate from = today, to = today;
    QString word = QStringLiteral("今天");
    if (limitType == 2) {
        from = today.addDays(-(today.dayOfWeek() % 7)); // Sunday starts the week
        to = from.addDays(6);
        word = QStringLiteral("本周");
    } else if (limitType == 3) {
        from = QDate(today.year(), today.month(), 1);
        to = from.addMonths(1).addDays(-1);
        word = QStringLiteral("本月");
    }
    const QString found =
        db.text(QStringLiteral("select hz_rq from jxc_hyzp where hy_sn = ? and hz_rq >= ? and hz_rq <= ? order by id"),
                {memberSn, dateText(from), dateText(to)});
    if (found.isEmpty())
        return QString();
    return word + QStringLiteral("已经兑换过赠品，不能重复兑换，兑换日期【") + found + QStringLiteral("】");
}

bool stockShort(Database &db, const QString &goodsSn, double qty)
{
    const Row goods = goodsRow(db, goodsSn);
    const double stock =
        db.number(QStringLiteral("select coalesce(kc_sl, 0) from jxc_kcsp where g_sn = ? and ck_sn = ?"),
                  {goodsSn, goods.text(QStringLiteral("g_zpck"))});
    return qty > whole(stock);
}

QString exchange(Database &db, const QString &memberSn, const QString &goodsSn, double qty)
{
    refuseUnfit(qty);
    Transaction tx(db);
    const Row goods = goodsRow(db, goodsSn);
    const double points = qty * goods.num(QStringLiteral("g_zpjf"));
    if (points > whole(memberPoints(db, memberSn)))
        throw PostingRefused(QStringLiteral("该会员的积分小于兑换商品的积分，不能兑换！"));
    requireWarehouse(goods);
    db.insert(QStringLiteral("jxc_hyzp"), {{QStringLiteral("g_sn"), goodsSn},
                                           {QStringLiteral("hy_sn"), memberSn},
                                           {QStringLiteral("hz_sl"), R(qty, 8)},
                                           {QStringLiteral("hz_dhjf"), R(points, 8)},
                                           {QStringLiteral("hz_rq"), dateText(Clock::today())},
                                           {QStringLiteral("a_name"), CurAdminName}});
    addPoints(db, memberSn, -points);
    const QString number =
        moveStock(db, goods, memberSn, qty, QStringLiteral("兑换赠品增加"), QStringLiteral("增加赠品兑换单"));
    tx.commit();
    return number;
}

QString change(Database &db, qint64 rowId, double qty)
{
    refuseUnfit(qty);
    Transaction tx(db);
    const Row row = exchangeRow(db, rowId);
    const QString memberSn = row.text(QStringLiteral("hy_sn"));
    const Row goods = goodsRow(db, row.text(QStringLiteral("g_sn")));
    const double paid = row.num(QStringLiteral("hz_dhjf"));
    const double points = qty * goods.num(QStringLiteral("g_zpjf"));
    if (points > whole(memberPoints(db, memberSn) + paid))
        throw PostingRefused(QStringLiteral("改会员的积分小于兑换商品的积分，不能兑换！"));
    requireWarehouse(goods);
    db.exec(QStringLiteral("update jxc_hyzp set hz_sl = ?, hz_dhjf = ? where id = ?"),
            {R(qty, 8), R(points, 8), rowId});
    addPoints(db, memberSn, paid - points);
    const QString number = moveStock(db, goods, memberSn, qty - row.num(QStringLiteral("hz_sl")),
                                     QStringLiteral("兑换赠品修改"), QStringLiteral("修改赠品兑换单"));
    tx.commit();
    return number;
}

QString remove(Database &db, qint64 rowId)
{
    Transaction tx(db);
    const Row row = exchangeRow(db, rowId);
    const QString memberSn = row.text(QStringLiteral("hy_sn"));
    const Row goods = goodsRow(db, row.text(QStringLiteral("g_sn")));
    requireWarehouse(goods);
    addPoints(db, memberSn, row.num(QStringLiteral("hz_dhjf")));
    db.exec(QStringLiteral("delete from jxc_hyzp where id = ?"), {rowId});
    const QString number = moveStock(db, goods, memberSn, -row.num(QStringLiteral("hz_sl")),
                                     QStringLiteral("兑换赠品删除"), QStringLiteral("删除赠品兑换单"));
    tx.commit();
    return number;
}

} // namespace GiftExchange
