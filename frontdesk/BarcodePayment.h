// Barcode payment through the payment gateway: the signed micropay and query requests, the
// exchange over HTTPS, the check of the reply and the payment log jxc_wxfk. No widgets.
#pragma once
#include "database/Database.h"
#include "platform/Net.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace barpay {

// ------------------------------------------------------------------ requests

// The values a payment sends; empty ones are left out of the signature and the body.
struct MicropayInput {
    QString authCode;   // the scanned payment code, trimmed
    QString merchantId; // cs_mchid
    QString nonce;
    QString shortName;  // the company's short name, sent as the order description
    QString orderNo;
    qint64 totalFee = 0; // fen
    QString localIp;
};

// Parameter lists "name=value" in the gateway's body order, without "sign".
QStringList micropayParams(const MicropayInput &in);
QStringList queryParams(const QString &merchantId, const QString &nonce, const QString &orderNo);
// MD5 in upper-case hex over the entries sorted by name, joined by "&" and followed by
// "&key=" and the merchant key. The text with the key never leaves this function.
QString signParams(QStringList params, const QString &key);
// The request body: the parameters and "sign" last, as the gateway's XML.
QString requestBody(const QStringList &params, const QString &key);

// An amount in yuan typed with at most two decimals, in whole fen (12.34 → 1234).
qint64 yuanToFen(double yuan);
// The request file name: the order number when it is a plain name, else one from the time.
QString requestFileName(const QString &orderNo);

// ------------------------------------------------------------------ the exchange

// The gateway settings of the settings file.
struct GatewaySettings {
    QString url;          // payment/gateway: https://<host>/pay/gateway
    QString caFile;       // payment/caFile: certificates the gateway's must chain to (optional)
    int connectTimeoutMs; // payment/connectTimeoutMs, 90000 by default
    int readTimeoutMs;    // payment/readTimeoutMs, 90000 by default
};
GatewaySettings gatewaySettings();
// Why the address may not be used ("" when it may).
QString checkGatewayUrl(const QString &url);

struct Exchange {
    QByteArray reply;    // the body of a 2xx answer
    QString error;       // transport error text ("" with a reply)
    bool mayHaveArrived = false; // the gateway may have taken the request without answering
};
// Posts tmp/<fileName> as it is (byte-order mark included) and removes the file.
Exchange postData(net::HttpTransport &transport, const GatewaySettings &settings, const QString &fileName);

// ------------------------------------------------------------------ replies

struct GatewayReply {
    bool parsed = false;
    QMap<QString, QString> values; // the children of the root element
    QString value(const QString &name) const { return values.value(name); }
};
GatewayReply parseReply(const QByteArray &xml);
// The reply's sign matches the signature over every other element it sent.
bool replySignatureValid(const GatewayReply &reply, const QString &key);
// "SUCCESS—支付成功" and the other trade states; "" for an unknown one.
QString tradeStateText(const QString &state);

enum class Outcome {
    Refused,    // status not "0", a bad signature or no reply: "支付失败" / "查询失败"
    TradeState, // a query's trade state
    Paid,       // "支付成功"
    NeedsQuery, // the gateway asks for a query
    Declined,   // the gateway's err_msg, nothing recorded
};
struct Decision {
    Outcome outcome = Outcome::Refused;
    QString message;
    bool succeeded = false; // a query that reports SUCCESS
};
Decision decideReply(const GatewayReply &reply, bool query, const QString &key);

// ------------------------------------------------------------------ the log

// What a log row carries besides the reply.
struct PaymentContext {
    QString authCode;
    QString orderNo;
    qint64 totalFee = 0; // fen
    QString localIp;
    QString merchantId;
    QString caller;      // wx_flag
    QString operatorName;
};
// Appends the row of a confirmed payment; its id.
qint64 recordSuccess(Database &db, const PaymentContext &c, const GatewayReply &reply);
// Appends the row of a payment that waits for a query ("需要查询").
qint64 recordPending(Database &db, const PaymentContext &c, const GatewayReply &reply);
// A query reported SUCCESS: the order's waiting row takes the reply's values; with no such
// row (and none for that gateway order yet) a success row is appended with the reply's amount.
void recordQuerySuccess(Database &db, const PaymentContext &c, const GatewayReply &reply);
bool hasPendingRow(Database &db, const QString &orderNo);

// ------------------------------------------------------------------ one request

// The module's pending-query flag: set when a payment waits for a query, cleared when a
// payment starts and when a query reports SUCCESS. It outlives one opening of the dialog.
bool &pendingQuery();

// The transport of the gateway requests (libcurl; tests put a fake or the loopback in).
net::HttpTransport &gatewayTransport();
void setGatewayTransport(std::unique_ptr<net::HttpTransport> transport);

struct Attempt {
    QString message;        // shown in "系统提示"
    QString replyText;      // shown in "返回信息："
    bool sent = false;      // a request went out
    bool showQuery = false; // the query button is to be shown
    double confirmed = 0;   // yuan the gateway confirmed for the order (0 when none)
};
// Runs the blocking post; the dialog keeps painting meanwhile.
using Runner = std::function<Exchange(const std::function<Exchange()> &)>;

// "付款(F5)": checks, signs, posts, checks the reply and records it.
Attempt pay(Database &db, net::HttpTransport &transport, const PaymentContext &c, const Runner &run = {});
// "付款查询(F6)": asks the gateway what became of the order.
Attempt query(Database &db, net::HttpTransport &transport, const PaymentContext &c, const Runner &run = {});

// ------------------------------------------------------------------ the log window

struct LogFilter {
    QString from, to;  // stored-text bounds of wx_time, both included
    QString keyword;   // already trimmed and passed through SafeSQLText
    int kind = 0;      // 0 all, 1 WeChat Pay, 2 Alipay
};
// The log rows with xsje and thje in yuan, newest first.
Rows searchLog(Database &db, const LogFilter &f);
// The statement and its values (for the window's shared query).
QString logStatement(const LogFilter &f, Params *params);
void deleteLogRow(Database &db, qint64 id);

} // namespace barpay
