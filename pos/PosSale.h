// Data functions of the checkout: the cashier's cart (jxc_lsxssp rows of the sale number
// and the operator), goods entry by code, barcode, search and scale barcode, the pricing
// rules, member re-pricing, line edits, held sales, the start-up clean-up, the shift start
// and saving a paid sale as an audited, posted counter sale with origin "pos".
#pragma once
#include "common/Tenders.h"
#include "database/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// ---------------------------------------------------------------- the sale being keyed
struct Sale {
    QString saleNo;      // PosSaleNo
    QString warehouseSn; // the selected warehouse
    QString memberSn;    // PosMemberSn: "100001" walk-in, "" when a card was not found
    QString levelSn;     // hl_sn of the member
    QString levelRate;   // the level discount as the label hl_zk shows it ("" = none)
    bool realMember() const;
};

// Settings of the till in jxc_poscs (first row; zeros without one).
struct PosParams {
    int drawerPort = 0;    // pos_qxjk: 0 none, 1 receipt printer, 2 LPT1
    int drawerCommand = 0; // pos_jkzl, kept only
    int displayPort = 0;   // pos_kxjk: COM n, 0 none
    bool openDrawerOnPay = false;
    int scaleType = 0; // pos_tmlx, 0 = no scale barcodes
    QString weighPrefix, countPrefix;
    int amountDecimals = 0, priceDecimals = 0, weightDecimals = 0;
};
PosParams loadPosParams(Database &db);

// Drops the characters the input fields of the till swallow (! " % & ' , = ? @ [ \ ] ^);
// the goods entry field also turns a to z into capitals.
bool isSwallowed(QChar c);
QString filterTyped(const QString &text, bool toUpper);

// ---------------------------------------------------------------- pricing (pure)
struct PricingInput {
    double price = 0;           // g_sj, or the last sale price
    double goodsRate = 1;       // g_dzll
    bool memberDayRate = false; // g_hyrdz: the goods rate applies on member days
    bool onPromotion = false;
    double specialPrice = 0;            // g_tj while on promotion
    double memberPrice = 0;             // g_hyj while on promotion
    std::optional<double> itemDiscount; // jxc_dxdz for the member's level (walk-in: empty level)
    bool realMember = false;
    QString levelRate; // hl_zk text
    bool memberDay = false;
    double memberDayDiscount = 1; // jf_hyrzk
};
struct LinePrice {
    double price = 0; // ls_dj
    double rate = 1;  // ls_dzl
};
// Price and factor of a goods picked by code or search.
LinePrice pickPrice(const PricingInput &in);
// Price and factor of a goods read from a scale barcode (the goods rate first, g_hyrdz
// plays no part).
LinePrice scalePrice(const PricingInput &in);

// ---------------------------------------------------------------- scale barcodes (pure)
// The digits as a number with the last `decimals` of them behind the point (00125, 2: 1.25).
double scaleDigits(const QString &digits, int decimals);
// A text the scale printed: scale barcodes switched on, 13 or 18 characters, starting with
// the weigh or the count prefix.
bool isScaleBarcode(const QString &text, const PosParams &params);
// Goods key of a scale barcode (positions 3 to 7).
QString scaleGoodsKey(const QString &code);
struct ScaleLine {
    double qty = 0;
    double price = 0;
    double rate = 1;
    double amount = 0;
};
// Quantity, price, factor and amount of the line by the barcode kind, from the goods' price
// and factor.
ScaleLine readScaleBarcode(const QString &code, const PosParams &params, const LinePrice &goods);

