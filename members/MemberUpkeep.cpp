// Points, spend, password, card, mobile export and stored-value transfer of one member.
#include "members/MemberUpkeep.h"

#include "common/BillNo.h"
#include "common/MemberEffects.h"
#include "common/OperationLog.h"
#include "common/Password.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>

namespace upkeep {
namespace {

// Reads and changes members directly through SQL, with the rules checked here and the dialogs left
// to show the outcome. The changes that need a transaction open it first, read and check inside
// it, write, and commit as the last step, so a refusal leaves before the commit. Points, spend and
// transfer refuse by throwing PostingRefused, while password and card changes hand the refusal
// back as text. A transfer is checked by transferRefusal, booked by transferStoredValue, and its
// amount text then goes into transferMessages.
QString shortest(double x) { return valueText(QVariant(R(x, 8))); }

const QString WalkIn = QStringLiteral("100001");

} // namespace

// The left joins keep a member whose level or rule has no matching row. An unknown id gives a
// default Row, and callers recognise it by columnCount() == 0.
Row memberById(Database &db, qint64 id)
{
    return db
        .one(QStringLiteral("select a.*, b.hl_name, c.hh_name from jxc_hyxx a left join jxc_hyfl b on b.hl_sn = a.hl_sn "
                            "left join jxc_hyyh c on c.hh_sn = a.hh_sn where a.id = ?"),
             {id})
        .value_or(Row());
}

bool adjustPoints(Database &db, qint64 id, qint64 points)
{
    // Leaves before the transaction, so a zero adjustment writes no log entry either.
    if (points == 0)
        return false;
    Transaction tx(db);
    const Row m = memberById(db, id);
    if (m.columnCount() == 0)
        throw PostingRefused(QStringLiteral("会员不存在！"));
    // The level follows the total hy_zjf, not the balance hy_jf: a total of 900 plus 200 looks up
    // the level for 1100, however many points have been used up.
    const qint64 total = qint64(m.num(QStringLiteral("hy_zjf"))) + points;
    const QString level = GetLevelForPoints(db, total);
    // Both columns move by the same points. Without coalesce a null column would stay null, since
    // null plus a number is null.
    db.exec(QStringLiteral("update jxc_hyxx set hy_zjf = coalesce(hy_zjf, 0) + ?, hy_jf = coalesce(hy_jf, 0) + ?, "
                           "hl_sn = ? where id = ?"),
            {points, points, level, id});
    // m was read before the update, so the log shows the old balance next to the change.
    WriteLog(db, QStringLiteral("修改会员积分‘") + m.text(QStringLiteral("hy_bh")) + QStringLiteral("，")
                     + m.text(QStringLiteral("hy_name")) + QStringLiteral("’，原积分：")
                     + shortest(m.num(QStringLiteral("hy_jf"))) + QStringLiteral("，增加积分：")
                     + QString::number(points));
    tx.commit();
    return true;
}

bool adjustSpend(Database &db, qint64 id, double amount)
{
    // Tested before rounding, so that R and the sum below work only on a number that fits.
    if (!FitsNumericColumn(amount))
        throw PostingRefused(QStringLiteral("金额不是有效的数字！"));
    // Rounding comes before the zero test: 0.004 becomes 0 and is treated as no change.
    amount = R(amount, 2);
    if (amount == 0)
        return false;
    Transaction tx(db);
    const Row m = memberById(db, id);
    if (m.columnCount() == 0)
        throw PostingRefused(QStringLiteral("会员不存在！"));
    // Two amounts that fit can add up to one that does not, so the new total is tested as well.
    const double after = m.num(QStringLiteral("hy_zje")) + amount;
    if (!FitsNumericColumn(after))
        throw PostingRefused(QStringLiteral("金额不是有效的数字！"));
    // Adds to the stored value instead of writing the total worked out above; rounding to 8 places
    // drops the binary tail a floating-point sum can leave.
    db.exec(QStringLiteral("update jxc_hyxx set hy_zje = R(coalesce(hy_zje, 0) + ?, 8) where id = ?"), {amount, id});
    WriteLog(db, QStringLiteral("修改会员消费金额‘") + m.text(QStringLiteral("hy_bh")) + QStringLiteral("，")
                     + m.text(QStringLiteral("hy_name")) + QStringLiteral("’，原消费金额：")
                     + shortest(m.num(QStringLiteral("hy_zje"))) + QStringLiteral("，增加消费金额：")
                     + shortest(amount));
    tx.commit();
    return true;
}

// Blanks around either entry do not count as a difference in the comparison. The result is text,
// so the caller must test it: no exception is thrown for a mismatch.
QString changePassword(Database &db, qint64 id, const QString &password, const QString &confirmation)
{
    if (password.trimmed() != confirmation.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    db.exec(QStringLiteral("update jxc_hyxx set hy_mm = ? where id = ?"), {MemberPassword::stored(password), id});
    return {};
}

bool checkPassword(Database &db, qint64 id, const QString &typed)
{
    // The password check works by member code, so the row id is translated first. An empty code
    // answers false before confirm is called.
    const QString sn = db.text(QStringLiteral("select hy_sn from jxc_hyxx where id = ?"), {id});
    return !sn.isEmpty() && MemberPassword::confirm(db, sn, typed);
}

QString replaceCard(Database &db, qint64 id, const CardReplacement &in)
{
    // The empty test below runs on the mapped text, the same text that is compared and stored.
    const QString card = SafeNameText(in.newCard.trimmed());
    if (card.isEmpty())
        return QStringLiteral("会员编号必须填写！");
    if (in.newPassword.trimmed() != in.confirmation.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    // The old password, the search for a duplicate and the update share one transaction; the early
    // returns below leave it without a commit.
    Transaction tx(db);
    if (!checkPassword(db, id, in.oldPassword))
        return QStringLiteral("旧卡密码不正确！");
    // The member's own row is left out, so keeping the card number and changing only the password
    // is allowed.
    if (db.one(QStringLiteral("select id from jxc_hyxx where hy_bh = ? and id <> ?"), {card, id}))
        return QStringLiteral("会员编号不能重复！");
    db.exec(QStringLiteral("update jxc_hyxx set hy_bh = ?, hy_mm = ? where id = ?"),
            {card, MemberPassword::stored(in.newPassword), id});
    tx.commit();
    return {};
}

QStringList mobileLines(Database &db, MobileChoice choice, qint64 points, const QDate &today)
{
    QString sql = QStringLiteral("select hy_bh, hy_name, hy_mobile from jxc_hyxx "
                                 "where hy_mobile is not null and hy_mobile <> ''");
    Params params;
    switch (choice) {
    case MobileChoice::All:
        break;
    // The bound is inclusive: with 100, a member holding exactly 100 points is listed. Only this
    // choice uses points.
    case MobileChoice::PointsAtLeast:
        sql += QStringLiteral(" and coalesce(hy_jf, 0) >= ?");
        params << points;
        break;
    // Takes null and negative balances along with zero.
    case MobileChoice::NoPoints:
        sql += QStringLiteral(" and coalesce(hy_jf, 0) <= 0");
        break;
    // The year is ignored: on 5 March the pattern is "%03-05", which matches "1990-03-05". The
    // stored text has to end with month and day.
    case MobileChoice::BirthdayToday:
        sql += QStringLiteral(" and hy_sr like ?");
        params << QStringLiteral("%") + today.toString(QStringLiteral("MM-dd"));
        break;
    }
    sql += QStringLiteral(" order by id");
    QStringList lines;
    for (const Row &r : db.query(sql, params))
        lines << r.text(QStringLiteral("hy_bh")) + QLatin1Char(' ') + r.text(QStringLiteral("hy_name"))
                     + QLatin1Char(' ') + r.text(QStringLiteral("hy_mobile"));
    return lines;
}

bool writeMobileFile(const QString &path, const QStringList &lines)
{
    // Returns before the file is opened, so an existing file is not truncated when there is
    // nothing to export.
    if (lines.isEmpty())
        return true;
    QFile file(path);
    // Opened without QIODevice::Text, which on Windows would turn the LF of each CR LF into
    // another CR LF.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QStringEncoder encode(QStringEncoder::System);
    const QByteArray bytes = encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n"));
    // A short write counts as a failure too.
    return file.write(bytes) == bytes.size();
}

// The checks run from the missing choice to the amount, and the first that fails decides the
// message. The target is given twice, as picked code and as typed card number, and both must name
// the same member.
QString transferRefusal(Database &db, const Transfer &in)
{
    if (in.targetSn.isEmpty())
        return QStringLiteral("请选择转入会员！");
    const QString entry = in.entry.trimmed();
    const Row source =
        db.one(QStringLiteral("select hy_bh, hy_zhje from jxc_hyxx where hy_sn = ? order by id"), {in.sourceSn})
            .value_or(Row());
    if (source.columnCount() == 0)
        return QStringLiteral("转出会员不存在！");
    if (entry == source.text(QStringLiteral("hy_bh")) || in.targetSn == in.sourceSn)
        return QStringLiteral("转入会员不能与转出会员相同，请重新输入！");
    // Asks only whether some other member has the typed card. Whether that is the picked member is
    // decided next.
    if (!db.one(QStringLiteral("select id from jxc_hyxx where hy_bh = ? and hy_sn <> ?"), {entry, in.sourceSn}))
        return QStringLiteral("转入会员不存在，请重新输入！");
    const auto target = db.one(QStringLiteral("select hy_bh from jxc_hyxx where hy_sn = ? order by id"), {in.targetSn});
    // Catches a card number typed or changed after the picking: the card exists, but the picked
    // member does not carry it.
    if (!target || target->text(QStringLiteral("hy_bh")) != entry)
        return QStringLiteral("请选择转入会员！");
    if (!FitsNumericColumn(in.amount))
        return QStringLiteral("金额不是有效的数字！");
    // Tested on the rounded amount, the one that would be booked, so 0.004 is refused.
    if (R(in.amount, 2) <= 0)
        return QStringLiteral("转账金额必须大于0！");
    return {};
}

TransferResult transferStoredValue(Database &db, const Transfer &in)
{
    Transaction tx(db);
    // The checks are run again inside the transaction, even if the caller has already asked. The
    // two dereferences below rely on them having found both members.
    if (const QString refusal = transferRefusal(db, in); !refusal.isEmpty())
        throw PostingRefused(refusal);
    const double amount = R(in.amount, 2);
    const Row source = *db.one(QStringLiteral("select hy_bh from jxc_hyxx where hy_sn = ? order by id"), {in.sourceSn});
    const Row target = *db.one(QStringLiteral("select hy_bh from jxc_hyxx where hy_sn = ? order by id"), {in.targetSn});
    // One reading of the clock serves the bill number, both rows and both notes, so a transfer
    // around midnight cannot carry two dates.
    const QDateTime now = QDateTime::currentDateTime();
    const QString time = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    TransferResult r;
    r.amountText = shortest(amount);
    r.billNo = GetNextBillNoForDate(db, QStringLiteral("jxc_hyxf"), QStringLiteral("gl_djh"), QStringLiteral("XF"),
                                    now.date().toString(QStringLiteral("yyyy-MM-dd")));
    // Both rows share the bill number and differ in sign: a transfer of 50 books -50 and +50,
    // which cancel out over the pair.
    const auto row = [&](const QString &sn, double signedAmount, const QString &note) {
        db.insert(QStringLiteral("jxc_hyxf"), {{QStringLiteral("gl_djh"), r.billNo},
                                                {QStringLiteral("hy_sn"), sn},
                                                {QStringLiteral("xf_rq"), time},
                                                {QStringLiteral("xf_je"), signedAmount},
                                                {QStringLiteral("xf_xj"), signedAmount},
                                                {QStringLiteral("xf_yhje"), 0},
                                                {QStringLiteral("xf_czk"), 0},
                                                {QStringLiteral("xf_xyk"), 0},
                                                {QStringLiteral("xf_djq"), 0},
                                                {QStringLiteral("a_name"), CurAdminName},
                                                {QStringLiteral("xf_note"), note},
                                                {QStringLiteral("xf_zt"), QStringLiteral("会员转帐")}});
    };
    // Each note names the other side's card: the source row shows where the money went, the target
    // row where it came from.
    row(in.sourceSn, -amount,
        time + QStringLiteral(":向会员") + target.text(QStringLiteral("hy_bh")) + QStringLiteral("转出") + r.amountText
            + QStringLiteral("元"));
    row(in.targetSn, amount,
        time + QStringLiteral(":由会员") + source.text(QStringLiteral("hy_bh")) + QStringLiteral("转入") + r.amountText
            + QStringLiteral("元"));
    // One relative statement serves both balances, with a null balance counted as 0.
    const QString update = QStringLiteral("update jxc_hyxx set hy_zhje = R(coalesce(hy_zhje, 0) + ?, 8) where hy_sn = ?");
    db.exec(update, {-amount, in.sourceSn});
    db.exec(update, {amount, in.targetSn});
    tx.commit();
    return r;
}

QList<SmsComposer::MemberSms> transferMessages(Database &db, const Transfer &in, const QString &amountText)
{
    QList<SmsComposer::MemberSms> out;
    // Adds an entry even when the member is not found, with due false, so the list keeps its two
    // places, source and target.
    const auto compose = [&](const QString &sn, const QString &middle, const QString &tail) {
        const Row m = db.one(QStringLiteral("select * from jxc_hyxx where hy_sn = ? order by id"), {sn}).value_or(Row());
        SmsComposer::MemberSms sms;
        sms.memberSn = sn;
        sms.mobile = m.text(QStringLiteral("hy_mobile")).trimmed();
        sms.due = m.columnCount() > 0 && SmsComposer::automaticSmsDue(m);
        sms.text = SmsComposer::compose(m.text(QStringLiteral("hy_name")) + QStringLiteral(" 您好：您的会员卡：")
                                            + m.text(QStringLiteral("hy_bh")) + middle + amountText + tail,
                                        {}, SmsSign);
        out << sms;
    };
    compose(in.sourceSn, QStringLiteral(" 转出金额："), QStringLiteral("元到其他会员卡。特此提醒！"));
    compose(in.targetSn, QStringLiteral(" 收到从其他会员卡转入的金额："), QStringLiteral("元。特此提醒！"));
    return out;
}

} // namespace upkeep
