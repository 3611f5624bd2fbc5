// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dispatch.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

namespace Linkpace::Dispatch {

void mainAsync(std::function<void()> work)
{
    // Work handed back while the application quits, once it is gone (its destructor waits for
    // the pool), has nowhere to run: it is dropped.
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

void mainAsync(QObject *context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    mainAsync([guard, work = std::move(work)] {
        if (guard)
            work();
    });
}

void mainAfter(int ms, std::function<void()> work)
{
    // A timer belongs to the thread that starts it, so start it on the main thread.
    mainAsync([ms, work = std::move(work)]() mutable {
        QTimer::singleShot(ms, QCoreApplication::instance(), std::move(work));
    });
}

void mainAfter(int ms, QObject *context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    mainAfter(ms, [guard, work = std::move(work)] {
        if (guard)
            work();
    });
}

void globalAsync(Priority priority, std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work), int(priority));
}

} // namespace Linkpace::Dispatch
