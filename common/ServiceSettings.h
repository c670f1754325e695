// The outside services whose address is a setting of the installation, kept in the settings
// file: the SMS gateway (sms/host, sms/port) and the shared public sender mailbox of the
// daily mail (mail/public_address, mail/public_host, mail/public_password). Read at every
// use, so that a change made in the SMS settings window takes effect at once.
#pragma once
#include <QString>

namespace services {

inline constexpr int DefaultSmsPort = 8500;

struct SmsGateway {
    QString host; // a host name or address, without scheme; empty: no SMS is sent
    int port = DefaultSmsPort;
    bool tls = false; // HTTPS with the certificate checked
};
// sms/host holds "host" (plain HTTP) or "https://host".
SmsGateway smsGateway();
void setSmsGateway(const SmsGateway &gateway);
// The gateway as typed: a leading "http://" or "https://" (which asks for TLS) and trailing
// slashes are taken off the host.
SmsGateway typedGateway(const QString &host, int port, bool tls);
// "" or why the host cannot be used: only a host name, an IPv4 address or a bracketed IPv6
// address, so that nothing else can reach the request's address.
QString checkGatewayHost(const QString &host);

struct PublicMailbox {
    QString address, host, password; // the password opened
};
// The password is stored sealed; a value set by hand in clear is read as it is.
PublicMailbox publicMailbox();
// passwordRetyped false keeps the stored password.
void setPublicMailbox(const PublicMailbox &mailbox, bool passwordRetyped);
// "" or why the mailbox cannot be used (an empty field is allowed: the sender is then unset).
QString checkPublicMailbox(const PublicMailbox &mailbox);

} // namespace services
