// Data functions of the front-desk counter sale: the operator's cart (jxc_tempspxf), the
// goods lists of the pickers, the pricing of a cart line and the checkout, which writes the
// audited sale and posts it with PostSale in one transaction after the payment was taken.
#pragma once
#include "common/Tenders.h"
#include "database/Database.h"

#include <QString>

namespace counter {

// ---------------------------------------------------------------- cart rows
// The checkout's cart: the operator's rows that carry a member code, with goods name, unit,
// size, colour, maker and remark, in id order (Q_Spxf4).
QString cartSql();
Params cartParams();
// Lines chosen in a picker and not yet confirmed: the operator's rows with empty hy_sn,
// newest first (Q_Tempspxf).
QString pickedSql();
Params pickedParams();
// Sum of ts_zje over the cart, as stored ("0" when the cart is empty).
QString cartTotalText(Database &db);
int cartLineCount(Database &db);

// One line as a dialog prices it.
struct LineValues {
    QString goodsSn;
    double price = 0;  // ts_dj, before discount
    double rate = 1;   // ts_dzl
    double qty = 1;    // ts_sl
    double amount = 0; // ts_zje, the amount paid for the line
    double retail = 0; // ts_lsj
    double cost = 0;   // ts_cbj
};
// Discounted unit price and line amount of price × rate (× quantity).
double discountedPrice(double price, double rate);
double lineAmount(double price, double rate, double qty);
// Appends an unconfirmed row of the operator (hy_sn empty); amounts and cost total rounded
// to the total decimals when totals have their own decimals (cs_zjews).
qint64 appendPickedLine(Database &db, const LineValues &line);
// Rewrites the row's price, quantity, rate, amounts and cost; retail price, member and gift
// mark stay.
void updateLine(Database &db, qint64 rowId, const LineValues &line);
void deleteLine(Database &db, qint64 rowId);
// The picker's confirmation: every row of the operator gets the member code.
void confirmPicked(Database &db, const QString &memberSn);
// Unconfirmed rows of the operator are dropped (the picker's "No" on closing).
void dropPicked(Database &db);

// The member price proposal of a goods for the pricing member of the front desk
// (CurMemberLevelSn at the level rate CurMemberDiscount); the level rate is the same after.
struct PriceProposal {
    double price = 0;
    double rate = 1;
};
PriceProposal proposePrice(Database &db, const QString &goodsSn);

// Quick add of one unit of a goods from a picker list at the proposed price.
qint64 quickAdd(Database &db, const QString &goodsSn, const QString &warehouseSn);

// ---------------------------------------------------------------- picker goods lists
struct GoodsFilter {
    QString warehouseSn;
    QString categorySn;             // "" = every category (list 1)
    bool onlyCustomerGoods = false; // chkKh: goods this member bought audited from this warehouse
    QString memberSn;
    bool returnPicker = false; // goods the member bought at the front desk; no stock condition
    // A column the operator sorted the list by ("" keeps the order by sales count).
    QString sortField;
    bool descending = false;
};
// Goods of the warehouse with their stock kc_sl there, ordered by sales count: the statement
// and its bound values, for a shared query.
struct Statement {
    QString sql;
    Params params;
};
Statement goodsListStatement(const GoodsFilter &filter);
Rows goodsList(Database &db, const GoodsFilter &filter);
// Whether a goods row stays under the typed search (upper-cased text in name, pinyin, code,
// size, barcode or colour).
bool goodsMatches(const Row &row, const QString &typed);

// ---------------------------------------------------------------- checkout
// The next "XS" number, above those of both sale headers and sale lines.
QString drawSaleNumber(Database &db);

// The stock test of the cart for the warehouse (the message of CheckStockEnough, "" when
// every goods suffices). Nothing is kept: the lines are tried under a number and rolled back.
QString cartStockShortage(Database &db, const QString &warehouseSn);

struct CheckoutInput {
    QString memberSn;
    QString warehouseSn;
    QString handlerSn;
    QString note;
    Tenders::Split split; // the tenders and the rounding-off of the payment dialog
    double change = 0;
};
struct CheckoutResult {
    QString billNo;
    QString cartTotal; // as read, for the SMS
    QString points;    // points earned (ModeFlag after the posting)
};
// Writes the sale from the cart and posts it, all in one transaction: an "XS" number, the
// lines, the audited header with its tenders, the discount booking when the amount received
// differs from the cart total, PostSale; then the cart is emptied. A number that already has
// a header or lines is refused. On failure nothing remains and the cart is kept.
CheckoutResult postCheckout(Database &db, const CheckoutInput &in);

} // namespace counter
