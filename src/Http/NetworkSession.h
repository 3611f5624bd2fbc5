// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Linkpace {

class HttpTransfer;

// HTTP transfers on a thread of their own (the session's serial queue): every callback below
// runs on that thread, never on the caller's. Callable from any thread; requests start in the
// order they are asked for. Each runs on a connection of its own (HttpTransfer), with no limit
// per host: no cache, no cookies; bodies are asked for in identity encoding, so counted bytes
// are the bytes on the wire; a redirect to another scheme is refused; https peers are verified.
class NetworkSession final : public QObject
{
    Q_OBJECT

public:
    explicit NetworkSession(const QString &threadName);
    ~NetworkSession() override;

    struct Reply
    {
        QByteArray data;
        int httpStatus = 0;
        // Absent on success: a 2xx status and the whole body within the size limit.
        std::optional<QString> error;
    };
    using Completion = std::function<void(const Reply &reply)>;
    using ByteCount = std::function<void(qint64 bytes)>;
    // Runs once as a transfer ends, however it ends (done, failed or aborted), with whether any
    // of its body bytes moved.
    using Ended = std::function<void(bool movedBytes)>;

    // A GET of an http or https address whose body is kept, at most `maxBytes` of it (more, or
    // a length announcing more, is an error as soon as it is known; the answer's head is bounded
    // too). It fails when no data moves for `idleTimeoutMs`, and when it is not done after
    // `totalTimeoutMs`; its connection is closed then.
    void fetch(const QUrl &url, qint64 maxBytes, Completion completion, int idleTimeoutMs,
               int totalTimeoutMs);
    // A GET whose body is read and dropped; `received` runs with the body bytes of every batch
    // read. The transfer gives up after `timeoutMs` without data; an answer other than a
    // success ends it, its body not counted. `ended` (may be empty) runs as it ends.
    void download(const QUrl &url, int timeoutMs, ByteCount received, Ended ended = {});
    // A POST of `payload` (shared, not copied); `sent` runs with the body bytes the peer
    // acknowledged since its last call. The transfer gives up after `timeoutMs` without progress;
    // its answer is dropped. `ended` (may be empty) runs as it ends.
    void upload(const QUrl &url, const QByteArray &payload, int timeoutMs, ByteCount sent,
                Ended ended = {});
    // Aborts every running transfer; their callbacks stop (a fetch completes with an error).
    void cancelAll();

    // Aborts every transfer and ends the session's thread; later requests are dropped. Runs by
    // itself when the application is about to quit, and at destruction.
    void stop();

private:
    // Runs `work` on the session's thread, given the session's context there.
    void onThread(std::function<void(QObject *context)> work);
    void abortAll();
    // Runs `transfer`, kept until it finishes; then `ended`, told whether `counted` saw bytes.
    void start(HttpTransfer *transfer, const std::shared_ptr<bool> &counted = {}, Ended ended = {});
    // `count`, also noting in `counted` that bytes moved.
    static ByteCount noting(ByteCount count, const std::shared_ptr<bool> &counted);

    QThread m_thread;
    QMutex m_contextMutex; // guards m_context, which stop() takes away
    QObject *m_context = nullptr; // lives on m_thread; parent of the transfers
    QSet<HttpTransfer *> m_transfers; // touched on m_thread only
};

} // namespace Linkpace
