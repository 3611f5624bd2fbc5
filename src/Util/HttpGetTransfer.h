#pragma once

#include "Util/HttpTransfer.h"
#include "Util/HttpWire.h"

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

    const ByteCount m_received;
    QByteArray m_head; // while it comes in
    Framing m_framing = Framing::Head;
    HttpWire::ChunkedBody m_chunked;
    qint64 m_bodyLeft = 0; // of a body with a length
    qint64 m_batchSize = 0; // what the kernel gathers before the socket is read
    int m_redirects = 0;
};

} // namespace Linkpace
