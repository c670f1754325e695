// Signed requests, the HTTPS exchange, the reply check and the payment log of the barcode payment.
#include "frontdesk/BarcodePayment.h"

#include "common/PaymentMessage.h"
#include "common/SystemParams.h"
#include "database/LikePattern.h"
#include "platform/AppHome.h"
#include "platform/AppSettings.h"
#include "platform/SafePath.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace barpay {
namespace {

// Takes a barcode payment or a query about one from signed parameters to a row in jxc_wxfk. Both
// pay and query go through exchange, which writes the request file, posts it, has decideReply
// judge the answer and records the outcome. An unclear payment leaves a row whose err_msg holds
// this marker; a later query that reports success finds the row by it and overwrites it with the
// reply. The flag behind pendingQuery is shared by the whole process. Amounts travel and are
// stored in fen and are divided by 100 for display.
const QString kPending = QStringLiteral("需要查询");

// Empty values are left out here, and replySignatureValid skips them too, so an empty field never
// enters a signature on either side.
void addParam(QStringList &params, const char *name, const QString &value)
{
    if (!value.isEmpty())
        params << QString::fromLatin1(name) + QLatin1Char('=') + value;
}

QString nameOf(const QString &entry) { return entry.section(QLatin1Char('='), 0, 0); }

// Returns an empty path when SafePath does not accept the name as a child of tmp; postData tests
// for that before reading.
QString tmpPath(const QString &fileName)
{
    return SafePath::child(AppHome::path(QStringLiteral("tmp")), fileName).value_or(QString());
}

// Reply values are cut to their log column so that a confirmed payment is always recorded;
// the whole text stood in the reply box.
QString cut(const QString &text, int width) { return text.left(width); }

// The insert of a new row and the update of a pending row both use this list, so a column added
// here is written by both. The widths are the limits each value is cut to.
QVector<QPair<QString, QVariant>> replyColumns(const GatewayReply &r)
{
    return {{QStringLiteral("service"), cut(r.value(QStringLiteral("service")), 64)},
            {QStringLiteral("err_code"), cut(r.value(QStringLiteral("err_code")), 32)},
            {QStringLiteral("err_msg"), cut(r.value(QStringLiteral("err_msg")), 32)},
            {QStringLiteral("trade_type"), cut(r.value(QStringLiteral("trade_type")), 32)},
            {QStringLiteral("transaction_id"), cut(r.value(QStringLiteral("transaction_id")), 64)},
            {QStringLiteral("out_transaction_id"), cut(r.value(QStringLiteral("out_transaction_id")), 64)},
            {QStringLiteral("time_end"), cut(r.value(QStringLiteral("time_end")), 32)}};
}

// The order number goes into both gl_djh and out_trade_no, cut to 32 characters; lookups by order
// must cut their argument the same way. The fee is in fen.
QVector<QPair<QString, QVariant>> contextColumns(const PaymentContext &c, const QString &orderNo, qint64 fee)
{
    return {{QStringLiteral("gl_djh"), cut(orderNo, 32)},
            {QStringLiteral("auth_code"), cut(c.authCode, 64)},
            {QStringLiteral("out_trade_no"), cut(orderNo, 32)},
            {QStringLiteral("total_fee"), double(fee)},
            {QStringLiteral("mch_create_ip"), cut(c.localIp, 16)},
            {QStringLiteral("mch_id"), cut(c.merchantId, 32)},
            {QStringLiteral("wx_flag"), cut(c.caller, 4)},
            {QStringLiteral("wx_time"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {QStringLiteral("a_name"), cut(c.operatorName, 32)}};
}

// Opens and commits its own transaction, so it is meant for callers that have none open;
// recordQuerySuccess inserts directly inside its own.
qint64 appendRow(Database &db, QVector<QPair<QString, QVariant>> values)
{
    Transaction tx(db);
    const qint64 id = db.insert(QStringLiteral("jxc_wxfk"), values);
    tx.commit();
    return id;
}

// The runner used when the caller gives none: the post simply runs in place and blocks until it is
// done.
Exchange runDirect(const std::function<Exchange()> &post) { return post(); }

// Steps common to the payment and the query: sign, write the request file, post, check the reply.
Attempt exchange(Database &db, net::HttpTransport &transport, const PaymentContext &c, const QStringList &params,
                 bool isQuery, const Runner &run)
{
    Attempt a;
    const GatewaySettings settings = gatewaySettings();
    // Checked before anything is written, so a wrong gateway setting leaves no request file
    // behind.
    if (const QString bad = checkGatewayUrl(settings.url); !bad.isEmpty()) {
        a.message = QStringLiteral("错误提示: ") + bad;
        return a;
    }
    const QString fileName = requestFileName(c.orderNo);
    if (!WriteTmpFileUtf8(fileName, requestBody(params, MerchantKey))) {
        a.message = QStringLiteral("错误提示: 无法写入请求文件 tmp/") + fileName;
        return a;
    }
    // Only the post goes through the runner; the reply check and the database writes run here
    // after it has returned.
    const Exchange ex = (run ? run : Runner(runDirect))([&] { return postData(transport, settings, fileName); });
    a.sent = true;
    if (!ex.error.isEmpty()) {
        // Nothing is recorded; a request that may have arrived is asked after before paying again.
        a.message = QStringLiteral("错误提示: ") + ex.error;
        a.showQuery = ex.mayHaveArrived;
        return a;
    }
    a.replyText = QString::fromUtf8(ex.reply);
    // The reply passes through its file as the gateway's messages always have; it stays no longer.
    const QString replyFile = QStringLiteral("w")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss"))
                              + QStringLiteral("xml");
    WriteTmpFileUtf8(replyFile, a.replyText);
    // Parsed from the received bytes, not from the file just written, so a failed write of that
    // file does not affect the outcome.
    const GatewayReply reply = parseReply(ex.reply);
    QFile::remove(tmpPath(replyFile));

    const Decision d = decideReply(reply, isQuery, MerchantKey);
    a.message = d.message;
    switch (d.outcome) {
    case Outcome::Paid:
        if (isQuery) {
            recordQuerySuccess(db, c, reply);
            a.confirmed = double(c.totalFee) / 100;
        } else {
            recordSuccess(db, c, reply);
            // The confirmed amount is the one requested, turned from fen to yuan: 1250 gives 12.5.
            a.confirmed = double(c.totalFee) / 100;
        }
        break;
    case Outcome::NeedsQuery:
        // A payment adds a pending row each time it lands here; a query adds one only if the order
        // has none, so repeated queries do not pile up rows.
        if (!isQuery || !hasPendingRow(db, c.orderNo))
            recordPending(db, c, reply);
        pendingQuery() = true;
        a.showQuery = true;
        break;
    // Only a succeeded state is recorded and clears the flag. Other states, such as a customer
    // still paying, change neither the log nor the flag, and the message alone tells of them.
    case Outcome::TradeState:
        if (d.succeeded) {
            recordQuerySuccess(db, c, reply);
            pendingQuery() = false;
            // Here the amount comes from the reply, not from the context the query was called
            // with.
            a.confirmed = reply.value(QStringLiteral("total_fee")).toDouble() / 100;
        }
        break;
    case Outcome::Refused:
    case Outcome::Declined:
        break;
    }
    return a;
}

} // namespace

// ------------------------------------------------------------------ requests

QStringList micropayParams(const MicropayInput &in)
{
    // The order of these calls does not matter for the signature, as signParams sorts by name. A
    // fee of zero or less becomes an empty value and is dropped.
    QStringList p;
    addParam(p, "auth_code", in.authCode);
    addParam(p, "mch_id", in.merchantId);
    addParam(p, "nonce_str", in.nonce);
    addParam(p, "body", in.shortName);
    addParam(p, "out_trade_no", in.orderNo);
    addParam(p, "total_fee", in.totalFee > 0 ? QString::number(in.totalFee) : QString());
    addParam(p, "service", QStringLiteral("unified.trade.micropay"));
    addParam(p, "mch_create_ip", in.localIp);
    return p;
}

QStringList queryParams(const QString &merchantId, const QString &nonce, const QString &orderNo)
{
    QStringList p;
    addParam(p, "mch_id", merchantId);
    addParam(p, "nonce_str", nonce);
    addParam(p, "out_trade_no", orderNo);
    addParam(p, "service", QStringLiteral("unified.trade.query"));
    return p;
}

// The list is taken by value, so sorting it and adding the key leave the caller's parameters as
// they were. The key goes on after the sort and therefore stands last: a query is signed as
// mch_id, nonce_str, out_trade_no, service, key. The digest is upper-case hex.
QString signParams(QStringList params, const QString &key)
{
    std::stable_sort(params.begin(), params.end(),
                     [](const QString &a, const QString &b) { return nameOf(a) < nameOf(b); });
    params << QStringLiteral("key=") + key;
    const QByteArray digest = QCryptographicHash::hash(JoinUrlParams(params).toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex().toUpper());
}

// Only the resulting sign is added to the XML; the key itself is not part of the body.
QString requestBody(const QStringList &params, const QString &key)
{
    return ParamsToXml(QStringList(params) << QStringLiteral("sign=") + signParams(params, key));
}

// Rounding matters because yuan amounts are rarely exact in binary: 0.29 * 100 is slightly below
// 29, and cutting it off would charge 28 fen.
qint64 yuanToFen(double yuan) { return std::llround(yuan * 100); }

QString requestFileName(const QString &orderNo)
{
    // An order number of 1 to 32 letters, digits, underscores or hyphens serves as the file name;
    // one with a slash or a dot gets a name made from the time to the millisecond.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    if (plain.match(orderNo).hasMatch())
        return orderNo + QStringLiteral(".xml");
    return QStringLiteral("p") + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmsszzz"))
           + QStringLiteral(".xml");
}

// ------------------------------------------------------------------ the exchange

GatewaySettings gatewaySettings()
{
    // The defaults of 90000 ms apply when a timeout is not set; gateway and caFile have none and
    // come back empty.
    return {AppSettings::value(QStringLiteral("payment/gateway")).toString().trimmed(),
            AppSettings::value(QStringLiteral("payment/caFile")).toString().trimmed(),
            AppSettings::value(QStringLiteral("payment/connectTimeoutMs"), 90000).toInt(),
            AppSettings::value(QStringLiteral("payment/readTimeoutMs"), 90000).toInt()};
}

QString checkGatewayUrl(const QString &url)
{
    // The path must match exactly, so /pay/gateway/ with a closing slash is refused, as is plain
    // http.
    const QUrl u(url, QUrl::StrictMode);
    if (url.isEmpty() || !u.isValid() || u.scheme() != QLatin1String("https") || u.host().isEmpty()
        || u.path() != QLatin1String("/pay/gateway"))
        return QStringLiteral("支付网关地址（设置文件的 payment/gateway）须为 https://…/pay/gateway");
    return {};
}

Exchange postData(net::HttpTransport &transport, const GatewaySettings &settings, const QString &fileName)
{
    Exchange ex;
    const QString path = tmpPath(fileName);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        ex.error = QStringLiteral("无法读取请求文件 tmp/") + fileName;
        QFile::remove(path);
        return ex;
    }
    net::HttpRequest request;
    request.url = settings.url;
    request.contentType = "text/xml; charset=UTF-8";
    request.body = file.readAll();
    file.close();
    // The body is already in memory, so the file goes before the post and does not lie in tmp
    // while the gateway is awaited.
    QFile::remove(path);
    // A zero or negative setting is raised to 1 ms.
    request.connectTimeoutMs = std::max(1, settings.connectTimeoutMs);
    request.readTimeoutMs = std::max(1, settings.readTimeoutMs);
    request.httpsOnly = true;
    request.caFile = settings.caFile;
    const net::HttpReply reply = transport.post(request);
    if (!reply.error.isEmpty()) {
        ex.error = reply.error;
        ex.mayHaveArrived = reply.mayHaveArrived;
    } else if (!reply.ok()) {
        ex.error = QStringLiteral("网关回复状态 %1").arg(reply.status);
    } else {
        ex.reply = reply.body;
    }
    return ex;
}

// ------------------------------------------------------------------ replies

GatewayReply parseReply(const QByteArray &xml)
{
    GatewayReply r;
    QByteArray text = xml;
    // Drops a UTF-8 byte order mark, three bytes long, before the reader sees the text.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement())
        return r;
    // The root element's name is not checked. Its direct children become the values: text inside
    // nested elements is skipped, and a repeated name keeps its last value.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        r.values.insert(name, reader.readElementText(QXmlStreamReader::SkipChildElements));
    }
    r.parsed = !reader.hasError();
    // A reply that breaks off halfway has already filled some values; they are cleared so that no
    // partial reply can be read.
    if (!r.parsed)
        r.values.clear();
    return r;
}

