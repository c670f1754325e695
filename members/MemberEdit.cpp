// The member edit's checks and its update of the member row.
#include "members/MemberEdit.h"

#include "common/OperationLog.h"
#include "common/Password.h"
#include "common/Pinyin.h"
#include "common/PostingRefused.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

namespace memberedit {
namespace {

// Dates are written as text that sorts in date order. An invalid QDate gives an empty string.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

QString refusal(Database &db, const QString &memberSn, const enrolment::MemberInput &in)
{
    if (in.card.trimmed().isEmpty())
        return QStringLiteral("会员编号必须填写！");
    // Compared without surrounding blanks, so two blank fields agree and pass; save() then keeps
    // the old password.
    if (in.password.trimmed() != in.confirm.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    if (in.name.trimmed().isEmpty())
        return QStringLiteral("会员名称必须填写！");
    if (!FitsNumericColumn(in.storedValue))
        return QStringLiteral("储值金额不是有效的数字！");
    if (in.storedValue < 0)
        return QStringLiteral("储值金额不能为负数！");
    // The number is looked up in its SafeNameText form. The member's own row is left out,
    // otherwise every save with an unchanged card would be refused as a duplicate.
    if (db.one(QStringLiteral("select id from jxc_hyxx where hy_bh = ? and hy_sn <> ?"),
               {SafeNameText(in.card.trimmed()), memberSn}))
        return QStringLiteral("会员编号不能重复！");
    return {};
}

QString levelToStore(Database &db, const QString &memberSn, const enrolment::MemberInput &in)
{
    if (!in.autoLevel)
        return in.levelSn;
    // Reads the stored total, not the edited input. A null total counts as 0, and the cast cuts
    // off any fraction.
    const qint64 total =
        qint64(db.number(QStringLiteral("select coalesce(hy_zjf, 0) from jxc_hyxx where hy_sn = ?"), {memberSn}));
    return enrolment::levelForOpeningPoints(db, total);
}

void save(Database &db, const QString &memberSn, const enrolment::MemberInput &in)
{
    // Opened before the checks, so the duplicate lookup, the update and the log entry belong to
    // one transaction. A refusal throws before the commit.
    Transaction tx(db);
    if (const QString why = refusal(db, memberSn, in); !why.isEmpty())
        throw PostingRefused(why);
    // Cleaned once up front so that hy_name and the hy_jm code derived from it come from the same
    // text.
    const QString name = SafeNameText(in.name.trimmed());
    const bool newPassword = !in.password.trimmed().isEmpty();
    // Positions are fixed: 0 hy_email, 1 hy_zjlx, 2 hy_zjhm, 3 hy_dwzy, 4 hy_address, 5 hy_qtxx. A
    // shorter list is allowed, as value() yields an empty string past the end.
    const QStringList details = in.details;
    // The values below must follow the order of the placeholders. The password takes two of them:
    // a flag and the new value, which is used only when the flag is 1. Without an expiry, hy_qx is
    // 0 and hy_dqrq becomes null, clearing an earlier date.
    db.exec(QStringLiteral(
                "update jxc_hyxx set hy_name = ?, hy_jm = ?, hl_sn = ?, hh_sn = ?, "
                "hy_mm = case when ? = 1 then ? else hy_mm end, hy_status = ?, hy_sj = ?, hy_qx = ?, hy_dqrq = ?, "
                "hy_sr = ?, hy_jrrq = ?, hy_sex = ?, hy_tele = ?, hy_mobile = ?, hy_email = ?, hy_zjlx = ?, "
                "hy_zjhm = ?, hy_dwzy = ?, hy_address = ?, hy_qtxx = ?, hy_note = ? where hy_sn = ?"),
            {name, GetPYCodeAnsi(name), levelToStore(db, memberSn, in), in.ruleSn, newPassword ? 1 : 0,
             MemberPassword::stored(in.password), in.enabled ? 1 : 0, in.autoLevel ? 1 : 0, in.hasExpiry ? 1 : 0,
             in.hasExpiry ? QVariant(day(in.expiry)) : QVariant(), day(in.birthday), day(in.joinDate), in.sex,
             SafeNameText(in.tele), SafeNameText(in.mobile), SafeNameText(details.value(0)),
             SafeNameText(details.value(1)), SafeNameText(details.value(2)), SafeNameText(details.value(3)),
             SafeNameText(details.value(4)), SafeNameText(details.value(5)), SafeNameText(in.note.trimmed()),
             memberSn});
    WriteLog(db, QStringLiteral("更新会员信息：") + SafeNameText(in.card.trimmed()));
    tx.commit();
}

} // namespace memberedit
