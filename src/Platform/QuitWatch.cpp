// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitWatch.h"

#include "Dispatch.h"

#include <QCoreApplication>
#include <QEvent>

namespace Linkpace {

QuitWatch::QuitWatch(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A filter installed on the application object sees events for every object, so the check on
    // watched keeps only the Quit sent to the application itself.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        m_quitting = true;
        Dispatch::mainAsync(this, [this] { m_quitting = false; });
    }
    // The event is passed on unchanged: the filter only watches and leaves the quit to Qt.
    return QObject::eventFilter(watched, event);
}

} // namespace Linkpace
