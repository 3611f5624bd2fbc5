#pragma once

#include "Util/HttpTransfer.h"

#include <QByteArray>

namespace Linkpace {

// One HTTP/1.1 GET whose body is read and dropped. `received` runs
// with the body bytes of every batch read (never the head, the chunk framing or the body of an
// error or a redirect). Bodies with a length, chunked or ending with the connection are read;
// a redirect is followed a few times, to the same scheme only; any other answer but a success
// ends the transfer. https peers are verified like any TLS connection. The transfer gives up
// after `idleTimeoutMs` without data.
class HttpGetTransfer final : public HttpTransfer
{
    Q_OBJECT

public:
    HttpGetTransfer(const QUrl &url, int idleTimeoutMs, ByteCount received,
                    QObject *parent = nullptr);
    ~HttpGetTransfer() override;

private:
    enum class Framing { Head, Length, Chunked, UntilClose, Done };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    void connected() override;
    void readSocket();
    // Each takes what it can from the start of `bytes`. takeHead: false when this connection is
    // read no further; takeChunked: false on broken framing, adding chunk data to `body`.
    bool takeHead(QByteArrayView &bytes);
    bool takeChunked(QByteArrayView &bytes, qint64 &body);
    // Takes what is left of a body or chunk into `body`; true when all of it came.
    bool takeData(QByteArrayView &bytes, qint64 &body);
    void count(qint64 bytes);
    void updateBatchSize();
    void peerGone();

    const ByteCount m_received;
    QByteArray m_line; // a head or chunk line while it comes in
    Framing m_framing = Framing::Head;
    ChunkPart m_chunkPart = ChunkPart::Size;
    qint64 m_bodyLeft = 0; // of a body with a length, or of the current chunk
    qint64 m_batchSize = 0; // what the kernel gathers before the socket is read
    int m_redirects = 0;
};

} // namespace Linkpace
