// Top-up bonus, top-up booking and the top-up bonus rules.
#include "members/StoredValue.h"

#include "common/BillNo.h"
#include "common/CashJournal.h"
#include "common/MemberEffects.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <QDateTime>
#include <cmath>

namespace storedvalue {
namespace {

// Works out what a top-up earns, books it, and maintains the bonus rules behind it. postTopup
// takes the bonus from DetermineTopupBonus and the points from topupPoints, then writes the
// stored-value journal, the cash journal and the member's row under one bill number and one
// commit. The rules it matches are written by saveBonusRule, which checks nothing itself, so
// bonusRuleRefusal has to be asked first.
QString shortest(double x) { return valueText(QVariant(R(x, 8))); }
QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

TopupBonus DetermineTopupBonus(Database &db, const QString &ruleSn, double amount, std::optional<double> credited,
                               const QDate &today)
{
    TopupBonus b;
    const auto rule =
        db.one(QStringLiteral("select hh_zl, hh_yh1 from jxc_hyyh where hh_sn = ? order by id"), {ruleSn});
    // A missing rule counts as kind 1 and earns nothing, so the kind 0 branch can use rule without
    // a test.
    const int kind = rule ? int(rule->integer(QStringLiteral("hh_zl"))) : 1;
    if (kind == 0) {
        // Topping up 100 with factor 1.2 gives a bonus of 20; if the operator typed 130 as
        // credited, the factor is ignored and the bonus is 30. A NULL factor counts as 1, which
        // gives 0.
        const double factor = rule->isNull(QStringLiteral("hh_yh1")) ? 1 : rule->num(QStringLiteral("hh_yh1"));
        b.bonus = R(credited ? *credited - amount : amount * (factor - 1), 8);
    } else if (kind == 2) {
        // Only an equal amount matches: with a row for 500, a top-up of 501 earns nothing. The
        // amount is rounded as saveBonusRule rounds it, so equal sums compare equal.
        const auto row = db.one(QStringLiteral("select hs_zsje, hs_zsfs, hs_myje, hs_note from jxc_hyczzs "
                                               "where hs_czje = ? order by id"),
                                {R(amount, 8)});
        if (row) {
            b.bonus = row->num(QStringLiteral("hs_zsje"));
            b.mode = QString::number(row->integer(QStringLiteral("hs_zsfs")));
            b.monthly = row->num(QStringLiteral("hs_myje"));
            b.ruleText = row->text(QStringLiteral("hs_note"));
            b.grantDate = dayText(today);
        }
    }
    // With an amount of 1000 and a bonus of 120, mode "0" credits 1120 now, the monthly modes
    // 1000.
    b.creditedNow = R(b.mode == QLatin1String("0") ? amount + b.bonus : amount, 8);
    return b;
}

qint64 topupPoints(double amount)
{
    // A rate of 0 or less is refused before it can become a divisor.
    const double perPoint = MoneyPerPoint.toDouble();
    if (PointsRule != QLatin1String("0") || perPoint <= 0)
        return 0;
    // The small nudge away from zero makes up for binary division: 0.3 / 0.1 comes out just under
    // 3 and would be cut to 2. It follows the sign, so a withdrawal of 0.3 takes back 3 points.
    return qint64(std::trunc(amount / perPoint + (amount < 0 ? -1e-9 : 1e-9)));
}

TopupResult postTopup(Database &db, const TopupInput &in)
{
    // All the money fields are tested before the transaction opens, so a refusal here has written
    // nothing.
    for (double x : {in.amount, in.credited.value_or(0), in.tendered.cash, in.tendered.bankCard, in.tendered.wechat,
                     in.tendered.alipay, in.tendered.change})
        if (!FitsNumericColumn(x))
            throw PostingRefused(QStringLiteral("金额不是有效的数字！"));
    Transaction tx(db);
    const auto member =
        db.one(QStringLiteral("select hy_sn, hy_name, hh_sn from jxc_hyxx where hy_sn = ? order by id"), {in.memberSn});
    if (!member)
        throw PostingRefused(QStringLiteral("会员不存在，不能充值！"));
    const QDate today = QDate::currentDate();
    TopupResult r;
    // Without a bonus the default mode "0" and bonus 0 stay, but creditedNow must still be set or
    // the card would gain nothing.
    if (in.withBonus)
        r.bonus = DetermineTopupBonus(db, member->text(QStringLiteral("hh_sn")), in.amount, in.credited, today);
    else
        r.bonus.creditedNow = R(in.amount, 8);
    // A monthly bonus is not given now: xf_yhje is 0 and the rule's text replaces the note, while
    // the hs_ columns keep the mode, the monthly share and the total.
    const bool monthly = r.bonus.mode != QLatin1String("0");
    r.billNo = GetNextBillNoForDate(db, QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"),
                                    dayText(today));
    const QString note = in.opening ? QStringLiteral("会员开户时充值") : in.note.trimmed();
    db.insert(QStringLiteral("jxc_hyxf"),
              {{QStringLiteral("gl_djh"), r.billNo},
               {QStringLiteral("hy_sn"), in.memberSn},
               {QStringLiteral("xf_rq"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
               {QStringLiteral("xf_je"), R(in.amount, 8)},
               {QStringLiteral("xf_yhje"), monthly ? 0.0 : r.bonus.bonus},
               {QStringLiteral("xf_djq"), 0},
               {QStringLiteral("xf_czk"), 0},
               {QStringLiteral("xf_xj"), R(in.tendered.cash, 8)},
               {QStringLiteral("xf_xyk"), R(in.tendered.bankCard, 8)},
               {QStringLiteral("xf_wxje"), R(in.tendered.wechat, 8)},
               {QStringLiteral("xf_zfbje"), R(in.tendered.alipay, 8)},
               {QStringLiteral("xf_zlje"), R(in.tendered.change, 8)},
               {QStringLiteral("a_name"), CurAdminName},
               {QStringLiteral("xf_note"), monthly ? r.bonus.ruleText : note},
               {QStringLiteral("xf_zt"), QStringLiteral("储值卡续费")},
               {QStringLiteral("xf_zsrq"), r.bonus.grantDate},
               {QStringLiteral("hs_zsfs"), r.bonus.mode.toInt()},
               {QStringLiteral("hs_myje"), r.bonus.monthly},
               {QStringLiteral("hs_zsje"), r.bonus.bonus}});
    CashJournalRow cash;
    cash.date = dayText(today);
    cash.billNo = r.billNo;
    cash.kind = in.opening ? QStringLiteral("会员开户时充值") : QStringLiteral("储值卡续费");
    // The journal takes the amount paid in, without the bonus.
    cash.amount = in.amount;
    cash.partnerName = member->text(QStringLiteral("hy_name"));
    cash.partnerSn = in.memberSn;
    cash.account = QStringLiteral("现金");
    cash.note = in.opening ? QString() : note;
    cash.operatorName = CurAdminName;
    AddCashJournalRow(db, cash);
    // Runs after the journal row is added, so that the new row can count in the balances.
    RecalcAccountBalances(db, QStringLiteral("现金"), cash.date);
    r.points = in.pointsForTopup ? topupPoints(in.amount) : 0;
    // An empty level, as when no points are earned, makes the update below keep hl_sn.
    const QString level = r.points != 0 ? GetMemberLevel(db, in.memberSn, r.points) : QString();
    // The coalesce calls let a NULL balance or points count start from 0, since NULL plus a number
    // stays NULL. The level is bound twice, for the test and for the value.
    db.exec(QStringLiteral(
                "update jxc_hyxx set hy_zhje = R(coalesce(hy_zhje, 0) + ?, 8), hy_jf = coalesce(hy_jf, 0) + ?, "
                "hy_zjf = coalesce(hy_zjf, 0) + ?, hl_sn = case when ? <> '' then ? else hl_sn end where hy_sn = ?"),
            {r.bonus.creditedNow, r.points, r.points, level, level, in.memberSn});
    tx.commit();
    return r;
}

QString bonusModeText(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("充值后按月赠送");
    case 2:
        return QStringLiteral("充值后按月消费赠送(当月不消费即作废)");
    // Mode 0 and any unknown mode read as a bonus given at once.
    default:
        return QStringLiteral("充值后立即全额赠送");
    }
}

QString bonusRuleNote(const BonusRuleInput &in)
{
    // saveBonusRule stores this text in hs_note; for the monthly modes postTopup copies it into
    // xf_note of each matching top-up.
    QString note = QStringLiteral("充值") + shortest(in.topup) + QStringLiteral("元赠送") + shortest(in.bonus)
                   + QStringLiteral("元");
    if (in.mode == 1)
        note += QStringLiteral("，按月赠送，每月10日自动到账：") + shortest(in.monthly) + QStringLiteral("元");
    else if (in.mode == 2)
        note += QStringLiteral("，按月赠送，每月消费时到账：") + shortest(in.monthly)
                + QStringLiteral("元，当月不消费即作废");
    return note;
}

QString bonusRuleRefusal(Database &db, qint64 id, const BonusRuleInput &in)
{
    if (!FitsNumericColumn(in.topup) || !FitsNumericColumn(in.bonus) || !FitsNumericColumn(in.monthly))
        return QStringLiteral("金额不是有效的数字！");
    if (in.topup < 0 || in.bonus < 0)
        return QStringLiteral("充值金额 赠送金额不能为负数！");
    // Top-up amounts must be unique because DetermineTopupBonus finds a rule by amount alone. An
    // existing rule leaves its own id out of the search, so it can be saved again with its amount
    // unchanged.
    if (id == 0) {
        if (db.one(QStringLiteral("select id from jxc_hyczzs where hs_czje = ?"), {R(in.topup, 8)}))
            return QStringLiteral("充值金额已经存在，请重新输入！");
    } else if (db.one(QStringLiteral("select id from jxc_hyczzs where hs_czje = ? and id <> ?"),
                      {R(in.topup, 8), id})) {
        return QStringLiteral("充值金额不能重复，请重新输入！");
    }
    return {};
}

void saveBonusRule(Database &db, qint64 id, BonusRuleInput in)
{
    // Must come before the values are built. The input is a copy, so the caller's monthly amount
    // is untouched.
    if (in.mode == 0)
        in.monthly = 0;
    // The update below picks these by index, so their order must match its column list.
    const QVector<QPair<QString, QVariant>> values{
        {QStringLiteral("hs_czje"), R(in.topup, 8)},    {QStringLiteral("hs_zsje"), R(in.bonus, 8)},
        {QStringLiteral("hs_note"), bonusRuleNote(in)}, {QStringLiteral("hs_myje"), R(in.monthly, 8)},
        {QStringLiteral("hs_zsfs"), in.mode},           {QStringLiteral("hs_txt"), bonusModeText(in.mode)}};
    if (id == 0) {
        InsertWithNextSn(db, QStringLiteral("jxc_hyczzs"), QStringLiteral("hs_sn"), values);
        return;
    }
    db.exec(QStringLiteral(
                "update jxc_hyczzs set hs_czje = ?, hs_zsje = ?, hs_note = ?, hs_myje = ?, hs_zsfs = ?, hs_txt = ? "
                "where id = ?"),
            {values[0].second, values[1].second, values[2].second, values[3].second, values[4].second, values[5].second,
             id});
}

} // namespace storedvalue
