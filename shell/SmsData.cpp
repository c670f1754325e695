// SMS settings, batches and the sent list.
#include "shell/SmsData.h"

#include "common/BillNo.h"
#include "common/OperationLog.h"
#include "common/SmsComposer.h"
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "common/TextUtil.h"
#include "database/LikePattern.h"
#include "frame/DateRange.h"
#include "platform/AppSettings.h"

#include <QDateTime>

namespace smsdata {
namespace {

// Stores the SMS gateway settings and carries message batches from picking members through sending
// to the list of sent messages. Rows of jxc_smshy hold one member each and share a number with
// their header in jxc_sms; an empty sms_rq marks a row as unsent, and sendBatch fills it once the
// gateway has taken the message. The batch functions restrict by number and operator, while the
// sent list covers all operators. Changes that touch both tables run in one transaction, so rows
// and headers stay in step.
QString nowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// The prefix tells a sealed password from one stored in clear; the latter is returned unchanged.
QString opened(const QString &stored)
{
    return stored.startsWith(QLatin1String("sealed:")) ? AppSettings::openSecret(stored) : stored;
}

// The left join keeps a row whose member no longer exists, with the member's columns null. The
// mobile number comes from the batch row, which copied it when the member was added. The text ends
// in a space because the callers append their where clause directly.
const QString kBatchSelect = QStringLiteral(
    "select s.id, s.gl_djh, s.hy_sn, s.hy_mobile, s.sms_rq, s.sms_note, s.a_name, h.hy_name, h.hy_bh, h.hy_sr, "
    "h.hy_address, h.hy_jm, h.hy_zhje, h.hy_jf from jxc_smshy s left join jxc_hyxx h on h.hy_sn = s.hy_sn ");

} // namespace

// Offered through settingsForEditing; loadSettings leaves an empty stored template empty.
QString defaultTopupTemplate()
{
    return QStringLiteral("尊敬的{hyname} 您好：您已成功充值{czje}，您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");
}

QString defaultSpendTemplate()
{
    return QStringLiteral("尊敬的{hyname} 您好：您的会员卡{hybh}，消费{xfje}元，本次消费积分{bcjf}，当前总积分{zjf}，"
                          "您的储值卡当前余额为{czkje}。感谢您的支持，祝您生活愉快！");
}

QString batchGreeting() { return QStringLiteral("尊敬的{hyname}您好："); }

SmsSettings loadSettings(Database &db)
{
    SmsSettings s;
    const auto row =
        db.one(QStringLiteral("select sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote from jxc_smscs order by id"));
    if (!row)
        return s;
    s.sign = row->text(QStringLiteral("sms_sign"));
    s.user = row->text(QStringLiteral("sms_user"));
    s.password = opened(row->text(QStringLiteral("sms_pwd")));
    s.topupTemplate = row->text(QStringLiteral("sms_cznote"));
    s.spendTemplate = row->text(QStringLiteral("sms_xfnote"));
    return s;
}

// The fallbacks go into the returned copy only, so they reach the table when the operator saves
// them. A signature of blanks counts as empty, whereas a template must be really empty to be
// replaced.
SmsSettings settingsForEditing(Database &db)
{
    SmsSettings s = loadSettings(db);
    if (s.sign.trimmed().isEmpty())
        s.sign = CompanyShortName;
    if (s.topupTemplate.isEmpty())
        s.topupTemplate = defaultTopupTemplate();
    if (s.spendTemplate.isEmpty())
        s.spendTemplate = defaultSpendTemplate();
    return s;
}

// The delete and the insert share a transaction, so a failed insert leaves the former settings in
// place. An empty password is stored as empty text rather than sealed, because settingsDefined
// tests the stored column without opening it. The globals are reloaded after the commit, from the
// row that is then final.
void saveSettings(Database &db, const SmsSettings &s)
{
    const QString password = s.password.trimmed();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_smscs"));
    db.insert(QStringLiteral("jxc_smscs"),
              {{QStringLiteral("sms_sign"), s.sign.trimmed()},
               {QStringLiteral("sms_user"), s.user.trimmed()},
               {QStringLiteral("sms_pwd"), password.isEmpty() ? QString() : AppSettings::sealSecret(password)},
               {QStringLiteral("sms_cznote"), s.topupTemplate.trimmed()},
               {QStringLiteral("sms_xfnote"), s.spendTemplate.trimmed()}});
    tx.commit();
    LoadSmsParams(db);
}

bool settingsDefined(Database &db)
{
    return db.scalar(QStringLiteral("select count(*) from jxc_smscs where coalesce(sms_user, '') <> '' and "
                                    "coalesce(sms_pwd, '') <> ''"))
               .toInt()
           > 0;
}

QString newBatchNumber(Database &db)
{
    return GetNextBillNo(db, QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"), QStringLiteral("SM"));
}

// The operator is part of the condition, so rows another operator holds under the same number do
// not appear. Ordering by id gives the order in which addMembers inserted them.
Statement batchStatement(const QString &number, const QString &operatorName)
{
    return {kBatchSelect + QStringLiteral("where s.gl_djh = ? and s.a_name = ? order by s.id"), {number, operatorName}};
}

Rows batchRows(Database &db, const QString &number, const QString &operatorName)
{
    const Statement st = batchStatement(number, operatorName);
    return db.query(st.sql, st.params);
}

// A null status counts as 0 and leaves the member out, as does a null or empty mobile number. Code
// 100001 is the walk-in member.
Statement pickStatement()
{
    return {QStringLiteral(
        "select hy_sn, hy_name, hy_mobile, hy_sr, hy_address, hy_jm, hy_bh from jxc_hyxx where coalesce(hy_status, 0) "
        "<> 0 and hy_sn <> '100001' and coalesce(hy_mobile, '') <> '' order by hy_sn"),
            {}};
}

Rows pickableMembers(Database &db) { return db.query(pickStatement().sql); }

// The codes are sorted as text, so "10" comes before "9", and the ids follow that order. Each
// insert selects from jxc_hyxx, so a code without a member adds no row. The empty sms_rq written
// here is what sendBatch looks for.
void addMembers(Database &db, const QString &number, const QStringList &memberSns, const QString &operatorName)
{
    QStringList codes = memberSns;
    codes.sort();
    Transaction tx(db);
    for (const QString &sn : codes)
        db.exec(QStringLiteral("insert into jxc_smshy (gl_djh, hy_sn, hy_mobile, sms_rq, sms_note, a_name) select ?, "
                               "hy_sn, hy_mobile, '', '', ? from jxc_hyxx where hy_sn = ?"),
                {number, operatorName, sn});
    tx.commit();
}

// Rows and header change their number together, because deleteSent and discardBatch find the
// header by the number of its rows. The caller must go on with the returned number.
QString moveBatch(Database &db, const QString &oldNumber, const QDate &date, const QString &operatorName)
{
    const QString number = GetNextBillNoForDate(db, QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"),
                                                QStringLiteral("SM"), date.toString(QStringLiteral("yyyy-MM-dd")));
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_smshy set gl_djh = ? where gl_djh = ? and a_name = ?"),
            {number, oldNumber, operatorName});
    db.exec(QStringLiteral("update jxc_sms set gl_djh = ? where gl_djh = ? and a_name = ?"),
            {number, oldNumber, operatorName});
    tx.commit();
    return number;
}

void removeBatchRow(Database &db, qint64 id) { db.exec(QStringLiteral("delete from jxc_smshy where id = ?"), {id}); }

void discardBatch(Database &db, const QString &number, const QString &operatorName)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_smshy where gl_djh = ? and a_name = ?"), {number, operatorName});
    db.exec(QStringLiteral("delete from jxc_sms where gl_djh = ? and a_name = ?"), {number, operatorName});
    tx.commit();
}

