// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>

namespace Linkpace {

// One Linkpace per session: the first instance holds the application id as its name on the
// session bus; a later start asks it to reopen its windows and steps aside.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.linkpace.Linkpace")

public:
    explicit SingleInstance(QDBusConnection bus, QObject *parent = nullptr);

    // True when this is the instance to run: it now holds the name, or there is no session bus
    // to ask. False when another instance holds it; that one has been asked to reopen.
    bool claim();

public Q_SLOTS:
    // Called over the bus by a later start.
    Q_SCRIPTABLE void Reopen();

Q_SIGNALS:
    // On the main thread.
    void reopenRequested();

private:
    QDBusConnection m_bus;
};

} // namespace Linkpace
