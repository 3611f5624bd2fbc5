#include "HttpPostTransfer.h"

#include "Platform/Net/TcpStatistics.h"
#include "Util/HttpConnector.h"
#include "Util/HttpWire.h"

#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace Linkpace {

namespace {

// The payload is handed over a slice at a time, and the socket keeps at most about two slices
// of it: a plain socket writes straight to the kernel and keeps only what the kernel refused,
// so the payload is hardly copied; a TLS socket keeps what it has yet to encrypt or send.
constexpr qint64 kSliceBytes = 64 * 1024;
// How often acknowledgements are looked at besides the socket's own news: writes to a plain
// socket complete in the kernel and tell of nothing. Often enough for a live chart.
constexpr int kAckPollMs = 50;

} // namespace

HttpPostTransfer::HttpPostTransfer(const QUrl &url, const QByteArray &payload, int idleTimeoutMs,
                                   ByteCount acknowledged, QObject *parent)
    : QObject(parent), m_url(url), m_payload(payload), m_acknowledged(std::move(acknowledged))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, &HttpPostTransfer::abort);
    m_ackPoll.setInterval(kAckPollMs);
    connect(&m_ackPoll, &QTimer::timeout, this, [this] {
        countAcknowledged();
        finishWhenDone();
    });
}

HttpPostTransfer::~HttpPostTransfer() = default;

void HttpPostTransfer::start()
{
    m_connector =
        std::make_unique<HttpConnector>(m_url, [this](std::unique_ptr<QTcpSocket> socket) {
            if (!socket) {
                finish();
                return;
            }
            m_socket = std::move(socket);
            const auto wrote = [this] {
                m_idle.start();
                countAcknowledged();
                topUp();
                finishWhenDone();
            };
            connect(m_socket.get(), &QIODevice::bytesWritten, this, wrote);
            // A TLS socket tells of its encrypted bytes leaving apart.
            if (auto *tls = qobject_cast<QSslSocket *>(m_socket.get()))
                connect(tls, &QSslSocket::encryptedBytesWritten, this, wrote);
            connect(m_socket.get(), &QIODevice::readyRead, this, &HttpPostTransfer::readAnswer);
            connect(m_socket.get(), &QAbstractSocket::disconnected, this,
                    &HttpPostTransfer::finish);
            connect(m_socket.get(), &QAbstractSocket::errorOccurred, this,
                    &HttpPostTransfer::finish);
            sendHead();
        });
    m_idle.start();
    m_connector->start();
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
    // The type any HTTP client sends for a bare POST body.
    const QByteArray head =
        HttpWire::requestHead("POST", m_url,
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                  + QByteArray::number(m_payload.size()) + "\r\n");
    // After a TLS handshake the socket's count starts above zero.
    m_ackedBeforeHead = TcpStatistics::bytesAcked(m_socket->socketDescriptor()).value_or(0);
    m_headBytes = head.size();
    if (!send(head.constData(), head.size()))
        return;
    topUp();
    if (!m_finished)
        m_ackPoll.start();
}

void HttpPostTransfer::topUp()
{
    // A TLS socket holds what it was given twice: to encrypt, and encrypted.
    const auto *tls = qobject_cast<const QSslSocket *>(m_socket.get());
    while (!m_finished && m_handedOver < m_payload.size()
           && m_socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) < kSliceBytes) {
        const qint64 slice = std::min(kSliceBytes, m_payload.size() - m_handedOver);
        if (!send(m_payload.constData() + m_handedOver, slice))
            return;
        m_handedOver += slice;
    }
}

bool HttpPostTransfer::send(const char *data, qint64 size)
{
    // A plain socket whose write meets the peer's reset tells of it only here.
    if (m_socket->write(data, size) >= 0)
        return true;
    finish();
    return false;
}

void HttpPostTransfer::countAcknowledged()
{
    // Once the socket is closed, its descriptor's number may already be another's.
    if (m_headBytes == 0 || m_socket->state() != QAbstractSocket::ConnectedState
        || !m_socket->isValid())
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
    // The peer acknowledged what it took before it answered: count it while the connection is
    // open, for a plain socket closes itself when a read meets the peer's close.
    countAcknowledged();
    takeAnswer(m_socket->readAll());
    if (!m_finished && m_socket->state() == QAbstractSocket::UnconnectedState)
        finish();
}

void HttpPostTransfer::takeAnswer(const QByteArray &bytes)
{
    if (m_httpStatus != 0) {
        if (m_answerBodyLeft)
            *m_answerBodyLeft -= bytes.size();
    } else {
        m_answer += bytes;
        const qsizetype end = m_answer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_answer.size() > HttpWire::kMaxAnswerHeadBytes)
                abort();
            return;
        }
        const std::optional<HttpWire::AnswerHead> head =
            HttpWire::parseAnswerHead(QByteArrayView(m_answer).first(end));
        m_httpStatus = head ? head->status : 1;
        if (head && head->contentLength)
            m_answerBodyLeft = *head->contentLength - (m_answer.size() - end - 4);
        m_answer.clear();
    }
    // An answer without a length ends when the peer closes.
    if (m_answerBodyLeft && *m_answerBodyLeft <= 0) {
        m_answered = true;
        finishWhenDone();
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
    m_ackPoll.stop();
    m_connector.reset();
    // The peer answered after it took the body: the last acknowledgements are in.
    if (m_socket) {
        countAcknowledged();
        m_socket->disconnect(this);
        m_socket->abort();
    }
    Q_EMIT finished();
}

} // namespace Linkpace
