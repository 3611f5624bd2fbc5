// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpTransfer.h"
#include "HttpWire.h"

#include <QByteArray>
#include <QElapsedTimer>

namespace Linkpace {

// One HTTP/1.1 GET whose body is read and dropped, or kept (keepBody). `received` (may be
// empty) runs with the body bytes of every batch read (never the head, the chunk framing or the
// body of an error or a redirect). Bodies with a length, chunked or ending with the connection
// are read; a redirect is followed a few times, to the same scheme only; any other answer but a
// success ends the transfer. https peers are verified like any TLS connection. The transfer
// gives up after `idleTimeoutMs` without data. Whatever the peer sends, the transfer holds at
// most its head limit, a read and the kept body's limit.
class HttpGetTransfer final : public HttpTransfer
{
    Q_OBJECT

public:
    HttpGetTransfer(const QUrl &url, int idleTimeoutMs, ByteCount received,
                    QObject *parent = nullptr);
    ~HttpGetTransfer() override;

    // Keeps the body of a success, at most `maxBytes` of it: a longer one, or one announced as
    // longer, fails the transfer as soon as that is known. Before start().
    void keepBody(qint64 maxBytes) { m_maxKeptBytes = maxBytes; }
    // The kept body; whole when the transfer finished with a success and no error.
    const QByteArray &body() const { return m_body; }

private:
    enum class Framing { Head, Length, Chunked, UntilClose, Done };

    void connected() override;
    void readSocket();
    // Takes what it can from the start of `bytes`; false when this connection is read no
    // further.
    bool takeHead(QByteArrayView &bytes);
    // Takes what is left of a body with a length into `body`; true when all of it came.
    bool takeData(QByteArrayView &bytes, qint64 &body);
    void count(qint64 bytes);
    void updateBatchSize();
    void peerGone();
    // The peer closed: the end of a body without framing, else an answer cut short.
    void closed();
    bool keeping() const { return m_maxKeptBytes >= 0; }

    const ByteCount m_received;
    QByteArray m_head; // while it comes in
    Framing m_framing = Framing::Head;
    HttpWire::ChunkedBody m_chunked;
    qint64 m_bodyLeft = 0; // of a body with a length
    qint64 m_batchSize = 0; // what the kernel gathers before the socket is read
    qint64 m_bodyBytes = 0; // read on this connection
    QElapsedTimer m_receiving; // since the connection was made
    int m_redirects = 0;
    qint64 m_maxKeptBytes = -1; // -1: the body is dropped
    QByteArray m_body;
};

} // namespace Linkpace
