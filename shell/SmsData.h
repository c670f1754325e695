// The data of the SMS windows: the gateway settings (jxc_smscs), the batches of "发送短信"
// (jxc_smshy rows under an "SM" number, jxc_sms headers) and the list of sent messages.
// A message is recorded as sent only when the gateway took it.
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace smsdata {

// The default templates the settings window offers while none is stored.
QString defaultTopupTemplate();
QString defaultSpendTemplate();
// The batch window's starting text; a message of only this text counts as empty.
QString batchGreeting();

struct SmsSettings {
    QString sign, user, password, topupTemplate, spendTemplate; // password opened
};
// The first jxc_smscs row (empty fields when there is none), with the password opened
// (a clear value of an older version is read as it is).
SmsSettings loadSettings(Database &db);
// The window's start values: the stored ones, the company's short name for an empty
// signature and the default templates for empty ones.
SmsSettings settingsForEditing(Database &db);
// Replaces the row with the trimmed fields, the password sealed, and reloads the globals.
void saveSettings(Database &db, const SmsSettings &s);
// Whether a row with account and password exists.
bool settingsDefined(Database &db);

// ---------------------------------------------------------------- the batch

QString newBatchNumber(Database &db);
// A list's statement, for the window's shared query.
struct Statement {
    QString sql;
    Params params;
};
Statement batchStatement(const QString &number, const QString &operatorName);
// The operator's rows of the batch joined to their members, in the order added.
Rows batchRows(Database &db, const QString &number, const QString &operatorName);
// The members the picker offers: active, not the walk-in member, with a mobile number.
Statement pickStatement();
Rows pickableMembers(Database &db);
// Adds the members (codes) to the batch, in code order, unsent.
void addMembers(Database &db, const QString &number, const QStringList &memberSns, const QString &operatorName);
// A new number for the date; the operator's rows of the old number move to it.
QString moveBatch(Database &db, const QString &oldNumber, const QDate &date, const QString &operatorName);
// Removes one row of the batch (by id).
void removeBatchRow(Database &db, qint64 id);
// Deletes the operator's rows and header of the batch.
void discardBatch(Database &db, const QString &number, const QString &operatorName);

// The text a member gets: the message's placeholders of the member filled (ignoring case),
// then "【" + signature + "】".
QString batchText(const QString &message, const Row &member, const QString &sign);

struct BatchOutcome {
    int taken = 0;
    QStringList failedNames; // members whose message the gateway did not take
};
// Sends every unsent row of the batch through F_Sms_Send. Each message taken is recorded at once (sms_rq, sms_note)
// in its own transaction; afterwards, when any was taken, the header and the log row
// "增加短信单…" are written with the count taken. Failed rows stay unsent.
// progress(done, total) is told after each message.
BatchOutcome sendBatch(Database &db, const QString &number, const QDate &date, const QString &message,
                       const QString &operatorName, const std::function<void(int, int)> &progress = {});

// ---------------------------------------------------------------- sent messages

// Sent rows dated from..to (the whole last day), filtered by the search text when given,
// ordered by number descending, then member code.
Statement sentStatement(const QDate &from, const QDate &to, const QString &search);
Rows sentRows(Database &db, const QDate &from, const QDate &to, const QString &search);
// Deletes one sent row; the batch header goes when no row of its number remains.
void deleteSent(Database &db, qint64 id);
void deleteAllSent(Database &db);
// Sends the stored text of a sent row again (through F_Sms_Send); when the gateway took it,
// a new row under a new number records it. True when taken.
bool resend(Database &db, const Row &sent);

} // namespace smsdata
