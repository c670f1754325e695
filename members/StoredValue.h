// Stored value of member cards: the bonus a top-up earns by the member's discount rule and
// the top-up bonus rules (jxc_hyczzs), and the booking of a top-up or an opening deposit:
// the stored-value journal row "XF" (jxc_hyxf), the cash journal on the cash account, the
// card balance and the top-up points, all in one transaction.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace storedvalue {

struct TopupBonus {
    double bonus = 0;                   // total bonus (xf_yhje for mode "0", hs_zsje)
    QString mode = QStringLiteral("0"); // hs_zsfs: "0" at once, "1" monthly, "2" monthly with a purchase
    double monthly = 0;                 // hs_myje
    QString ruleText;                   // hs_note of the bonus row (xf_note for modes "1" and "2")
    QString grantDate;                  // xf_zsrq: today when a bonus row matched, else ""
    double creditedNow = 0;             // what the card gains now: amount + bonus for mode "0", else the amount
};

// The bonus of a top-up of `amount` for the discount rule `ruleSn`: kind 0 gives amount ×
// (hh_yh1 − 1), or credited − amount when the operator typed the credited amount; kind 1
// nothing; kind 2 the bonus row whose top-up amount equals the amount exactly.
TopupBonus DetermineTopupBonus(Database &db, const QString &ruleSn, double amount,
                               std::optional<double> credited = std::nullopt,
                               const QDate &today = QDate::currentDate());

// The money of a top-up as the charging window took it.
struct Tendered {
    double cash = 0;
    double bankCard = 0;
    double wechat = 0;
    double alipay = 0;
    double change = 0;
};

struct TopupInput {
    QString memberSn;
    double amount = 0;              // paid in (negative: a withdrawal)
    std::optional<double> credited; // the operator's credited amount (single top-up, kind 0)
    Tendered tendered;
    QString note;               // xf_note and xj_note (trimmed)
    bool opening = false;       // the opening deposit of an enrolment
    bool pointsForTopup = true; // award top-up points (jf_jfgz "0")
    bool withBonus = true;      // false: the card gains the amount alone (batch card issue)
};

struct TopupResult {
    QString billNo; // the XF number
    qint64 points = 0;
    TopupBonus bonus;
};

// Books the top-up. Joins the caller's transaction (the enrolment); alone it is its own.
// Refuses (PostingRefused) a member that does not exist or a value that is not a number.
TopupResult postTopup(Database &db, const TopupInput &in);

// Points a top-up of the amount earns under the points rule: trunc(amount / jf_mfje) when
// points are given on top-up (jf_jfgz "0") and jf_mfje > 0, else 0.
qint64 topupPoints(double amount);

// ---------------------------------------------------------------- bonus rules (jxc_hyczzs)
struct BonusRuleInput {
    double topup = 0;
    double bonus = 0;
    int mode = 0; // 0, 1, 2
    double monthly = 0;
};
QString bonusModeText(int mode); // "充值后立即全额赠送", "充值后按月赠送", "充值后按月消费赠送(当月不消费即作废)"
QString bonusRuleNote(const BonusRuleInput &in);
// The first refusal of saving (id 0 = a new rule); "" when none.
QString bonusRuleRefusal(Database &db, qint64 id, const BonusRuleInput &in);
void saveBonusRule(Database &db, qint64 id, BonusRuleInput in);

} // namespace storedvalue
