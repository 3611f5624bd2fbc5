/*
 * Base of the HTTP transfers that run over a TCP socket of their own. start() hands the URL to an
 * HttpConnector, whose callback either keeps the connected socket and calls connected(), or
 * finishes the transfer when no socket came. An idle timer started with each connection attempt
 * aborts the transfer when it fires. end() runs once: it stops the timer, drops the connector,
 * calls finishing(aborted), cuts the socket loose and emits finished().
 */
#include "HttpTransfer.h"

#include "Util/HttpConnector.h"

#include <QTcpSocket>

namespace Linkpace {

HttpTransfer::HttpTransfer(const QUrl &url, int idleTimeoutMs, QObject *parent)
    : QObject(parent), m_url(url)
{
    // One shot per start: it is started only in connectTo, and when it fires the transfer ends as
    // aborted.
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, &HttpTransfer::abort);
}

HttpTransfer::~HttpTransfer()
{
    // A connected socket tells of its close as it is destroyed, when this object is half gone.
    if (m_socket)
        m_socket->disconnect(this);
}

void HttpTransfer::start()
{
    connectTo(m_url);
}

void HttpTransfer::abort()
{
    end(true);
}

void HttpTransfer::connectTo(const QUrl &url)
{
    m_url = url;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater(); // it may be in the middle of telling us something
    }
    m_connector = std::make_unique<HttpConnector>(url, [this](std::unique_ptr<QTcpSocket> socket) {
        // A null socket means no connection was made; the transfer ends as not aborted.
        if (!socket) {
            finish();
            return;
        }
        m_socket = std::move(socket);
        connected();
    });
    m_idle.start();
    m_connector->start();
}

bool HttpTransfer::send(QByteArrayView bytes)
{
    // write() returns -1 on failure. Needs a connected socket, so it can only be called after
    // connected().
    if (m_socket->write(bytes.data(), bytes.size()) >= 0)
        return true;
    finish();
    return false;
}

void HttpTransfer::finish()
{
    end(false);
}

void HttpTransfer::end(bool aborted)
{
    // Makes ending happen once, so finished() is emitted only once however many paths reach here.
    if (m_finished)
        return;
    m_finished = true;
    m_idle.stop();
    // The connector is dropped first so that its callback cannot deliver a socket after the end.
    m_connector.reset();
    finishing(aborted);
    if (m_socket) {
        // Disconnected before the abort, so the socket's own close signals do not come back into
        // this object.
        m_socket->disconnect(this);
        m_socket->abort();
    }
    Q_EMIT finished();
}

} // namespace Linkpace