// ---------------------------------------------------------------- goods and cart
// The cart as the grid shows it (g_name with the gift mark, stock of the warehouse).
QString cartSql();
Params cartParams(const Sale &sale);
Rows cart(Database &db, const Sale &sale);
// Goods of the search: not "00000000", not disabled, with stock in the warehouse (only
// positive stock unless stock may go negative), code, name, pinyin or barcode containing
// the text (capitals and small letters alike); ordered by code. Narrowed by the goods
// search index while it is ready (database/GoodsSearchIndex.h). Each with what the till's
// goods picker shows: code, name, unit, size, colour, maker, price and stock (kc_sl).
struct Statement {
    QString sql;
    Params params;
};
Statement goodsSearch(Database &db, const QString &warehouseSn, const QString &text);
Rows searchGoods(Database &db, const QString &warehouseSn, const QString &text);

// Draws a new sale number when the current one is taken by another operator, a held sale or
// a held front-desk cart.
void ensureSaleNumber(Database &db, Sale &sale);
// Adds the goods priced for the sale (or one more of its line when scans accumulate).
// Returns the row id.
qint64 addGoods(Database &db, Sale &sale, const QString &goodsSn);
// Adds the goods of a scale barcode; false when no goods with stock has its key.
bool addScaleGoods(Database &db, Sale &sale, const QString &code, const PosParams &params);

struct Totals {
    QString qty;    // hjsl
    QString amount; // hjje, rounded to two places
    int rows = 0;
};
// Rounds the cart's amounts to the total decimals when totals have their own, then sums
// quantity and amount (the goods "00000000" left out).
Totals refreshTotals(Database &db, const Sale &sale);

// Prices every line again for the member of the sale (member day: factors only).
void repriceForMember(Database &db, const Sale &sale);

// ---------------------------------------------------------------- line edits
struct LineEdit {
    double qty = 0;              // xsl
    double listPrice = 0;        // spyj
    double rate = 1;             // dzl
    double unitPrice = 0;        // spdj
    bool wholeCart = false;      // 整单折扣
    bool permanentPrice = false; // 永久改变该商品的价格
};
// The unit price the panel shows for a typed factor: rate × list price, two decimals.
double unitPriceFor(double rate, double listPrice);
// Checks and writes the edit of the row; returns the refusal text ("" when stored).
QString applyLineEdit(Database &db, const Sale &sale, qint64 rowId, LineEdit edit);
void deleteLine(Database &db, qint64 rowId);
void deleteCart(Database &db, const Sale &sale);
void makeGift(Database &db, qint64 rowId);

// ---------------------------------------------------------------- held sales, clean-up, shift
// Moves the cart into jxc_posxsd/jxc_posxssp with the note "gd", one transaction.
void holdSale(Database &db, const Sale &sale, const QString &handlerSn, double total,
              const QDate &today = QDate::currentDate());
// Held sales of earlier days are deleted unless held sales are kept (cs_poshooktoday off).
void PurgeOldHeldSales(Database &db, const QDate &today = QDate::currentDate());
// Special prices whose period ended before today are switched off.
void ClearExpiredPromotions(Database &db, const QDate &today = QDate::currentDate());
// Start of the operator's shift by today's POS sale headers; `now` when none tells a time.
QString shiftStart(Database &db, const QString &operatorName, const QDateTime &now = QDateTime::currentDateTime());

// ---------------------------------------------------------------- payment and saving
// The amount due of a cart total: cut, not rounded, to cs_posfkws decimals ("0": whole part).
QString amountDue(const QString &totalText, const QString &payDecimals);
// The question when a non-gift line sells below its cost ("" when none does).
QString belowCostQuestion(Database &db, const Sale &sale);

struct Payment {
    double due = 0;
    Tenders::Split split;
    double change = 0;
    QString note;
    QString handlerSn;
};
struct SaveResult {
    QString billNo;
    QString points;  // points earned by the member
    QString smsText; // the message composed for the member ("" when none is due)
};
// Saves and posts the paid sale in one transaction: the lines completed, the salesperson's
// count, the audited header with origin "pos", the rounding-off spread, PostSale and the
// point-of-sale mark on its ledger rows. A number that already has a header, or a cart
// without lines, is refused (PostingRefused) and nothing is written.
SaveResult saveSale(Database &db, const Sale &sale, const Payment &pay);

} // namespace pos
