// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

// A small HTTP/1.1 server for tests, on the test's thread: keep-alive unless the request asks
// for the close, Content-Length bodies, answers made by a handler per request, over TLS when
// given a configuration. It can also stall (never answer), reset, or trickle (send the head at
// once, then the body one byte at a time), or hold an answer until the test lets it go.
class LocalHttpServer final : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        qint64 bodySize = 0;
    };

    struct Response
    {
        // Held: answered as Answer when releaseHeld() is called.
        enum class Kind { Answer, Stall, Reset, Trickle, Held };
        Kind kind = Kind::Answer;
        int trickleIntervalMs = 100; // between two bytes of a trickled body
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    using Handler = std::function<Response(const Request &request)>;

    explicit LocalHttpServer(QObject *parent = nullptr,
                             const std::optional<QSslConfiguration> &tls = std::nullopt);
    ~LocalHttpServer() override { close(); }

    // Port 0: any free port.
    bool listen(const QHostAddress &address, quint16 port = 0);
    void close();
    QString baseUrl() const; // "http://address:port", or https
    quint16 port() const { return m_server->serverPort(); }

    // Unknown paths answer 404.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    static Response answer(const QByteArray &body, int status = 200)
    {
        Response response;
        response.status = status;
        response.body = body;
        return response;
    }

    // Sends the held answers, in the order they were held.
    void releaseHeld();
    int heldCount() const { return int(m_held.size()); }

    QList<Request> requests() const { return m_requests; }
    int openConnections() const { return m_connections; }

Q_SIGNALS:
    void requestReceived(const QByteArray &target);

private:
    struct Connection
    {
        QByteArray buffer;
        qint64 bodyLeft = -1; // -1: waiting for a request head
        Request request;
        bool stalled = false;
    };
    void serve(QTcpSocket *socket);
    // False when the connection is to be read no further.
    bool respond(QTcpSocket *socket, Connection &connection);
    // False when the connection is to be read no further.
    bool send(QTcpSocket *socket, Connection &connection, const Response &response);

    std::unique_ptr<QTcpServer> m_server;
    Handler m_handler;
    QList<Request> m_requests;
    QHash<QTcpSocket *, Connection> m_state;
    QList<std::pair<QTcpSocket *, Response>> m_held;
    int m_connections = 0;
};
