// A payment gateway in place of the network: it keeps every request and answers each with
// the next queued reply (a transport error once the queue is empty). Replies are signed
// with the merchant key over every element they carry.
#pragma once
#include "frontdesk/BarcodePayment.h"
#include "platform/Net.h"

#include <QList>
#include <QPair>
#include <chrono>
#include <memory>
#include <thread>
#include <mutex>

using ReplyElements = QList<QPair<QString, QString>>;

// The gateway's XML with "sign" over every non-empty element; broken changes one digit of it.
inline QByteArray signedReply(const ReplyElements &elements, const QString &key, bool broken = false)
{
    QStringList params;
    QByteArray xml = "<xml>";
    for (const auto &[name, value] : elements) {
        if (!value.isEmpty())
            params << name + QLatin1Char('=') + value;
        xml += "<" + name.toUtf8() + "><![CDATA[" + value.toUtf8() + "]]></" + name.toUtf8() + ">";
    }
    QString sign = barpay::signParams(params, key);
    if (broken)
        sign[5] = sign[5] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return xml + "<sign><![CDATA[" + sign.toLatin1() + "]]></sign></xml>";
}

class FakePaymentGateway : public net::HttpTransport {
public:
    QList<net::HttpRequest> requests;
    QList<net::HttpReply> replies;
    int delayMs = 0; // how long the gateway takes to answer

    net::HttpReply post(const net::HttpRequest &request) override
    {
        if (delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::lock_guard<std::mutex> guard(m_lock);
        requests << request;
        if (replies.isEmpty()) {
            net::HttpReply none;
            none.error = QStringLiteral("Could not connect to server");
            return none;
        }
        return replies.takeFirst();
    }
    void answer(const QByteArray &body)
    {
        net::HttpReply r;
        r.status = 200;
        r.body = body;
        replies << r;
    }
    void fail(const QString &error, bool mayHaveArrived)
    {
        net::HttpReply r;
        r.error = error;
        r.mayHaveArrived = mayHaveArrived;
        replies << r;
    }

    // Puts a fresh fake in place of the gateway transport; the payment module owns it.
    static FakePaymentGateway *install()
    {
        auto fake = std::make_unique<FakePaymentGateway>();
        FakePaymentGateway *raw = fake.get();
        barpay::setGatewayTransport(std::move(fake));
        return raw;
    }
    // The real transport back.
    static void remove() { barpay::setGatewayTransport(nullptr); }

private:
    std::mutex m_lock;
};

// Replies of the gateway for the usual cases.
inline ReplyElements paidReply(const QString &order = QStringLiteral("XS25031510001"))
{
    return {{QStringLiteral("version"), QStringLiteral("2.0")},
            {QStringLiteral("status"), QStringLiteral("0")},
            {QStringLiteral("result_code"), QStringLiteral("0")},
            {QStringLiteral("out_trade_no"), order},
            {QStringLiteral("service"), QStringLiteral("pay.weixin.micropay")},
            {QStringLiteral("trade_type"), QStringLiteral("pay.weixin.micropay")},
            {QStringLiteral("transaction_id"), QStringLiteral("7551000001202503150001")},
            {QStringLiteral("out_transaction_id"), QStringLiteral("4200000123202503150001")},
            {QStringLiteral("total_fee"), QStringLiteral("1234")},
            {QStringLiteral("time_end"), QStringLiteral("20250315101010")},
            {QStringLiteral("nonce_str"), QStringLiteral("zyxwvutsrqponmlkjihgfedcba543210")}};
}
inline ReplyElements needsQueryReply()
{
    return {{QStringLiteral("status"), QStringLiteral("0")},
            {QStringLiteral("result_code"), QStringLiteral("1")},
            {QStringLiteral("need_query"), QStringLiteral("Y")},
            {QStringLiteral("err_code"), QStringLiteral("USERPAYING")},
            {QStringLiteral("err_msg"), QStringLiteral("需要用户输入支付密码")}};
}
inline ReplyElements tradeStateReply(const QString &state)
{
    ReplyElements r = paidReply();
    r << qMakePair(QStringLiteral("trade_state"), state);
    r[4].second = QStringLiteral("unified.trade.query");
    return r;
}
