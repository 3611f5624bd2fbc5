// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiEnumerations.h"
#include "WifiInterface.h"

#include <QMutex>
#include <QObject>
#include <QThread>

#include <memory>

namespace Linkpace {

class WifiBackend;

// The program's view of the radio. One shared client serves the process; tests make their own
// on a backend of their choice.
//
// Contract: interface() and every value behind it may be read from any thread. Events are
// signals emitted on the client's own event thread (never the main thread) and every connected
// receiver gets each one. A receiver that connects with itself as the context gets them queued on
// its own thread, and nothing once it is destroyed; the client may go before its receivers.
class WifiClient final : public QObject
{
    Q_OBJECT

public:
    explicit WifiClient(std::shared_ptr<WifiBackend> backend);
    ~WifiClient() override;

    // The process's client, on the backend chosen at start-up: the scene file named by the
    // environment variable LINKPACE_WIFI_SCENE when it is set, else the system's nl80211.
    static WifiClient &shared();

    // The default Wi-Fi interface, asked of the system on each call; null when there is none.
    std::shared_ptr<WifiInterface> interface() const;
    // The interface of a name known from an earlier reading, made without asking the system; it
    // keeps the radio layer alive while it is held, also past this client.
    std::shared_ptr<WifiInterface> interfaceNamed(const QString &name) const;

    // SSID changes can be watched; stopping any kind of event always succeeds. False with a
    // description of the reason in `error` when the watch cannot start.
    bool startMonitoringEventWithType(CWEventType type, QString *error = nullptr);
    bool stopMonitoringEventWithType(CWEventType type, QString *error = nullptr);

Q_SIGNALS:
    // The joined network changed (joined, left or roamed) on the named interface; sent while
    // SSID changes are monitored.
    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName);

private:
    std::shared_ptr<WifiBackend> m_backend;
    QThread m_eventThread;

    QMutex m_monitorMutex;
    bool m_monitoring = false;
};

} // namespace Linkpace
