// Use of a counted card at the front desk: the operator ticks the member's lines and enters
// the uses of this time, which are kept on the lines (jxc_hycs) as they are entered; the
// confirmation deducts them and records the use as an audited counter sale "XS" of zero-price
// lines with one stock-ledger row per line. No posting runs: stock, cost and points stay.
#pragma once
#include "common/SmsComposer.h"
#include "database/Database.h"

#include <QString>

namespace countedUse {

// The member with the level name.
QString memberSql();
// The member's lines that still have uses, with goods name, unit and size, in id order.
QString linesSql();

// Ticks or unticks a line of the member.
void setTicked(Database &db, const QString &memberSn, qint64 lineId, bool ticked);
// Stores the uses of this time on a line of the member. Above the line's remaining uses (or
// not a whole number from 0 to 999) it stores 0 and answers the refusal; else "".
QString setUses(Database &db, const QString &memberSn, qint64 lineId, qint64 uses);

struct Result {
    QString billNo; // the XS number
    qint64 uses = 0;
};

// Consumes the member's ticked lines that carry uses, in one transaction: the lines and the
// audited header of a new XS number, the "xs" stock-ledger rows, the lines and hy_cs lowered,
// every ticked line unticked, the staff member's sale count and the operation log row.
// Refuses (PostingRefused) with "请输入本次消费次数！" when no ticked line carries uses, and
// with "消费次数大于剩余次数！" when a line has fewer uses left than it is to give.
Result postCountedUse(Database &db, const QString &memberSn, const QString &note);

// The message after a use: the spend template with the member's placeholders, {xfje} and
// {bcjf} "0", then "本次消费次数：U，剩余次数：hy_cs。" and the signature.
SmsComposer::MemberSms countedUseSms(Database &db, const QString &memberSn, qint64 uses);

} // namespace countedUse
