// The SMS sender: the form encoding, the request the gateway gets, which replies count as
// taken, and that only a taken message is recorded.
#include "FakeGateway.h"
#include "LoopbackServer.h"
#include "TestSupport.h"

#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "platform/AppSettings.h"

namespace {

// Tests the SMS sender from the encoding of one field up to the row written for a message the
// gateway took. The raw request and the handling of replies are checked over a real connection to
// a local server; refusals before sending and the recording use an installed FakeGateway instead.
// In both cases the sender reads its account and switch from globals and its address from the
// application settings, so these have to be in place before sendSms is called.
struct EncodeCase {
    QString name, text;
    QByteArray want;
};
class FormEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FormEncodeTest, EncodesLikeTheGatewayExpects) { EXPECT_EQ(sms::formEncode(GetParam().text), GetParam().want); }

// This is form encoding, not the encoding of a URL path: a blank becomes "+", "~" is escaped and
// "*" is kept. Other characters are escaped byte by byte from UTF-8, so "张" gives the three bytes
// E5 BC A0.
INSTANTIATE_TEST_SUITE_P(
    Characters, FormEncodeTest,
    ::testing::Values(EncodeCase{"tilde", "~", "%7E"}, EncodeCase{"blank", "a b", "a+b"},
                      EncodeCase{"kept", "*-._", "*-._"}, EncodeCase{"lettersDigits", "Az09", "Az09"},
                      EncodeCase{"at", "p@ss", "p%40ss"}, EncodeCase{"plusAmp", "+&=", "%2B%26%3D"},
                      EncodeCase{"chinese", "张", "%E5%BC%A0"}, EncodeCase{"brackets", "【", "%E3%80%90"}),
    [](const auto &info) { return info.param.name.toStdString(); });

class SmsGatewayTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The switch, user and password must all be set or nothing is sent. The password holds "@"
        // and a blank so that the posted form shows both being encoded.
        AutoSmsOn = QStringLiteral("1");
        SmsUser = QStringLiteral("shop01");
        SmsPassword = QStringLiteral("p@ss w");
        CurAdminName = QStringLiteral("管理员");
    }
    void TearDown() override
    {
        // Runs after each test, including those that installed no gateway, so that a fake one
        // cannot reach the next test.
        FakeGateway::remove();
        ClearSessionGlobals();
        DbTest::TearDown();
    }
    // The port comes from the running server, so the server must be created first and outlive the
    // send.
    void useServer(const LoopbackServer &server)
    {
        AppSettings::setValue(QStringLiteral("sms/host"), QStringLiteral("127.0.0.1"));
        AppSettings::setValue(QStringLiteral("sms/port"), server.port());
    }
    // The server is given pointers to both members and stores what it receives there. Servers are
    // locals of the test bodies, so they end before these members do. Hold the lock when reading
    // requests while a server is alive.
    std::mutex lock;
    QList<QByteArray> requests;
};

