// A mail server on 127.0.0.1 for the mail tests: it offers AUTH PLAIN (no STARTTLS), takes
// one message and keeps the login, the envelope and the message as they came.
#pragma once
#include "LoopbackServer.h"

struct SmtpSession {
    QByteArray login; // the decoded AUTH PLAIN answer
    QByteArray mailFrom, rcptTo, data;
};

// A server that offers AUTH PLAIN (no STARTTLS) and accepts the login unless refuse is set.
inline LoopbackServer::Dialogue smtp(SmtpSession *session, std::mutex *lock, bool refuse)
{
    return [=](LoopbackServer::Peer &peer) {
        peer.send("220 loopback ESMTP\r\n");
        peer.readUntil("\r\n"); // EHLO
        peer.send("250-loopback\r\n250 AUTH PLAIN\r\n");
        QByteArray auth = peer.readUntil("\r\n").trimmed();
        QByteArray answer = auth.mid(11); // after "AUTH PLAIN "
        if (answer.isEmpty()) {
            peer.send("334 \r\n");
            answer = peer.readUntil("\r\n").trimmed();
        }
        std::lock_guard<std::mutex> guard(*lock);
        session->login = QByteArray::fromBase64(answer);
        if (refuse) {
            peer.send("535 authentication failed\r\n");
            peer.readUntil("\r\n");
            return;
        }
        peer.send("235 ok\r\n");
        session->mailFrom = peer.readUntil("\r\n").trimmed();
        peer.send("250 ok\r\n");
        session->rcptTo = peer.readUntil("\r\n").trimmed();
        peer.send("250 ok\r\n");
        peer.readUntil("\r\n"); // DATA
        peer.send("354 go on\r\n");
        session->data = peer.readUntil("\r\n.\r\n");
        peer.send("250 queued\r\n");
        peer.readUntil("\r\n"); // QUIT
        peer.send("221 bye\r\n");
    };
}

