// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace Linkpace {

class HttpConnector;

// One HTTP/1.1 request over a connection of its own (HttpConnector), run on the thread the
// object lives on; every callback and signal comes on that thread. The transfer gives up after
// its idle time without progress. `finished` comes once, whatever the outcome, also after
// abort().
class HttpTransfer : public QObject
{
    Q_OBJECT

public:
    using ByteCount = std::function<void(qint64 bytes)>;

    ~HttpTransfer() override;

    void start();
    // Closes the connection at once: nothing more is sent, read or counted.
    void abort();
    // The (last) answer's status; 0 until a whole answer head arrived.
    int httpStatus() const { return m_httpStatus; }
    // Why the transfer ended without its whole answer (aborted, timed out, the connection
    // failed or closed early, the answer broken or too large); absent otherwise.
    const std::optional<QString> &error() const { return m_error; }

Q_SIGNALS:
    void finished();

protected:
    HttpTransfer(const QUrl &url, int idleTimeoutMs, QObject *parent);

    const QUrl &url() const { return m_url; }
    QTcpSocket *socket() const { return m_socket.get(); }
    bool isFinished() const { return m_finished; }
    void setHttpStatus(int status) { m_httpStatus = status; }
    // Starts the idle time anew.
    void madeProgress() { m_idle.start(); }

    // Connects to `url`, dropping the connection there was (a redirect's target); connected()
    // runs once a request can be sent, a failed connection finishes the transfer.
    void connectTo(const QUrl &url);
    // False when the socket refused the bytes, which finishes the transfer: a plain socket
    // whose write meets the peer's reset tells of it only here.
    bool send(QByteArrayView bytes);
    void finish();
    // Finishes the transfer as failed for `error`.
    void fail(const QString &error);

    virtual void connected() = 0;
    // Runs once as the transfer finishes, while its socket (if it got one) is still open.
    virtual void finishing(bool aborted) { Q_UNUSED(aborted) }

private:
    void end(bool aborted);
    void setError(const QString &error);

    QUrl m_url;
    std::unique_ptr<HttpConnector> m_connector;
    std::unique_ptr<QTcpSocket> m_socket;
    QTimer m_idle;
    int m_httpStatus = 0;
    bool m_finished = false;
    std::optional<QString> m_error;
};

} // namespace Linkpace
