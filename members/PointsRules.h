// Data functions of the points rules (the one row of jxc_jfsz), the special-points goods and
// the gift goods (columns of jxc_goods), and the gift redemption query.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace points {

struct Rules {
    int rule = 1;                // jf_jfgz: 0 on top-up, 1 on spending
    double moneyPerPoint = 0;    // jf_mfje
    qint64 referralAward = 0;    // jf_jsrjl
    qint64 passUpDivisor = 0;    // jf_jsrjf
    QDate multiFrom, multiTo;    // jf_dbrq1, jf_dbrq2
    qint64 multiple = 0;         // jf_dbjf
    int birthdayMode = 0;        // jf_srjflx: 0 the day, 1 days around it
    qint64 birthdayDays = 0;     // jf_srjfts
    qint64 birthdayMultiple = 0; // jf_srjfbs
    bool carryRemainder = false; // jf_yelj
    int memberDay = 0;           // jf_hyr: 0 none, 1 monthly days, 2 one period
    QString monthFrom = QStringLiteral("15"), monthTo = QStringLiteral("15"); // jf_hyrmy1, jf_hyrmy2
    QDate periodFrom, periodTo;                                               // jf_hyr1, jf_hyr2
    double memberDayRate = 1;                                                 // jf_hyrzk
    int redeemLimit = 0;                                                      // jf_icktype
};

// The stored rules; dates that do not read as dates give today.
Rules loadRules(Database &db, const QDate &today = QDate::currentDate());
// Writes the row (an empty table gets one). The multiple's dates are NULL without a
// multiple; the member day is kept only with a rate above 0 and at most 1.
void saveRules(Database &db, const Rules &rules);

// Special-points goods: points per piece on the goods, or on every goods of its category.
QString goodsPointsRefusal(double points);
void setSpecialPoints(Database &db, const QString &goodsSn, double points, bool wholeCategory);
void clearSpecialPoints(Database &db, const QString &goodsSn);
// Gift goods by goods id: the points of one piece and the warehouse it is issued from.
void setGift(Database &db, const QVector<qint64> &goodsIds, qint64 points, const QString &warehouseSn,
             bool wholeCategory);
void clearGifts(Database &db, const QVector<qint64> &goodsIds);

// Gift redemptions dated from..to (whole days) whose goods code, name or pinyin code contains
// the text, newest first.
// The statement and its values, for a shared query.
QPair<QString, Params> giftRedemptionQuery(const QDate &from, const QDate &to, const QString &text);
Rows giftRedemptions(Database &db, const QDate &from, const QDate &to, const QString &text);

} // namespace points
