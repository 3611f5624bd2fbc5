// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalHttpServer.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Without a configuration, a plain TCP server; with one, a QSslServer whose connections carry that
// TLS setup.
std::unique_ptr<QTcpServer> makeServer(const std::optional<QSslConfiguration> &tls)
{
    if (!tls)
        return std::make_unique<QTcpServer>();
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(*tls);
    return server;
}

} // namespace

// Until a handler is set, every request is answered with 404.
LocalHttpServer::LocalHttpServer(QObject *parent, const std::optional<QSslConfiguration> &tls)
    : QObject(parent)
    , m_server(makeServer(tls))
    , m_handler([](const Request &) { return answer("not found", 404); })
{
    // A TLS connection is pending once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Takes every waiting connection, since one signal may stand for several.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++m_connections;
            m_state.insert(socket, {});
            // On disconnect, the socket's state and any held response are dropped before it is
            // deleted, so releaseHeld never writes to it.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                --m_connections;
                m_state.remove(socket);
                m_held.removeIf([socket](const auto &held) { return held.first == socket; });
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

// Stops listening and deletes every open connection at once; recorded requests and held responses
// are forgotten too.
void LocalHttpServer::close()
{
    m_server->close();
    // Without their disconnect handlers, which would run into a torn-down server.
    const QList<QTcpSocket *> sockets = m_state.keys();
    for (QTcpSocket *socket : sockets) {
        disconnect(socket, nullptr, this, nullptr);
        delete socket;
    }
    m_state.clear();
    m_held.clear();
    m_requests.clear();
    m_connections = 0;
}

bool LocalHttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

QString LocalHttpServer::baseUrl() const
{
    const QHostAddress address = m_server->serverAddress();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address.toString())
        : address.toString();
    const bool tls = qobject_cast<const QSslServer *>(m_server.get());
    return QStringLiteral("%1://%2:%3")
        .arg(tls ? QLatin1String("https") : QLatin1String("http"), host)
        .arg(m_server->serverPort());
}

// Answers each request as soon as its head and body are complete. It loops so that several
// requests sent together are all served, and returns to wait whenever a head or body is
// incomplete.
void LocalHttpServer::serve(QTcpSocket *socket)
{
    auto found = m_state.find(socket);
    if (found == m_state.end())
        return;
    Connection &connection = *found;
    connection.buffer += socket->readAll();
    for (;;) {
        // A stalled connection throws away whatever arrives and answers nothing more.
        if (connection.stalled) {
            connection.buffer.clear();
            return;
        }
        // bodyLeft is -1 while waiting for a request head; otherwise it counts the body bytes
        // still to skip.
        if (connection.bodyLeft < 0) {
            const qsizetype end = connection.buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = connection.buffer.left(end).split('\n');
            const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
            request.method = start.value(0);
            request.target = start.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // A missing or unreadable Content-Length reads as 0, and a negative one is clamped to
            // 0.
            request.bodySize = qMax(0LL, request.headers.value("content-length").toLongLong());
            connection.buffer.remove(0, end + 4);
            connection.bodyLeft = request.bodySize;
            connection.request = request;
            // The request is recorded and announced before its body has arrived.
            m_requests.append(request);
            Q_EMIT requestReceived(request.target);
        }
        // The body is discarded: with Content-Length 10 and 4 bytes buffered, 4 are dropped,
        // bodyLeft becomes 6 and serving waits for more.
        const qint64 take = qMin<qint64>(connection.bodyLeft, connection.buffer.size());
        connection.buffer.remove(0, take);
        connection.bodyLeft -= take;
        if (connection.bodyLeft > 0)
            return;
        // Reset before answering so that the next pass reads a new head. respond returns false for
        // a held, stalled, reset, trickling or closing connection, which ends the loop.
        connection.bodyLeft = -1;
        if (!respond(socket, connection))
            return;
    }
}

// The list is emptied first, so a response held again during serve goes into a fresh list. Sockets
// already gone are skipped, and each response is sent as a plain answer rather than held once
// more.
void LocalHttpServer::releaseHeld()
{
    const QList<std::pair<QTcpSocket *, Response>> held = std::exchange(m_held, {});
    for (auto [socket, response] : held) {
        auto found = m_state.find(socket);
        if (found == m_state.end())
            continue;
        found->stalled = false;
        response.kind = Response::Kind::Answer;
        if (send(socket, *found, response))
            serve(socket);
    }
}

bool LocalHttpServer::respond(QTcpSocket *socket, Connection &connection)
{
    return send(socket, connection, m_handler(connection.request));
}

// Returns true only when the connection may go on to its next request.
bool LocalHttpServer::send(QTcpSocket *socket, Connection &connection, const Response &response)
{
    switch (response.kind) {
    case Response::Kind::Held:
        m_held.append({socket, response});
        connection.stalled = true;
        return false;
    case Response::Kind::Stall:
        connection.stalled = true;
        return false;
    case Response::Kind::Reset:
        socket->abort();
        return false;
    case Response::Kind::Answer:
    case Response::Kind::Trickle:
        break;
    }
    // Every status carries the reason phrase Status, and Content-Length is the full body size even
    // when the body trickles.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n"
        + "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    if (response.kind == Response::Kind::Trickle) {
        // The connection serves nothing else meanwhile; the timer goes with the socket.
        connection.stalled = true;
        // The timer is parented to the socket so it dies with it; each tick writes one more byte
        // of the body until all of it is out.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = response.body] {
            if (*sent < body.size())
                socket->write(body.mid((*sent)++, 1));
            else
                timer->stop();
        });
        timer->start(response.trickleIntervalMs);
        return false;
    }
    socket->write(response.body);
    // As any HTTP/1.1 server: the answer and the close may reach the client together.
    if (connection.request.headers.value("connection").toLower() == "close") {
        socket->disconnectFromHost();
        return false;
    }
    return true;
}
