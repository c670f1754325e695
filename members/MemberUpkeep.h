// Upkeep of one member from the member management window: points and total spend
// adjustments, password change, card replacement, the password check before a transfer,
// the mobile-number export and the stored-value transfer between two members. Each
// change is one transaction; the member is addressed by its row id or its code, never by
// the card number, which imported data can repeat.
#pragma once
#include "common/SmsComposer.h"
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace upkeep {

// The member row with its level and rule names (hl_name, hh_name); empty when none.
Row memberById(Database &db, qint64 id);

// Adds the points to hy_jf and hy_zjf and sets the level that holds the new total points
// ("100001" when none); 0 writes nothing. Logs the change. False when nothing was written.
bool adjustPoints(Database &db, qint64 id, qint64 points);
// Adds the amount to the total spend hy_zje alone; 0 writes nothing. Logs the change.
// Refuses (PostingRefused) a number that is not finite or does not fit the column.
bool adjustSpend(Database &db, qint64 id, double amount);

// The new password and its confirmation: "两次密码输入不一致！" when they differ (trimmed),
// else stores it (both empty remove the password). Answers the refusal, "" when stored.
QString changePassword(Database &db, qint64 id, const QString &password, const QString &confirmation);

struct CardReplacement {
    QString newCard;
    QString oldPassword;
    QString newPassword;
    QString confirmation;
};
// Checks in order (empty card, passwords differ, old password wrong, card taken), then
// stores the new card number and password. Answers the refusal, "" when done.
QString replaceCard(Database &db, qint64 id, const CardReplacement &in);

// Whether the typed password is the member's (an empty stored password takes an empty entry).
bool checkPassword(Database &db, qint64 id, const QString &typed);

// Which members the mobile-number export lists.
enum class MobileChoice { All, PointsAtLeast, NoPoints, BirthdayToday };
// One line per member with a mobile number, in id order: card number, name, mobile
// separated by a blank.
QStringList mobileLines(Database &db, MobileChoice choice, qint64 points = 0, const QDate &today = QDate::currentDate());
// Writes the lines, each ended by CR LF, and one more line break, in the system locale's
// encoding, replacing the file; nothing is written when there are no lines. False when
// the file cannot be written.
bool writeMobileFile(const QString &path, const QStringList &lines);

// ------------------------------------------------------------------ stored-value transfer
struct Transfer {
    QString sourceSn;
    QString targetSn; // the member taken from the picker
    QString entry;    // the typed target card number
    double amount = 0;
};
// The first refusal of the transfer, "" when it may go ahead.
QString transferRefusal(Database &db, const Transfer &in);
struct TransferResult {
    QString billNo;
    QString amountText; // the amount in its shortest form
};
// Books the transfer in one transaction: two rows of jxc_hyxf under one "XF" number
// (minus and plus the amount, "会员转帐") and both balances. Refuses (PostingRefused) with
// the text of transferRefusal.
TransferResult transferStoredValue(Database &db, const Transfer &in);
// The two texts to the members after a transfer (source first), composed with the
// signature; each is due as an automatic message is (SMS on, a mobile number).
QList<SmsComposer::MemberSms> transferMessages(Database &db, const Transfer &in, const QString &amountText);

} // namespace upkeep
