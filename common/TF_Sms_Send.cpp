// Posting member messages to the SMS gateway and recording what it took.
#include "common/TF_Sms_Send.h"

#include "common/BillNo.h"
#include "common/ServiceSettings.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "database/ErrorText.h"
#include "platform/AppSettings.h"
#include "platform/Messages.h"

#include <QDateTime>

namespace sms {

// Works on the UTF-8 bytes, not on the characters, so one Chinese character gives three escapes: 中
// is E4 B8 AD and becomes %E4%B8%AD. An empty text gives an empty value.
QByteArray formEncode(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char ch : text.toUtf8()) {
        // char may be signed. Without the cast a byte such as 0xE4 would be negative, and c >> 4
        // would index hex below its start.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-'
            || c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Names and values both pass through formEncode, so a "&" or "=" inside a message arrives as %26
// or %3D, and the bare ones are the separators set here. Fields with an empty value are still
// sent, so the body ends in "needstatus=true&port=&sendtime=".
QByteArray gatewayBody(const QString &user, const QString &password, const QString &phone, const QString &message)
{
    const QList<QPair<const char *, QString>> fields = {{"username", user},       {"passwd", password},
                                                        {"phone", phone},         {"msg", message},
                                                        {"needstatus", "true"},   {"port", QString()},
                                                        {"sendtime", QString()}};
    QByteArrayList parts;
    for (const auto &[name, value] : fields)
        parts << formEncode(QString::fromLatin1(name)) + '=' + formEncode(value);
    return parts.join('&');
}

// Asks for the settings at each call, and sendSms calls it for each message. The empty result is
// the signal that sendSms turns into its own refusal.
QString gatewayUrl()
{
    const services::SmsGateway g = services::smsGateway();
    if (g.host.isEmpty())
        return {};
    return (g.tls ? QStringLiteral("https://") : QStringLiteral("http://")) + g.host + QLatin1Char(':')
           + QString::number(g.port) + QStringLiteral("/shortMessage?");
}

} // namespace sms

TF_Sms_Send::TF_Sms_Send() : m_transport(net::makeCurlHttp()) {}
TF_Sms_Send::~TF_Sms_Send() = default;

// Takes ownership, and the transport held before is destroyed. sendSms uses m_transport without a
// test, so a null pointer must not be passed.
void TF_Sms_Send::setTransport(std::unique_ptr<net::HttpTransport> transport) { m_transport = std::move(transport); }

bool TF_Sms_Send::sendSms(const QString &mmsg, const QString &mobile)
{
    // Cleared first, so that after a success lastError() does not still give the reason of an
    // earlier failure.
    m_lastError.clear();
    if (mobile.trimmed().isEmpty()) {
        m_lastError = QStringLiteral("没有手机号码");
        return false;
    }
    if (!IsTrue(AutoSmsOn) || SmsUser.isEmpty() || SmsPassword.isEmpty()) {
        m_lastError = QStringLiteral("短信功能未开启或短信参数未定义");
        return false;
    }
    // size() counts UTF-16 units: 250 Chinese characters pass and 251 do not, while an emoji
    // outside the basic plane counts as two.
    if (mmsg.size() > sms::NoteCapacity) {
        m_lastError = QStringLiteral("短信内容太长");
        return false;
    }
    net::HttpRequest request;
    request.url = sms::gatewayUrl();
    if (request.url.isEmpty()) {
        m_lastError = QStringLiteral("没有设置短信网关地址");
        return false;
    }
    request.contentType = "application/x-www-form-urlencoded";
    request.headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                       {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"}};
    request.body = sms::gatewayBody(SmsUser, SmsPassword, mobile.trimmed(), mmsg);
    const net::HttpReply reply = m_transport->post(request);
    // A status of 0 is taken as no answer at all, and the transport's own error text is shown.
    // With any other status the operator sees the number.
    if (!reply.ok())
        m_lastError = reply.status ? QStringLiteral("短信网关拒绝（%1）").arg(reply.status)
                                   : QStringLiteral("无法连接短信网关：") + reply.error;
    return reply.ok();
}

TF_Sms_Send &F_Sms_Send()
{
    static TF_Sms_Send sender;
    return sender;
}

// The post comes before the transaction, so no transaction of this function is open while the
// network is waited for, and a refused message uses up no number. A DatabaseError thrown after the
// post therefore concerns the record only.
bool SendAndRecordSms(Database &db, const QString &memberSn, const QString &mobile, const QString &text)
{
    if (!F_Sms_Send().sendSms(text, mobile))
        return false;
    Transaction tx(db);
    db.insert(QStringLiteral("jxc_smshy"),
              {{QStringLiteral("gl_djh"), GetNextBillNo(db, QStringLiteral("jxc_smshy"), QStringLiteral("gl_djh"),
                                                        QStringLiteral("SM"))},
               {QStringLiteral("hy_sn"), memberSn},
               {QStringLiteral("hy_mobile"), mobile.trimmed()},
               {QStringLiteral("sms_rq"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
               {QStringLiteral("sms_note"), text},
               {QStringLiteral("a_name"), CurAdminName}});
    tx.commit();
    return true;
}

// A refusal by sendSms is not shown here; its reason stays in F_Sms_Send().lastError() until the
// next send.
void SendAutomaticSms(Database &db, const SmsComposer::MemberSms &message)
{
    if (!message.due)
        return;
    try {
        SendAndRecordSms(db, message.memberSn, message.mobile, message.text);
    } catch (const DatabaseError &e) {
        // The message went out; only its log row could not be written. The document
        // stays as its caller committed it.
        Messages::error(DatabaseErrorText(e));
    }
}
