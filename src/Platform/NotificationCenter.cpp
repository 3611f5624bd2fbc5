// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationCenter.h"

namespace Linkpace {

NotificationCenter &NotificationCenter::defaultCenter()
{
    // Built on the first call and shared by every later caller in the process.
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler)
{
    // The observer is the connection's context, so Qt drops this lambda when the observer is
    // destroyed; every handler hears every post and the lambda keeps only its own name.
    connect(this, &NotificationCenter::posted, observer,
            [name, handler = std::move(handler)](const QString &postedName, QObject *object) {
                if (postedName == name)
                    handler(object);
            });
}

void NotificationCenter::removeObserver(QObject *observer)
{
    // Removes all of the observer's handlers at once, whatever names they were added for, since
    // all of them hang on the one posted signal.
    disconnect(this, &NotificationCenter::posted, observer, nullptr);
}

void NotificationCenter::post(const QString &name, QObject *object)
{
    Q_EMIT posted(name, object);
}

} // namespace Linkpace
