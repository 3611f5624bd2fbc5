// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

// A hostile HTTP peer on 127.0.0.1, on a thread of its own so that it refills the connection
// while the client reads, as a peer elsewhere does: it takes one connection, reads the request
// head, answers with `head`, then sends `fill` again and again, as fast as the client takes it
// (or one `fill` every `intervalMs`), until it has sent `cap` bytes in all or the client closed
// the connection. Whatever else the client sends is read and dropped.
class FloodingPeer
{
public:
    FloodingPeer(QByteArray head, QByteArray fill, qint64 cap, int intervalMs = 0)
        : m_head(std::move(head)), m_fill(std::move(fill)), m_cap(cap), m_intervalMs(intervalMs)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~FloodingPeer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    QUrl url(const QString &path = QStringLiteral("/x")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // Bytes of the answer that left for the client so far.
    qint64 sent() const { return m_sent; }
    // The client closed or reset the connection.
    bool closedByClient() const { return m_closed; }

private:
    // Waits for `events` on `fd` a little at a time, so that the destructor is heard.
    bool await(int fd, short events, int timeoutMs = 100)
    {
        pollfd entry {fd, events, 0};
        return ::poll(&entry, 1, timeoutMs) > 0;
    }

    void serve()
    {
        int peer = -1;
        while (!m_stop && peer < 0) {
            if (await(m_listener, POLLIN))
                peer = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        }
        if (peer < 0)
            return;
        QByteArray request;
        char buffer[65536];
        // Reads and drops what the client sends; false once it has closed.
        const auto drain = [&] {
            for (;;) {
                const ssize_t read = ::recv(peer, buffer, sizeof buffer, 0);
                if (read > 0) {
                    if (!request.contains("\r\n\r\n"))
                        request.append(buffer, read);
                    continue;
                }
                return read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            }
        };
        while (!m_stop && !request.contains("\r\n\r\n")) {
            await(peer, POLLIN);
            if (!drain()) {
                m_closed = true;
                break;
            }
        }
        QByteArray pending = m_head;
        while (!m_stop && !m_closed && m_sent < m_cap) {
            if (pending.isEmpty()) {
                if (m_intervalMs > 0 && m_sent > 0) {
                    await(peer, POLLIN, m_intervalMs);
                    if (!drain()) {
                        m_closed = true;
                        break;
                    }
                }
                pending = m_fill.left(m_cap - m_sent);
            }
            if (!await(peer, POLLOUT)) {
                if (!drain())
                    m_closed = true;
                continue;
            }
            const ssize_t written = ::send(peer, pending.constData(), pending.size(), MSG_NOSIGNAL);
            if (written < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    m_closed = true;
                continue;
            }
            m_sent += written;
            pending.remove(0, written);
            if (!drain())
                m_closed = true;
        }
        // Keeps the connection open until the client closes it.
        while (!m_stop && !m_closed) {
            await(peer, POLLIN);
            if (!drain())
                m_closed = true;
        }
        ::close(peer);
    }

    const QByteArray m_head;
    const QByteArray m_fill;
    const qint64 m_cap;
    const int m_intervalMs;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_sent = 0;
    std::atomic<bool> m_closed = false;
    std::thread m_thread;
};
