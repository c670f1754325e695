// libcurl transports for the gateway post and the mail.
#include "platform/Net.h"

#include <QDateTime>
#include <QStringEncoder>
#include <QUuid>
#include <curl/curl.h>
#include <chrono>
#include <cstring>

namespace net {
namespace {

void globalInit()
{
    // A function-local static is initialised once even when several threads arrive together. Both
    // transports call this before they create a handle, because libcurl's global set-up has to
    // come first.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// libcurl's write callback. It is called once for each piece of the reply, so it appends;
// returning a number other than the bytes offered would make libcurl abort the transfer.
size_t appendTo(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Owns a libcurl string list. curl_slist_append copies the line, so temporaries may be passed to
// add(), but curl_easy_setopt keeps just the list pointer: the SList has to live until
// curl_easy_perform has returned.
struct SList {
    curl_slist *list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void add(const QByteArray &line) { list = curl_slist_append(list, line.constData()); }
};

// The read time-out: once the connection stands, the transfer ends when nothing moved
// for the limit (libcurl's own time-out counts the whole transfer).
struct ReadWatch {
    CURL *curl;
    int limitMs;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    // -1 means no count taken yet. Since a real count is 0 or more, the first check after
    // connecting always sees a change.
    curl_off_t seen = -1;
    bool timedOut = false;

    // libcurl's progress callback, called during the transfer and also while it idles; a result
    // other than 0 aborts it. With a limit of 3000 ms, a peer that sends a byte every 2 seconds is
    // kept, while one silent for more than 3 seconds is dropped at the next call.
    static int check(void *state, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
    {
        auto *w = static_cast<ReadWatch *>(state);
        const auto now = std::chrono::steady_clock::now();
        curl_off_t ready = 0;
        curl_easy_getinfo(w->curl, CURLINFO_PRETRANSFER_TIME_T, &ready);
        // While ready is 0 the connection or its TLS is still being set up, and the clock restarts
        // at each call; that phase is limited by the connect time-out instead. Afterwards a change
        // in the bytes moved either way restarts it.
        if (ready == 0 || down + up != w->seen) {
            w->seen = ready == 0 ? -1 : down + up;
            w->last = now;
            return 0;
        }
        if (now - w->last > std::chrono::milliseconds(w->limitMs)) {
            w->timedOut = true;
            return 1;
        }
        return 0;
    }
};

// One easy handle serves all posts of the object, so two threads must not post through it at the
// same time.
class CurlHttp : public HttpTransport {
public:
    CurlHttp()
    {
        globalInit();
        m_curl = curl_easy_init();
    }
    ~CurlHttp() override { curl_easy_cleanup(m_curl); }

    HttpReply post(const HttpRequest &request) override
    {
        HttpReply reply;
        if (!m_curl) {
            reply.error = QStringLiteral("网络组件无法初始化");
            return reply;
        }
        // The handle is reused so that its cookie store outlives one request; the
        // options of the last request are cleared first.
        curl_easy_reset(m_curl);
        // url and headers are locals of the whole method, so they outlive the perform call below.
        const QByteArray url = request.url.toUtf8();
        SList headers;
        headers.add("Content-Type: " + request.contentType);
        for (const auto &[name, value] : request.headers)
            headers.add(name + ": " + value);
        // A header name without a value removes the header. libcurl may otherwise add "Expect:
        // 100-continue" to a larger post and wait for the peer's go-ahead before sending the body.
        headers.add("Expect:");
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        // libcurl does not copy this body but reads it during the perform call, so the request
        // must stay unchanged until then. The explicit size below lets a body with zero bytes go
        // out whole.
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, long(request.body.size()));
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers.list);
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, 5L);
        // A redirect keeps the method and the form (as a 307 would).
        curl_easy_setopt(m_curl, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
        // Setting this option turns on the cookie engine. The reset above clears options but
        // leaves the cookies already held by the handle.
        curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
        const char *protocols = request.httpsOnly ? "https" : "http,https";
        curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, protocols);
        curl_easy_setopt(m_curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // This names the lowest version accepted; a later TLS version can still be agreed on.
        curl_easy_setopt(m_curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
        const QByteArray caFile = request.caFile.toLocal8Bit();
        // The option stays unset without a file, which leaves libcurl's default trust store in
        // use.
        if (!caFile.isEmpty())
            curl_easy_setopt(m_curl, CURLOPT_CAINFO, caFile.constData());
        ReadWatch watch{m_curl, request.readTimeoutMs};
        // Both limits must be set for this branch; with just one of them, timeoutSeconds applies.
        // libcurl calls the progress function only when NOPROGRESS is 0.
        if (request.connectTimeoutMs > 0 && request.readTimeoutMs > 0) {
            curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
            curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, ReadWatch::check);
            curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, &watch);
        } else {
            // This limit covers the whole exchange, connecting included, and connecting gets at
            // most 10 seconds of it: 20 gives 10, and 5 gives 5.
            curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, long(request.timeoutSeconds));
            curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(qMin(request.timeoutSeconds, 10)));
        }
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, appendTo);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &reply.body);
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, errorText);
        const CURLcode rc = curl_easy_perform(m_curl);
        // This branch is for exchanges that failed. A 404 or 500 reply is still CURLE_OK here, so
        // it passes on with its status and an empty error, and HttpReply::ok() tells it from
        // success.
        if (rc != CURLE_OK) {
            reply.status = 0;
            // When the watch ended the transfer, libcurl knows only that a callback aborted it, so
            // the text is made here.
            reply.error = watch.timedOut
                              ? QStringLiteral("Operation timed out: no reply within %1 milliseconds").arg(watch.limitMs)
                              : QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
            // Once the connection (and its TLS) stood, the request may have gone out.
            curl_off_t ready = 0;
            curl_easy_getinfo(m_curl, CURLINFO_PRETRANSFER_TIME_T, &ready);
            // Failures that can come after the request went out. A refused connection leaves ready
            // at 0 and mayHaveArrived false; a peer that takes the post and closes without a reply
            // gives CURLE_GOT_NOTHING with ready above 0, so true. The watch is tested separately
            // because its abort has another code.
            const bool broke = rc == CURLE_OPERATION_TIMEDOUT || rc == CURLE_SEND_ERROR || rc == CURLE_RECV_ERROR
                               || rc == CURLE_GOT_NOTHING || rc == CURLE_PARTIAL_FILE;
            reply.mayHaveArrived = (broke || watch.timedOut) && ready > 0;
            return reply;
        }
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &reply.status);
        return reply;
    }

