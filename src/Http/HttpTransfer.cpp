// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpTransfer.h"

#include "HttpConnector.h"

#include <QTcpSocket>

namespace Linkpace {

HttpTransfer::HttpTransfer(const QUrl &url, int idleTimeoutMs, QObject *parent)
    : QObject(parent), m_url(url)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        setError(QStringLiteral("Timed out: no data for %1 s").arg(m_idle.interval() / 1000.0));
        end(true);
    });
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
    setError(QStringLiteral("Operation canceled"));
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
        if (!socket) {
            fail(m_connector->errorString());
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
    if (m_socket->write(bytes.data(), bytes.size()) >= 0)
        return true;
    fail(m_socket->errorString());
    return false;
}

void HttpTransfer::finish()
{
    end(false);
}

void HttpTransfer::fail(const QString &error)
{
    setError(error);
    end(false);
}

void HttpTransfer::setError(const QString &error)
{
    // The first cause is the one told; a finished transfer keeps its outcome.
    if (!m_finished && !m_error)
        m_error = error;
}

void HttpTransfer::end(bool aborted)
{
    if (m_finished)
        return;
    m_finished = true;
    m_idle.stop();
    m_connector.reset();
    finishing(aborted);
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    Q_EMIT finished();
}

} // namespace Linkpace
