// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace Linkpace {

// Named notifications inside the process. An observer is a QObject: its callbacks go away with
// it, and they run on its thread (at once when the poster is on that thread, else queued).
class NotificationCenter final : public QObject
{
    Q_OBJECT

public:
    static NotificationCenter &defaultCenter();
    NotificationCenter() = default;

    using Handler = std::function<void(QObject *object)>;

    void addObserver(QObject *observer, const QString &name, Handler handler);
    void removeObserver(QObject *observer);
    void post(const QString &name, QObject *object = nullptr);

Q_SIGNALS:
    void posted(const QString &name, QObject *object);
};

} // namespace Linkpace
