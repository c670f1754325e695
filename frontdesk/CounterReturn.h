// Data functions of the front-desk return: the points label of the return window and the
// save, which writes the audited sales return from the operator's cart and posts it with
// PostSalesReturn in one transaction.
#pragma once
#include "database/Database.h"

#include <QString>

namespace counter {

// "本次退货共退N分" with N = trunc(total ÷ money per point) when both are above 0; "" otherwise
// (the label then keeps its text).
QString returnPointsText(double total, double moneyPerPoint);

struct ReturnInput {
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    QString note;
    double total = 0;          // the return total T as the window shows it
    bool toStoredValue = false; // "储值卡结账": the refund goes onto the member's card
};

// Writes the return from the operator's cart and posts it, all in one transaction: an "XT"
// number drawn inside it, the lines (positive), the audited header (negative amounts, tender
// "1" cash or "2" stored value) and PostSalesReturn. With totals on their own decimals the total is
// rounded to them first. A refund onto the card of the walk-in member, a total that is not a
// finite number fitting its column and an empty cart are refused; on failure nothing remains
// and the cart is kept. Returns the XT number.
QString postReturn(Database &db, const ReturnInput &in);

} // namespace counter
