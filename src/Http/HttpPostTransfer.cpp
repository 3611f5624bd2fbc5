// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpPostTransfer.h"

#include "HttpWire.h"
#include "Net/TcpStatistics.h"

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
// The answer is read a slice at a time, and at most so much at one wake-up: a peer that answers
// without end can neither fill the memory nor keep the thread from its other work.
constexpr qint64 kAnswerSliceBytes = 16 * 1024;
constexpr qint64 kAnswerBytesPerWake = 1024 * 1024;

} // namespace

HttpPostTransfer::HttpPostTransfer(const QUrl &url, const QByteArray &payload, int idleTimeoutMs,
                                   ByteCount acknowledged, QObject *parent)
    : HttpTransfer(url, idleTimeoutMs, parent)
    , m_payload(payload)
    , m_acknowledged(std::move(acknowledged))
{
    m_ackPoll.setInterval(kAckPollMs);
    connect(&m_ackPoll, &QTimer::timeout, this, [this] {
        countAcknowledged();
        finishWhenDone();
    });
}

HttpPostTransfer::~HttpPostTransfer() = default;

void HttpPostTransfer::connected()
{
    QTcpSocket *const peer = socket();
    // A TLS socket decrypts ahead into its own buffer: no more than a wake-up's worth.
    peer->setReadBufferSize(kAnswerBytesPerWake / 4);
    const auto wrote = [this] {
        madeProgress();
        countAcknowledged();
        topUp();
        finishWhenDone();
    };
    connect(peer, &QIODevice::bytesWritten, this, wrote);
    // A TLS socket tells of its encrypted bytes leaving apart.
    if (auto *tls = qobject_cast<QSslSocket *>(peer))
        connect(tls, &QSslSocket::encryptedBytesWritten, this, wrote);
    connect(peer, &QIODevice::readyRead, this, &HttpPostTransfer::readAnswer);
    connect(peer, &QAbstractSocket::disconnected, this, &HttpPostTransfer::finish);
    connect(peer, &QAbstractSocket::errorOccurred, this, &HttpPostTransfer::finish);

    // The type any HTTP client sends for a bare POST body.
    const QByteArray head =
        HttpWire::requestHead("POST", url(),
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                  + QByteArray::number(m_payload.size()) + "\r\n");
    // After a TLS handshake the socket's count starts above zero.
    m_ackedBeforeHead = TcpStatistics::bytesAcked(peer->socketDescriptor()).value_or(0);
    m_headBytes = head.size();
    if (!send(head))
        return;
    topUp();
    if (!isFinished())
        m_ackPoll.start();
}

void HttpPostTransfer::topUp()
{
    // A TLS socket holds what it was given twice: to encrypt, and encrypted.
    const auto *tls = qobject_cast<const QSslSocket *>(socket());
    while (!isFinished() && m_handedOver < m_payload.size()
           && socket()->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0) < kSliceBytes) {
        const qint64 slice = std::min(kSliceBytes, m_payload.size() - m_handedOver);
        if (!send(QByteArrayView(m_payload).sliced(m_handedOver, slice)))
            return;
        m_handedOver += slice;
    }
}

void HttpPostTransfer::countAcknowledged()
{
    // Once the socket is closed, its descriptor's number may already be another's.
    QTcpSocket *const peer = socket();
    if (m_headBytes == 0 || peer->state() != QAbstractSocket::ConnectedState || !peer->isValid())
        return;
    const std::optional<quint64> acked = TcpStatistics::bytesAcked(peer->socketDescriptor());
    if (!acked)
        return;
    // Over TLS the count also holds the records' framing; never more than the body given.
    const qint64 body = std::clamp<qint64>(qint64(*acked) - qint64(m_ackedBeforeHead) - m_headBytes,
                                           0, m_handedOver);
    if (body <= m_counted)
        return;
    madeProgress();
    const qint64 bytes = body - m_counted;
    m_counted = body;
    m_acknowledged(bytes);
}

void HttpPostTransfer::readAnswer()
{
    madeProgress();
    // The peer acknowledged what it took before it answered: count it while the connection is
    // open, for a plain socket closes itself when a read meets the peer's close.
    countAcknowledged();
    // What is left for now comes with the socket's next news (a plain socket's notifier fires
    // while the kernel holds data).
    char slice[kAnswerSliceBytes];
    for (qint64 budget = kAnswerBytesPerWake; budget > 0 && !isFinished();) {
        const qint64 read = socket()->read(slice, kAnswerSliceBytes);
        if (read <= 0)
            break;
        budget -= read;
        takeAnswer(QByteArrayView(slice, read));
    }
    if (!isFinished() && socket()->state() == QAbstractSocket::UnconnectedState)
        finish();
}

void HttpPostTransfer::takeAnswer(QByteArrayView bytes)
{
    if (httpStatus() != 0) {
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
        setHttpStatus(head ? head->status : 1);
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
    if (m_answered && (httpStatus() >= 300 || m_counted == m_payload.size()))
        finish();
}

void HttpPostTransfer::finishing(bool aborted)
{
    m_ackPoll.stop();
    // The peer answered after it took the body: the last acknowledgements are in.
    if (!aborted && socket())
        countAcknowledged();
}

} // namespace Linkpace