bool replySignatureValid(const GatewayReply &reply, const QString &key)
{
    const QString sign = reply.value(QStringLiteral("sign"));
    // A reply without a sign is refused before any digest is computed.
    if (sign.isEmpty())
        return false;
    QStringList params;
    // The digest covers each received field except sign and the empty ones, including fields this
    // code does not otherwise use. Their order here is irrelevant, since signParams sorts them.
    for (auto it = reply.values.cbegin(); it != reply.values.cend(); ++it)
        if (it.key() != QLatin1String("sign") && !it.value().isEmpty())
            params << it.key() + QLatin1Char('=') + it.value();
    return signParams(params, key).compare(sign, Qt::CaseInsensitive) == 0;
}

QString tradeStateText(const QString &state)
{
    static const QMap<QString, QString> texts{
        {QStringLiteral("SUCCESS"), QStringLiteral("SUCCESS—支付成功")},
        {QStringLiteral("REFUND"), QStringLiteral("REFUND—转入退款")},
        {QStringLiteral("NOTPAY"), QStringLiteral("NOTPAY—未支付")},
        {QStringLiteral("CLOSED"), QStringLiteral("CLOSED—已关闭")},
        {QStringLiteral("REVOKED"), QStringLiteral("REVOKED—已冲正")},
        {QStringLiteral("USERPAYING"), QStringLiteral("USERPAYING—用户支付中")},
        {QStringLiteral("PAYERROR"), QStringLiteral("PAYERROR—支付失败(其他原因，如银行返回失败)")},
    };
    // A state missing from the table gives an empty text, so the message built by decideReply then
    // shows the amount alone.
    return texts.value(state);
}

