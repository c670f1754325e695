// Gift exchanges of members and their stock movements.
#include "common/GiftExchange.h"

#include "common/BillNo.h"
#include "common/MasterRecords.h"
#include "common/Ledger.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "database/Rounding.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace GiftExchange {
namespace {

// Zero-padded and largest unit first, so these texts sort in date order, which suits the from/to
// range that limitRefusal puts on hz_rq.
QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// Cuts towards zero and never rounds up: 99.9 points count as 99, so a fraction of a point or of a
// unit in stock cannot pay for a whole one.
double whole(double x) { return std::trunc(x); }

// The left join keeps a goods whose g_zpck is empty or names no warehouse. An unknown goods gives
// an empty Row rather than a refusal here; callers that write go on to requireWarehouse.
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
    // The finite test comes first because NaN < 0 is false, so the sign test below would let a NaN
    // through. Zero passes both tests.
    if (!std::isfinite(qty) || !FitsNumericColumn(qty))
        throw PostingRefused(QStringLiteral("输入的数值不正确，请重新输入！"));
    if (qty < 0)
        throw PostingRefused(QStringLiteral("数量不能为负数！"));
}

// Called before the first write of exchange, change and remove. moveStock reads g_zpck again
// without testing it, so a new caller of moveStock has to come through here first.
QString requireWarehouse(const Row &goods)
{
    const QString warehouse = goods.text(QStringLiteral("g_zpck"));
    if (warehouse.isEmpty())
        throw PostingRefused(QStringLiteral("没有指定赠品仓库，不能兑换！"));
    return warehouse;
}

// The one "dh" movement: writes the ledger row of quantity q of the goods at the price under
// the number, takes it out of the warehouse stock (sold: also counts it in kc_xssl), lowers
// g_kc and re-runs the goods' ledger from the row.
struct DhMovement {
    QString number, date;
    QString warehouseSn, warehouseName;
    QString memberSn, memberName;
    // A positive qty leaves the warehouse and a negative one comes back into it. The price is per
    // unit, and it also becomes the cost of a stock row that has to be created.
    double qty = 0, price = 0;
    QString note;
    // False leaves kc_xssl as it is, while the stock quantities move all the same.
    bool countSold = true;
};

void writeDhMovement(Database &db, const Row &goods, const DhMovement &m)
{
    const QString goodsSn = goods.text(QStringLiteral("g_sn"));
    LedgerEntry e;
    e.flag = QStringLiteral("dh");
    e.billNo = m.number;
    e.date = m.date;
    e.goodsSn = goodsSn;
    e.setGoodsNames(goods);
    e.price = m.price;
    e.average = m.price;
    e.taxPrice = m.price;
    // The ledger quantity keeps the sign of the movement although stock falls, because "dh" is an
    // issue-signed flag: the re-run subtracts it. With 10 in stock and qty 3 the running quantity
    // becomes 7; with qty -3 it becomes 13.
    e.qty = m.qty;
    e.sourceQty = m.qty;
    e.grossAmount = R(m.qty * m.price, 8);
    e.amount = e.grossAmount;
    e.handler = GetDefaultUserName(db);
    e.operatorName = CurAdminName;
    e.checker = CurAdminName;
    e.checkDate = m.date;
    e.warehouseSn = m.warehouseSn;
    e.warehouseName = m.warehouseName;
    e.partnerSn = m.memberSn;
    e.partnerName = m.memberName;
    e.note = m.note;
    // The row has to exist before the re-run at the end, which starts from its id and reads its
    // goods, warehouse and date.
    const qint64 id = AddLedgerEntry(db, e);
    // The stock row is moved by a signed difference, hence the minus that the ledger row does not
    // have. Physical and book quantity move together. The price matters only when the goods has no
    // stock row in this warehouse yet.
    AddToStockRow(db, goodsSn, m.warehouseSn, -m.qty, -m.qty, m.price, m.countSold ? m.qty : 0);
    db.exec(QStringLiteral("update jxc_goods set g_kc = coalesce(g_kc, 0) - ? where g_sn = ?"), {m.qty, goodsSn});
    // Mode "0" lets the re-run walk the new row itself; mode "1" would pass over the rows of this
    // row's own number. Later rows of the goods in this warehouse get their running values from it
    // too.
    RecostGoodsLedger(db, id, QStringLiteral("0"));
}

void refreshSnapshot(Database &db, const QString &warehouseSn)
{
    const QString month = Clock::today().toString(QStringLiteral("yyyy-MM"));
    // Must come before the update, which only marks an existing row: on a month's first movement
    // the warehouse has no snapshot row until this call adds it. The sums themselves are taken
    // later, when the snapshot is settled.
    InitStockSnapshot(db, month);
    UpdateStockSnapshot(db, warehouseSn, month);
}

QString memberName(Database &db, const QString &memberSn)
{
    return db.text(QStringLiteral("select hy_name from jxc_hyxx where hy_sn = ?"), {memberSn});
}

