// Today's reminders: the goods reminders due today or in a period, the customers who owe
// money, the start-up switch of the reminder window, and the writing of a reminder (jxc_tx).
#pragma once
#include "database/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace reminders {

// tx_fs of jxc_tx.
enum Mode { Once = 1, Daily = 2, Weekly = 3, Monthly = 4 };

struct EventFilter {
    QDate today;
    QDate from, to;  // the period of the one-time reminders, both days included
    QString keyword; // trimmed and mapped; restricts the one-time reminders only
};
// Days from the first to the last day, both counted ("最近七天" gives eight).
int periodDays(const QDate &from, const QDate &to);
// The reminders to show: one-time reminders dated in the period whose goods code, name,
// pinyin code or text contains the keyword; daily ones; weekly ones of today's weekday and
// monthly ones of today's day, or every weekly one for a period of more than 6 days and every
// monthly one for more than 30. Reminders whose goods or operator is gone drop out.
// Columns: id, g_sn, g_name, dw_name, gg_name, color_name, tx_sj, txdx ("全体人员" or the
// operator's name), tx_note, tx_fs, tx_dx, tx_tjsj; by the day added, then id.
QString eventsSql(const EventFilter &filter, Params &params);
Rows events(Database &db, const EventFilter &filter);

// Each customer's latest account row (latest k_rq, then highest id) with a balance, for an
// active member with an existing handler; the key (when not empty) is contained in the
// member's code, card number, pinyin code, name or mobile. Columns: id, k_ghskh, hy_name,
// gl_djh, k_rq, k_ljje, k_fkfs, u_name, k_djtxt, k_note; by customer code, date, id.
QString debtsSql(const QString &key, Params &params);
Rows debts(Database &db, const QString &key);

// One reminder as the dialogs key it.
struct Reminder {
    QString goodsSn;
    QString note;
    QString target = QStringLiteral("-1"); // "-1" everybody, else an operator code a_sn
    int mode = Once;
    QDate onceDate;
    QVector<int> weekdays; // 1 Monday … 7 Sunday
    int monthDay = 1;
};
// tx_sj by the mode: "yyyy-MM-dd"; "程序启动时"; "每周" and the days in order joined by ","
// (empty without a day); "每月", the two-digit day and "日".
QString whenText(const Reminder &reminder);
// The weekdays named by a weekly tx_sj and the day of a monthly one (its characters 3 and 4).
QVector<int> weekdaysOf(const QString &when);
int monthDayOf(const QString &when);
// "提醒商品必须填写！" or "提醒内容必须填写！" when one is missing; empty when it may be saved.
QString missingField(const Reminder &reminder);
// Appends the reminder, added today by the operator; returns its id.
qint64 addReminder(Database &db, const Reminder &reminder, const QString &operatorName, const QDate &today);
// Rewrites goods, target, mode, time, text and operator; the day added stays.
void changeReminder(Database &db, qint64 id, const Reminder &reminder, const QString &operatorName);
void deleteReminder(Database &db, qint64 id);

// t_sjtx of jxc_txdisp: "1" the window stays closed after sign-in, "0" it opens.
bool startupSuppressed(Database &db);
void setStartupSuppressed(Database &db, bool suppressed);

} // namespace reminders
