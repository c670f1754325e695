// Member enrolment, batch card issue and the counted-service lines being collected.
#include "members/Enrolment.h"

#include "common/BillNo.h"
#include "common/Password.h"
#include "common/Pinyin.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "database/Rounding.h"

#include <QDateTime>

namespace enrolment {
namespace {

// Creates members, either one with all its details or a batch of cards with generated numbers, and
// keeps the counted-service lines an operator collects for a new member. Both ways check their
// input, open one transaction, take the serial number from InsertWithNextSn and let
// storedvalue::postTopup credit the money, so the member row itself starts with a zero balance.
// The collected lines live in jxc_hycstmp under CurAdminName: they are checked with lineRefusal,
// added with addScratchLine and copied to the member by enrolMember. A batch takes no such lines.
QString day(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// The order is that of MemberInput::details; enrolMember pairs the two by index, so a change in
// one needs the same change in the other.
const char *const kDetailColumns[] = {"hy_email", "hy_zjlx", "hy_zjhm", "hy_dwzy", "hy_address", "hy_qtxx"};

// Compares with the stored text exactly, so the caller passes the number in the form in which it
// is saved.
bool cardTaken(Database &db, const QString &card)
{
    return db.one(QStringLiteral("select id from jxc_hyxx where hy_bh = ?"), {card}).has_value();
}

} // namespace

// The checks run in a fixed order and the first that fails gives the text. The card lookup stands
// last, so the database is asked only when the rest is in order.
QString refusal(Database &db, const MemberInput &in)
{
    if (in.card.trimmed().isEmpty())
        return QStringLiteral("会员编号必须填写！");
    // Both are compared without outer spaces, so a stray space in one of them is no mismatch.
    if (in.password.trimmed() != in.confirm.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    if (in.name.trimmed().isEmpty())
        return QStringLiteral("会员名称必须填写！");
    if (!FitsNumericColumn(in.storedValue))
        return QStringLiteral("储值金额不是有效的数字！");
    if (in.storedValue < 0)
        return QStringLiteral("储值金额不能为负数！");
    // Trimmed and converted just as enrolMember stores it; otherwise a number that changes on
    // saving would miss its duplicate.
    if (cardTaken(db, SafeNameText(in.card.trimmed())))
        return QStringLiteral("会员卡号不能重复！");
    return {};
}

QString levelForOpeningPoints(Database &db, qint64 points)
{
    // Both bounds belong to the range, and where ranges overlap the lowest id wins. With levels 0
    // to 999 and 1000 to 4999, 1000 points give the second level.
    QString level =
        db.text(QStringLiteral("select hl_sn from jxc_hyfl where hl_jfxx <= ? and hl_jfsx >= ? order by id limit 1"),
                {points, points});
    // Points outside every range take the level with the lowest lower bound: in the same example
    // 6000 points give the first level, not the second.
    if (level.isEmpty())
        level = db.text(QStringLiteral("select hl_sn from jxc_hyfl order by hl_jfxx, id limit 1"));
    return level.isEmpty() ? QStringLiteral("0") : level;
}

Result enrolMember(Database &db, const MemberInput &in, const storedvalue::Tendered &deposit)
{
    // The check is repeated here, so the caller need not have called refusal before.
    const QString why = refusal(db, in);
    if (!why.isEmpty())
        throw PostingRefused(why);
    Transaction tx(db);
    Result r;
    // The use count of the member row is the sum of the same lines that are copied to jxc_hycs
    // below, so both agree; without lines it is 0.
    const double uses =
        db.number(QStringLiteral("select coalesce(sum(hc_cs), 0) from jxc_hycstmp where a_name = ?"), {CurAdminName});
    const QString level = in.autoLevel ? levelForOpeningPoints(db, in.points) : in.levelSn;
    // Names and free text go through SafeNameText. The opening points go into both hy_jf and
    // hy_zjf, and the expiry date is null unless the member has one.
    QVector<QPair<QString, QVariant>> values{
        {QStringLiteral("hy_bh"), SafeNameText(in.card.trimmed())},
        {QStringLiteral("hy_name"), SafeNameText(in.name.trimmed())},
        {QStringLiteral("hy_note"), SafeNameText(in.note.trimmed())},
        {QStringLiteral("hy_jm"), GetPYCodeAnsi(in.name)},
        {QStringLiteral("hl_sn"), level},
        {QStringLiteral("hh_sn"), in.ruleSn},
        {QStringLiteral("hy_mm"), MemberPassword::stored(in.password)},
        {QStringLiteral("hy_jf"), in.points},
        {QStringLiteral("hy_zjf"), in.points},
        {QStringLiteral("hy_zhje"), 0}, // the deposit below credits the card
        {QStringLiteral("hy_status"), in.enabled ? 1 : 0},
        {QStringLiteral("hy_sj"), in.autoLevel ? 1 : 0},
        {QStringLiteral("hy_qx"), in.hasExpiry ? 1 : 0},
        {QStringLiteral("hy_dqrq"), in.hasExpiry ? QVariant(day(in.expiry)) : QVariant()},
        {QStringLiteral("hy_sr"), day(in.birthday)},
        {QStringLiteral("hy_jrrq"), day(in.joinDate)},
        {QStringLiteral("hy_fsn"), in.referrerSn},
        {QStringLiteral("hy_sex"), in.sex},
        {QStringLiteral("hy_tele"), SafeNameText(in.tele)},
        {QStringLiteral("hy_mobile"), SafeNameText(in.mobile)},
        {QStringLiteral("hy_cs"), qint64(uses)},
        {QStringLiteral("hy_ye"), 0},
        {QStringLiteral("hy_zje"), 0},
        {QStringLiteral("hy_cg"), 0},
        {QStringLiteral("hy_syje"), 0},
        {QStringLiteral("hy_xjsyje"), 0},
        {QStringLiteral("hy_glnl"), 0}};
    // value(i) gives an empty string past the end of the list, so a short or empty details list is
    // allowed.
    for (int i = 0; i < 6; ++i)
        values.append({QString::fromLatin1(kDetailColumns[i]), SafeNameText(in.details.value(i))});
    // Comes before the steps below, because the lines and the deposit need the new serial number.
    r.memberSn = InsertWithNextSn(db, QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"), values);
    db.exec(QStringLiteral(
                "insert into jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_je, hc_note, a_name) "
                "select ?, g_sn, hc_rq, hc_cs, hc_je, hc_note, a_name from jxc_hycstmp where a_name = ? order by id"),
            {r.memberSn, CurAdminName});
    // The reward is a text parameter; empty or "0" means no award. With "50", a referrer whose
    // hy_jf is null ends at 50 through coalesce.
    if (!in.referrerSn.isEmpty() && !ReferralReward.isEmpty() && ReferralReward != QLatin1String("0"))
        db.exec(QStringLiteral("update jxc_hyxx set hy_jf = coalesce(hy_jf, 0) + ? where hy_sn = ?"),
                {ReferralReward.toLongLong(), in.referrerSn});
    // Runs inside the open transaction, so a refusal of the deposit takes the new member back too.
    // Without a deposit the bill number stays empty and the deposit points stay 0.
    if (in.storedValue > 0) {
        const auto topup = storedvalue::postTopup(
            db, {.memberSn = r.memberSn, .amount = in.storedValue, .tendered = deposit, .opening = true});
        r.depositBillNo = topup.billNo;
        r.depositPoints = topup.points;
    }
    tx.commit();
    return r;
}

// Looks only at the input. Card numbers that are already taken are no refusal: batchDuplicates
// counts them and issueBatch skips them.
QString batchRefusal(const BatchInput &in)
{
    if (in.prefix.trimmed().isEmpty())
        return QStringLiteral("卡号前缀必须填写！");
    if (in.suffix.trimmed().isEmpty())
        return QStringLiteral("卡号后缀必须填写！");
    if (in.base.trimmed().isEmpty())
        return QStringLiteral("卡号基数必须填写！");
    if (in.count.trimmed().isEmpty())
        return QStringLiteral("卡数量必须填写！");
    bool baseOk = false, countOk = false;
    // Called only for the ok flag: the base has to be a whole number within int. batchCards then
    // counts in 64 bits, so a base of 2147483647 goes on to 2147483648 without overflow.
    in.base.trimmed().toInt(&baseOk);
    const int count = in.count.trimmed().toInt(&countOk);
    if (!baseOk || !countOk)
        return QStringLiteral("卡号基数和卡数量必须是整数！");
    if (count <= 0)
        return QStringLiteral("卡数量必须大于0！");
    // issueBatch holds one transaction over all cards, and this bounds its length.
    if (count > 10000)
        return QStringLiteral("一次最多发卡10000张！");
    if (!FitsNumericColumn(in.storedValue))
        return QStringLiteral("储值金额不是有效的数字！");
    if (in.storedValue < 0)
        return QStringLiteral("储值金额不能为负数！");
    if (in.points.trimmed().isEmpty())
        return QStringLiteral("会员积分必须填写！");
    if (in.password.trimmed() != in.confirm.trimmed())
        return QStringLiteral("两次密码输入不一致！");
    return {};
}

// Prefix "A", base "100", count 3 and suffix "X" give A100X, A101X and A102X. The base is read as
// a number, so "007" starts at 7. Expects input that batchRefusal has passed; a count that is no
// number gives an empty list.
QStringList batchCards(const BatchInput &in)
{
    QStringList cards;
    const qint64 base = in.base.trimmed().toLongLong();
    const int count = in.count.trimmed().toInt();
    for (int i = 0; i < count; ++i)
        cards << in.prefix.trimmed() + QString::number(base + i) + in.suffix.trimmed();
    return cards;
}

// Writes nothing and asks once for each card. issueBatch tests each card again, so the count is
// information and not a reservation.
int batchDuplicates(Database &db, const BatchInput &in)
{
    int n = 0;
    for (const QString &card : batchCards(in))
        n += cardTaken(db, card) ? 1 : 0;
    return n;
}

// After a finished run wanted equals added plus duplicates, for example 100 wanted, 97 added and 3
// duplicates.
QString BatchResult::message() const
{
    return QStringLiteral("批量发卡添加会员：欲添加会员卡数量：") + QString::number(wanted) + QStringLiteral("\r\n\r\n")
           + QStringLiteral("已成功添加会员卡数量：") + QString::number(added) + QStringLiteral("\r\n\r\n")
           + QStringLiteral("因卡号重复而不能添加的会员卡数量：") + QString::number(duplicates);
}

BatchResult issueBatch(Database &db, const BatchInput &in)
{
    const QString why = batchRefusal(in);
    if (!why.isEmpty())
        throw PostingRefused(why);
    Transaction tx(db);
    BatchResult r;
    const qint64 points = in.points.trimmed().toLongLong();
    // Level and password are the same for all cards and are worked out once, before the loop.
    const QString level = in.autoLevel ? levelForOpeningPoints(db, points) : in.levelSn;
    const QString password = MemberPassword::stored(in.password);
    for (const QString &card : batchCards(in)) {
        ++r.wanted;
        // The generated numbers differ among themselves, so a hit means a card that existed before
        // the batch. It is skipped and the batch goes on.
        if (cardTaken(db, card)) {
            ++r.duplicates;
            continue;
        }
        // The card number stands in for the name, and the join date for the birthday, as the batch
        // input has neither.
        const QString sn =
            InsertWithNextSn(db, QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"),
                             {{QStringLiteral("hy_bh"), card},
                              {QStringLiteral("hy_name"), card},
                              {QStringLiteral("hy_jm"), GetPYCodeAnsi(card)},
                              {QStringLiteral("hl_sn"), level},
                              {QStringLiteral("hh_sn"), in.ruleSn},
                              {QStringLiteral("hy_mm"), password},
                              {QStringLiteral("hy_jf"), points},
                              {QStringLiteral("hy_zjf"), points},
                              {QStringLiteral("hy_zhje"), 0},
                              {QStringLiteral("hy_status"), in.enabled ? 1 : 0},
                              {QStringLiteral("hy_sj"), in.autoLevel ? 1 : 0},
                              {QStringLiteral("hy_qx"), in.hasExpiry ? 1 : 0},
                              {QStringLiteral("hy_dqrq"), in.hasExpiry ? QVariant(day(in.expiry)) : QVariant()},
                              {QStringLiteral("hy_jrrq"), day(in.joinDate)},
                              {QStringLiteral("hy_sr"), day(in.joinDate)},
                              {QStringLiteral("hy_ye"), 0},
                              {QStringLiteral("hy_zje"), 0},
                              {QStringLiteral("hy_cs"), 0},
                              {QStringLiteral("hy_cg"), 0},
                              {QStringLiteral("hy_syje"), 0},
                              {QStringLiteral("hy_xjsyje"), 0},
                              {QStringLiteral("hy_glnl"), 0}});
        // Booked as paid fully in cash. Points and bonus are switched off, unlike in enrolMember,
        // so the deposit asks for nothing beyond its own amount.
        if (in.storedValue > 0)
            storedvalue::postTopup(db, {.memberSn = sn,
                                        .amount = in.storedValue,
                                        .tendered = {.cash = in.storedValue},
                                        .opening = true,
                                        .pointsForTopup = false,
                                        .withBonus = false});
        ++r.added;
    }
    // One commit for the whole batch: an exception at the last card takes back all cards before
    // it.
    tx.commit();
    return r;
}

// The placeholder is filled by scratchLinesParams; the two belong together.
QString scratchLinesSql()
{
    return QStringLiteral("select t.*, g.g_name from jxc_hycstmp t join jxc_goods g on g.g_sn = t.g_sn "
                          "where t.a_name = ? order by t.id");
}
Params scratchLinesParams() { return {CurAdminName}; }

// enrolMember copies the lines without removing them, so they stay until this or deleteScratchLine
// is called.
void clearScratchLines(Database &db)
{
    db.exec(QStringLiteral("delete from jxc_hycstmp where a_name = ?"), {CurAdminName});
}

// Does not look the goods up; goodsPicked is the caller's word that the number belongs to a chosen
// item.
QString lineRefusal(const QString &goodsSn, bool goodsPicked, double amount, int uses)
{
    if (goodsSn.trimmed().isEmpty())
        return QStringLiteral("商品编号必须填写！");
    if (!goodsPicked)
        return QStringLiteral("商品编号不正确，请重新填写！");
    // Zero is allowed for both. A NaN amount compares false with < 0 and is caught by the column
    // check.
    if (uses < 0 || amount < 0 || !FitsNumericColumn(amount))
        return QStringLiteral("所需金额和可用次数不能为负数！");
    return {};
}

// Checks nothing itself, so lineRefusal has to come first. The member number is left empty,
// because the copying statements put the real one in its place.
void addScratchLine(Database &db, const QString &goodsSn, double amount, int uses, const QString &note)
{
    db.insert(QStringLiteral("jxc_hycstmp"),
              {{QStringLiteral("hy_sn"), QString()},
               {QStringLiteral("g_sn"), goodsSn.trimmed()},
               {QStringLiteral("hc_rq"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
               {QStringLiteral("hc_cs"), uses},
               {QStringLiteral("hc_sycs"), 0},
               {QStringLiteral("hc_je"), R(amount, 8)},
               {QStringLiteral("hc_note"), note.trimmed()},
               {QStringLiteral("a_name"), CurAdminName}});
}

// The operator in the condition keeps one operator from changing another's line; a foreign or
// unknown id changes no row. Goods and date of the line stay as they were.
void changeScratchLine(Database &db, qint64 id, double amount, int uses, const QString &note)
{
    db.exec(QStringLiteral("update jxc_hycstmp set hc_je = ?, hc_cs = ?, hc_note = ? where id = ? and a_name = ?"),
            {R(amount, 8), uses, note.trimmed(), id, CurAdminName});
}

void deleteScratchLine(Database &db, qint64 id)
{
    db.exec(QStringLiteral("delete from jxc_hycstmp where id = ? and a_name = ?"), {id, CurAdminName});
}

} // namespace enrolment
