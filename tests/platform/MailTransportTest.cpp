// The libcurl mail transport against a small SMTP server on 127.0.0.1: the login, the
// envelope, the message in gb2312 with its priority and attachments, and the failures.
#include "LoopbackSmtp.h"

#include "platform/Net.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Sends one report mail through the curl transport to a server in the same process and checks what
// arrived there, then checks how failures are reported. The server fills a session record that the
// test reads under a shared mutex once sending is over. Both tests send this same message, so its
// addresses, subject and attachment must agree with the values expected in the first one.
net::MailMessage reportMessage()
{
    net::MailMessage m;
    m.from = QStringLiteral("shop@example.com");
    m.to = {QStringLiteral("boss@example.com")};
    m.subject = QStringLiteral("2026-12-15 日数据报表");
    m.body = QStringLiteral("2026-12-15 日数据报表，详见附件。");
    m.attachments = {{QStringLiteral("本店入库日报.xlsx"), QByteArray("PK\x03\x04 workbook bytes")}};
    return m;
}

TEST(MailTransportTest, LogsInAndSendsTheMessageInGb2312WithItsAttachment)
{
    SmtpSession session;
    std::mutex lock;
    LoopbackServer server(smtp(&session, &lock, false));
    const net::MailResult r = net::makeCurlMail()->send(
        {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("shop@example.com"), QStringLiteral("pw 1")},
        reportMessage());
    EXPECT_TRUE(r.sent) << r.error.toStdString();
    std::lock_guard<std::mutex> guard(lock);
    // The length is given because the bytes start with a NUL, at which a plain C string would end:
    // 1 + 16 for the address + 1 + 4 for the password = 22.
    EXPECT_EQ(session.login, QByteArray("\0shop@example.com\0pw 1", 22));
    EXPECT_EQ(session.mailFrom, "MAIL FROM:<shop@example.com>");
    EXPECT_EQ(session.rcptTo, "RCPT TO:<boss@example.com>");
    const QByteArray &data = session.data;
    EXPECT_TRUE(data.contains("\r\nX-Priority: 1\r\n"));
    EXPECT_TRUE(data.contains("multipart/mixed"));
    EXPECT_TRUE(data.contains("Content-Type: text/plain; charset=gb2312"));
    // The subject as a gb2312 encoded word, which reads back to the text.
    const qsizetype at = data.indexOf("Subject: =?gb2312?B?");
    ASSERT_GE(at, 0);
    // 20 is the length of the text searched for, "Subject: =?gb2312?B?", so the word starts at its
    // first base64 character and runs up to the closing "?=".
    const qsizetype start = at + 20;
    const QByteArray word = data.mid(start, data.indexOf("?=", start) - start);
    QStringDecoder gb("GB2312");
    EXPECT_EQ(QString(gb.decode(QByteArray::fromBase64(word))), QStringLiteral("2026-12-15 日数据报表"));
    // The 19 bytes make 28 base64 characters, too few for a line break to split them, so a plain
    // search finds them.
    EXPECT_TRUE(data.contains(QByteArray("PK\x03\x04 workbook bytes").toBase64()));
    EXPECT_TRUE(data.contains("Content-Disposition: attachment; filename=\"=?gb2312?B?"));
}

TEST(MailTransportTest, ARefusedLoginAndAnUnreachableServerAreFailures)
{
    SmtpSession session;
    std::mutex lock;
    {
        LoopbackServer server(smtp(&session, &lock, true));
        const net::MailResult r = net::makeCurlMail()->send(
            {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("a"), QStringLiteral("b")}, reportMessage());
        EXPECT_FALSE(r.sent);
        // A refused login still counts as reached, because the server answered; this is what tells
        // it from the unreachable case below.
        EXPECT_TRUE(r.reached);
        EXPECT_FALSE(r.error.isEmpty());
    }
    // The port number outlives its server: the inner block ends the server, so nothing listens
    // there when the next mail is sent.
    int port = 0;
    {
        LoopbackServer gone(smtp(&session, &lock, true));
        port = gone.port();
    }
    const net::MailResult r = net::makeCurlMail()->send(
        {QStringLiteral("127.0.0.1"), port, QStringLiteral("a"), QStringLiteral("b"), 5}, reportMessage());
    EXPECT_FALSE(r.sent);
    EXPECT_FALSE(r.reached);
}

} // namespace
