// Data functions of the till's shift work: cash paid in and out, the shift handover and the
// cashier's goods detail, taking back a held sale and the sales a receipt can be reprinted from.
#pragma once
#include "database/Database.h"
#include "pos/PosSale.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pos {

// ---------------------------------------------------------------- cash paid in and out
// "r" paid in (number prefix "RK"), "c" paid out ("CK").
QString cashPrefix(const QString &flag);
// The number the dialog shows: the next of the prefix over jxc_crk for today.
QString nextCashNumber(Database &db, const QString &flag);
// Writes the movement of the cashier in one transaction and returns its number: the one
// shown, or the next one when another till took it meanwhile. The till dates it with the
// time; the back office's entry (dayOnly) with the day alone.
QString recordCashMovement(Database &db, const QString &flag, const QString &shownNo, double amount,
                           const QString &cashier, const QDateTime &now, bool dayOnly = false);

// ---------------------------------------------------------------- shift handover
struct HandoverTotals {
    // sales of the shift
    double cash = 0, card = 0, bank = 0, voucher = 0, wechat = 0, alipay = 0;
    double sales = 0;    // 销售金额: the amounts due
    double taken = 0;    // what the sales took: amounts due less round-offs
    double roundOff = 0; // 抹零金额
    double change = 0;   // 找零金额
    double returns = 0;  // 退货金额: the refunds of the counter returns (negative)
    double paidIn = 0, paidOut = 0;
    // member top-ups of the shift
    double topCash = 0, topBank = 0, topWechat = 0, topAlipay = 0, topChange = 0, topUps = 0;
    // How far the count read each source: the highest id of the sale headers, the counter
    // return headers, the cash movements and the stored-value entries when it ran. Stored with
    // the handover, they are where the cashier's next handover starts.
    qint64 lastSaleId = 0, lastReturnId = 0, lastCashId = 0, lastTopUpId = 0;
    // 应交款额: taken + returns − paid out + paid in + top-ups
    double due() const;
};
// The cashier's totals of the shift, up to `to` ("yyyy-MM-dd HH:mm:ss"): the rows of the
// start day on (a row dated by the day alone counts from the start of that day) that came
// after what the cashier's last handover counted, so a second handover of a day counts only
// what was taken since the first, whatever the rows' dates hold.
HandoverTotals handoverTotals(Database &db, const QString &cashier, const QString &startDay, const QString &to);

struct Handover {
    QString begin, end, cashier; // "yyyy-MM-dd HH:mm:ss"
    HandoverTotals totals;
    double handedOver = 0;
    QString note;
};
// Appends the jxc_poshb row; returns its id.
qint64 writeHandover(Database &db, const Handover &h);
// The history: handovers begun from `from` to the end of `to`, one cashier's or all ("").
Statement handoverHistoryStatement(const QString &from, const QString &to, const QString &cashier);
Rows handoverHistory(Database &db, const QString &from, const QString &to, const QString &cashier);

// The cashier's goods over the days: the lines of the counter sales they saved less the lines
// of their counter returns; per goods, highest code first (g_sn, gname, sl, zje).
Statement cashierDetailStatement(const QString &cashier, const QString &from, const QString &to);
Rows cashierDetail(Database &db, const QString &cashier, const QString &from, const QString &to);

// ---------------------------------------------------------------- held sales
// Held sales of the days whose member name or card number contains the key, in id order
// (gl_djh, pos_xsrq, hybh, hyname, pos_yfje, a_name).
Statement heldSalesStatement(const QString &from, const QString &to, const QString &key);
Rows heldSales(Database &db, const QString &from, const QString &to, const QString &key);
Statement heldLinesStatement(const QString &saleNo);
Rows heldLines(Database &db, const QString &saleNo);
void deleteHeldSale(Database &db, const QString &saleNo);
// Moves the held sale into the operator's cart under its own number, in one transaction, and
// returns the member's card number ("" without a member); nullopt when it is no longer held.
std::optional<QString> takeBackHeldSale(Database &db, const QString &saleNo, const QString &cashier);

// ---------------------------------------------------------------- receipt reprint
// Every counter and front-desk sale of the days, newest first, with the member.
Statement reprintSalesStatement(const QString &from, const QString &to);
Rows reprintSales(Database &db, const QString &from, const QString &to);
Statement reprintLinesStatement(const QString &saleNo);
Rows reprintLines(Database &db, const QString &saleNo);

} // namespace pos
