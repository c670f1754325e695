// Outside exchanges over libcurl: an HTTP form post (the SMS gateway) and an SMTP mail.
// Both are synchronous with a time-out; with https or STARTTLS the peer's certificate and
// host name are checked, over TLS 1.2 or later. Each kind has a transport that tests replace with a fake.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace net {

// ------------------------------------------------------------------ HTTP

struct HttpRequest {
    QString url;                                   // http:// or https://
    QByteArray contentType;                        // e.g. "application/x-www-form-urlencoded"
    QByteArray body;                               // sent as it is, never logged
    QList<QPair<QByteArray, QByteArray>> headers;  // name, value
    int timeoutSeconds = 20;
    // When set (> 0), these replace timeoutSeconds: the time to connect, and the time
    // allowed after connecting for sending and reading the reply.
    int connectTimeoutMs = 0;
    int readTimeoutMs = 0;
    // Only https is spoken, also on a redirect: nothing goes out in the clear.
    bool httpsOnly = false;
    // Certificates that the peer's must chain to, instead of the system's trust store.
    QString caFile;
};

struct HttpReply {
    long status = 0;  // HTTP status; 0 when no reply came
    QByteArray body;
    QString error;    // why no reply came (empty with a reply)
    // The request may have reached the peer although no reply came: the connection
    // stood and then timed out or broke.
    bool mayHaveArrived = false;
    // The peer took the request: a 2xx reply.
    bool ok() const { return status >= 200 && status < 300; }
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Follows redirects; cookies are kept for the transport's lifetime.
    virtual HttpReply post(const HttpRequest &request) = 0;
};

// The libcurl transport.
std::unique_ptr<HttpTransport> makeCurlHttp();

// ------------------------------------------------------------------ SMTP

struct MailServer {
    QString host;
    int port = 25;
    QString account;
    QString password; // never logged
    int timeoutSeconds = 60;
};

struct MailAttachment {
    QString fileName; // shown to the recipient
    QByteArray data;
};

struct MailMessage {
    QString from;
    QStringList to;
    QString subject;
    QString body;            // plain text
    QByteArray charset = "gb2312";
    bool highPriority = true;
    QList<MailAttachment> attachments;
};

struct MailResult {
    bool sent = false;
    bool reached = false; // the server answered at all
    QString error;        // the failure in the client's words
};

class MailTransport {
public:
    virtual ~MailTransport() = default;
    virtual MailResult send(const MailServer &server, const MailMessage &message) = 0;
};

// The libcurl transport: STARTTLS when the server offers it (certificate checked), then
// the account's login.
std::unique_ptr<MailTransport> makeCurlMail();

// The message as it goes on the wire (headers, text part, base64 attachments).
QByteArray mimeText(const MailMessage &message, const QByteArray &boundary);

} // namespace net
