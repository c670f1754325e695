// Price proposals for a sale or return line: the preset or last sale price, the price
// and rate for a member (member days, item discounts, promotions, level and goods
// rates) and the retail price shown beside the line. They only read.
#pragma once
#include <QString>

class Database;
class Row;

// Whether the goods row (g_tjsp, g_tjqx, g_ks, g_js) is on promotion now: switched on, and
// either open-ended or now within its period, whose last day counts whole.
bool GoodsOnPromotion(const Row &goods);

// The goods' most recent sold price (any customer, gift lines left out) when sales
// propose the last price, else its preset sale price g_sj; rounded to the amount
// decimals, "0" when there is none.
QString GetLastSalePrice(Database &db, const QString &goodsSn);
// Sets MemberPrice and MemberDiscount for the member ("100001" = walk-in customer) and
// goods. MemberDiscount is also read: on entry it holds the member's level rate hl_zk.
void GetGoodsPriceForMember(Database &db, const QString &memberSn, const QString &goodsSn);
// g_lsj of the goods; "0" when it has none.
QString GetRetailPrice(Database &db, const QString &goodsSn);