Decision decideReply(const GatewayReply &reply, bool query, const QString &key)
{
    Decision d;
    const auto v = [&](const char *name) { return reply.value(QString::fromLatin1(name)); };
    // The signature has to match before the reply's result is looked at. Otherwise the message is
    // a fixed text, and the reply's own err_msg is not quoted.
    if (!reply.parsed || v("status") != QLatin1String("0") || !replySignatureValid(reply, key)) {
        d.message = query ? QStringLiteral("查询失败") : QStringLiteral("支付失败");
        return d;
    }
    if (v("result_code") == QLatin1String("0")) {
        // A result_code of 0 means only that the request was handled: once trade_state is present,
        // it decides whether the money was paid. NOTPAY, for example, gives TradeState with
        // succeeded false.
        if (!v("trade_state").isEmpty()) {
            d.outcome = Outcome::TradeState;
            d.succeeded = v("trade_state") == QLatin1String("SUCCESS");
            d.message = tradeStateText(v("trade_state")) + QStringLiteral(" 付款金额：") + v("total_fee")
                        + QStringLiteral(" 分");
        } else {
            d.outcome = Outcome::Paid;
            d.message = QStringLiteral("支付成功");
        }
        return d;
    }
    // Only the exact value Y asks for a query; a missing or different need_query counts as
    // declined.
    d.outcome = v("need_query") == QLatin1String("Y") ? Outcome::NeedsQuery : Outcome::Declined;
    d.message = v("err_msg");
    return d;
}