// Writes and applies the "dh" row of quantity q for the member in the gift warehouse, logs
// it and refreshes the month's snapshot. Returns the DH number.
QString moveStock(Database &db, const Row &goods, const QString &memberSn, double q, const QString &note,
                  const QString &logText)
{
    DhMovement m;
    // Each call draws a fresh number, so a change or deletion gets a movement of its own and the
    // ledger rows of the earlier ones stay as they were.
    m.number = GetNextBillNo(db, QStringLiteral("jxc_goodslist"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    m.date = dateText(Clock::today());
    m.warehouseSn = goods.text(QStringLiteral("g_zpck"));
    m.warehouseName = goods.text(QStringLiteral("ck_name"));
    m.memberSn = memberSn;
    m.memberName = memberName(db, memberSn);
    m.qty = q;
    // Uses the goods' present average purchase price, also when a gift comes back, so a return may
    // be valued differently from the exchange it undoes.
    m.price = goods.num(QStringLiteral("g_pjjj"));
    m.note = note;
    writeDhMovement(db, goods, m);
    WriteLog(db, logText + m.number + QStringLiteral("，共1种商品"));
    refreshSnapshot(db, m.warehouseSn);
    return m.number;
}

double memberPoints(Database &db, const QString &memberSn)
{
    return db.number(QStringLiteral("select coalesce(hy_jf, 0) from jxc_hyxx where hy_sn = ?"), {memberSn});
}

// Adds a signed difference inside the statement instead of storing a total computed beforehand;
// negative points are a deduction. A NULL balance counts as 0.
void addPoints(Database &db, const QString &memberSn, double points)
{
    db.exec(QStringLiteral("update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) + ? where hy_sn = ?"),
            {R(points, 8), memberSn});
}

Row exchangeRow(Database &db, qint64 rowId)
{
    const auto row = db.one(QStringLiteral("select * from jxc_hyzp where id = ?"), {rowId});
    // Stops change and remove before they write anything when the row has been deleted in the
    // meantime.
    if (!row)
        throw PostingRefused(QStringLiteral("该赠品兑换记录已经不存在！"));
    return *row;
}

} // namespace

// Returns the refusal as text and leaves the decision to the caller. exchange calls neither this
// nor stockShort, so whoever calls exchange has to ask both beforehand.
QString limitRefusal(Database &db, const QString &memberSn, const QDate &today, int limitType)
{
    if (limitType == 0)
        return QString();
    // The range starts as the single day, so a limit type other than 0, 2 and 3 is treated as one
    // exchange a day.
    QDate from = today, to = today;
    QString word = QStringLiteral("今天");
    if (limitType == 2) {
        // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. A Wednesday (3)
        // goes back three days to Sunday, and a Sunday stays where it is.
        from = today.addDays(-(today.dayOfWeek() % 7)); // Sunday starts the week
        to = from.addDays(6);
        word = QStringLiteral("本周");
    } else if (limitType == 3) {
        from = QDate(today.year(), today.month(), 1);
        // One day before the first of the next month is the last day of this one, whatever its
        // length.
        to = from.addMonths(1).addDays(-1);
        word = QStringLiteral("本月");
    }
    // One exchange row of the member in the range is enough, whatever the gift or quantity. The
    // refusal quotes the earliest by id.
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
    // Only the stock is cut to whole units: with 2.9 in stock a quantity of 2 passes, while 2.5
    // and 3 are both short.
    return qty > whole(stock);
}

QString exchange(Database &db, const QString &memberSn, const QString &goodsSn, double qty)
{
    refuseUnfit(qty);
    // Opened before the points are read, so that the test, the deduction and the stock movement
    // belong to one unit.
    Transaction tx(db);
    const Row goods = goodsRow(db, goodsSn);
    const double points = qty * goods.num(QStringLiteral("g_zpjf"));
    if (points > whole(memberPoints(db, memberSn)))
        throw PostingRefused(QStringLiteral("该会员的积分小于兑换商品的积分，不能兑换！"));
    requireWarehouse(goods);
    // hz_dhjf keeps the points really paid. change and remove give back this figure, so a later
    // change of g_zpjf does not alter the refund.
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
    // What was paid counts as available again. With 40 points left, 60 paid and a new cost of 90,
    // the test is 90 against 100 and passes; the member then loses another 30 and keeps 10.
    if (points > whole(memberPoints(db, memberSn) + paid))
        throw PostingRefused(QStringLiteral("改会员的积分小于兑换商品的积分，不能兑换！"));
    requireWarehouse(goods);
    db.exec(QStringLiteral("update jxc_hyzp set hz_sl = ?, hz_dhjf = ? where id = ?"),
            {R(qty, 8), R(points, 8), rowId});
    addPoints(db, memberSn, paid - points);
    // Only the difference moves, taken from the row as it was read before the update: from 2 to 5
    // takes out 3, from 5 to 2 puts 3 back. An unchanged quantity still writes a ledger row, of
    // quantity 0.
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
    // Gives back the stored cost, not the quantity at today's g_zpjf.
    addPoints(db, memberSn, row.num(QStringLiteral("hz_dhjf")));
    db.exec(QStringLiteral("delete from jxc_hyzp where id = ?"), {rowId});
    // The negated quantity puts the gift back into stock and also lowers kc_xssl by what the
    // exchange had added.
    const QString number = moveStock(db, goods, memberSn, -row.num(QStringLiteral("hz_sl")),
                                     QStringLiteral("兑换赠品删除"), QStringLiteral("删除赠品兑换单"));
    tx.commit();
    return number;
}

QString nextRedemptionNo(Database &db)
{
    // the counter's headers and the front desk's ledger rows share the day's DH sequence
    const QString a = GetNextBillNo(db, QStringLiteral("jxc_dhd"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    const QString b = GetNextBillNo(db, QStringLiteral("jxc_goodslist"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    // Both candidates start with the same prefix and day, so the greater text is the later
    // sequence as long as the sequences have equal width. If the headers would give 4 and the
    // ledger 7, 7 is free in both tables.
    return std::max(a, b);
}

QString redeemAtCounter(Database &db, const QString &workingNo, const QString &memberSn, const QString &warehouseSn)
{
    Transaction tx(db);
    // Working lines are found by number and operator together, so lines another operator holds
    // under the same number are neither summed nor redeemed.
    const Params working{workingNo, CurAdminName};
    const double points = db.number(
        QStringLiteral("select coalesce(sum(dh_jf), 0) from jxc_dhzp where gl_djh = ? and a_name = ?"), working);
    const double qty = db.number(
        QStringLiteral("select coalesce(sum(dh_sl), 0) from jxc_dhzp where gl_djh = ? and a_name = ?"), working);
    // A walk-in has no balance to charge, so the lines must total 0 points. For a member both
    // sides are cut to whole points before they are compared, unlike in exchange.
    if (memberSn.isEmpty()) {
        if (points != 0)
            throw PostingRefused(QStringLiteral("您只能兑换积分为0的商品！"));
    } else if (whole(memberPoints(db, memberSn)) < whole(points)) {
        throw PostingRefused(QStringLiteral("积分不足，不能兑换！"));
    }
    // a number another till wrote meanwhile is drawn again; the working lines follow it
    QString number = workingNo;
    const bool taken = db.number(QStringLiteral("select count(*) from jxc_dhd where gl_djh = ?"), {workingNo}) > 0
                       || db.number(QStringLiteral("select count(*) from jxc_goodslist where gl_djh = ?"), {workingNo}) > 0;
    if (taken) {
        number = nextRedemptionNo(db);
        // The query for the lines further down looks under the final number and would find none if
        // they kept the old one.
        db.exec(QStringLiteral("update jxc_dhzp set gl_djh = ? where gl_djh = ? and a_name = ?"),
                {number, workingNo, CurAdminName});
    }
    const QString today = dateText(Clock::today());
    db.insert(QStringLiteral("jxc_dhd"), {{QStringLiteral("gl_djh"), number},
                                          {QStringLiteral("hy_sn"), memberSn},
                                          {QStringLiteral("dh_dhrq"), today},
                                          {QStringLiteral("dh_sl"), R(qty, 8)},
                                          {QStringLiteral("dh_jf"), R(points, 8)},
                                          {QStringLiteral("dh_note"), QString()},
                                          {QStringLiteral("a_name"), CurAdminName},
                                          {QStringLiteral("ck_sn"), warehouseSn}});
    if (!memberSn.isEmpty())
        addPoints(db, memberSn, -points);
    DhMovement m;
    m.number = number;
    m.date = today;
    // The warehouse is the caller's choice here; the gifts' own g_zpck plays no part.
    m.warehouseSn = warehouseSn;
    m.warehouseName = db.text(QStringLiteral("select ck_name from jxc_ckxx where ck_sn = ?"), {warehouseSn});
    m.memberSn = memberSn;
    m.memberName = memberSn.isEmpty() ? QString() : memberName(db, memberSn);
    m.countSold = false;
    // Each result row carries the goods' columns, so it also serves as the goods row for
    // writeDhMovement. The left join keeps a line whose goods has no stock row in this warehouse,
    // and kc_id tells that case from a stock row with an empty cost.
    const auto lines = db.query(
        QStringLiteral("select z.dh_sl, g.*, k.kc_cbj, k.id as kc_id from jxc_dhzp z join jxc_goods g on g.g_sn = z.g_sn "
                       "left join jxc_kcsp k on k.g_sn = z.g_sn and k.ck_sn = ? "
                       "where z.gl_djh = ? and z.a_name = ? order by z.id"),
        {warehouseSn, number, CurAdminName});
    // All lines share one DH number, date and member; only quantity and price are set anew for
    // each.
    for (const Row &line : lines) {
        m.qty = line.num(QStringLiteral("dh_sl"));
        // a goods whose stock row has gone meanwhile moves at its average purchase price
        m.price = line.isNull(QStringLiteral("kc_id")) ? line.num(QStringLiteral("g_pjjj")) : line.num(QStringLiteral("kc_cbj"));
        writeDhMovement(db, line, m);
    }
    // Once is enough after the loop, since all the lines leave the same warehouse.
    refreshSnapshot(db, warehouseSn);
    tx.commit();
    // May differ from workingNo, so the caller should go on with this number.
    return number;
}

} // namespace GiftExchange
