// The sender of every member message: one form post to the SMS gateway per message.
// It is never shown; both programs create it on first use and keep it (F_Sms_Send).
// The gateway's address lives in the settings file (common/ServiceSettings.h); the account
// and password come from the SMS settings (SmsUser, SmsPassword).
#pragma once
#include "common/ServiceSettings.h"
#include "common/SmsComposer.h"
#include "database/Database.h"
#include "platform/Net.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace sms {

// What jxc_smshy.sms_note holds: a longer text is not sent.
inline constexpr int NoteCapacity = 250;
inline constexpr int DefaultGatewayPort = services::DefaultSmsPort;

// A form value: letters, digits and "*-._" stay, a blank becomes "+", every other UTF-8
// byte "%" and two upper-case hexadecimal digits.
QByteArray formEncode(const QString &text);
// The gateway's form: username, passwd, phone, msg, needstatus=true, port, sendtime.
QByteArray gatewayBody(const QString &user, const QString &password, const QString &phone, const QString &message);
// The request address from the settings file: http://host:port/shortMessage? (a host written
// with "https://" is reached over TLS). Empty while no host is set.
QString gatewayUrl();

} // namespace sms

class TF_Sms_Send {
public:
    TF_Sms_Send();
    ~TF_Sms_Send();
    // Posts the message to the mobile number and answers whether the gateway took it
    // (a 2xx reply). Nothing is posted, and the answer is false, when the mobile, the
    // account or the password is empty, cs_sms is off, no gateway is set or the text
    // is longer than a record can hold.
    bool sendSms(const QString &mmsg, const QString &mobile);
    // Why the last sendSms failed, for the operator (never the request itself).
    QString lastError() const { return m_lastError; }
    // Tests put a fake gateway in place.
    void setTransport(std::unique_ptr<net::HttpTransport> transport);

private:
    std::unique_ptr<net::HttpTransport> m_transport;
    QString m_lastError;
};

// The one instance, made on first use.
TF_Sms_Send &F_Sms_Send();

// Sends a complete message (an automatic one or a resend) and, only when the gateway took
// it, records it under a new "SM" number in jxc_smshy in its own short transaction.
// The caller has committed its own work before. Answers whether it was taken.
bool SendAndRecordSms(Database &db, const QString &memberSn, const QString &mobile, const QString &text);
// An automatic message after a document: sent and recorded when it is due, else nothing.
void SendAutomaticSms(Database &db, const SmsComposer::MemberSms &message);
