// Member levels and discount rules.
#include "members/MemberLevels.h"

#include "common/BillNo.h"
#include "common/TextUtil.h"
#include "database/Database.h"
#include "database/Rounding.h"

namespace levels {
namespace {

// Checks, saves and deletes member levels and discount rules, with the same sequence for both. A
// refusal function answers with a message or with empty text, and the caller goes on to save or
// delete only on empty text, because the save and delete functions repeat none of those tests. An
// id of 0 stands for a new row whose code is drawn on insert; another id updates the row and reads
// its code back. A rule's note is derived from its input and written anew with each save.
QString shortest(double x) { return valueText(QVariant(x)); }
// ruleSaveRefusal compares names through this same function, so the duplicate test sees the text
// exactly as it will be stored.
QString storedName(const QString &typed) { return SafeNameText(typed.trimmed()); }

} // namespace

QString levelSaveRefusal(const LevelInput &in)
{
    if (in.name.trimmed().isEmpty())
        return QStringLiteral("分类名称必须填写！");
    if (in.rate.trimmed().isEmpty())
        return QStringLiteral("折扣必须填写！");
    // The rate arrives as text and must parse as a whole, so "8.5折" is refused. The two point
    // bounds are numbers already and are only tested for fitting their columns; they share the
    // message.
    bool ok = false;
    const double rate = in.rate.trimmed().toDouble(&ok);
    if (!ok || !FitsNumericColumn(rate) || !FitsNumericColumn(in.pointsFrom) || !FitsNumericColumn(in.pointsTo))
        return QStringLiteral("折扣必须是数字！");
    return {};
}

QString saveLevel(Database &db, qint64 id, const LevelInput &in)
{
    // The rate is converted without a check, and text that is no number would be stored as 0, so
    // levelSaveRefusal has to come first. The update below picks the values by position; a changed
    // order here must be followed there.
    const QVector<QPair<QString, QVariant>> values{{QStringLiteral("hl_name"), storedName(in.name)},
                                                   {QStringLiteral("hl_zk"), R(in.rate.trimmed().toDouble(), 8)},
                                                   {QStringLiteral("hl_jfxx"), R(in.pointsFrom, 8)},
                                                   {QStringLiteral("hl_jfsx"), R(in.pointsTo, 8)},
                                                   {QStringLiteral("hl_pfsp"), in.wholesale ? 1 : 0}};
    if (id == 0)
        return InsertWithNextSn(db, QStringLiteral("jxc_hyfl"), QStringLiteral("hl_sn"), values);
    db.exec(QStringLiteral(
                "update jxc_hyfl set hl_name = ?, hl_zk = ?, hl_jfxx = ?, hl_jfsx = ?, hl_pfsp = ? where id = ?"),
            {values[0].second, values[1].second, values[2].second, values[3].second, values[4].second, id});
    return db.text(QStringLiteral("select hl_sn from jxc_hyfl where id = ?"), {id});
}

QString levelModifyRefusal(const QString &levelSn)
{
    return levelSn == DefaultSn ? QStringLiteral("该会员等级是系统默认，不能修改！") : QString();
}

QString levelDeleteRefusal(Database &db, const QString &levelSn)
{
    // The row has to stay because other code names it by its code: clearPoints puts members back
    // on level 100001.
    if (levelSn == DefaultSn)
        return QStringLiteral("该会员等级是系统默认，不能删除！");
    if (db.one(QStringLiteral("select id from jxc_hyxx where hl_sn = ?"), {levelSn}))
        return QStringLiteral("该等级已存在会员信息，不能删除！");
    return {};
}

void deleteLevel(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_hyfl where id = ?"), {id}); }

QString ruleKindText(int kind)
{
    switch (kind) {
    case SpendToCash:
        return QStringLiteral("消费金额转现金");
    case TopupGift:
        return QStringLiteral("充值赠送");
    // Kind 0 and any unknown value end here; ruleNote falls back the same way, so kind text and
    // note agree.
    default:
        return QStringLiteral("存款优惠");
    }
}

QString ruleNote(const RuleInput &in)
{
    switch (in.kind) {
    case SpendToCash:
        return QStringLiteral("累计消费 ") + shortest(in.step) + QStringLiteral(" 元，转换现金 ") + shortest(in.cash)
               + QStringLiteral(" 元");
    case TopupGift:
        return QStringLiteral("充值赠送金额");
    default:
        return QStringLiteral("实际款=所付存款*") + shortest(in.factor);
    }
}

bool topupGiftRuleExists(Database &db)
{
    // The 2 is TopupGift written out in the statement and must change along with the enum.
    return db.one(QStringLiteral("select id from jxc_hyyh where hh_zl = 2")).has_value();
}

QString ruleSaveRefusal(Database &db, qint64 id, const RuleInput &in)
{
    if (in.name.trimmed().isEmpty())
        return QStringLiteral("优惠名称必须填写！");
    if (!FitsNumericColumn(in.factor) || !FitsNumericColumn(in.step) || !FitsNumericColumn(in.cash))
        return QStringLiteral("优惠参数必须是数字！");
    // Only the parameters of the chosen kind are tested for being positive. The others may hold
    // anything that fits a column, since saveRule replaces them with neutral values.
    if (in.kind == DepositBonus && in.factor <= 0)
        return QStringLiteral("实际存款=所存金额的系数必须大于0！");
    if (in.kind == SpendToCash && (in.step <= 0 || in.cash <= 0))
        return QStringLiteral("累计消费 和 转换现金必须大于0！");
    const QString name = storedName(in.name);
    if (id == 0) {
        // Needed only when adding: an update never writes hh_zl, so an existing rule cannot turn
        // into a second gift rule.
        if (in.kind == TopupGift && topupGiftRuleExists(db))
            return QStringLiteral("充值赠送只能增加一次！");
        if (db.one(QStringLiteral("select id from jxc_hyyh where hh_name = ? or hh_sn = ?"),
                   {name, GetNextSn(db, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"))}))
            return QStringLiteral("优惠编号或名称已经存在，不能重复添加！");
    } else if (db.one(QStringLiteral("select id from jxc_hyyh where hh_name = ? and id <> ?"), {name, id})) {
        // The rule's own row is excluded by id, so saving it under an unchanged name passes.
        return QStringLiteral("优惠名称已经存在，不能重复！");
    }
    return {};
}

QString saveRule(Database &db, qint64 id, const RuleInput &in)
{
    // Parameters foreign to the kind are stored as 1, 0 and 0: a SpendToCash rule with factor 3,
    // step 100 and cash 5 is saved as 1, 100, 5. For an existing rule the caller must pass the
    // kind it already has, or its real parameters are overwritten with these.
    const bool deposit = in.kind == DepositBonus;
    const bool spend = in.kind == SpendToCash;
    const QVector<QPair<QString, QVariant>> values{{QStringLiteral("hh_name"), storedName(in.name)},
                                                   {QStringLiteral("hh_zl"), in.kind},
                                                   {QStringLiteral("hh_zlname"), ruleKindText(in.kind)},
                                                   {QStringLiteral("hh_yh1"), deposit ? R(in.factor, 8) : 1.0},
                                                   {QStringLiteral("hh_yh2"), spend ? R(in.step, 8) : 0.0},
                                                   {QStringLiteral("hh_yh3"), spend ? R(in.cash, 8) : 0.0},
                                                   {QStringLiteral("hh_note"), ruleNote(in)}};
    if (id == 0)
        return InsertWithNextSn(db, QStringLiteral("jxc_hyyh"), QStringLiteral("hh_sn"), values);
    // The kind of an existing rule does not change.
    db.exec(
        QStringLiteral("update jxc_hyyh set hh_name = ?, hh_yh1 = ?, hh_yh2 = ?, hh_yh3 = ?, hh_note = ? where id = ?"),
        {values[0].second, values[3].second, values[4].second, values[5].second, values[6].second, id});
    return db.text(QStringLiteral("select hh_sn from jxc_hyyh where id = ?"), {id});
}

QString ruleModifyRefusal(const QString &ruleSn)
{
    return ruleSn == DefaultSn ? QStringLiteral("该优惠选项是系统默认，不能修改！") : QString();
}

QString ruleDeleteRefusal(Database &db, const QString &ruleSn)
{
    if (ruleSn == DefaultSn)
        return QStringLiteral("该优惠选项是系统默认，不能删除！");
    if (db.one(QStringLiteral("select id from jxc_hyxx where hh_sn = ?"), {ruleSn}))
        return QStringLiteral("该优惠选项已存在会员信息，不能删除！");
    return {};
}

// Does not look at members still using the rule; ruleDeleteRefusal must have been asked before.
void deleteRule(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_hyyh where id = ?"), {id}); }

} // namespace levels
