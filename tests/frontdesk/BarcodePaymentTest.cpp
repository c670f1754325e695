// The barcode payment: signing, reply check, log rows, the exchange against a fake gateway
// and against a loopback HTTPS server, and the log window's search.
#include "BarcodeFixture.h"
#include "LoopbackTls.h"

#include "common/PaymentMessage.h"
#include "common/Session.h"
#include "common/SystemParams.h"
#include "common/TextUtil.h"
#include "frontdesk/BarcodePayment.h"
#include "platform/AppSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

namespace {

// The values are given by position, so their order must follow the members of MicropayInput. The
// nonce is fixed because it enters the signature; a random one would give a different signature on
// each run.
barpay::MicropayInput vectorInput()
{
    return {QStringLiteral("134567890123456789"),
            QStringLiteral("7551000001"),
            QStringLiteral("abcdefghijklmnopqrstuvwxyz012345"),
            QStringLiteral("测试店"),
            kOrder,
            1234,
            QStringLiteral("192.168.1.10")};
}

// Keeps what stands before the first equals sign, so the values play no part in the comparison.
QStringList namesOf(const QStringList &params)
{
    QStringList names;
    for (const QString &p : params)
        names << p.section(QLatin1Char('='), 0, 0);
    return names;
}

} // namespace

// Holds the signatures and the request text to fixed strings, so a change of parameter order, of
// the wrapping or of the encoding shows up here. The sign element comes last in the body and
// repeats what signParams returns for the same list.
TEST(BarcodeSigning, PaymentAndQueryOfTheKnownVector)
{
    const QStringList pay = barpay::micropayParams(vectorInput());
    EXPECT_EQ(barpay::signParams(pay, kKey), QStringLiteral("02BC1C7C70FE34712020484246BEA3F9"));
    EXPECT_EQ(barpay::requestBody(pay, kKey),
              QStringLiteral("<xml> <auth_code><![CDATA[134567890123456789]]></auth_code>"
                             "<mch_id><![CDATA[7551000001]]></mch_id>"
                             "<nonce_str><![CDATA[abcdefghijklmnopqrstuvwxyz012345]]></nonce_str>"
                             "<body><![CDATA[测试店]]></body>"
                             "<out_trade_no><![CDATA[XS25031510001]]></out_trade_no>"
                             "<total_fee><![CDATA[1234]]></total_fee>"
                             "<service><![CDATA[unified.trade.micropay]]></service>"
                             "<mch_create_ip><![CDATA[192.168.1.10]]></mch_create_ip>"
                             "<sign><![CDATA[02BC1C7C70FE34712020484246BEA3F9]]></sign></xml>"));
    // The query has no code, amount, short name or address, and its own nonce, so it needs a
    // signature of its own.
    const QStringList query =
        barpay::queryParams(QStringLiteral("7551000001"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ678901"), kOrder);
    EXPECT_EQ(barpay::signParams(query, kKey), QStringLiteral("9E80A1E6B26B717A47897202398EB26B"));
}

// An empty value must vanish from both places. Left in only one of them, the signature would no
// longer cover the same parameters as the body.
TEST(BarcodeSigning, AnEmptyShortNameOrAddressLeavesTheParameterOutOfSignatureAndBody)
{
    barpay::MicropayInput in = vectorInput();
    in.shortName.clear();
    in.localIp.clear();
    const QStringList params = barpay::micropayParams(in);
    // This is the order of the body, in which total_fee stands before service. The signature text
    // below has service before total_fee, because signing goes by sorted names and not by the
    // order of the list.
    EXPECT_EQ(namesOf(params), (QStringList{"auth_code", "mch_id", "nonce_str", "out_trade_no", "total_fee", "service"}));
    const QString body = barpay::requestBody(params, kKey);
    EXPECT_FALSE(body.contains(QStringLiteral("<body>")));
    EXPECT_FALSE(body.contains(QStringLiteral("mch_create_ip")));
    // The signature text without the two pairs, as the gateway computes it.
    const QByteArray text = "auth_code=134567890123456789&mch_id=7551000001&nonce_str=abcdefghijklmnopqrstuvwxyz012345"
                            "&out_trade_no=XS25031510001&service=unified.trade.micropay&total_fee=1234&key="
                            + kKey.toLatin1();
    // The expected value is worked out here with Qt's own MD5, as upper-case hex, so the check
    // does not lean on the code under test.
    EXPECT_EQ(barpay::signParams(params, kKey),
              QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper()));
}

TEST(BarcodeSigning, AmountsGoOutInWholeFenAndOddOrderNumbersNameNoFile)
{
    // Amounts need rounding, not cutting: 0.29 * 100 is 28.999999999999996 as a double, which
    // would be cut to 28 fen instead of 29.
    for (const auto &[yuan, fen] : {std::pair{12.34, 1234LL}, std::pair{0.29, 29LL}, std::pair{19.99, 1999LL},
                                    std::pair{0.07, 7LL}, std::pair{1005.1, 100510LL}})
        EXPECT_EQ(barpay::yuanToFen(yuan), fen) << yuan;
    EXPECT_EQ(barpay::requestFileName(kOrder), QStringLiteral("XS25031510001.xml"));
    // An order number becomes a file name only when it is plain. One with a path separator, a
    // blank or Chinese characters is replaced by the letter p and 15 digits, so it cannot lead out
    // of the folder.
    for (const QString &odd : {QStringLiteral("../XS1"), QStringLiteral("XS 1"), QStringLiteral("单号1")})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^p\\d{15}\\.xml$")).match(barpay::requestFileName(odd)).hasMatch())
            << odd.toStdString();
}

// ------------------------------------------------------------------ reply check

struct ReplyCase {
    const char *name;
    ReplyElements elements;
    // True when the reply answers a query. It selects the reading of the trade state and the
    // failure text: 查询失败 for a query, 支付失败 for a payment.
    bool query;
    int shape; // 0 signed, 1 one wrong digit, 2 no sign, 3 not XML
    barpay::Outcome outcome;
    QString message;
};

class ReplyCheckTest : public ::testing::TestWithParam<ReplyCase> {};

// Builds a properly signed reply, spoils it as the case's shape says, and passes it through
// parseReply and decideReply without a gateway or a database.
TEST_P(ReplyCheckTest, DecidesByStatusResultAndSignature)
{
    const ReplyCase &c = GetParam();
    QByteArray xml = signedReply(c.elements, kKey, c.shape == 1);
    // Cuts the text off at the sign element and closes the root again, so the reply remains
    // well-formed XML and lacks only its signature.
    if (c.shape == 2)
        xml = xml.left(xml.indexOf("<sign>")) + "</xml>";
    // The root is not the expected one and the tags are left open, as when a proxy answers in
    // place of the gateway.
    if (c.shape == 3)
        xml = "<html><body>502 Bad Gateway";
    const barpay::Decision d = barpay::decideReply(barpay::parseReply(xml), c.query, kKey);
    EXPECT_EQ(int(d.outcome), int(c.outcome));
    EXPECT_EQ(d.message, c.message);
}

// Adds an element the payment code has no use for and one without a value. The reply must still
// pass the signature check and count as paid.
ReplyElements withExtra(ReplyElements r)
{
    r << qMakePair(QStringLiteral("sub_openid"), QStringLiteral("oUpF8uMuAJO_M2pxb1Q9zNjWeS6o"))
      << qMakePair(QStringLiteral("empty_one"), QString());
    return r;
}

// The gateway's own message is in the reply but is not what the operator sees: the cases below
// expect the general failure text.
ReplyElements statusOne() { return {{QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("message"), QStringLiteral("签名错误")}}; }

// Status 0 with result_code 1 means that the gateway handled the request but the payment was
// turned down. Unlike a refused reply, this one has its err_msg shown.
ReplyElements declined()
{
    return {{QStringLiteral("status"), QStringLiteral("0")},
            {QStringLiteral("result_code"), QStringLiteral("1")},
            {QStringLiteral("err_msg"), QStringLiteral("余额不足")}};
}

// The first nine cases but one are payment replies or broken forms of them, and the last three are
// trade states. Paid, OneWrongDigitInTheSign, NoSign and Garbage start from the same elements, so
// only the signature or the shape separates success from refusal. An unknown trade state such as
// ODD loses its name and description, and the text keeps just the amount with the blank before it.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyCheckTest,
    ::testing::Values(
        ReplyCase{"Paid", paidReply(), false, 0, barpay::Outcome::Paid, QStringLiteral("支付成功")},
        ReplyCase{"PaidWithExtraElements", withExtra(paidReply()), false, 0, barpay::Outcome::Paid,
                  QStringLiteral("支付成功")},
        ReplyCase{"WaitsForAQuery", needsQueryReply(), false, 0, barpay::Outcome::NeedsQuery,
                  QStringLiteral("需要用户输入支付密码")},
        ReplyCase{"Declined", declined(), false, 0, barpay::Outcome::Declined, QStringLiteral("余额不足")},
        ReplyCase{"StatusNotZero", statusOne(), false, 0, barpay::Outcome::Refused, QStringLiteral("支付失败")},
        ReplyCase{"QueryStatusNotZero", statusOne(), true, 0, barpay::Outcome::Refused, QStringLiteral("查询失败")},
        ReplyCase{"OneWrongDigitInTheSign", paidReply(), false, 1, barpay::Outcome::Refused, QStringLiteral("支付失败")},
        ReplyCase{"NoSign", paidReply(), false, 2, barpay::Outcome::Refused, QStringLiteral("支付失败")},
        ReplyCase{"Garbage", paidReply(), false, 3, barpay::Outcome::Refused, QStringLiteral("支付失败")},
        ReplyCase{"QueryNotPaid", tradeStateReply(QStringLiteral("NOTPAY")), true, 0, barpay::Outcome::TradeState,
                  QStringLiteral("NOTPAY—未支付 付款金额：1234 分")},
        ReplyCase{"QueryPaid", tradeStateReply(QStringLiteral("SUCCESS")), true, 0, barpay::Outcome::TradeState,
                  QStringLiteral("SUCCESS—支付成功 付款金额：1234 分")},
        ReplyCase{"QueryUnknownState", tradeStateReply(QStringLiteral("ODD")), true, 0, barpay::Outcome::TradeState,
                  QStringLiteral(" 付款金额：1234 分")}),
    [](const ::testing::TestParamInfo<ReplyCase> &info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the exchange on a fake gateway

TEST_F(BarcodePaymentTest, TheKeyIsReadSealedAndASuccessIsRecordedOnce)
{
    // The settings row holds the sealed text while the loaded setting holds the plain key, so
    // loading must have opened it.
    EXPECT_EQ(MerchantKey, kKey);
    EXPECT_NE(db().text(QStringLiteral("select cs_key from jxc_xtcs")), kKey);
    gateway->answer(signedReply(paidReply(), kKey));
    const barpay::Attempt a = barpay::pay(db(), *gateway, context());
    EXPECT_EQ(a.message, QStringLiteral("支付成功"));
    // The confirmed amount is in yuan, while the request and the log row count in fen: 1234
    // becomes 12.34.
    EXPECT_DOUBLE_EQ(a.confirmed, 12.34);
    ASSERT_EQ(gateway->requests.size(), 1);
    const net::HttpRequest &sent = gateway->requests.first();
    EXPECT_EQ(sent.url, QStringLiteral("https://gateway.test/pay/gateway"));
    // The request itself carries the HTTPS restriction, so the transport has to keep to it as well
    // as the check of the configured address.
    EXPECT_TRUE(sent.httpsOnly);
    EXPECT_EQ(sent.connectTimeoutMs, 90000);
    EXPECT_EQ(sent.readTimeoutMs, 90000);
    EXPECT_EQ(sent.contentType, QByteArray("text/xml; charset=UTF-8"));
    // The file went out as written: the byte-order mark, then the body in the gateway's order.
    ASSERT_TRUE(sent.body.startsWith("\xEF\xBB\xBF<xml> <auth_code><![CDATA[134567890123456789]]></auth_code>"));
    // The key goes into the signature only; sending it would let a reader of the request sign
    // others.
    EXPECT_FALSE(sent.body.contains(kKey.toLatin1()));
    // Requests and replies share the same flat XML form, so the reply parser can read the request
    // back.
    const barpay::GatewayReply echoed = barpay::parseReply(sent.body);
    EXPECT_EQ(echoed.value(QStringLiteral("total_fee")), QStringLiteral("1234"));
    EXPECT_EQ(echoed.value(QStringLiteral("body")), QStringLiteral("测试店"));
    ASSERT_EQ(rows(), 1);
    // The assertion before this line makes sure there is a row, as the result is dereferenced
    // without a further check.
    const Row row = *db().one(QStringLiteral("select * from jxc_wxfk"));
    EXPECT_EQ(row.num(QStringLiteral("total_fee")), 1234);
    EXPECT_EQ(row.text(QStringLiteral("wx_flag")), QStringLiteral("spxs"));
    // Recorded without the blanks that context() puts around the code.
    EXPECT_EQ(row.text(QStringLiteral("auth_code")), QStringLiteral("134567890123456789"));
    EXPECT_EQ(row.text(QStringLiteral("gl_djh")), kOrder);
    EXPECT_EQ(row.text(QStringLiteral("transaction_id")), QStringLiteral("7551000001202503150001"));
    EXPECT_EQ(row.text(QStringLiteral("mch_id")), QStringLiteral("7551000001"));
    EXPECT_EQ(row.text(QStringLiteral("a_name")), QStringLiteral("admin"));
    // The request is written to a file before it is sent, and that file must be gone once the
    // exchange is over.
    EXPECT_TRUE(tmpFiles().isEmpty()) << tmpFiles().join(',').toStdString();
}

// Follows one payment through three exchanges: the payment leaves a waiting row, a first query
// finds it unpaid, and a second one completes it. The row and the pendingQuery flag carry the
// state from one call to the next.
TEST_F(BarcodePaymentTest, AWaitingPaymentIsCompletedByTheQueryThatReportsSuccess)
{
    gateway->answer(signedReply(needsQueryReply(), kKey));
    barpay::Attempt a = barpay::pay(db(), *gateway, context());
    EXPECT_EQ(a.message, QStringLiteral("需要用户输入支付密码"));
    EXPECT_TRUE(a.showQuery);
    EXPECT_TRUE(barpay::pendingQuery());
    // A waiting payment confirms no money yet, even though it already has a row in the log.
    EXPECT_EQ(a.confirmed, 0);
    // The coalesce is needed because joining text with null gives null in SQL, and a waiting row
    // has no service yet. The row holds a fixed marker, 需要查询, not the message shown to the
    // operator.
    EXPECT_EQ(db().text(QStringLiteral("select err_msg || '/' || coalesce(service, '') from jxc_wxfk")),
              QStringLiteral("需要查询/"));

    gateway->answer(signedReply(tradeStateReply(QStringLiteral("NOTPAY")), kKey));
    a = barpay::query(db(), *gateway, context());
    EXPECT_EQ(a.message, QStringLiteral("NOTPAY—未支付 付款金额：1234 分"));
    EXPECT_EQ(a.confirmed, 0);
    // An unpaid answer must leave the waiting row as it was, so that a later query can still
    // complete it.
    EXPECT_EQ(db().text(QStringLiteral("select err_msg from jxc_wxfk")), QStringLiteral("需要查询"));
    const QString asked = QString::fromUtf8(gateway->requests.last().body);
    EXPECT_TRUE(asked.contains(QStringLiteral("<service><![CDATA[unified.trade.query]]></service>")));
    // The query finds the payment by its order number; the customer's code is not sent a second
    // time.
    EXPECT_FALSE(asked.contains(QStringLiteral("auth_code")));

    ReplyElements paid = tradeStateReply(QStringLiteral("SUCCESS"));
    paid << qMakePair(QStringLiteral("err_msg"), QStringLiteral("这是一段超过三十二个字符的很长很长很长很长很长很长很长的回复文字"));
    gateway->answer(signedReply(paid, kKey));
    a = barpay::query(db(), *gateway, context());
    EXPECT_DOUBLE_EQ(a.confirmed, 12.34);
    // The success ends the wait, so the flag is lowered again.
    EXPECT_FALSE(barpay::pendingQuery());
    // Still one row: the query filled in the waiting one and did not append another.
    ASSERT_EQ(rows(), 1);
    const Row row = *db().one(QStringLiteral("select * from jxc_wxfk"));
    EXPECT_EQ(row.text(QStringLiteral("err_msg")).size(), 32); // cut to its column, still recorded
    EXPECT_EQ(row.text(QStringLiteral("transaction_id")), QStringLiteral("7551000001202503150001"));
    EXPECT_EQ(row.text(QStringLiteral("service")), QStringLiteral("unified.trade.query"));
    EXPECT_TRUE(tmpFiles().isEmpty());
}

TEST_F(BarcodePaymentTest, AQuerySuccessWithoutAWaitingRowAppendsTheGatewaysAmountOnce)
{
    ReplyElements paid = tradeStateReply(QStringLiteral("SUCCESS"));
    // Position 8 has to be the total_fee element, so this line depends on the order in which
    // tradeStateReply lists its elements. The amount is made to differ from the 1234 fen of
    // context() to show which of the two is used.
    paid[8].second = QStringLiteral("1000");
    // The second round meets the row the first one appended. It must confirm the same 10 yuan
    // again without adding a row.
    for (int i = 0; i < 2; ++i) {
        gateway->answer(signedReply(paid, kKey));
        EXPECT_DOUBLE_EQ(barpay::query(db(), *gateway, context()).confirmed, 10);
    }
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(num(QStringLiteral("select total_fee from jxc_wxfk")), 1000);
}

// After a time-out the payment may have gone through at the gateway, so the query is offered.
// After a failed connection there is nothing to ask about.
TEST_F(BarcodePaymentTest, TransportErrorsRecordNothingAndATimeOutOffersTheQuery)
{
    gateway->fail(QStringLiteral("Operation timed out after 300 milliseconds"), true);
    barpay::Attempt a = barpay::pay(db(), *gateway, context());
    EXPECT_EQ(a.message, QStringLiteral("错误提示: Operation timed out after 300 milliseconds"));
    EXPECT_TRUE(a.showQuery);
    gateway->fail(QStringLiteral("Could not connect to server"), false);
    a = barpay::pay(db(), *gateway, context());
    EXPECT_FALSE(a.showQuery);
    EXPECT_EQ(a.confirmed, 0);
    // An HTTP error is a reply and not a transport failure, so it is put among the replies
    // directly. Its body is not judged; the message names the status.
    net::HttpReply refused;
    refused.status = 500;
    gateway->replies << refused;
    a = barpay::pay(db(), *gateway, context());
    EXPECT_EQ(a.message, QStringLiteral("错误提示: 网关回复状态 500"));
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(tmpFiles().isEmpty());
}

// Each of these refusals has to come before the transport is used and before a file is left
// behind, which the last two checks confirm for all of them together.
TEST_F(BarcodePaymentTest, NothingIsSentWithoutCodeAmountOrAnHttpsGatewayAddress)
{
    barpay::PaymentContext c = context();
    c.authCode = QStringLiteral("   ");
    EXPECT_EQ(barpay::pay(db(), *gateway, c).message, QStringLiteral("授权码不能为空！"));
    c = context();
    c.totalFee = 0;
    EXPECT_EQ(barpay::pay(db(), *gateway, c).message, QStringLiteral("付款金额必须大于0！"));
    // In turn: no address, plain HTTP, HTTPS with another path, and another scheme with the right
    // path. The message names the setting, so that the operator knows what to correct.
    for (const QString &url : {QString(), QStringLiteral("http://gateway.test/pay/gateway"),
                               QStringLiteral("https://gateway.test/other"), QStringLiteral("ftp://gateway.test/pay/gateway")}) {
        AppSettings::setValue(QStringLiteral("payment/gateway"), url);
        const barpay::Attempt a = barpay::pay(db(), *gateway, context());
        EXPECT_TRUE(a.message.startsWith(QStringLiteral("错误提示: "))) << url.toStdString();
        EXPECT_TRUE(a.message.contains(QStringLiteral("payment/gateway")));
    }
    EXPECT_TRUE(gateway->requests.isEmpty());
    EXPECT_TRUE(tmpFiles().isEmpty());
}

// ------------------------------------------------------------------ the exchange over HTTPS

class BarcodeHttpsTest : public BarcodePaymentTest {
protected:
    // The base fixture comes first because it writes the settings and installs the fake. Once the
    // fake is removed, the inherited gateway pointer must not be used in these tests; payOver and
    // queryOver ask for the transport instead.
    void SetUp() override
    {
        BarcodePaymentTest::SetUp();
        FakePaymentGateway::remove(); // the real libcurl transport
        AppSettings::setValue(QStringLiteral("payment/caFile"), tls("ca.pem"));
    }
    static QString tls(const char *file) { return sourcePath(QStringLiteral("tests/frontdesk/tls/")) + QLatin1String(file); }
    // Starts a server and points the gateway setting at it. The caller owns the server and must
    // hold on to the result while it pays, since dropping it ends the server. With trusted false
    // it presents the certificate that the configured CA did not sign.
    std::unique_ptr<LoopbackTls> serve(LoopbackTls::Handler handler, bool trusted = true)
    {
        auto server = std::make_unique<LoopbackTls>(tls(trusted ? "server.pem" : "stranger.pem"),
                                                    tls(trusted ? "server.key" : "stranger.key"), std::move(handler));
        AppSettings::setValue(QStringLiteral("payment/gateway"), server->url());
        return server;
    }
    barpay::Attempt payOver() { return barpay::pay(db(), barpay::gatewayTransport(), context()); }
    barpay::Attempt queryOver() { return barpay::query(db(), barpay::gatewayTransport(), context()); }
};

TEST_F(BarcodeHttpsTest, SuccessAndABadSignatureOverTls)
{
    // Declared before the server, so the list outlives the handler that refers to it. Each request
    // takes one answer, so there must be as many answers as requests.
    QList<QByteArray> answers{signedReply(paidReply(), kKey), signedReply(paidReply(), kKey, true)};
    auto server = serve([&](const QByteArray &) { return std::optional<QByteArray>(answers.takeFirst()); });
    barpay::Attempt a = payOver();
    EXPECT_EQ(a.message, QStringLiteral("支付成功"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(num(QStringLiteral("select total_fee from jxc_wxfk")), 1234);
    // The second reply says paid but has one wrong digit in its sign, so it is refused and the log
    // stays at one row.
    a = payOver();
    EXPECT_EQ(a.message, QStringLiteral("支付失败"));
    EXPECT_EQ(rows(), 1);
    // Both requests reached the server, so the second payment failed on its reply and not on the
    // way out.
    ASSERT_EQ(server->bodies().size(), 2);
    EXPECT_TRUE(server->bodies().first().startsWith("\xEF\xBB\xBF<xml> "));
    EXPECT_TRUE(tmpFiles().isEmpty());
}

// The same course as with the fake gateway, now through libcurl and TLS. The three answers are
// used up in order by one payment and two queries, and the single row ends with the transaction
// number.
TEST_F(BarcodeHttpsTest, AWaitingPaymentIsQueriedUntilItIsPaid)
{
    QList<QByteArray> answers{signedReply(needsQueryReply(), kKey),
                              signedReply(tradeStateReply(QStringLiteral("NOTPAY")), kKey),
                              signedReply(tradeStateReply(QStringLiteral("SUCCESS")), kKey)};
    auto server = serve([&](const QByteArray &) { return std::optional<QByteArray>(answers.takeFirst()); });
    EXPECT_TRUE(payOver().showQuery);
    EXPECT_EQ(queryOver().message, QStringLiteral("NOTPAY—未支付 付款金额：1234 分"));
    const barpay::Attempt a = queryOver();
    EXPECT_DOUBLE_EQ(a.confirmed, 12.34);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db().text(QStringLiteral("select transaction_id from jxc_wxfk")), QStringLiteral("7551000001202503150001"));
    EXPECT_TRUE(tmpFiles().isEmpty());
}

// Runs three failures one after the other against the same database, so the final checks for rows
// and files cover them all.
TEST_F(BarcodeHttpsTest, DownSilentAndUntrustedServersGiveAnErrorAndNoRow)
{
    // Down: a port that was free a moment ago.
    int port = 0;
    {
        // The probe serves only to find a port number. It is closed at the end of the block, so
        // the payment below meets a port where nobody listens.
        LoopbackTls probe(tls("server.pem"), tls("server.key"), [](const QByteArray &) { return std::nullopt; });
        port = probe.port();
    }
    AppSettings::setValue(QStringLiteral("payment/gateway"), QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(port));
    barpay::Attempt a = payOver();
    EXPECT_TRUE(a.message.startsWith(QStringLiteral("错误提示: "))) << a.message.toStdString();
    EXPECT_FALSE(a.showQuery);

    // Silent: the request went in, no answer comes before the read time-out.
    AppSettings::setValue(QStringLiteral("payment/readTimeoutMs"), 400);
    {
        // An empty answer from the handler means that the server stays silent. The read limit was
        // lowered to 400 ms just before, because waiting out the usual 90000 ms would hold up the
        // test.
        auto silent = serve([](const QByteArray &) { return std::nullopt; });
        a = payOver();
        EXPECT_TRUE(a.message.startsWith(QStringLiteral("错误提示: "))) << a.message.toStdString();
        // The request was delivered, so the payment may have happened; hence the query is offered
        // here but not for the server that was down.
        EXPECT_TRUE(a.showQuery);
    }

    // Untrusted: a certificate the configured CA did not sign.
    {
        // This server would send a correctly signed success, so nothing but its certificate stands
        // in the way of a recorded payment.
        auto stranger = serve([&](const QByteArray &) { return std::optional<QByteArray>(signedReply(paidReply(), kKey)); },
                              false);
        a = payOver();
        EXPECT_TRUE(a.message.startsWith(QStringLiteral("错误提示: "))) << a.message.toStdString();
        EXPECT_FALSE(a.showQuery);
        // The handshake fails before the request is written, so the customer's code never reaches
        // this server.
        EXPECT_TRUE(stranger->bodies().isEmpty());
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(tmpFiles().isEmpty());
}

// ------------------------------------------------------------------ the log window's search

struct LogCase {
    const char *name;
    QString keyword;
    // 0 lists all kinds, 1 WeChat together with rows that have no trade type, and 2 Alipay.
    int kind;
    QStringList want; // gl_djh of the rows listed, newest first
};

class LogSearchTest : public BarcodePaymentTest, public ::testing::WithParamInterface<LogCase> {
protected:
    // Puts the order number into both gl_djh and out_trade_no, so that one can be changed later
    // while the other keeps the text as given here.
    void add(const QString &order, const QString &type, const QString &time, const QString &op = QStringLiteral("admin"))
    {
        db().insert(QStringLiteral("jxc_wxfk"), {{QStringLiteral("gl_djh"), order},
                                                 {QStringLiteral("out_trade_no"), order},
                                                 {QStringLiteral("total_fee"), 1234},
                                                 {QStringLiteral("trade_type"), type},
                                                 {QStringLiteral("wx_time"), time},
                                                 {QStringLiteral("a_name"), op}});
    }
};

// Lays down six rows and runs one search per case. XS1 and XS3 lie near the two ends of March, and
// XS3, at 23:59:30 on the 31st, is found only if the last day counts to its end.
TEST_P(LogSearchTest, FiltersByKeywordAndKindOverTheWholeLastDay)
{
    add(QStringLiteral("XS1"), QStringLiteral("pay.weixin.micropay"), QStringLiteral("2025-03-01 08:00:00"));
    add(QStringLiteral("XS2"), QString(), QStringLiteral("2025-03-15 12:00:00"));
    add(QStringLiteral("XS3"), QStringLiteral("pay.alipay.micropay"), QStringLiteral("2025-03-31 23:59:30"));
    add(QStringLiteral("XS'4"), QStringLiteral("pay.alipay.micropay"), QStringLiteral("2025-03-20 09:00:00"),
        QStringLiteral("li"));
    add(QStringLiteral("XS%5"), QStringLiteral("pay.weixin.micropay"), QStringLiteral("2025-03-20 10:00:00"));
    // Stored the way the keyword is mapped, as every stored text is.
    db().exec(QStringLiteral("update jxc_wxfk set gl_djh = ? where gl_djh = 'XS''4'"), {SafeSQLText(QStringLiteral("XS'4"))});
    db().exec(QStringLiteral("update jxc_wxfk set gl_djh = ? where gl_djh = 'XS%5'"), {SafeSQLText(QStringLiteral("XS%5"))});
    // Half a minute after XS3 but already in April, so no case may list it.
    add(QStringLiteral("XS6"), QStringLiteral("pay.weixin.micropay"), QStringLiteral("2025-04-01 00:00:00"));
    const LogCase &c = GetParam();
    const Rows found = barpay::searchLog(db(), {.from = QStringLiteral("2025-03-01"),
                                                .to = QStringLiteral("2025-03-31 23:59:59"),
                                                .keyword = SafeSQLText(c.keyword),
                                                .kind = c.kind});
    // Rows are told apart by out_trade_no, because the gl_djh of two of them was rewritten by
    // SafeSQLText and no longer needs to equal the plain text.
    QStringList got;
    for (const Row &r : found)
        got << r.text(QStringLiteral("out_trade_no"));
    EXPECT_EQ(got, c.want);
    // The search returns the amount in yuan as xsje: 1234 fen gives 12.34.
    if (!found.isEmpty())
        EXPECT_DOUBLE_EQ(found.first().num(QStringLiteral("xsje")), 12.34);
}

// Newest first means last added first, not latest wx_time: XS'4 of 20 March comes before XS3 of 31
// March. In the Operator case, "li" also occurs in the trade type pay.alipay.micropay, yet XS3 is
// not expected, so the keyword must not be matched against that column.
INSTANTIATE_TEST_SUITE_P(
    Filters, LogSearchTest,
    ::testing::Values(LogCase{"All", {}, 0, {"XS%5", "XS'4", "XS3", "XS2", "XS1"}},
                      LogCase{"WeChatTakesEmptyTypes", {}, 1, {"XS%5", "XS2", "XS1"}},
                      LogCase{"Alipay", {}, 2, {"XS'4", "XS3"}},
                      LogCase{"Operator", QStringLiteral("li"), 0, {"XS'4"}},
                      LogCase{"KeywordWithAQuote", QStringLiteral("XS'4"), 0, {"XS'4"}},
                      LogCase{"KeywordWithAPercentSign", QStringLiteral("%5"), 0, {"XS%5"}}),
    [](const ::testing::TestParamInfo<LogCase> &info) { return std::string(info.param.name); });
