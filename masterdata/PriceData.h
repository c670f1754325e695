// Data functions of price management: the price adjustment of one goods with its change
// description and log row, the item discounts per customer class, the two price tables by
// class (jxc_sptjtmp, per operator) and the statements of the price register. No widgets.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace prices {

// What the adjustment dialog edits of one goods row.
struct PriceFields {
    double purchasePrice = 0; // g_jj (also g_scjj and g_pjjj on saving)
    double salePrice = 0;     // g_sj
    double discountRate = 1;  // g_dzll
    bool disabled = false;    // g_jy
    bool memberDay = false;   // g_hyrdz
    bool special = false;     // g_tjsp
    double specialPrice = 0;  // g_tj
    double memberPrice = 0;   // g_hyj
    bool period = false;      // g_tjqx
    QString start, end;       // g_ks, g_js as "yyyy-MM-dd HH:mm:ss" (used only with the period)
};

// A number box's value: 0 when empty, not a number (refused by the checks) when the text
// is not one.
double typedValue(const QString &text);

// The stored fields of the goods; nothing when no goods has the code.
std::optional<PriceFields> storedPrices(Database &db, const QString &goodsSn);
// The first refusal of saving ("" when none): a number that is not finite or does not fit
// its column, a discount rate not above 0, a special goods with neither special price above 0.
QString adjustmentRefusal(const PriceFields &now);
// The description of what changed against the stored fields, in the log's words; "" when
// nothing that is logged changed. itemDiscount: the last item discount set, as text ("" none).
QString changeDescription(const PriceFields &old, const PriceFields &now, const QString &itemDiscount);
// Writes the goods row and, when the description is not empty, one price-change row (its
// first 255 characters) dated today for the operator: one transaction. The caller has
// checked adjustmentRefusal.
void saveAdjustment(Database &db, const QString &goodsSn, const PriceFields &now, const QString &itemDiscount,
                    const QString &operatorName, const QDate &today = QDate::currentDate());

// ---------------------------------------------------------------- customer classes

struct CustomerClass {
    QString sn; // "" for ordinary customers
    QString name;
    double rate = 1; // the class discount: 1 for ordinary customers, hl_zk of a level
};
// Ordinary customers ("普通顾客"), then every member level in id order.
QVector<CustomerClass> customerClasses(Database &db);

// The goods' item discount for the class ("" = ordinary customers); nothing when none is set.
std::optional<double> itemDiscount(Database &db, const QString &goodsSn, const QString &classSn);
// The refusal of an item discount ("" when it may be set): a number that is not finite or
// does not fit, or one not above 0.
QString itemDiscountRefusal(double discount);
// Sets (replacing the pair's row) or, with nothing, removes the class's item discount.
void setItemDiscount(Database &db, const QString &goodsSn, const QString &classSn, std::optional<double> discount);
// Marks the goods as having item discounts (g_dxdz = 1).
void markItemDiscounts(Database &db, const QString &goodsSn);
// An item discount as the class rows and the log show it: its shortest decimal text.
QString discountText(double discount);

// The class rows of the item-discount dialog: final discount = the item discount, else the
// class discount; final price = sale price × final discount. Replaces the operator's rows.
void fillItemDiscountRows(Database &db, const QString &goodsSn, const QString &operatorName);
// The register's price detail: as above, but a final discount of exactly 1 gives way to the
// goods' own discount rate, and a special goods shows the class's special price (g_tj for
// ordinary customers, g_hyj for levels) as final price where it is not 0. The special-price
// period is not looked at. An empty goods code empties the operator's rows.
void fillPriceDetail(Database &db, const QString &goodsSn, const QString &operatorName);
// The operator's class rows in order.
QPair<QString, Params> classRowsStatement(const QString &operatorName);

// ---------------------------------------------------------------- the register

// Every goods in use except the built-in discount goods, in id order, with its category name.
QString goodsListStatement();
// The fields the goods search looks in.
const QStringList &goodsSearchFields();
// The price changes dated from..to (the bounds as the date range gives them) whose goods'
// code, name or pinyin code contains the trimmed key, newest first.
QPair<QString, Params> changeLogStatement(const QString &fromText, const QString &toText, const QString &key);

} // namespace prices
