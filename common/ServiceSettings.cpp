// Addresses of the outside services in the settings file.
#include "common/ServiceSettings.h"

#include "platform/AppSettings.h"

#include <QRegularExpression>

namespace services {
namespace {

// Readers and writers below share these keys; renaming one would leave values already stored under
// the old name unread.
const QString kSmsHost = QStringLiteral("sms/host");
const QString kSmsPort = QStringLiteral("sms/port");
const QString kMailAddress = QStringLiteral("mail/public_address");
const QString kMailHost = QStringLiteral("mail/public_host");
const QString kMailPassword = QStringLiteral("mail/public_password");

} // namespace

SmsGateway typedGateway(const QString &host, int port, bool tls)
{
    SmsGateway g;
    g.host = host.trimmed();
    g.tls = tls;
    for (const char *s : {"https", "http"}) {
        const QString prefix = QString::fromLatin1(s) + QStringLiteral("://");
        if (g.host.startsWith(prefix, Qt::CaseInsensitive)) {
            // A typed "https" turns TLS on, but a typed "http" does not turn off a tls the caller
            // passed as true.
            g.tls = g.tls || QLatin1String(s) == QLatin1String("https");
            g.host = g.host.mid(prefix.size());
            break;
        }
    }
    while (g.host.endsWith(QLatin1Char('/')))
        g.host.chop(1);
    // Ports outside 1 to 65535 fall back to the default, so 0 and 70000 both become 8500.
    g.port = port > 0 && port <= 65535 ? port : DefaultSmsPort;
    return g;
}

// Passes tls as false, so the scheme in the stored host alone decides on TLS. A stored port that
// is not a number gives the default.
SmsGateway smsGateway()
{
    bool ok = false;
    const int port = AppSettings::value(kSmsPort, DefaultSmsPort).toInt(&ok);
    return typedGateway(AppSettings::value(kSmsHost).toString(), ok ? port : DefaultSmsPort, false);
}

// Expects a host already freed of its scheme, as typedGateway returns it. The scheme is written
// only for TLS, which is how smsGateway recovers the flag. The port is stored even when the host
// is removed.
void setSmsGateway(const SmsGateway &gateway)
{
    if (gateway.host.isEmpty())
        AppSettings::remove(kSmsHost);
    else
        AppSettings::setValue(kSmsHost, (gateway.tls ? QStringLiteral("https://") : QString()) + gateway.host);
    AppSettings::setValue(kSmsPort, gateway.port);
}

QString checkGatewayHost(const QString &host)
{
    // Each label has 1 to 63 characters (1 + 61 + 1), with hyphens only inside. An IPv4 address
    // passes as four labels of digits.
    static const QRegularExpression name(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    // An empty host is accepted because it stands for sending no SMS.
    if (host.isEmpty() || (host.size() <= 253 && (name.match(host).hasMatch() || ipv6.match(host).hasMatch())))
        return {};
    return QStringLiteral("短信网关地址不正确，请重新输入！");
}

PublicMailbox publicMailbox()
{
    // The "sealed:" prefix decides whether the stored text has to be opened or is already the
    // password.
    const QString stored = AppSettings::value(kMailPassword).toString().trimmed();
    return {AppSettings::value(kMailAddress).toString().trimmed(), AppSettings::value(kMailHost).toString().trimmed(),
            stored.startsWith(QLatin1String("sealed:")) ? AppSettings::openSecret(stored) : stored};
}

// Address and host are written each time, even when empty; the password is touched only if
// retyped.
void setPublicMailbox(const PublicMailbox &mailbox, bool passwordRetyped)
{
    AppSettings::setValue(kMailAddress, mailbox.address.trimmed());
    AppSettings::setValue(kMailHost, mailbox.host.trimmed());
    if (!passwordRetyped)
        return;
    const QString password = mailbox.password.trimmed();
    // An empty retyped password deletes the setting instead of sealing an empty text.
    if (password.isEmpty())
        AppSettings::remove(kMailPassword);
    else
        AppSettings::setValue(kMailPassword, AppSettings::sealSecret(password));
}

// Returns the first problem found, the address before the host. The address needs only an "@" and
// a dot somewhere.
QString checkPublicMailbox(const PublicMailbox &mailbox)
{
    const QString address = mailbox.address.trimmed();
    if (!address.isEmpty() && (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.'))))
        return QStringLiteral("邮箱地址不对，请重新输入！");
    const QString host = mailbox.host.trimmed();
    // Stricter than the gateway check it reuses: a dot is required, so "localhost" is refused here
    // though it passes there.
    if (!host.isEmpty() && (!host.contains(QLatin1Char('.')) || checkGatewayHost(host) != QString()))
        return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
    return {};
}

} // namespace services
