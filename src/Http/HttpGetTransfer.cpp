// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpGetTransfer.h"

#include <QTcpSocket>

#include <sys/socket.h>

#include <algorithm>
#include <bit>

namespace Linkpace {

namespace {

// What the kernel gathers before the socket is read: a fast link then costs a wake-up per
// quarter megabyte, not per packet. A slower transfer gathers what it receives in 50 ms at most:
// what waits unread when it is stopped is not counted, and twenty transfers sharing 100 Mbit/s
// would leave a fiftieth of a speed-test phase there.
constexpr qint64 kBatchBytes = 256 * 1024;
constexpr qint64 kBatchMs = 50;
// A body's tail shorter than a batch plus this is read as it comes: over TLS, part of it may
// already sit undecrypted in the socket's buffer, out of the kernel's count.
constexpr qint64 kTailSlackBytes = 64 * 1024;
// The most read at once, and the most a TLS socket keeps decrypted.
constexpr qint64 kReadBytes = 1024 * 1024;
constexpr int kMaxRedirects = 5;

// Room for one read, shared by the transfers of a thread: they read one after the other.
char *readBuffer()
{
    thread_local const std::unique_ptr<char[]> buffer(new char[kReadBytes]);
    return buffer.get();
}

} // namespace

HttpGetTransfer::HttpGetTransfer(const QUrl &url, int idleTimeoutMs, ByteCount received,
                                 QObject *parent)
    : HttpTransfer(url, idleTimeoutMs, parent), m_received(std::move(received))
{ }

HttpGetTransfer::~HttpGetTransfer() = default;

void HttpGetTransfer::connected()
{
    m_framing = Framing::Head;
    m_batchSize = 1; // a new socket's
    m_bodyBytes = 0;
    m_receiving.start();
    QTcpSocket *const peer = socket();
    peer->setReadBufferSize(kReadBytes);
    connect(peer, &QIODevice::readyRead, this, &HttpGetTransfer::readSocket);
    connect(peer, &QAbstractSocket::disconnected, this, &HttpGetTransfer::peerGone);
    connect(peer, &QAbstractSocket::errorOccurred, this, &HttpGetTransfer::peerGone);
    // A kept body is a document from a web service, which may turn away a request that names
    // no client; the platform's client named itself so.
    send(HttpWire::requestHead("GET", url(), keeping() ? "User-Agent: Mozilla/5.0\r\n" : ""));
}

void HttpGetTransfer::readSocket()
{
    madeProgress();
    QTcpSocket *const peer = socket();
    char *const buffer = readBuffer();
    while (!isFinished() && socket() == peer) {
        const qint64 read = peer->read(buffer, kReadBytes);
        if (read == 0)
            return;
        if (read < 0) {
            // An unbuffered socket tells of the peer's close only here.
            closed();
            return;
        }
        QByteArrayView bytes(buffer, read);
        qint64 body = 0;
        while (!bytes.isEmpty() && m_framing != Framing::Done) {
            switch (m_framing) {
            case Framing::Head:
                if (!takeHead(bytes))
                    return; // ended, or went on to a redirect's target
                break;
            case Framing::Length:
                if (takeData(bytes, body))
                    m_framing = Framing::Done;
                break;
            case Framing::Chunked:
                switch (m_chunked.take(bytes, body, keeping() ? &m_body : nullptr)) {
                case HttpWire::ChunkedBody::State::More:
                    break;
                case HttpWire::ChunkedBody::State::Done:
                    m_framing = Framing::Done;
                    break;
                case HttpWire::ChunkedBody::State::Broken:
                    count(body);
                    fail(QStringLiteral("The answer's chunks are broken"));
                    return;
                }
                break;
            case Framing::UntilClose:
                if (keeping())
                    m_body += bytes;
                body += bytes.size();
                bytes = {};
                break;
            case Framing::Done:
                break;
            }
        }
        count(body);
        // Checked at every read, so no more than a read beyond the limit is ever held.
        if (keeping() && m_body.size() > m_maxKeptBytes) {
            m_body.clear();
            fail(QStringLiteral("Reply larger than the limit"));
        } else if (m_framing == Framing::Done) {
            finish();
        } else if (!isFinished()) {
            updateBatchSize();
        }
    }
}

bool HttpGetTransfer::takeHead(QByteArrayView &bytes)
{
    const qsizetype before = m_head.size();
    m_head += bytes;
    // The empty line may have begun in an earlier read.
    const qsizetype end = m_head.indexOf("\r\n\r\n", std::max<qsizetype>(0, before - 3));
    if (end < 0) {
        bytes = {};
        if (m_head.size() <= HttpWire::kMaxAnswerHeadBytes)
            return true;
        fail(QStringLiteral("The answer's head is longer than %1 bytes")
                 .arg(HttpWire::kMaxAnswerHeadBytes));
        return false;
    }
    bytes = bytes.last(m_head.size() - end - 4);
    const std::optional<HttpWire::AnswerHead> head =
        HttpWire::parseAnswerHead(QByteArrayView(m_head).first(end));
    m_head.clear();
    if (!head) {
        fail(QStringLiteral("The answer is not HTTP"));
        return false;
    }
    const int status = head->status;
    setHttpStatus(status);
    if (status < 200)
        return true; // an interim answer; the real one follows
    if (status >= 300 && status < 400 && !head->location.isEmpty()) {
        const QUrl target = url().resolved(QUrl::fromEncoded(head->location));
        if (target.isValid() && target.scheme() == url().scheme()
            && ++m_redirects <= kMaxRedirects) {
            connectTo(target);
            return false;
        }
    }
    if (status >= 300) {
        finish(); // its body is no test data; the status tells the rest
        return false;
    }
    if (keeping() && head->contentLength && *head->contentLength > m_maxKeptBytes) {
        fail(QStringLiteral("Reply larger than the limit"));
        return false;
    }
    m_body.clear();
    if (status == 204 || status == 304) {
        m_framing = Framing::Done;
    } else if (head->chunked) {
        m_framing = Framing::Chunked;
        m_chunked = {};
    } else if (head->contentLength) {
        m_bodyLeft = *head->contentLength;
        m_framing = m_bodyLeft == 0 ? Framing::Done : Framing::Length;
    } else {
        m_framing = Framing::UntilClose;
    }
    return true;
}

bool HttpGetTransfer::takeData(QByteArrayView &bytes, qint64 &body)
{
    const qint64 take = std::min<qint64>(bytes.size(), m_bodyLeft);
    if (keeping())
        m_body += bytes.first(take);
    bytes = bytes.sliced(take);
    m_bodyLeft -= take;
    body += take;
    return m_bodyLeft == 0;
}

void HttpGetTransfer::count(qint64 bytes)
{
    m_bodyBytes += bytes;
    if (bytes > 0 && !isFinished() && m_received)
        m_received(bytes);
}

void HttpGetTransfer::updateBatchSize()
{
    // Only bytes known to come may be waited for: a peer that keeps the connection open after
    // the answer would otherwise leave its end unread. The close ends a body without framing.
    const qint64 ahead = m_framing == Framing::Length ? m_bodyLeft
        : m_framing == Framing::Chunked               ? m_chunked.dataLeft()
                                                      : 0;
    // In powers of two, so that the setting changes seldom.
    const qint64 inBatchTime = std::bit_floor(
        quint64(m_bodyBytes * kBatchMs / std::max<qint64>(m_receiving.elapsed(), 1)));
    const qint64 bytes = m_framing == Framing::UntilClose || ahead >= kBatchBytes + kTailSlackBytes
        ? std::clamp<qint64>(inBatchTime, 1, kBatchBytes)
        : 1;
    if (bytes == m_batchSize)
        return;
    m_batchSize = bytes;
    // The kernel wakes the reader only once this much has come, or the peer closed.
    const int lowWater = int(bytes);
    ::setsockopt(int(socket()->socketDescriptor()), SOL_SOCKET, SO_RCVLOWAT, &lowWater,
                 sizeof lowWater);
}

void HttpGetTransfer::peerGone()
{
    // What the socket read before the close is still the body's.
    if (socket()->bytesAvailable() > 0)
        readSocket();
    closed();
}

void HttpGetTransfer::closed()
{
    if (isFinished())
        return;
    if (m_framing == Framing::UntilClose)
        finish();
    else
        fail(QStringLiteral("The connection closed before the answer ended"));
}

} // namespace Linkpace
