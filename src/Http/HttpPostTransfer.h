// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HttpTransfer.h"

#include <QByteArray>
#include <QTimer>

#include <optional>

namespace Linkpace {

// One HTTP/1.1 POST of a payload. The payload is shared, not copied: it is handed to the
// socket in slices as the socket drains. `acknowledged` runs with the body bytes the peer
// acknowledged since its previous call (what crossed the link, not what sits in a send
// buffer). The answer is read and dropped; a redirect is not followed, the body having been
// sent by then. https peers are verified like any TLS connection. The transfer gives up after
// `idleTimeoutMs` without progress.
class HttpPostTransfer final : public HttpTransfer
{
    Q_OBJECT

public:
    HttpPostTransfer(const QUrl &url, const QByteArray &payload, int idleTimeoutMs,
                     ByteCount acknowledged, QObject *parent = nullptr);
    ~HttpPostTransfer() override;

private:
    void connected() override;
    void finishing(bool aborted) override;
    void topUp();
    void countAcknowledged();
    void readAnswer();
    void takeAnswer(QByteArrayView bytes);
    void finishWhenDone();

    const QByteArray m_payload;
    const ByteCount m_acknowledged;
    QTimer m_ackPoll;
    QByteArray m_answer; // the answer's head while it comes in
    qint64 m_headBytes = 0;
    quint64 m_ackedBeforeHead = 0; // the handshakes' share of the socket's count
    qint64 m_handedOver = 0; // body bytes given to the socket
    qint64 m_counted = 0; // body bytes reported as acknowledged
    std::optional<qint64> m_answerBodyLeft; // absent: head not complete, or no length given
    bool m_answered = false; // the whole answer is in
};

} // namespace Linkpace
