// An HTTPS server on 127.0.0.1 for the payment gateway tests: OpenSSL on its own thread, one
// request per connection, with a certificate from tests/frontdesk/tls (one that the test CA
// signed, or a stranger's). The answer comes from the handler; no answer keeps the
// connection open and silent until the client gives up.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class LoopbackTls {
public:
    // Gets the request body; gives the reply body (sent with status 200) or nothing to stay silent.
    using Handler = std::function<std::optional<QByteArray>(const QByteArray &body)>;

    LoopbackTls(const QString &certFile, const QString &keyFile, Handler handler) : m_handler(std::move(handler))
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
        SSL_CTX_use_certificate_chain_file(m_ctx, certFile.toLocal8Bit().constData());
        SSL_CTX_use_PrivateKey_file(m_ctx, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM);
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~LoopbackTls()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
        SSL_CTX_free(m_ctx);
    }
    int port() const { return m_port; }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/pay/gateway").arg(m_port); }
    // Request bodies received, in order.
    QList<QByteArray> bodies() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_bodies;
    }

private:
    void run()
    {
        while (!m_stop) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0 || m_stop) {
                if (fd >= 0)
                    ::close(fd);
                break;
            }
            SSL *ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1)
                serve(ssl);
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    void serve(SSL *ssl)
    {
        QByteArray in;
        auto readMore = [&] {
            char chunk[4096];
            const int n = SSL_read(ssl, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            in.append(chunk, n);
            return true;
        };
        while (!in.contains("\r\n\r\n"))
            if (!readMore())
                return;
        const qsizetype headEnd = in.indexOf("\r\n\r\n") + 4;
        qsizetype length = 0;
        for (const QByteArray &line : in.left(headEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        while (in.size() < headEnd + length)
            if (!readMore())
                return;
        const QByteArray body = in.mid(headEnd, length);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_bodies << body;
        }
        const std::optional<QByteArray> reply = m_handler(body);
        if (!reply) {
            // Silent until the client gives up (its close makes the socket readable) or the server stops.
            pollfd p{SSL_get_fd(ssl), POLLIN, 0};
            for (int i = 0; i < 500 && !m_stop; ++i)
                if (::poll(&p, 1, 20) > 0)
                    return;
            return;
        }
        const QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=UTF-8\r\nContent-Length: "
                               + QByteArray::number(reply->size()) + "\r\nConnection: close\r\n\r\n" + *reply;
        SSL_write(ssl, out.constData(), int(out.size()));
    }

    Handler m_handler;
    SSL_CTX *m_ctx = nullptr;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    QList<QByteArray> m_bodies;
};
