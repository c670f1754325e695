// A mail server in place of the network: it keeps what it was given and answers as told.
#pragma once
#include "platform/Net.h"

#include <QList>

class FakeMailServer : public net::MailTransport {
public:
    struct Sent {
        net::MailServer server;
        net::MailMessage message;
    };
    QList<Sent> sent;
    net::MailResult answer{true, true, {}};

    net::MailResult send(const net::MailServer &server, const net::MailMessage &message) override
    {
        sent << Sent{server, message};
        return answer;
    }
};
