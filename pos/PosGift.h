// The working lines of a counter gift redemption (jxc_dhzp rows under the window's number and
// the signed-in operator) and the look-ups of its member and gifts. Confirming is
// GiftExchange::redeemAtCounter.
#pragma once
#include "database/Database.h"

#include <optional>

namespace pos {

// The enabled member whose card number, telephone or mobile is the trimmed text, with hy_sn,
// hy_bh, hy_name, hy_jf and the level name hl_name.
std::optional<Row> findRedeemingMember(Database &db, const QString &text);
// The gift goods (g_iszp on) whose code or barcode is the trimmed text and that has a stock
// row in the warehouse; the goods' columns and kc_sl.
std::optional<Row> findGift(Database &db, const QString &text, const QString &warehouseSn);

// The grid of the working lines, oldest first: id, g_sn, g_name, dh_zpjf, dh_sl, dh_jf.
QString giftLinesSql();
Params giftLinesParams(const QString &number);
bool hasGiftLines(Database &db, const QString &number);

// A line of one piece of the gift at its points.
void addGiftLine(Database &db, const QString &number, const Row &gift);
// Sets the quantity of the line and its points; "数量必须大于0！" (nothing changed) for a
// quantity not above 0, "输入的数值不正确，请重新输入！" for one not finite or not fitting.
QString setGiftQty(Database &db, qint64 lineId, double qty);
void deleteGiftLine(Database &db, qint64 lineId);
// Drops the operator's working lines of the number.
void clearGiftLines(Database &db, const QString &number);

} // namespace pos