TEST_F(SmsGatewayTest, PostsTheFormWithTheGatewaysHeadersToItsPath)
{
    LoopbackServer server(LoopbackServer::http(&requests, &lock, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"));
    useServer(server);
    EXPECT_TRUE(F_Sms_Send().sendSms(QStringLiteral("尊敬的张三您好：余额12.5【小店】"), QStringLiteral("13800138000")));

    std::lock_guard<std::mutex> guard(lock);
    ASSERT_EQ(requests.size(), 1);
    const QByteArray request = requests.first();
    // The first empty line ends the headers. The body starts four bytes later, after "\r\n\r\n".
    const qsizetype split = request.indexOf("\r\n\r\n");
    const QByteArray head = request.left(split);
    // The path ends in a question mark with nothing behind it: the fields travel in the body.
    EXPECT_TRUE(head.startsWith("POST /shortMessage? HTTP/1.1\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(head.contains("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    EXPECT_TRUE(head.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)"));
    // The comparison fixes the order of the fields as well as their encoding. The empty port and
    // sendtime are still sent.
    EXPECT_EQ(request.mid(split + 4),
              QByteArray("username=shop01&passwd=p%40ss+w&phone=13800138000&msg=%E5%B0%8A%E6%95%AC%E7%9A%84%E5%BC%A0%E4%"
                         "B8%89%E6%82%A8%E5%A5%BD%EF%BC%9A%E4%BD%99%E9%A2%9D12.5%E3%80%90%E5%B0%8F%E5%BA%97%E3%80%91&"
                         "needstatus=true&port=&sendtime="));
}

// The status alone decides: the "ok" case has a body of "0" and still counts as taken, as does a
// 201.
struct ReplyCase {
    QString name;
    QByteArray reply; // empty: the server closes without answering
    bool taken;
};
class GatewayReplyTest : public SmsGatewayTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(GatewayReplyTest, OnlyATwoHundredReplyCountsAsTaken)
{
    LoopbackServer server(LoopbackServer::http(&requests, &lock, GetParam().reply));
    useServer(server);
    EXPECT_EQ(F_Sms_Send().sendSms(QStringLiteral("您好【小店】"), QStringLiteral("13800138000")), GetParam().taken);
    // Asked of a new object, not the one that sent, so the error text has to be shared between
    // instances, and a successful send has to leave it empty.
    EXPECT_EQ(F_Sms_Send().lastError().isEmpty(), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, GatewayReplyTest,
    ::testing::Values(ReplyCase{"ok", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n0", true},
                      ReplyCase{"created", "HTTP/1.1 201 Created\r\nContent-Length: 0\r\n\r\n", true},
                      ReplyCase{"serverError", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", false},
                      ReplyCase{"forbidden", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", false},
                      ReplyCase{"garbage", "\x01\x02 not http at all\r\n\r\n", false},
                      ReplyCase{"silentClose", "", false}),
    [](const auto &info) { return info.param.name.toStdString(); });

TEST_F(SmsGatewayTest, AClosedPortIsAFailureNotAnError)
{
    int port = 0;
    {
        // Started only to obtain a port number. The end of the block closes the server, so nothing
        // listens there when the message is sent.
        LoopbackServer gone(LoopbackServer::http(&requests, &lock, ""));
        port = gone.port();
    }
    AppSettings::setValue(QStringLiteral("sms/host"), QStringLiteral("127.0.0.1"));
    AppSettings::setValue(QStringLiteral("sms/port"), port);
    EXPECT_FALSE(F_Sms_Send().sendSms(QStringLiteral("您好"), QStringLiteral("13800138000")));
    EXPECT_TRUE(F_Sms_Send().lastError().startsWith(QStringLiteral("无法连接短信网关")));
}

TEST_F(SmsGatewayTest, NothingIsPostedWithoutSwitchAccountAddressMobileOrRoomInTheRecord)
{
    FakeGateway *gateway = FakeGateway::install();
    SmsPassword = QStringLiteral("p@ss w");
    const QString text = QStringLiteral("您好【小店】");
    // Each condition is broken by itself and restored before the next, so every refusal has a
    // single cause.
    AutoSmsOn = QStringLiteral("0");
    EXPECT_FALSE(F_Sms_Send().sendSms(text, QStringLiteral("13800138000")));
    AutoSmsOn = QStringLiteral("1");
    EXPECT_FALSE(F_Sms_Send().sendSms(text, QStringLiteral("  ")));
    // One character more than the record can hold is refused before posting, as a sent message
    // could not be recorded in full. Exactly NoteCapacity characters pass further down.
    EXPECT_FALSE(F_Sms_Send().sendSms(QString(sms::NoteCapacity + 1, QLatin1Char('x')), QStringLiteral("138")));
    SmsPassword.clear();
    EXPECT_FALSE(F_Sms_Send().sendSms(text, QStringLiteral("13800138000")));
    SmsPassword = QStringLiteral("p@ss w");
    AppSettings::remove(QStringLiteral("sms/host"));
    EXPECT_FALSE(F_Sms_Send().sendSms(text, QStringLiteral("13800138000")));
    EXPECT_TRUE(gateway->requests.isEmpty());
    // The host may be stored with a scheme and a closing slash. The address then has the port
    // placed after the host and no doubled slash.
    AppSettings::setValue(QStringLiteral("sms/host"), QStringLiteral("https://sms.example.com/"));
    EXPECT_TRUE(F_Sms_Send().sendSms(QString(sms::NoteCapacity, QLatin1Char('x')), QStringLiteral("138")));
    EXPECT_EQ(gateway->requests.last().url, QStringLiteral("https://sms.example.com:8500/shortMessage?"));
}

TEST_F(SmsGatewayTest, AMessageIsRecordedOnlyWhenTheGatewayTookIt)
{
    FakeGateway *gateway = FakeGateway::install();
    // Used up in order: the first send gets 500, the second 200.
    gateway->statuses = {500, 200};
    EXPECT_FALSE(SendAndRecordSms(db(), QStringLiteral("200001"), QStringLiteral("138"), QStringLiteral("甲【小店】")));
    // The refused message must leave no row, so the row read below can only be the second one.
    EXPECT_EQ(db().number(QStringLiteral("select count(*) from jxc_smshy")), 0);
    EXPECT_TRUE(SendAndRecordSms(db(), QStringLiteral("200001"), QStringLiteral("138"), QStringLiteral("乙【小店】")));
    const auto row = db().one(QStringLiteral("select * from jxc_smshy"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->text(QStringLiteral("gl_djh")).startsWith(QStringLiteral("SM")));
    EXPECT_EQ(row->text(QStringLiteral("sms_note")), QStringLiteral("乙【小店】"));
    // 19 characters are a full date and time, as in 2025-03-07 10:15:00.
    EXPECT_EQ(row->text(QStringLiteral("sms_rq")).size(), 19);
    EXPECT_EQ(row->text(QStringLiteral("a_name")), QStringLiteral("管理员"));
}

} // namespace
