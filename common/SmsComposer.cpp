// Member message composition from the SMS templates.
#include "common/SmsComposer.h"

#include "common/Session.h"
#include "common/SystemParams.h"

namespace SmsComposer {

// Builds the text of a member message by scanning a template once and putting values in place of
// placeholders, then adding the signature. spendSms and topupSms pass their two own fills to
// composeFor, which reads the member, adds the member's fills and lets the scan run over them
// together. Since scanning goes on behind an inserted value, a name that contains "{zjf}" is sent
// as written. Whether the message is due is worked out separately from the settings globals, which
// have to be loaded beforehand.
QString compose(const QString &templateText, const Fills &fills, const QString &sign)
{
    // One pass from left to right: at each position the first placeholder that starts there
    // is replaced, and scanning resumes after the inserted value.
    QString out;
    out.reserve(templateText.size() + 32);
    int i = 0;
    while (i < templateText.size()) {
        bool replaced = false;
        if (templateText.at(i) == QLatin1Char('{')) {
            for (const auto &fill : fills) {
                // Every text starts with an empty string, so an empty placeholder would match
                // without moving i and the loop would not end.
                if (fill.first.isEmpty())
                    continue;
                // The first match in list order wins, so if one placeholder is the beginning of
                // another, the longer one has to come first.
                if (QStringView(templateText).mid(i).startsWith(fill.first, Qt::CaseInsensitive)) {
                    out += fill.second;
                    i += int(fill.first.size());
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += templateText.at(i++);
    }
    return out + QStringLiteral("【") + sign + QStringLiteral("】");
}

Fills memberFills(const Row &member)
{
    return {{QStringLiteral("{hyname}"), member.text(QStringLiteral("hy_name"))},
            {QStringLiteral("{hybh}"), member.text(QStringLiteral("hy_bh"))},
            {QStringLiteral("{hysr}"), member.text(QStringLiteral("hy_sr"))},
            {QStringLiteral("{czkje}"), valueText(member.num(QStringLiteral("hy_zhje")))},
            {QStringLiteral("{zjf}"), valueText(member.num(QStringLiteral("hy_jf")))}};
}

bool automaticSmsMayBeDue(const QString &memberSn)
{
    // Works from the settings globals alone, so a caller can skip reading the member row when the
    // answer is false.
    return !memberSn.isEmpty() && memberSn != WalkInMemberSn && IsTrue(AutoSmsOn) && !SmsUser.isEmpty()
           && !SmsPassword.isEmpty();
}

bool automaticSmsDue(const Row &member)
{
    return automaticSmsMayBeDue(member.text(QStringLiteral("hy_sn")))
           && !member.text(QStringLiteral("hy_mobile")).trimmed().isEmpty();
}

namespace {

// extra is taken by value because the member's fills are appended to this copy. They come after
// the event's fills, so the event's value wins should both use the same placeholder.
MemberSms composeFor(Database &db, const QString &memberSn, const QString &templateText, Fills extra)
{
    MemberSms sms;
    sms.memberSn = memberSn;
    const auto member = db.one(QStringLiteral("select * from jxc_hyxx where hy_sn = ? order by id"), {memberSn});
    // For an unknown member only memberSn is set: due stays false and the text is empty, without
    // even a signature.
    if (!member)
        return sms;
    sms.mobile = member->text(QStringLiteral("hy_mobile")).trimmed();
    // The text is composed even when due is false, so a caller must look at due before sending.
    sms.due = automaticSmsDue(*member);
    extra += memberFills(*member);
    sms.text = compose(templateText, extra, SmsSign);
    return sms;
}

} // namespace

MemberSms spendSms(Database &db, const QString &memberSn, const QString &spentText, const QString &pointsText)
{
    return composeFor(db, memberSn, SmsSpendTemplate,
                      {{QStringLiteral("{xfje}"), spentText}, {QStringLiteral("{bcjf}"), pointsText}});
}

MemberSms topupSms(Database &db, const QString &memberSn, const QString &topupText, const QString &pointsText)
{
    return composeFor(db, memberSn, SmsTopupTemplate,
                      {{QStringLiteral("{czje}"), topupText}, {QStringLiteral("{bcjf}"), pointsText}});
}

} // namespace SmsComposer
