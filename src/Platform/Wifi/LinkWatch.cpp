/*
 * Keeps one current watch: a context object moved to the caller's thread and a callback. notify()
 * calls the callback only for the context that is still current, so a stopped or replaced watch's
 * events are dropped.
 */
#include "LinkWatch.h"

#include <QThread>

namespace Linkpace {

QObject *LinkWatch::start(QThread *thread, std::function<void(const QString &)> changed)
{
    // stop() takes the lock itself, so it must run before this locker.
    stop();
    QMutexLocker lock(&m_mutex);
    auto *context = new QObject;
    context->moveToThread(thread);
    // A thread that ends before the watch stops takes the context with it.
    QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
    m_context = context;
    m_changed = std::move(changed);
    return context;
}

void LinkWatch::stop()
{
    QMutexLocker lock(&m_mutex);
    if (m_context)
        m_context->deleteLater();
    m_context = nullptr;
    m_changed = nullptr;
}

void LinkWatch::notify(QObject *context, const QString &interfaceName)
{
    QMutexLocker lock(&m_mutex);
    if (context == m_context && m_changed)
        m_changed(interfaceName);
}

bool LinkWatch::isCurrent(QObject *context)
{
    QMutexLocker lock(&m_mutex);
    return context == m_context;
}

} // namespace Linkpace
