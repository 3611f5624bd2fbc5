#include "HttpPostTransfer.h"

#include "Platform/Net/TcpStatistics.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace Linkpace {

namespace {

// The most of the payload the socket holds at a time: large, so that a fast link is fed with
// few wake-ups; bounded, so that many transfers of a large payload stay small in memory.
constexpr qint64 kSliceBytes = 512 * 1024;
// How often the acknowledgements of a body's tail are looked at after an early answer, when
// the socket has nothing more to say.
constexpr int kTailPollMs = 5;
// An answer head longer than this is not an answer to a POST.
constexpr qsizetype kMaxAnswerHeadBytes = 64 * 1024;

QByteArray requestHead(const QUrl &url, qint64 bodySize)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    // The type any HTTP client sends for a bare POST body.
    return "POST " + target + " HTTP/1.1\r\nHost: " + host
        + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
        + QByteArray::number(bodySize)
        + "\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

} // namespace

HttpPostTransfer::HttpPostTransfer(const QUrl &url, const QByteArray &payload, int idleTimeoutMs,
                                   ByteCount acknowledged, QObject *parent)
    : QObject(parent), m_url(url), m_payload(payload), m_acknowledged(std::move(acknowledged))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, &HttpPostTransfer::abort);
    m_tail.setInterval(kTailPollMs);
    connect(&m_tail, &QTimer::timeout, this, [this] {
        countAcknowledged();
        finishWhenDone();
    });
}

HttpPostTransfer::~HttpPostTransfer() = default;

void HttpPostTransfer::start()
{
    const bool secure = m_url.scheme() == QLatin1String("https");
    if (secure) {
        auto *socket = new QSslSocket;
        m_socket.reset(socket);
        connect(socket, &QSslSocket::encrypted, this, &HttpPostTransfer::sendHead);
    } else {
        m_socket = std::make_unique<QTcpSocket>();
        connect(m_socket.get(), &QTcpSocket::connected, this, &HttpPostTransfer::sendHead);
    }
    connect(m_socket.get(), &QIODevice::bytesWritten, this, [this] {
        m_idle.start();
        countAcknowledged();
        topUp();
        finishWhenDone();
    });
    connect(m_socket.get(), &QIODevice::readyRead, this, &HttpPostTransfer::readAnswer);
    connect(m_socket.get(), &QAbstractSocket::disconnected, this, &HttpPostTransfer::finish);
    connect(m_socket.get(), &QAbstractSocket::errorOccurred, this, &HttpPostTransfer::finish);
    m_idle.start();
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    if (secure)
        static_cast<QSslSocket *>(m_socket.get())->connectToHostEncrypted(m_url.host(), port);
    else
        m_socket->connectToHost(m_url.host(), port);
}

void HttpPostTransfer::abort()
{
    if (m_finished)
        return;
    m_headBytes = 0; // counts no more
    finish();
}

void HttpPostTransfer::sendHead()
{
    const QByteArray head = requestHead(m_url, m_payload.size());
    // After a TLS handshake the socket's count starts above zero.
    m_ackedBeforeHead = TcpStatistics::bytesAcked(m_socket->socketDescriptor()).value_or(0);
    m_headBytes = head.size();
    m_socket->write(head);
    topUp();
}

void HttpPostTransfer::topUp()
{
    while (m_handedOver < m_payload.size() && m_socket->bytesToWrite() < kSliceBytes) {
        const qint64 slice = std::min(kSliceBytes, m_payload.size() - m_handedOver);
        m_socket->write(m_payload.constData() + m_handedOver, slice);
        m_handedOver += slice;
    }
}

void HttpPostTransfer::countAcknowledged()
{
    if (m_headBytes == 0)
        return;
    const std::optional<quint64> acked = TcpStatistics::bytesAcked(m_socket->socketDescriptor());
    if (!acked)
        return;
    // Over TLS the count also holds the records' framing; never more than the body given.
    const qint64 body = std::clamp<qint64>(qint64(*acked) - qint64(m_ackedBeforeHead) - m_headBytes,
                                           0, m_handedOver);
    if (body <= m_counted)
        return;
    m_idle.start();
    const qint64 bytes = body - m_counted;
    m_counted = body;
    m_acknowledged(bytes);
}

void HttpPostTransfer::readAnswer()
{
    m_idle.start();
    const QByteArray bytes = m_socket->readAll();
    if (m_httpStatus != 0) {
        if (m_answerBodyLeft)
            *m_answerBodyLeft -= bytes.size();
    } else {
        m_answer += bytes;
        const qsizetype end = m_answer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_answer.size() > kMaxAnswerHeadBytes)
                abort();
            return;
        }
        const QList<QByteArray> lines = m_answer.left(end).split('\n');
        m_httpStatus = std::max(1, lines.first().split(' ').value(1).toInt());
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0
                && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
                if (ok && length >= 0)
                    m_answerBodyLeft = length - (m_answer.size() - end - 4);
            }
        }
        m_answer.clear();
    }
    // An answer without a length ends when the peer closes.
    if (m_answerBodyLeft && *m_answerBodyLeft <= 0) {
        m_answered = true;
        countAcknowledged();
        finishWhenDone();
        if (!m_finished)
            m_tail.start();
    }
}

void HttpPostTransfer::finishWhenDone()
{
    // A peer may answer before it has taken the body (a server that drops it): a success lets
    // the body go on to its end, a refusal stops it.
    if (m_answered && (m_httpStatus >= 300 || m_counted == m_payload.size()))
        finish();
}

void HttpPostTransfer::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_idle.stop();
    m_tail.stop();
    // The peer answered after it took the body: the last acknowledgements are in.
    if (m_socket) {
        countAcknowledged();
        m_socket->disconnect(this);
        m_socket->abort();
    }
    Q_EMIT finished();
}

} // namespace Linkpace