QString batchText(const QString &message, const Row &member, const QString &sign)
{
    return SmsComposer::compose(message, SmsComposer::memberFills(member), sign);
}

// With three unsent rows of which the second is refused, progress reports (1, 3), (2, 3) and (3,
// 3), taken becomes 2 and failedNames holds one name. A later call for the same number then sends
// just the refused row.
BatchOutcome sendBatch(Database &db, const QString &number, const QDate &date, const QString &message,
                       const QString &operatorName, const std::function<void(int, int)> &progress)
{
    BatchOutcome out;
    const QString typed = message.trimmed();
    // Only rows not yet sent: a batch interrupted before sends the rest.
    Rows rows;
    for (const Row &r : batchRows(db, number, operatorName))
        if (r.text(QStringLiteral("sms_rq")).isEmpty())
            rows << r;
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows.at(i);
        const QString text = batchText(typed, r, SmsSign);
        // No transaction is open while the gateway is asked.
        if (F_Sms_Send().sendSms(text, r.text(QStringLiteral("hy_mobile")))) {
            // Written before the next message is sent, so a break later in the loop cannot cause
            // this one to be sent again. The row keeps the member's filled text, while the header
            // below keeps the typed message with its placeholders.
            db.exec(QStringLiteral("update jxc_smshy set sms_rq = ?, sms_note = ? where id = ?"),
                    {nowText(), text, r.value(QStringLiteral("id"))});
            ++out.taken;
        } else {
            out.failedNames << r.text(QStringLiteral("hy_name"));
        }
        if (progress)
            progress(i + 1, int(rows.size()));
    }
    // When the gateway took nothing, neither a header nor a log entry is written. The header
    // carries the batch date given by the caller, the rows the actual time of sending.
    if (out.taken > 0) {
        Transaction tx(db);
        db.insert(QStringLiteral("jxc_sms"), {{QStringLiteral("gl_djh"), number},
                                              {QStringLiteral("sms_rq"), date.toString(QStringLiteral("yyyy-MM-dd"))},
                                              {QStringLiteral("sms_note"), typed},
                                              {QStringLiteral("a_name"), operatorName}});
        WriteLog(db, QStringLiteral("增加短信单") + number + QStringLiteral("，共") + QString::number(out.taken)
                         + QStringLiteral("个会员"));
        tx.commit();
    }
    return out;
}

