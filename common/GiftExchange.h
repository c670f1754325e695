// Points for gift goods (jxc_hyzp): the exchange, its change and its deletion, each one
// transaction that moves the member's points, writes one "dh" ledger row under its own DH
// number through the one ledger and stock-row writer, re-runs that goods' ledger in the gift
// warehouse and brings the month's stock snapshot up to date. Shared by the front desk and
// the point of sale.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>

namespace GiftExchange {

// The refusal of the exchange limit (jf_icktype: 0 none, 1 a day, 2 a week Sunday to
// Saturday, 3 a month) for the member on the date; "" when the member may exchange.
QString limitRefusal(Database &db, const QString &memberSn, const QDate &today, int limitType);

// Whether the whole quantity exceeds the whole stock of the gift in its gift warehouse (the
// exchange asks before it goes on).
bool stockShort(Database &db, const QString &goodsSn, double qty);

// Records the exchange of `qty` units of the gift by the member: refuses (PostingRefused) a
// negative or unfit quantity, points below qty × g_zpjf and a gift without a gift warehouse.
// Returns the DH number.
QString exchange(Database &db, const QString &memberSn, const QString &goodsSn, double qty);
// Changes the quantity of the exchange row: the member gets back what the exchange cost and
// pays the new quantity at the gift's present points; refused when that exceeds the points
// plus what was paid, or when the gift has no gift warehouse any more.
QString change(Database &db, qint64 rowId, double qty);
// Deletes the exchange row: its points back to its member, its quantity back into the gift's
// present gift warehouse (refused without one).
QString remove(Database &db, qint64 rowId);

// The next redemption number of today: "DH" + yymmdd + the day's sequence, over the counter's
// redemption headers and the ledger's exchange rows.
QString nextRedemptionNo(Database &db);
// Confirms the counter redemption of the operator's working lines (jxc_dhzp) under the
// number: one transaction that reads the member's points again (refusing "积分不足，不能兑换！";
// a walk-in customer, memberSn empty, takes 0-point gifts only), draws a new number when the
// working one was taken meanwhile, writes the jxc_dhd header, deducts the points, writes one
// "dh" row per line at the warehouse's cost price, takes the gifts out of that warehouse and
// brings the month's snapshot up to date. Returns the number written.
QString redeemAtCounter(Database &db, const QString &workingNo, const QString &memberSn, const QString &warehouseSn);

} // namespace GiftExchange