private:
    CURL *m_curl = nullptr;
};

// A header value in the message's character set (RFC 2047 base64 words).
QByteArray encodedWord(const QString &text, const QByteArray &charset)
{
    // Printable ASCII goes out unchanged. Anything else is encoded, line breaks included, so a
    // text cannot end its header line early.
    bool plain = true;
    for (const QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (plain)
        return text.toLatin1();
    QStringEncoder encoder(charset.constData());
    // The bytes and the charset name must change together: a charset the encoder does not know
    // switches both to UTF-8. "中" gives "=?gb2312?B?1tA=?=" when gb2312 is known and
    // "=?utf-8?B?5Lit?=" otherwise.
    const QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toUtf8();
    const QByteArray used = encoder.isValid() ? charset : QByteArray("utf-8");
    return "=?" + used + "?B?" + bytes.toBase64() + "?=";
}

QByteArray lines76(const QByteArray &base64)
{
    // MIME allows at most 76 characters in a base64 line. 100 characters become lines of 76 and
    // 24, each closed by CRLF; empty input gives no line.
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray addressOf(const QString &mailbox) { return "<" + mailbox.trimmed().toUtf8() + ">"; }

// Each mail gets its own handle, so nothing carries over from one send to the next.
class CurlMail : public MailTransport {
public:
    MailResult send(const MailServer &server, const MailMessage &message) override
    {
        globalInit();
        MailResult result;
        CURL *curl = curl_easy_init();
        if (!curl) {
            result.error = QStringLiteral("网络组件无法初始化");
            return result;
        }
        const QByteArray url = "smtp://" + server.host.toUtf8() + ":" + QByteArray::number(server.port);
        const QByteArray user = server.account.toUtf8();
        const QByteArray password = server.password.toUtf8();
        const QByteArray from = addressOf(message.from);
        // These are the envelope recipients, by which the server delivers. The To header that
        // mimeText writes from the same list is only what the reader sees.
        SList recipients;
        for (const QString &to : message.to)
            recipients.add(addressOf(to));
        // The underscore is not in the base64 alphabet, so the boundary cannot turn up inside an
        // encoded part.
        const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
        const QByteArray wire = mimeText(message, boundary);
        struct Reader {
            const QByteArray *data;
            qsizetype at = 0;
        } reader{&wire};
        // Hands the message out in pieces. With 1000 bytes and room for 600 it gives 600, then
        // 400, and 0 from then on, which means the end. The plus sign turns the lambda into a
        // plain function pointer, which the variadic curl_easy_setopt needs.
        auto readFn = +[](char *buffer, size_t size, size_t count, void *state) -> size_t {
            auto *r = static_cast<Reader *>(state);
            const size_t n = qMin<size_t>(size * count, size_t(r->data->size() - r->at));
            std::memcpy(buffer, r->data->constData() + r->at, n);
            r->at += qsizetype(n);
            return n;
        };
        char errorText[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.list);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFn);
        curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(wire.size()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(server.timeoutSeconds));
        // Connecting gets at most 15 seconds of the whole limit, so the default of 60 gives 15.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMin(server.timeoutSeconds, 15)));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        const CURLcode rc = curl_easy_perform(curl);
        long code = 0;
        // The last SMTP reply code, 0 when the server said nothing. It has to be read before the
        // handle is cleaned up.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        curl_easy_cleanup(curl);
        result.sent = rc == CURLE_OK;
        // A refused login leaves a code, so the mail is not sent but the server was reached; an
        // unknown host leaves 0, and both are false.
        result.reached = rc == CURLE_OK || code != 0;
        if (!result.sent)
            result.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
        return result;
    }
};

} // namespace