// ------------------------------------------------------------------ the log

qint64 recordSuccess(Database &db, const PaymentContext &c, const GatewayReply &reply)
{
    // The order number the gateway names is preferred, with the context's own as fallback; the fee
    // is the one requested.
    const QString order = reply.value(QStringLiteral("out_trade_no")).isEmpty()
                              ? c.orderNo
                              : reply.value(QStringLiteral("out_trade_no"));
    return appendRow(db, contextColumns(c, order, c.totalFee) + replyColumns(reply));
}

qint64 recordPending(Database &db, const PaymentContext &c, const GatewayReply &reply)
{
    auto values = contextColumns(c, c.orderNo, c.totalFee) + replyColumns(reply);
    // The loop binds by reference, so it changes the list itself. The marker replaces the
    // gateway's err_msg, because hasPendingRow and recordQuerySuccess find the row by it.
    for (auto &[column, value] : values) {
        if (column == QLatin1String("err_msg"))
            value = kPending;
        else if (column == QLatin1String("service") || column == QLatin1String("err_code"))
            value = QString();
    }
    return appendRow(db, values);
}

bool hasPendingRow(Database &db, const QString &orderNo)
{
    // The number is cut to 32 characters as it was when stored; a longer one would otherwise not
    // match its own row.
    return db.scalar(QStringLiteral("select id from jxc_wxfk where out_trade_no = ? and err_msg = ?"),
                     {cut(orderNo, 32), kPending})
        .isValid();
}

