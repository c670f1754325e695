// A gateway in place of the network for the SMS tests: it keeps every request and answers
// each with the next queued status (200 once the queue is empty).
#pragma once
#include "common/SystemParams.h"
#include "common/TF_Sms_Send.h"
#include "platform/AppSettings.h"

#include <QList>
#include <functional>
#include <memory>

class FakeGateway : public net::HttpTransport {
public:
    QList<net::HttpRequest> requests;
    QList<long> statuses;
    std::function<void()> onPost; // runs while the request is "on the wire"

    net::HttpReply post(const net::HttpRequest &request) override
    {
        requests << request;
        if (onPost)
            onPost();
        net::HttpReply reply;
        reply.status = statuses.isEmpty() ? 200 : statuses.takeFirst();
        return reply;
    }

    // Puts a fresh fake in place of the sender's transport, with the gateway account set
    // and cs_sms on; the sender owns it.
    static FakeGateway *install()
    {
        auto fake = std::make_unique<FakeGateway>();
        FakeGateway *raw = fake.get();
        F_Sms_Send().setTransport(std::move(fake));
        AppSettings::setValue(QStringLiteral("sms/host"), QStringLiteral("gateway.test"));
        AutoSmsOn = QStringLiteral("1");
        SmsUser = QStringLiteral("shop01");
        SmsPassword = QStringLiteral("secret");
        SmsSign = QStringLiteral("小店");
        return raw;
    }
    // The real transport back (tests leave no fake behind).
    static void remove() { F_Sms_Send().setTransport(net::makeCurlHttp()); }
};