std::unique_ptr<HttpTransport> makeCurlHttp() { return std::make_unique<CurlHttp>(); }
std::unique_ptr<MailTransport> makeCurlMail() { return std::make_unique<CurlMail>(); }

QByteArray mimeText(const MailMessage &message, const QByteArray &boundary)
{
    const QByteArray cs = message.charset;
    QStringEncoder encoder(cs.constData());
    const bool known = encoder.isValid();
    // The name written in the text part follows the encoding really used for the body, as in
    // encodedWord.
    const QByteArray bodyCharset = known ? cs : QByteArray("utf-8");
    const QByteArray bodyBytes = known ? QByteArray(encoder.encode(message.body)) : message.body.toUtf8();

    QByteArray out;
    out += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + addressOf(message.from) + "\r\n";
    QByteArrayList to;
    for (const QString &t : message.to)
        to << addressOf(t);
    out += "To: " + to.join(", ") + "\r\n";
    out += "Subject: " + encodedWord(message.subject, cs) + "\r\n";
    if (message.highPriority)
        out += "X-Priority: 1\r\nImportance: high\r\n";
    out += "MIME-Version: 1.0\r\n";
    // The part carries its own headers and the blank line after them. Without attachments these
    // simply finish the message's headers; with them the same block becomes the first part of the
    // multipart body.
    const QByteArray textPart = "Content-Type: text/plain; charset=" + bodyCharset
                                + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + lines76(bodyBytes.toBase64());
    if (message.attachments.isEmpty())
        return out + textPart;
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    // A boundary must start on a new line. That holds because each part ends with CRLF, from
    // lines76 or, for empty content, from the blank line after its headers.
    out += "--" + boundary + "\r\n" + textPart;
    for (const MailAttachment &a : message.attachments) {
        const QByteArray name = encodedWord(a.fileName, cs);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        out += lines76(a.data.toBase64());
    }
    // The two trailing dashes mark the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace net
