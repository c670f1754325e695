// Booking opening stock.
#include "common/OpeningStock.h"

#include "common/MasterRecords.h"
#include "common/Ledger.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Rounding.h"

#include <QDate>

// Books a goods item's opening stock as a ledger row and a stock quantity inside one transaction,
// then refreshes the current month's snapshot if asked. A caller that passes false for
// refreshSnapshot has to call RefreshOpeningSnapshot itself after its last item.
QString OpeningLedgerDate()
{
    return QDate(QDate::currentDate().year() - 5, 1, 1).toString(QStringLiteral("yyyy-MM-dd"));
}

void RefreshOpeningSnapshot(Database &db, const QString &warehouseSn)
{
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    InitStockSnapshot(db, month);
    UpdateStockSnapshot(db, warehouseSn, month);
}

void WriteOpeningStock(Database &db, const OpeningEntry &o, bool refreshSnapshot)
{
    Transaction tx(db);
    const auto goods = db.one(QStringLiteral("select g_name, g_jm, dw_name, gg_name, color_name, g_bz from jxc_goods "
                                             "where g_sn = ? order by id desc limit 1"),
                              {o.goodsSn});
    // Nothing has been written yet when the goods number is unknown, so the call ends without a
    // row and without an error.
    if (!goods)
        return;
    // The tiny addition lifts products that binary arithmetic leaves just below a half: 1.005 * 1
    // is stored slightly under 1.005 and would round to 1.00 at 2 decimals instead of 1.01.
    const double value = R(o.price * o.qty + 0.000000001, LedgerTotalDecimals());

    LedgerEntry e;
    e.flag = QStringLiteral("qc");
    e.date = OpeningLedgerDate();
    e.goodsSn = o.goodsSn;
    e.setGoodsNames(*goods);
    e.price = o.price;
    e.qty = o.qty;
    e.discount = 1;
    e.grossAmount = value;
    e.amount = value;
    e.taxPrice = o.price;
    e.sourceQty = o.qty;
    e.average = o.price;
    e.stockValue = value;
    e.checker = CurAdminName;
    e.checkDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    e.note = goods->text(QStringLiteral("g_bz"));
    // Only an unset handler causes the lookup; an empty string counts as given.
    e.handler = o.handler ? *o.handler : GetDefaultUserName(db);
    e.operatorName = CurAdminName;
    e.warehouseSn = o.warehouseSn;
    e.warehouseName = o.warehouseName;
    e.partnerName = QStringLiteral("期初建账");
    // The ledger row first, then the stock row and the re-run: a caller's FollowingReruns scope
    // then sets the warehouse's cost with the stock row.
    const qint64 id = AddLedgerEntry(db, e);
    AddToStockRow(db, o.goodsSn, o.warehouseSn, o.qty, o.qty, o.price);
    RecostGoodsLedger(db, id);

    if (refreshSnapshot)
        RefreshOpeningSnapshot(db, o.warehouseSn);
    tx.commit();
}