void recordQuerySuccess(Database &db, const PaymentContext &c, const GatewayReply &reply)
{
    const QString order = reply.value(QStringLiteral("out_trade_no")).isEmpty()
                              ? c.orderNo
                              : reply.value(QStringLiteral("out_trade_no"));
    const QString transaction = reply.value(QStringLiteral("transaction_id"));
    // One transaction spans the lookup and the write that depends on it.
    Transaction tx(db);
    const QVariant pending = db.scalar(
        QStringLiteral("select max(id) from jxc_wxfk where out_trade_no = ? and err_msg = ?"), {cut(order, 32), kPending});
    // max(id) yields a row even when nothing matches, holding null, hence the test for null. With
    // several pending rows the newest one is taken.
    if (!pending.isNull()) {
        const auto values = replyColumns(reply);
        QStringList sets;
        Params params;
        // Only reply columns are updated: the amount, authorization code and time of the original
        // attempt stay. Overwriting err_msg removes the marker, so the row no longer counts as
        // pending.
        for (const auto &[column, value] : values) {
            sets << column + QStringLiteral(" = ?");
            params << value;
        }
        params << pending;
        // The column names are constants of replyColumns.
        db.exec(QStringLiteral("update jxc_wxfk set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where id = ?"),
                params);
    } else {
        // A payment whose request timed out: recorded once, with the amount the gateway names.
        const bool known = !transaction.isEmpty()
                           && db.scalar(QStringLiteral("select id from jxc_wxfk where out_trade_no = ? and "
                                                       "transaction_id = ?"),
                                        {cut(order, 32), cut(transaction, 64)})
                                  .isValid();
        // Asking again about a payment already logged under the same order and transaction id adds
        // no second row.
        if (!known) {
            // The gateway's amount is in fen already and is not multiplied; a missing or
            // unreadable one is recorded as 0.
            const qint64 fee = std::llround(reply.value(QStringLiteral("total_fee")).toDouble());
            db.insert(QStringLiteral("jxc_wxfk"), contextColumns(c, order, fee) + replyColumns(reply));
        }
    }
    tx.commit();
}

