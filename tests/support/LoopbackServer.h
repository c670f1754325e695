// A small TCP server on 127.0.0.1 for the tests of outside exchanges (the SMS gateway, the
// mail server). It runs on its own thread, since the client under test blocks the test's
// thread; each accepted connection is handed to the dialogue function.
#pragma once
#include <QByteArray>
#include <QList>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class LoopbackServer {
public:
    // Reads and writes of one connection.
    class Peer {
    public:
        explicit Peer(int fd) : m_fd(fd) {}
        void send(const QByteArray &data) { (void)::write(m_fd, data.constData(), size_t(data.size())); }
        // Reads until the buffered input holds `until` (then returns up to and including it).
        QByteArray readUntil(const QByteArray &until)
        {
            while (!m_buffer.contains(until)) {
                char chunk[4096];
                const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
                if (n <= 0)
                    return std::exchange(m_buffer, QByteArray());
                m_buffer.append(chunk, qsizetype(n));
            }
            const qsizetype end = m_buffer.indexOf(until) + until.size();
            QByteArray out = m_buffer.left(end);
            m_buffer.remove(0, end);
            return out;
        }
        QByteArray readBytes(qsizetype count)
        {
            while (m_buffer.size() < count) {
                char chunk[4096];
                const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
                if (n <= 0)
                    break;
                m_buffer.append(chunk, qsizetype(n));
            }
            QByteArray out = m_buffer.left(count);
            m_buffer.remove(0, out.size());
            return out;
        }

    private:
        int m_fd;
        QByteArray m_buffer;
    };
    using Dialogue = std::function<void(Peer &)>;

    explicit LoopbackServer(Dialogue dialogue) : m_dialogue(std::move(dialogue))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int fd = ::accept(m_listen, nullptr, nullptr);
                if (fd < 0 || m_stop) {
                    if (fd >= 0)
                        ::close(fd);
                    break;
                }
                Peer peer(fd);
                m_dialogue(peer);
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            }
        });
    }
    ~LoopbackServer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    int port() const { return m_port; }

    // An HTTP dialogue: reads one request (head and body by Content-Length), keeps it in
    // `requests`, and answers with `reply`.
    static Dialogue http(QList<QByteArray> *requests, std::mutex *lock, QByteArray reply)
    {
        return [=](Peer &peer) {
            QByteArray head = peer.readUntil("\r\n\r\n");
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            const QByteArray body = peer.readBytes(length);
            {
                std::lock_guard<std::mutex> guard(*lock);
                requests->append(head + body);
            }
            peer.send(reply);
        };
    }

private:
    Dialogue m_dialogue;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
