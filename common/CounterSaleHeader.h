// The header row of a counter sale (jxc_lsxsd), shared by the front desk and the point of
// sale: one audited row with the six tenders, the change and the rounding-off. The caller
// writes it inside the transaction that posts the sale.
#pragma once
#include "common/Tenders.h"
#include "database/Database.h"

#include <QString>

#include <functional>
#include <utility>

struct CounterSaleHeader {
    QString billNo;
    QString memberSn; // also the customer code kh_sn
    QString warehouseSn;
    QString handlerSn;     // the salesperson
    QString note;          // stored trimmed and made harmless
    QString origin;        // ls_zt: "qtxs" front desk, "pos" point of sale
    double due = 0;        // ls_yfje
    double paid = 0;       // ls_sfje
    double profit = 0;     // ls_lr
    int deliveredMark = 0; // ls_dhbz
    Tenders::Split split;
    double change = 0;
};

// Appends the audited header, dated now or today as SaleDateWithTime says and checked
// by the signed-in operator today.
void WriteCounterSaleHeader(Database &db, const CounterSaleHeader &h);
// The same, sent ahead (see Ahead): its one row is the row as written with the columns of a
// returning list that `returning` makes from the values written (by column): its text and the
// values it binds.
using HeaderValue = std::function<QVariant(const QString &column)>;
Ahead WriteCounterSaleHeader(Database &db, const CounterSaleHeader &h,
                             const std::function<std::pair<QString, Params>(const HeaderValue &)> &returning);
