// Batch top-up of the ticked members.
#include "members/BatchTopup.h"

#include "common/PostingRefused.h"
#include "database/ErrorText.h"
#include "database/Rounding.h"
#include "members/StoredValue.h"

namespace batchtopup {

// Puts one cash amount on the card of each ticked member, one member after the other. The ticks
// are hy_chk values in the database, not state of a window, and runBatch reads its members through
// listSql, so a member that the list leaves out gets no top-up even when its hy_chk is 1. The
// inner joins leave out members without a matching level or rule row. Callers tick first, then
// call runBatch, which checks the amount itself, and show Outcome::message.
QString listSql()
{
    return QStringLiteral("select a.id, a.hy_sn, a.hy_bh, a.hy_name, a.hy_jf, a.hy_zje, a.hy_zhje, a.hy_chk, "
                          "b.hl_name, c.hh_name, a.hy_mobile, a.hy_sr, a.hh_sn from jxc_hyxx a "
                          "join jxc_hyfl b on a.hl_sn = b.hl_sn join jxc_hyyh c on a.hh_sn = c.hh_sn "
                          "where a.hy_sn <> '100001' order by a.id desc");
}

void clearTicks(Database &db) { tickAll(db, false); }

// Sets hy_chk on every row, also on those listSql leaves out; runBatch selects through listSql, so
// those still take no part.
void tickAll(Database &db, bool on) { db.exec(QStringLiteral("update jxc_hyxx set hy_chk = ?"), {on ? 1 : 0}); }

void setTicked(Database &db, const QString &memberSn, bool on)
{
    db.exec(QStringLiteral("update jxc_hyxx set hy_chk = ? where hy_sn = ?"), {on ? 1 : 0, memberSn});
}

QString amountRefusal(double amount)
{
    // Tested first, because a NaN compares false with <= 0 and would pass the second test.
    if (!FitsNumericColumn(amount))
        return QStringLiteral("金额不是有效的数字！");
    if (amount <= 0)
        return QStringLiteral("储值金额不能为零或负数！");
    return {};
}

QString Outcome::message() const
{
    const QString done_ = QStringLiteral("共有") + QString::number(done) + QStringLiteral("个会员卡续费成功！");
    if (failedCard.isEmpty())
        return done_;
    // The failing member counts among the rest: with 5 ticked and a failure at the third, done is
    // 2 and the text names 3 without a top-up.
    return QStringLiteral("会员卡") + failedCard + QStringLiteral("续费失败：") + failure + QStringLiteral("\n")
           + done_ + QStringLiteral("其余") + QString::number(ticked - done) + QStringLiteral("个会员没有续费。");
}

Outcome runBatch(Database &db, double amount, const QString &note, const std::function<bool(int, int)> &progress)
{
    Outcome out;
    const QString why = amountRefusal(amount);
    if (!why.isEmpty())
        throw PostingRefused(why);
    // The batch is fixed here; ticks changed while progress runs neither add nor remove a member.
    const Rows members = db.query(QStringLiteral("select hy_sn, hy_bh from (") + listSql()
                                  + QStringLiteral(") t where hy_chk = 1"));
    out.ticked = int(members.size());
    const QString amountText = valueText(QVariant(R(amount, 8)));
    for (const Row &m : members) {
        if (progress && !progress(out.done, out.ticked))
            break;
        const QString sn = m.text(QStringLiteral("hy_sn"));
        storedvalue::TopupResult r;
        try {
            r = storedvalue::postTopup(db, {.memberSn = sn, .amount = amount, .tendered = {.cash = amount}, .note = note});
        } catch (const PostingRefused &e) {
            out.failedCard = m.text(QStringLiteral("hy_bh"));
            out.failure = e.text();
            break;
        } catch (const DatabaseError &e) {
            out.failedCard = m.text(QStringLiteral("hy_bh"));
            out.failure = DatabaseErrorText(e);
            break;
        }
        ++out.done;
        const auto sms = SmsComposer::topupSms(db, sn, amountText, QString::number(r.points));
        if (sms.due)
            out.messages.append(sms);
    }
    // Reports the final count after a full run, a failure or a stop, and ignores the answer. A
    // failure at the third of 5 gives (0,5), (1,5), (2,5) and then (2,5).
    if (progress)
        progress(out.done, out.ticked);
    return out;
}

} // namespace batchtopup
