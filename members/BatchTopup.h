// Batch top-up: every ticked member (hy_chk of jxc_hyxx, one shared selection) gets a
// complete stored-value top-up of the same amount in cash, with the bonus of the member's own
// discount rule, journal and cash-journal rows, points and level. Each member's top-up is
// its own transaction, written completely before the next member is handled.
#pragma once
#include "common/SmsComposer.h"
#include "database/Database.h"

#include <QString>
#include <QVector>
#include <functional>

namespace batchtopup {

// The members offered (never the walk-in member), newest first, with level and rule names.
QString listSql();

void clearTicks(Database &db);
void tickAll(Database &db, bool on);
void setTicked(Database &db, const QString &memberSn, bool on);

// The refusal of an amount ("" when it may run): not a number or out of the column, or 0
// and below.
QString amountRefusal(double amount);

struct Outcome {
    int done = 0;     // members topped up
    int ticked = 0;   // members that were to be topped up
    QString failedCard; // card of the member whose top-up failed ("" when none failed)
    QString failure;    // what went wrong there
    QVector<SmsComposer::MemberSms> messages; // composed after each commit, for the due ones
    // "共有n个会员卡续费成功！", or the failure with the member and what was done before.
    QString message() const;
};

// Tops up the ticked members in list order. `progress(done, ticked)` is called before each
// member; answering false stops the batch there. A failure stops the batch at that member:
// the members before keep their top-ups and the outcome names the member.
Outcome runBatch(Database &db, double amount, const QString &note,
                 const std::function<bool(int, int)> &progress = {});

} // namespace batchtopup
