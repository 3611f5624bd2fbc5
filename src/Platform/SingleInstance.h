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
    enum class Claim {
        // This is the instance to run: it now holds the name, or there is no session bus to ask.
        Holds,
        // Another instance holds the name and has been asked to reopen.
        Reopened,
        // Another client holds the name and did not answer the request to reopen in time.
        NotAnswered,
    };

    // How long the instance that holds the name has to answer.
    static constexpr int kAnswerMs = 5000;

    explicit SingleInstance(QDBusConnection bus, QObject *parent = nullptr);

    // Blocks until the holder of the name answered, at most kAnswerMs.
    Claim claim();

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
