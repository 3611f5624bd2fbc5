// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace Linkpace {

// Opens the connection of one transfer to `url`'s host, on the thread the object lives on:
// plain TCP for http (unbuffered: reads and writes go straight to the kernel), TLS with the
// usual peer verification for https. While no TCP handshake
// has completed, another attempt starts beside the others every so often, because a full queue
// at the link's bottleneck (the tail of transfers just cancelled) drops SYNs and SYN-ACKs, and
// the kernel sends a lost one again only after a second: an eighth of a transfer phase. The
// first attempt that connects is kept; the others are dropped.
class HttpConnector final : public QObject
{
    Q_OBJECT

public:
    // Gets the socket, ready for a request, or null when the connection failed. It may delete
    // the connector.
    using Connected = std::function<void(std::unique_ptr<QTcpSocket> socket)>;

    HttpConnector(const QUrl &url, Connected connected, QObject *parent = nullptr);
    ~HttpConnector() override;

    void start();
    // Why the connection failed, once it did.
    QString errorString() const { return m_error; }

    // Spacing and number of the attempts.
    static constexpr int kAttemptSpacingMs = 200;
    static constexpr int kMaxAttempts = 5;

private:
    void addAttempt();
    std::unique_ptr<QTcpSocket> takeAttempt(QTcpSocket *socket);
    void failedAttempt(QTcpSocket *socket);
    void connectedAttempt(QTcpSocket *socket);
    void handOver(std::unique_ptr<QTcpSocket> socket);
    void dropAttempts();

    const QUrl m_url;
    const Connected m_connected;
    std::vector<std::unique_ptr<QTcpSocket>> m_attempts;
    std::unique_ptr<QTcpSocket> m_handshaking; // the winner, in its TLS handshake
    QTimer m_nextAttempt;
    int m_attemptsMade = 0;
    QString m_error;
};

} // namespace Linkpace
