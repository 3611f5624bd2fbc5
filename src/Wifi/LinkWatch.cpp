// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkWatch.h"

#include <QThread>

namespace Linkpace {

QObject *LinkWatch::start(QThread *thread, std::function<void(const QString &)> changed)
{
    stop();
    QMutexLocker lock(&m_mutex);
    auto *context = new QObject;
    context->moveToThread(thread);
    // A thread that ends before the context is gone takes it with it, as it finishes and on that
    // thread: a deferred delete posted to an ending thread may never run, and would leak it.
    QObject::connect(
        thread, &QThread::finished, context, [context] { delete context; }, Qt::DirectConnection);
    m_context = context;
    m_changed = std::move(changed);
    return context;
}

void LinkWatch::stop()
{
    QMutexLocker lock(&m_mutex);
    m_changed = nullptr;
    // Its timers and notifiers stop on their own thread; should that thread end first, it
    // deletes the context as it finishes (above), dropping this call.
    if (QObject *context = std::exchange(m_context, nullptr).data())
        QMetaObject::invokeMethod(
            context, [context] { delete context; }, Qt::QueuedConnection);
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
