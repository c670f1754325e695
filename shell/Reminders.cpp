// The statements of today's reminders and the writing of a reminder.
#include "shell/Reminders.h"

#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "frame/DateRange.h"

#include <QStringList>

namespace reminders {

// Both ends count: the 1st to the 7th gives 6 + 1 = 7, and a single day gives 1. A reversed range
// gives 0 or less, so eventsSql adds none of its long-period cases.
int periodDays(const QDate &from, const QDate &to) { return int(from.daysTo(to)) + 1; }

// Text and params are built side by side, and each value must be appended in the order its ?
// appears. The label for everyone comes first because its ? stands in the select list, ahead of
// the range bounds.
QString eventsSql(const EventFilter &filter, Params &params)
{
    params.clear();
    // Two brackets stay open at the end of this text. The inner one holds the conditions of mode
    // 1, keyword included, and closes before mode 2 is added; the outer one closes just before the
    // order by. The left join keeps target '-1', which needs no operator row, while a reminder
    // whose operator is gone is dropped.
    QString sql = QStringLiteral(
        "select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.tx_sj, "
        "case when t.tx_dx = '-1' then ? else a.a_name end txdx, t.tx_note, t.tx_fs, t.tx_dx, t.tx_tjsj "
        "from jxc_tx t join jxc_goods g on g.g_sn = t.g_sn left join jxc_admin a on a.a_sn = t.tx_dx "
        "where (t.tx_dx = '-1' or a.a_sn is not null) and ((t.tx_fs = 1 and t.tx_sj >= ? and t.tx_sj <= ?");
    params << QStringLiteral("全体人员") << rangeStartText(filter.from) << rangeEndText(filter.to);
    if (!filter.keyword.isEmpty()) {
        sql += QStringLiteral(" and (g.g_sn like ? escape '\\' or g.g_name like ? escape '\\'"
                              " or g.g_jm like ? escape '\\' or t.tx_note like ? escape '\\')");
        const QString pattern = LikeContains(filter.keyword);
        params << pattern << pattern << pattern << pattern;
    }
    // Weekly: "每周1,3,5" holds the weekday numbers; monthly: "每月05日" the two-digit day.
    sql += QStringLiteral(") or t.tx_fs = 2 or (t.tx_fs = 3 and t.tx_sj like ?) or (t.tx_fs = 4 and t.tx_sj like ?)");
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday looks for "3". The day keeps its leading
    // zero: on the 5th "05" finds only that day, where "5" would also find 15 and 25.
    params << LikeContains(QString::number(filter.today.dayOfWeek()))
           << LikeContains(filter.today.toString(QStringLiteral("dd")));
    const int days = periodDays(filter.from, filter.to);
    // Shorter periods match weekly and monthly reminders against today alone, not against the days
    // of the period. From 7 days on every weekday occurs, so all weekly ones are listed; from 31
    // days on all monthly ones are too.
    if (days > 6)
        sql += QStringLiteral(" or t.tx_fs = 3");
    if (days > 30)
        sql += QStringLiteral(" or t.tx_fs = 4");
    return sql + QStringLiteral(") order by t.tx_tjsj, t.id");
}

Rows events(Database &db, const EventFilter &filter)
{
    Params params;
    const QString sql = eventsSql(filter, params);
    return db.query(sql, params);
}

// The balance test sits outside the subquery that picks the latest row. A customer whose rows read
// 300 and then 0 is therefore left out, whereas testing inside would bring back the old 300. On
// equal dates the higher id wins.
QString debtsSql(const QString &key, Params &params)
{
    params.clear();
    // The latest row of each customer is found through the account index (type, customer,
    // date, id), one step per customer.
    QString sql = QStringLiteral(
        "select k.id, k.k_ghskh, h.hy_name, k.gl_djh, k.k_rq, k.k_ljje, k.k_fkfs, u.u_name, k.k_djtxt, k.k_note "
        "from (select distinct k_ghskh from jxc_ysyfk where k_type = 'kh') c "
        "join jxc_ysyfk k on k.id = (select l.id from jxc_ysyfk l where l.k_type = 'kh' and l.k_ghskh = c.k_ghskh "
        "order by l.k_rq desc, l.id desc limit 1) "
        "join jxc_hyxx h on h.hy_sn = k.k_ghskh join jxc_user u on u.u_sn = k.u_sn "
        "where coalesce(k.k_ljje, 0) <> 0 and coalesce(h.hy_status, 0) <> 0");
    if (!key.isEmpty()) {
        sql += QStringLiteral(" and (h.hy_sn like ? escape '\\' or h.hy_bh like ? escape '\\'"
                              " or h.hy_jm like ? escape '\\' or h.hy_name like ? escape '\\'"
                              " or h.hy_mobile like ? escape '\\')");
        const QString pattern = LikeContains(key);
        params << pattern << pattern << pattern << pattern << pattern;
    }
    return sql + QStringLiteral(" order by k.k_ghskh, k.k_rq, k.id");
}

Rows debts(Database &db, const QString &key)
{
    Params params;
    const QString sql = debtsSql(key, params);
    return db.query(sql, params);
}

// This text is what eventsSql searches and what weekdaysOf and monthDayOf read back, so its forms
// must change together with them.
QString whenText(const Reminder &reminder)
{
    switch (reminder.mode) {
    case Once:
        return reminder.onceDate.toString(QStringLiteral("yyyy-MM-dd"));
    case Daily:
        return QStringLiteral("程序启动时");
    case Weekly: {
        QStringList days;
        // Walking 1 to 7 instead of the list sorts the days and drops duplicates and values out of
        // range: 5, 1, 5 becomes "每周1,5".
        for (int d = 1; d <= 7; ++d)
            if (reminder.weekdays.contains(d))
                days << QString::number(d);
        return days.isEmpty() ? QString() : QStringLiteral("每周") + days.join(QLatin1Char(','));
    }
    default:
        return QStringLiteral("每月") + QStringLiteral("%1").arg(reminder.monthDay, 2, 10, QLatin1Char('0'))
               + QStringLiteral("日");
    }
}

// Takes digits from anywhere in the text, so it suits weekly texts only: "每月05日" would give 5.
QVector<int> weekdaysOf(const QString &when)
{
    QVector<int> days;
    for (int d = 1; d <= 7; ++d)
        if (when.contains(QString::number(d)))
            days << d;
    return days;
}

// Skips the two characters "每月" and reads the two digits: "每月05日" gives 5. Text without a number
// there gives 0.
int monthDayOf(const QString &when) { return when.mid(2, 2).toInt(); }

// Returns the first gap only, goods before note, and "" when both are filled. The writing
// functions below do not call it, so the caller has to.
QString missingField(const Reminder &reminder)
{
    if (reminder.goodsSn.trimmed().isEmpty())
        return QStringLiteral("提醒商品必须填写！");
    if (reminder.note.trimmed().isEmpty())
        return QStringLiteral("提醒内容必须填写！");
    return {};
}

qint64 addReminder(Database &db, const Reminder &reminder, const QString &operatorName, const QDate &today)
{
    return db.insert(QStringLiteral("jxc_tx"), {{QStringLiteral("g_sn"), reminder.goodsSn.trimmed()},
                                                {QStringLiteral("tx_dx"), reminder.target},
                                                {QStringLiteral("tx_fs"), reminder.mode},
                                                {QStringLiteral("a_name"), operatorName},
                                                {QStringLiteral("tx_note"), SafeNameText(reminder.note)},
                                                {QStringLiteral("tx_lb"), 0},
                                                {QStringLiteral("tx_tjsj"), today.toString(QStringLiteral("yyyy-MM-dd"))},
                                                {QStringLiteral("tx_sj"), whenText(reminder)}});
}

// Mode and time text are written together, because the text can only be read under its mode. The
// creation day tx_tjsj stays, and with it the place in the list.
void changeReminder(Database &db, qint64 id, const Reminder &reminder, const QString &operatorName)
{
    db.exec(QStringLiteral("update jxc_tx set g_sn = ?, tx_dx = ?, tx_fs = ?, a_name = ?, tx_note = ?, tx_sj = ? "
                           "where id = ?"),
            {reminder.goodsSn.trimmed(), reminder.target, reminder.mode, operatorName, SafeNameText(reminder.note),
             whenText(reminder), id});
}

void deleteReminder(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_tx where id = ?"), {id}); }

bool startupSuppressed(Database &db)
{
    return db.text(QStringLiteral("select t_sjtx from jxc_txdisp order by id limit 1")) == QLatin1String("1");
}

void setStartupSuppressed(Database &db, bool suppressed)
{
    const QString value = suppressed ? QStringLiteral("1") : QStringLiteral("0");
    // The update has no where clause, so whichever row startupSuppressed reads holds the new
    // value. A row is inserted only when none was updated.
    if (db.exec(QStringLiteral("update jxc_txdisp set t_sjtx = ?"), {value}) == 0)
        db.insert(QStringLiteral("jxc_txdisp"), {{QStringLiteral("t_mryt"), QStringLiteral("1")},
                                                 {QStringLiteral("t_sjtx"), value}});
}

} // namespace reminders
