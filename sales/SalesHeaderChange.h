// Changing the header of a pending sale or customer return: a new date with a number of
// that day (the lines follow it), the warehouse after its stock test, the handler, invoice,
// note, paid amount and account, and for a sale the settlement with its discount spreading.
#pragma once
#include "database/Database.h"
#include "sales/SaleLines.h"

#include <QString>

namespace sales {

struct SalesHeaderChange {
    QString loadedBillNo; // the number as opened
    QString loadedDate;   // "yyyy-MM-dd" as opened
    QString billNo;       // the number shown (drawn for a new date)
    QString date;         // "yyyy-MM-dd"
    QString warehouseSn, handlerSn;
    QString invoiceNo;
    double invoiceAmount = 0; // as shown (a return's stays negative)
    QString note;
    double paid = 0;       // as shown (a return's stays negative)
    int settlement = 0;    // sale: 0 "按实付款结算", 1 "余款记入应收帐"
    QString account;       // the account's name
    double cardPaid = 0;   // sale: the stored-value part pos_czk as opened
    QString time;          // sale: " HH:mm:ss" when sale times are kept (cs_cs014), else ""
};

// A sale: the stock test of its lines in the new warehouse (refused or asked by cs_kc), then
// the header, the lines' number and the spreading of paid ≠ due under settlement 0 in one
// transaction. The number afterwards; "" when the stock test stopped it.
QString changePendingSale(Database &db, SalesHeaderChange c, const SlipSettings &s);
// A return: refused ("系统提示") when one of its goods has no stock row in the new warehouse;
// else the header and the lines' number in one transaction. The number afterwards or "".
QString changePendingReturn(Database &db, SalesHeaderChange c);

} // namespace sales
