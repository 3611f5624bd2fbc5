// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkSession.h"

#include "HttpGetTransfer.h"
#include "HttpPostTransfer.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace Linkpace {

// The thread is started before the context is moved onto it, and the context is made without a
// parent, since Qt cannot move an object that has a parent to another thread.
NetworkSession::NetworkSession(const QString &threadName)
{
    m_thread.setObjectName(threadName);
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // Transfers end with the application: the network stack they run on goes with it, and a
    // shared session lives longer than the application object.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &NetworkSession::stop,
                Qt::DirectConnection);
}

// After an earlier stop() the context is already gone, so this returns at once.
NetworkSession::~NetworkSession()
{
    stop();
}

void NetworkSession::stop()
{
    {
        // The lock is released before the wait. Callbacks that abortAll() runs on the session
        // thread may ask for more transfers, and onThread() would block on a held mutex while this
        // waits for that thread. Those later requests find no context and are dropped.
        QMutexLocker lock(&m_contextMutex);
        if (!m_context)
            return;
        QObject *context = m_context;
        m_context = nullptr; // nothing more is queued from here on
        // The thread quits only after this: a quit from here could end its event loop with
        // the teardown still queued, never run, and the transfers left open.
        QMetaObject::invokeMethod(
            context,
            [this, context] {
                abortAll();
                delete context; // and the transfers with it
                m_thread.quit();
            },
            Qt::QueuedConnection);
    }
    m_thread.wait();
}

void NetworkSession::onThread(std::function<void(QObject *context)> work)
{
    QMutexLocker lock(&m_contextMutex);
    // m_context is read under the lock and copied into the call, so the work never sees it cleared
    // by a later stop(). Work queued before stop's teardown runs before it, in the order it was
    // queued.
    if (m_context)
        QMetaObject::invokeMethod(
            m_context, [work = std::move(work), context = m_context] { work(context); },
            Qt::QueuedConnection);
}

void NetworkSession::fetch(const QUrl &url, qint64 maxBytes, Completion completion,
                           int idleTimeoutMs, int totalTimeoutMs)
{
    onThread([this, url, maxBytes, completion = std::move(completion), idleTimeoutMs,
              totalTimeoutMs](QObject *context) {
        const QString scheme = url.scheme();
        // Any scheme other than http or https completes at once, on the session thread, with
        // status 0 and no data; an ftp address, for example, gives: Protocol "ftp" is unknown.
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            Reply refused;
            refused.error = QStringLiteral("Protocol \"%1\" is unknown").arg(scheme);
            completion(refused);
            return;
        }
        auto *transfer = new HttpGetTransfer(url, idleTimeoutMs, {}, context);
        transfer->keepBody(maxBytes);
        auto late = std::make_shared<bool>(false);
        // The timer is a child of the transfer, so it is deleted along with it. The shared flag
        // lets the finish handler tell this abort from any other end.
        QTimer::singleShot(totalTimeoutMs, transfer, [transfer, late] {
            *late = true;
            transfer->abort();
        });
        connect(
            transfer, &HttpTransfer::finished, context,
            [transfer, late, totalTimeoutMs, completion] {
                Reply result;
                result.httpStatus = transfer->httpStatus();
                // The checks run in this order: total timeout, then transfer error, then a status
                // outside 200–299 (a 304 gives "HTTP status 304"). Only a 2xx answer with no error
                // carries the body. A limit of 60000 ms prints as "60 s".
                if (*late)
                    result.error =
                        QStringLiteral("No whole answer within %1 s").arg(totalTimeoutMs / 1000.0);
                else if (transfer->error())
                    result.error = transfer->error();
                else if (result.httpStatus < 200 || result.httpStatus > 299)
                    result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
                else
                    result.data = transfer->body();
                completion(result);
            });
        // Started without counted or ended, so the only end callback is the completion above. It
        // was connected before start's own handler, so it runs first, while the transfer still
        // exists.
        start(transfer);
    });
}

void NetworkSession::download(const QUrl &url, int timeoutMs, ByteCount received, Ended ended)
{
    onThread([this, url, timeoutMs, received = std::move(received),
              ended = std::move(ended)](QObject *context) {
        // Shared between the byte callback and the end handler, so that `ended` learns whether
        // `received` was ever called.
        const auto counted = std::make_shared<bool>(false);
        start(new HttpGetTransfer(url, timeoutMs, noting(received, counted), context), counted,
              ended);
    });
}

void NetworkSession::upload(const QUrl &url, const QByteArray &payload, int timeoutMs,
                            ByteCount sent, Ended ended)
{
    onThread([this, url, payload, timeoutMs, sent = std::move(sent),
              ended = std::move(ended)](QObject *context) {
        const auto counted = std::make_shared<bool>(false);
        start(new HttpPostTransfer(url, payload, timeoutMs, noting(sent, counted), context),
              counted, ended);
    });
}

NetworkSession::ByteCount NetworkSession::noting(ByteCount count,
                                                 const std::shared_ptr<bool> &counted)
{
    // Any call marks bytes as moved, whatever the count, even when `count` is empty.
    return [count = std::move(count), counted](qint64 bytes) {
        *counted = true;
        if (count)
            count(bytes);
    };
}

void NetworkSession::start(HttpTransfer *transfer, const std::shared_ptr<bool> &counted,
                           Ended ended)
{
    m_transfers.insert(transfer);
    // The handler runs on the transfer's parent, the context on the session thread. It uses
    // deleteLater because finished is emitted from within the transfer itself. A transfer started
    // without `counted` reports that no bytes moved.
    connect(transfer, &HttpTransfer::finished, transfer->parent(),
            [this, transfer, counted, ended = std::move(ended)] {
                m_transfers.remove(transfer);
                transfer->deleteLater();
                if (ended)
                    ended(counted && *counted);
            });
    transfer->start();
}

void NetworkSession::cancelAll()
{
    // Queued like any request, so it aborts transfers asked for before it but not those asked for
    // after it.
    onThread([this](QObject *) { abortAll(); });
}

void NetworkSession::abortAll()
{
    // abort() finishes a transfer at once, which takes it out of its set.
    const QSet<HttpTransfer *> transfers = m_transfers;
    for (HttpTransfer *transfer : transfers)
        transfer->abort();
}

} // namespace Linkpace
