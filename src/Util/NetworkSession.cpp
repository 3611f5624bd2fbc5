/*
 * Runs HTTP work on a thread of its own. A context object living on that thread owns the
 * QNetworkAccessManager, and all work is queued to it through onThread(). fetch() gathers a
 * bounded body through the manager; download() and upload() run HttpGetTransfer and
 * HttpPostTransfer. Replies and transfers are kept in sets so abortAll() can end them, and each
 * leaves its set and is deleted later when it finishes. stop() queues the teardown and waits for
 * the thread; after it, queued work is dropped.
 */
#include "NetworkSession.h"

#include "Util/HttpGetTransfer.h"
#include "Util/HttpPostTransfer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Linkpace {

namespace {

QNetworkRequest makeRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Asks for the body uncompressed, bypasses the cache and cookies, and leaves each redirect to
    // track() to allow or refuse.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

} // namespace

NetworkSession::NetworkSession(const QString &threadName)
{
    m_thread.setObjectName(threadName);
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // The manager is made on the session thread as the first queued call, so it exists before any
    // later work runs. Its parent is the context, so deleting the context deletes it.
    onThread([this, context = m_context] { m_manager = new QNetworkAccessManager(context); });
    // Transfers end with the application: the network stack they run on goes with it, and a
    // shared session lives longer than the application object.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &NetworkSession::stop,
                Qt::DirectConnection);
}

NetworkSession::~NetworkSession()
{
    stop();
}

void NetworkSession::stop()
{
    {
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
                delete context; // and the manager with it
                m_thread.quit();
            },
            Qt::QueuedConnection);
    }
    // Blocks until the queued teardown has quit the thread. A second call, such as the destructor
    // after aboutToQuit, returns at the null check above.
    m_thread.wait();
}

void NetworkSession::onThread(std::function<void()> work)
{
    QMutexLocker lock(&m_contextMutex);
    // The lock makes this check and the queuing one step with stop() clearing the context. Work
    // offered after stop() is dropped, and its completion is never called.
    if (m_context)
        QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

QNetworkReply *NetworkSession::track(QNetworkReply *reply)
{
    // Runs on the session thread, as do all uses of the two sets.
    m_replies.insert(reply);
    const QString scheme = reply->url().scheme();
    // A redirect is followed only within the same scheme; from http to https it aborts, and the
    // reply finishes with an error.
    connect(reply, &QNetworkReply::redirected, reply, [reply, scheme](const QUrl &target) {
        if (target.scheme() == scheme)
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, m_manager, [this, reply] {
        m_replies.remove(reply);
        reply->deleteLater();
    });
    return reply;
}

void NetworkSession::fetch(const QUrl &url, qint64 maxBytes, Completion completion,
                           int idleTimeoutMs, int totalTimeoutMs)
{
    onThread([this, url, maxBytes, completion = std::move(completion), idleTimeoutMs,
              totalTimeoutMs] {
        QNetworkRequest request = makeRequest(url);
        // The transfer timeout is an idle limit, ending the reply when no bytes arrive for that
        // long. The total limit applies only when positive.
        request.setTransferTimeout(idleTimeoutMs);
        QNetworkReply *reply = track(m_manager->get(request));
        if (totalTimeoutMs > 0)
            QTimer::singleShot(totalTimeoutMs, reply, &QNetworkReply::abort);
        // Shared, so the read handler and the finished handler see the same buffer and flag.
        auto body = std::make_shared<QByteArray>();
        auto tooLarge = std::make_shared<bool>(false);
        connect(reply, &QIODevice::readyRead, reply, [reply, body, tooLarge, maxBytes] {
            if (*tooLarge)
                return;
            body->append(reply->readAll());
            // With maxBytes 1000, chunks of 600 and 600 make 1200, so the body is dropped and the
            // reply aborted. Later reads are ignored.
            if (body->size() > maxBytes) {
                *tooLarge = true;
                body->clear();
                reply->abort();
            }
        });
        // Queued behind the reply's own finished handler; the reply is deleted later still.
        connect(reply, &QNetworkReply::finished, reply, [reply, body, tooLarge, completion] {
            Reply result;
            result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Checked first, because the abort also leaves a network error on the reply.
            if (*tooLarge) {
                result.error = QStringLiteral("Reply larger than the limit");
            } else if (reply->error() != QNetworkReply::NoError) {
                result.error = reply->errorString();
            } else if (result.httpStatus < 200 || result.httpStatus > 299) {
                result.error = QStringLiteral("HTTP status %1").arg(result.httpStatus);
            } else {
                // Takes whatever was not yet read by the read handler.
                body->append(reply->readAll());
                result.data = *body;
            }
            completion(result);
        });
    });
}

void NetworkSession::download(const QUrl &url, int timeoutMs, ByteCount received)
{
    onThread([this, url, timeoutMs, received = std::move(received)] {
        // Transfers are parented to the manager, so deleting the context removes any that are
        // left.
        start(new HttpGetTransfer(url, timeoutMs, received, m_manager));
    });
}

void NetworkSession::upload(const QUrl &url, const QByteArray &payload, int timeoutMs,
                            ByteCount sent)
{
    onThread([this, url, payload, timeoutMs, sent = std::move(sent)] {
        start(new HttpPostTransfer(url, payload, timeoutMs, sent, m_manager));
    });
}

void NetworkSession::start(HttpTransfer *transfer)
{
    m_transfers.insert(transfer);
    // The transfer leaves its set and is deleted only after it reports its end.
    connect(transfer, &HttpTransfer::finished, m_manager, [this, transfer] {
        m_transfers.remove(transfer);
        transfer->deleteLater();
    });
    // Started only after it is in the set, so a transfer that finishes at once is still found and
    // removed.
    transfer->start();
}

void NetworkSession::cancelAll()
{
    // May be called from any thread: the aborts are queued to the session thread.
    onThread([this] { abortAll(); });
}

void NetworkSession::abortAll()
{
    // abort() finishes a transfer at once, which takes it out of its set.
    const QSet<QNetworkReply *> replies = m_replies;
    for (QNetworkReply *reply : replies)
        reply->abort();
    const QSet<HttpTransfer *> transfers = m_transfers;
    for (HttpTransfer *transfer : transfers)
        transfer->abort();
}

} // namespace Linkpace
