// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QThread;

namespace Linkpace {

// What every backend's link watch shares: one callback run on the caller's watch thread, and a
// stop that cuts it off, waiting for a call in progress.
class LinkWatch final
{
public:
    ~LinkWatch() { stop(); }

    // Replaces any earlier watch. The returned context object lives on `thread`: make the
    // watch's timers and notifiers there as its children; they go when the watch stops.
    QObject *start(QThread *thread, std::function<void(const QString &)> changed);
    void stop();

    // On the watch thread: runs the callback when `context` is still the current watch.
    void notify(QObject *context, const QString &interfaceName);
    bool isCurrent(QObject *context);

private:
    QRecursiveMutex m_mutex; // held while the callback runs
    std::function<void(const QString &)> m_changed;
    QPointer<QObject> m_context; // gone by itself when its thread ends first
};

} // namespace Linkpace
