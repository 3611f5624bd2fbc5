// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpConnector.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace Linkpace {

namespace {

bool isTls(const QUrl &url)
{
    return url.scheme() == QLatin1String("https");
}

// Dropped sockets go later: one of them may be telling us something right now.
void drop(std::unique_ptr<QTcpSocket> socket, QObject *listener)
{
    socket->disconnect(listener);
    socket->abort();
    socket.release()->deleteLater();
}

} // namespace

HttpConnector::HttpConnector(const QUrl &url, Connected connected, QObject *parent)
    : QObject(parent), m_url(url), m_connected(std::move(connected))
{
    m_nextAttempt.setSingleShot(true);
    m_nextAttempt.setInterval(kAttemptSpacingMs);
    connect(&m_nextAttempt, &QTimer::timeout, this, &HttpConnector::addAttempt);
}

HttpConnector::~HttpConnector()
{
    dropAttempts();
}

void HttpConnector::start()
{
    addAttempt();
}

void HttpConnector::addAttempt()
{
    ++m_attemptsMade;
    auto socket = isTls(m_url) ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    QTcpSocket *const attempt = socket.get();
    // The spacing counts from the SYN, not from the start of the name's lookup.
    connect(attempt, &QAbstractSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState state) {
                if (state == QAbstractSocket::ConnectingState && m_attemptsMade < kMaxAttempts
                    && !m_nextAttempt.isActive())
                    m_nextAttempt.start();
            });
    connect(attempt, &QAbstractSocket::connected, this,
            [this, attempt] { connectedAttempt(attempt); });
    connect(attempt, &QAbstractSocket::errorOccurred, this,
            [this, attempt] { failedAttempt(attempt); });
    m_attempts.push_back(std::move(socket));
    // Plain sockets are unbuffered: bytes go straight between the kernel and the transfer's
    // memory, without a copy through the socket's buffers (TLS needs its own).
    if (isTls(m_url))
        attempt->connectToHost(m_url.host(), quint16(m_url.port(443)));
    else
        attempt->connectToHost(m_url.host(), quint16(m_url.port(80)),
                               QIODevice::ReadWrite | QIODevice::Unbuffered);
}

std::unique_ptr<QTcpSocket> HttpConnector::takeAttempt(QTcpSocket *socket)
{
    const auto found =
        std::find_if(m_attempts.begin(), m_attempts.end(),
                     [socket](const auto &attempt) { return attempt.get() == socket; });
    std::unique_ptr<QTcpSocket> attempt = std::move(*found);
    m_attempts.erase(found);
    return attempt;
}

void HttpConnector::failedAttempt(QTcpSocket *socket)
{
    // The others may still connect: a limit on the peer's side may refuse only some, or the
    // descriptors may run out for one. A refusal of them all ends the connection.
    m_error = socket->errorString();
    drop(takeAttempt(socket), this);
    if (m_attempts.empty())
        handOver(nullptr);
}

void HttpConnector::connectedAttempt(QTcpSocket *socket)
{
    std::unique_ptr<QTcpSocket> connected = takeAttempt(socket);
    connected->disconnect(this);
    dropAttempts();
    if (!isTls(m_url)) {
        handOver(std::move(connected));
        return;
    }
    // The handshake runs on the winner only; its peer is verified against the URL's host.
    auto *const tls = static_cast<QSslSocket *>(connected.get());
    connect(tls, &QSslSocket::encrypted, this, [this] {
        m_handshaking->disconnect(this);
        handOver(std::move(m_handshaking));
    });
    connect(tls, &QAbstractSocket::errorOccurred, this, [this, tls] {
        m_error = tls->errorString();
        handOver(nullptr);
    });
    m_handshaking = std::move(connected);
    tls->startClientEncryption();
}

void HttpConnector::handOver(std::unique_ptr<QTcpSocket> socket)
{
    if (!socket)
        dropAttempts();
    // Last: the receiver may delete us.
    m_connected(std::move(socket));
}

void HttpConnector::dropAttempts()
{
    m_nextAttempt.stop();
    for (std::unique_ptr<QTcpSocket> &attempt : m_attempts)
        drop(std::move(attempt), this);
    m_attempts.clear();
    if (m_handshaking)
        drop(std::move(m_handshaking), this);
}

} // namespace Linkpace