// ------------------------------------------------------------------ one request

bool &pendingQuery()
{
    // Callers get a reference and assign through it. pay clears the flag at its start, a reply
    // that needs a query sets it, and a query answered with a succeeded trade state clears it
    // again.
    static bool flag = false;
    return flag;
}

namespace {
std::unique_ptr<net::HttpTransport> &transportSlot()
{
    static std::unique_ptr<net::HttpTransport> slot;
    return slot;
}
} // namespace

net::HttpTransport &gatewayTransport()
{
    // The curl transport is made on first use unless one was set before; later calls return the
    // same object.
    if (!transportSlot())
        transportSlot() = net::makeCurlHttp();
    return *transportSlot();
}

// Replacing the transport destroys the previous one, so references from gatewayTransport must not
// be held across this call. After setting null, the next gatewayTransport makes a curl transport
// again.
void setGatewayTransport(std::unique_ptr<net::HttpTransport> transport) { transportSlot() = std::move(transport); }

Attempt pay(Database &db, net::HttpTransport &transport, const PaymentContext &c, const Runner &run)
{
    // Cleared before the input checks, so even an attempt refused for an empty code or a zero
    // amount resets it.
    pendingQuery() = false;
    if (c.authCode.trimmed().isEmpty())
        return {.message = QStringLiteral("授权码不能为空！")};
    if (c.totalFee <= 0)
        return {.message = QStringLiteral("付款金额必须大于0！")};
    MicropayInput in{c.authCode.trimmed(), c.merchantId, RandomNonce(), CompanyShortName,
                     c.orderNo,            c.totalFee,   c.localIp};
    // The copy makes the log row carry the same trimmed code that was sent.
    PaymentContext trimmed = c;
    trimmed.authCode = in.authCode;
    return exchange(db, transport, trimmed, micropayParams(in), false, run);
}

Attempt query(Database &db, net::HttpTransport &transport, const PaymentContext &c, const Runner &run)
{
    // The request names only the merchant and the order; the context's amount is not sent, but
    // serves the log and the confirmed amount in some outcomes.
    return exchange(db, transport, c, queryParams(c.merchantId, RandomNonce(), c.orderNo), true, run);
}

// ------------------------------------------------------------------ the log window

QString logStatement(const LogFilter &f, Params *params)
{
    // Dividing by 100.0 rather than 100 keeps the fen: 1250 is listed as 12.5. Both time bounds
    // are inclusive.
    QString sql = QStringLiteral("select *, total_fee / 100.0 as xsje, refund_fee / 100.0 as thje from jxc_wxfk "
                                 "where wx_time >= ? and wx_time <= ?");
    *params = {f.from, f.to};
    if (!f.keyword.isEmpty()) {
        // The keyword fills two placeholders and is therefore appended twice. The escape clause
        // makes backslash the escape character of both patterns.
        sql += QStringLiteral(" and (gl_djh like ? escape '\\' or a_name like ? escape '\\')");
        const QString like = LikeContains(f.keyword);
        *params << like << like;
    }
    // Kind 1 also takes rows with an empty or null trade_type, such as pending rows whose reply
    // named none. Kind 2 needs an explicit alipay type, and other kinds do not filter.
    if (f.kind == 1)
        sql += QStringLiteral(" and (trade_type like '%weixin%' or coalesce(trade_type, '') = '')");
    else if (f.kind == 2)
        sql += QStringLiteral(" and trade_type like '%alipay%'");
    return sql + QStringLiteral(" order by id desc");
}

Rows searchLog(Database &db, const LogFilter &f)
{
    Params params;
    const QString sql = logStatement(f, &params);
    return db.query(sql, params);
}

void deleteLogRow(Database &db, qint64 id)
{
    Transaction tx(db);
    // An id that does not exist deletes nothing and is not reported.
    db.exec(QStringLiteral("delete from jxc_wxfk where id = ?"), {id});
    tx.commit();
}

} // namespace barpay
