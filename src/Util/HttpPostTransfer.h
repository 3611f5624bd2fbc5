#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace Linkpace {

class HttpConnector;

// One HTTP/1.1 POST of a payload over a connection of its own, run on the thread the object
// lives on; every callback and signal comes on that thread. The payload is shared, not copied:
// it is handed to the socket in slices as the socket drains. `acknowledged` runs with the body
// bytes the peer acknowledged since its previous call (what crossed the link, not what sits in
// a send buffer). The answer is read and dropped; a redirect is not followed, the body having
// been sent by then. https peers are verified like any TLS connection. The transfer gives up
// after `idleTimeoutMs` without progress. `finished` comes once, whatever the outcome, also
// after abort().
class HttpPostTransfer final : public QObject
{
    Q_OBJECT

public:
    using ByteCount = std::function<void(qint64 bytes)>;

    HttpPostTransfer(const QUrl &url, const QByteArray &payload, int idleTimeoutMs,
                     ByteCount acknowledged, QObject *parent = nullptr);
    ~HttpPostTransfer() override;

    void start();
    // Closes the connection at once: nothing more is sent or counted.
    void abort();
    // The answer's status; 0 until a whole answer head arrived.
    int httpStatus() const { return m_httpStatus; }

Q_SIGNALS:
    void finished();

private:
    void sendHead();
    void topUp();
    // False when the socket refused the bytes, which ends the transfer.
    bool send(const char *data, qint64 size);
    void countAcknowledged();
    void readAnswer();
    void takeAnswer(const QByteArray &bytes);
    void finishWhenDone();
    void finish();

    const QUrl m_url;
    const QByteArray m_payload;
    const ByteCount m_acknowledged;
    std::unique_ptr<HttpConnector> m_connector;
    std::unique_ptr<QTcpSocket> m_socket;
    QTimer m_idle;
    QTimer m_ackPoll;
    QByteArray m_answer; // the answer's head while it comes in
    qint64 m_headBytes = 0;
    quint64 m_ackedBeforeHead = 0; // the handshakes' share of the socket's count
    qint64 m_handedOver = 0; // body bytes given to the socket
    qint64 m_counted = 0; // body bytes reported as acknowledged
    std::optional<qint64> m_answerBodyLeft; // absent: head not complete, or no length given
    int m_httpStatus = 0;
    bool m_answered = false; // the whole answer is in
    bool m_finished = false;
};

} // namespace Linkpace
