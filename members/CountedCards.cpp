// Counted-card top-up.
#include "members/CountedCards.h"

#include "common/BillNo.h"
#include "common/CashJournal.h"
#include "common/OperationLog.h"
#include "common/PostingRefused.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/Rounding.h"

#include <QDateTime>

namespace countedcards {

// Moves the counted-service lines staged by the current operator onto a member's card. The staging
// rows in jxc_hycstmp are found by CurAdminName alone and are the same rows the enrolment
// functions collect, so one operator has one set of them. stagedTotals sums them, postCountedTopup
// copies them to the card and the log and then removes them, and countedTopupSms builds the
// message from the amount and uses of that result. The amount therefore has to be kept from the
// result, as the staging is empty afterwards.
QString memberLinesSql()
{
    return QStringLiteral("select a.*, b.g_name from jxc_hycs a join jxc_goods b on a.g_sn = b.g_sn "
                          "where a.hy_sn = ? order by a.id desc");
}

Staged stagedTotals(Database &db)
{
    // An aggregate without group by gives one row even when nothing is staged, so the row is read
    // without a test. coalesce turns the empty sum into 0, and the line count tells "nothing
    // staged" from lines that add up to 0.
    const auto row = db.one(QStringLiteral("select coalesce(sum(hc_cs), 0) as c, coalesce(sum(hc_je), 0) as m, "
                                           "count(*) as n "
                                           "from jxc_hycstmp where a_name = ?"),
                            {CurAdminName});
    return {row->integer(QStringLiteral("c")), R(row->num(QStringLiteral("m")), 8), int(row->integer(QStringLiteral("n")))};
}

TopupResult postCountedTopup(Database &db, const QString &memberSn, const storedvalue::Tendered &t)
{
    // The tenders are checked before the transaction opens, so a refusal here has touched nothing.
    for (double x : {t.cash, t.bankCard, t.wechat, t.alipay, t.change})
        if (!FitsNumericColumn(x))
            throw PostingRefused(QStringLiteral("金额不是有效的数字！"));
    Transaction tx(db);
    TopupResult r;
    const Staged staged = stagedTotals(db);
    // Leaves with booked still false and before the first write; the transaction ends without a
    // commit.
    if (staged.lines == 0)
        return r;
    const auto member =
        db.one(QStringLiteral("select hy_sn, hy_bh, hy_name from jxc_hyxx where hy_sn = ? order by id"), {memberSn});
    if (!member)
        throw PostingRefused(QStringLiteral("会员不存在，不能续费！"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    r.amount = staged.amount;
    r.uses = staged.uses;
    db.insert(QStringLiteral("jxc_hyxf"),
              {{QStringLiteral("hy_sn"), memberSn},
               {QStringLiteral("xf_rq"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
               {QStringLiteral("xf_je"), r.amount},
               {QStringLiteral("xf_yhje"), 0},
               {QStringLiteral("xf_djq"), 0},
               {QStringLiteral("xf_czk"), 0},
               {QStringLiteral("xf_xj"), R(t.cash, 8)},
               {QStringLiteral("xf_xyk"), R(t.bankCard, 8)},
               {QStringLiteral("xf_wxje"), R(t.wechat, 8)},
               {QStringLiteral("xf_zfbje"), R(t.alipay, 8)},
               {QStringLiteral("xf_zlje"), R(t.change, 8)},
               {QStringLiteral("a_name"), CurAdminName},
               {QStringLiteral("xf_note"), QString()},
               {QStringLiteral("xf_zt"), QStringLiteral("计次卡续费")}});
    // The cash journal takes the whole amount on one account, whatever the tenders. For 100 paid
    // as 60 WeChat and 40 cash this row holds 100, and only the jxc_hyxf row above shows the
    // split.
    CashJournalRow cash;
    cash.date = today;
    cash.kind = QStringLiteral("计次卡续费");
    cash.amount = r.amount;
    cash.partnerName = member->text(QStringLiteral("hy_name"));
    cash.partnerSn = memberSn;
    cash.account = QStringLiteral("现金");
    cash.operatorName = CurAdminName;
    AddCashJournalRow(db, cash);
    // Comes after the new row is added, so that the recalculated balances include it.
    RecalcAccountBalances(db, cash.account, today);
    r.billNo = GetNextBillNoForDate(db, QStringLiteral("jxc_hycsjl"), QStringLiteral("gl_djh"), QStringLiteral("JC"),
                                    today);
    // Copies the lines in staging order, so their new ids rise in that order and memberLinesSql
    // shows the last one first. The two columns set to 0 start fresh, while date and note come
    // from the staging line.
    db.exec(QStringLiteral("insert into jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_sycs, hc_sele, hc_je, hc_note, a_name) "
                           "select ?, g_sn, hc_rq, hc_cs, 0, 0, hc_je, hc_note, a_name from jxc_hycstmp "
                           "where a_name = ? order by id"),
            {memberSn, CurAdminName});
    // coalesce is needed because null + 10 stays null in SQL; with it a member without a value
    // gets 10.
    db.exec(QStringLiteral("update jxc_hyxx set hy_cs = coalesce(hy_cs, 0) + ? where hy_sn = ?"), {r.uses, memberSn});
    db.exec(QStringLiteral("insert into jxc_hycsjl (hy_sn, g_sn, hc_rq, hc_cs, hc_je, hc_zt, gl_djh) "
                           "select ?, g_sn, ?, hc_cs, hc_je, 0, ? from jxc_hycstmp where a_name = ? order by id"),
            {memberSn, today, r.billNo, CurAdminName});
    // Must follow both copies, which read these rows. It belongs to the same transaction, so a
    // failure before the commit leaves the staged lines in place.
    db.exec(QStringLiteral("delete from jxc_hycstmp where a_name = ?"), {CurAdminName});
    WriteLog(db, QStringLiteral("会员计次续费：") + member->text(QStringLiteral("hy_bh")));
    tx.commit();
    r.booked = true;
    return r;
}

// An unknown member gives a message with only memberSn set, not an exception.
SmsComposer::MemberSms countedTopupSms(Database &db, const QString &memberSn, double amount, qint64 uses)
{
    SmsComposer::MemberSms sms;
    sms.memberSn = memberSn;
    const auto member = db.one(QStringLiteral("select * from jxc_hyxx where hy_sn = ? order by id"), {memberSn});
    if (!member)
        return sms;
    sms.mobile = member->text(QStringLiteral("hy_mobile")).trimmed();
    sms.due = SmsComposer::automaticSmsDue(*member);
    // Only name and card are filled; other placeholders of the template stay as written.
    const SmsComposer::Fills fills{{QStringLiteral("{hyname}"), member->text(QStringLiteral("hy_name"))},
                                   {QStringLiteral("{hybh}"), member->text(QStringLiteral("hy_bh"))}};
    sms.text = SmsComposer::compose(SmsTopupTemplate, fills, SmsSign);
    // The counted part follows the template, before the signature.
    const QString counted = QStringLiteral("您的计次续费金额为：") + valueText(QVariant(R(amount, 8)))
                            + QStringLiteral("元，续费次数为：") + QString::number(uses) + QStringLiteral("。");
    // Counts back from the end, over the signature and the two characters that go with it. With a
    // text of 40 characters and a signature of 4 the part goes in at position 34. This holds only
    // while compose ends the text with the signature in that form.
    sms.text.insert(sms.text.size() - SmsSign.size() - 2, counted);
    return sms;
}

} // namespace countedcards
