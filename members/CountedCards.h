// Counted cards: the prepaid uses of services on a member card (jxc_hycs), their top-up from
// the operator's staging lines (jxc_hycstmp) with the top-up log jxc_hycsjl under one "JC"
// number, and the message that tells the member.
#pragma once
#include "common/SmsComposer.h"
#include "database/Database.h"
#include "members/StoredValue.h"

#include <QString>

namespace countedcards {

// The member's lines, newest first, with the goods name (the first tab of the top-up).
QString memberLinesSql();

// What the operator has staged: total uses C, total amount M and the number of lines.
struct Staged {
    qint64 uses = 0;
    double amount = 0;
    int lines = 0;
};
Staged stagedTotals(Database &db);

struct TopupResult {
    bool booked = false; // false: nothing was staged and nothing written
    QString billNo;      // the JC number of the log rows
    qint64 uses = 0;
    double amount = 0;
};

// Books the staging lines onto the member's card in one transaction: the stored-value
// journal row "计次卡续费" with the tenders, the cash-journal row of the whole amount on
// "现金" and its balances, the lines in jxc_hycs, hy_cs raised by their uses, the log rows
// under one JC number and the operation log row. The booked staging lines are removed, so
// that no line is booked twice. Refuses (PostingRefused) an unknown member and tenders
// that are not numbers.
TopupResult postCountedTopup(Database &db, const QString &memberSn, const storedvalue::Tendered &tendered);

// The message of a counted top-up: the top-up template with {hyname} and {hybh} filled,
// then "您的计次续费金额为：M元，续费次数为：C。" and the signature.
SmsComposer::MemberSms countedTopupSms(Database &db, const QString &memberSn, double amount, qint64 uses);

} // namespace countedcards
