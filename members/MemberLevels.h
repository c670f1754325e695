// Data functions of the member levels (jxc_hyfl) and the member discount rules (jxc_hyyh):
// saving with their refusals, the delete tests and the rule descriptions.
#pragma once
#include <QString>

class Database;

namespace levels {

inline const QString DefaultSn = QStringLiteral("100001"); // row of the walk-in member, in both tables

struct LevelInput {
    QString name; // typed; stored trimmed and mapped (SafeNameText)
    QString rate; // the discount box text
    double pointsFrom = 0;
    double pointsTo = 0;
    bool wholesale = true; // hl_pfsp "批发商品"
};

// The first refusal of saving ("" when none).
QString levelSaveRefusal(const LevelInput &in);
// Adds (id 0, drawing the next code) or changes the level; returns its code.
QString saveLevel(Database &db, qint64 id, const LevelInput &in);
// The refusal of modifying or deleting the level row (the default level).
QString levelModifyRefusal(const QString &levelSn);
QString levelDeleteRefusal(Database &db, const QString &levelSn);
void deleteLevel(Database &db, qint64 id);

// Kinds of discount rules, in list order.
enum RuleKind { DepositBonus = 0, SpendToCash = 1, TopupGift = 2 };
QString ruleKindText(int kind); // "存款优惠", "消费金额转现金", "充值赠送"

struct RuleInput {
    QString name;
    int kind = DepositBonus;
    double factor = 1; // kind 0: credited = paid × factor
    double step = 0;   // kind 1: spending step
    double cash = 0;   // kind 1: cash per step
};

// The description stored with the rule: "实际款=所付存款*1.5", "累计消费 100 元，转换现金 5 元",
// "充值赠送金额" (numbers in their shortest form).
QString ruleNote(const RuleInput &in);
// Whether a rule of kind 2 exists (there is at most one).
bool topupGiftRuleExists(Database &db);
// The first refusal of adding (id 0) or changing a rule ("" when none).
QString ruleSaveRefusal(Database &db, qint64 id, const RuleInput &in);
// Adds or changes the rule; the name is stored trimmed and mapped. Returns its code.
QString saveRule(Database &db, qint64 id, const RuleInput &in);
QString ruleModifyRefusal(const QString &ruleSn);
QString ruleDeleteRefusal(Database &db, const QString &ruleSn);
void deleteRule(Database &db, qint64 id);

} // namespace levels
