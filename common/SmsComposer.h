// The one composer of member messages: a template of the SMS settings (top-up or spend)
// with its placeholders filled, every occurrence and ignoring case, followed by
// "【" + signature + "】". Composing sends nothing and records nothing; the sender and its
// jxc_smshy row belong to the SMS service.
#pragma once
#include "database/Database.h"

#include <QList>
#include <QPair>
#include <QString>

namespace SmsComposer {

// Placeholder → value pairs, e.g. {"{hyname}", "张三"}. A placeholder that is not given stays
// in the text as written.
using Fills = QList<QPair<QString, QString>>;

// Replaces each placeholder everywhere, ignoring case, then appends "【" + sign + "】".
// Values are inserted as they are: a value that looks like a placeholder is not filled again.
QString compose(const QString &templateText, const Fills &fills, const QString &sign);

// The member's own placeholders from a member row: {hyname} hy_name, {hybh} hy_bh, {hysr}
// hy_sr, {czkje} hy_zhje and {zjf} hy_jf (numbers in their shortest form).
Fills memberFills(const Row &member);

// One composed message and where it would go.
struct MemberSms {
    bool due = false; // an automatic message is due (see spendSms)
    QString memberSn;
    QString mobile;
    QString text;
};

// Whether an automatic message goes to the member: a real member (not empty, not the
// walk-in "100001"), the switch cs_sms on, the gateway account SmsUser and SmsPassword set,
// and a mobile number.
bool automaticSmsDue(const Row &member);
// The same but for the mobile number, which needs the member's row: false tells without reading
// it that no automatic message goes to this member.
bool automaticSmsMayBeDue(const QString &memberSn);

// The message after a purchase: the spend template SmsSpendTemplate with the member's
// placeholders (read now, after the posting), {xfje} = the amount spent and {bcjf} = the
// points of this purchase, then the signature SmsSign.
MemberSms spendSms(Database &db, const QString &memberSn, const QString &spentText, const QString &pointsText);
// The message after a top-up: the top-up template SmsTopupTemplate with the member's
// placeholders (read now, after the top-up), {czje} = the amount topped up and {bcjf} =
// the points of the top-up.
MemberSms topupSms(Database &db, const QString &memberSn, const QString &topupText, const QString &pointsText);

} // namespace SmsComposer