Statement sentStatement(const QDate &from, const QDate &to, const QString &search)
{
    // The stored times start with year, month and day, so comparing them as text follows the
    // calendar. The last condition keeps unsent rows out of the list.
    QString sql = kBatchSelect + QStringLiteral("where s.sms_rq >= ? and s.sms_rq <= ? and coalesce(s.sms_rq, '') <> ''");
    Params params{rangeStartText(from), rangeEndText(to)};
    const QString key = SafeSQLText(search.trimmed());
    if (!key.isEmpty()) {
        // The brackets keep the alternatives together; without them the or would let rows outside
        // the period through. The loop below binds one pattern for each of the six placeholders,
        // so a column added here needs its count raised.
        sql += QStringLiteral(
            " and (s.gl_djh like ? escape '\\' or s.sms_note like ? escape '\\' or s.hy_sn like ? escape '\\' or "
            "h.hy_jm like ? escape '\\' or h.hy_name like ? escape '\\' or h.hy_bh like ? escape '\\')");
        for (int i = 0; i < 6; ++i)
            params << LikeContains(key);
    }
    sql += QStringLiteral(" order by s.gl_djh desc, s.hy_sn");
    return {sql, params};
}

Rows sentRows(Database &db, const QDate &from, const QDate &to, const QString &search)
{
    const Statement st = sentStatement(from, to, search);
    return db.query(st.sql, st.params);
}

// The number is read first because it is gone once the row is deleted. In a batch of two rows the
// first deletion counts 1 left and keeps the header; the second counts 0 and removes it.
void deleteSent(Database &db, qint64 id)
{
    Transaction tx(db);
    const QString number = db.text(QStringLiteral("select gl_djh from jxc_smshy where id = ?"), {id});
    db.exec(QStringLiteral("delete from jxc_smshy where id = ?"), {id});
    if (db.scalar(QStringLiteral("select count(*) from jxc_smshy where gl_djh = ?"), {number}).toInt() == 0)
        db.exec(QStringLiteral("delete from jxc_sms where gl_djh = ?"), {number});
    tx.commit();
}

void deleteAllSent(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_smshy"));
    db.exec(QStringLiteral("delete from jxc_sms"));
    tx.commit();
}

// The stored text is already filled and signed, so it goes out as it is; passing it through
// batchText would sign it twice.
bool resend(Database &db, const Row &sent)
{
    return SendAndRecordSms(db, sent.text(QStringLiteral("hy_sn")), sent.text(QStringLiteral("hy_mobile")),
                            sent.text(QStringLiteral("sms_note")));
}

} // namespace smsdata
