#pragma once

#include "Platform/Wifi/WifiEnumerations.h"
#include "Platform/Wifi/WifiEventDelegate.h"
#include "Platform/Wifi/WifiInterface.h"

#include <QMutex>
#include <QPointer>
#include <QThread>

#include <memory>

namespace Linkpace {

class WifiBackend;

// The program's view of the radio. One shared client serves the process; tests make their own
// on a backend of their choice.
//
// Contract: interface() and every value behind it may be read from any thread. Events reach the
// one delegate on the client's own event thread (never the main thread). The client holds its
// delegate weakly; a delegate that may be destroyed while events can still arrive clears or
// replaces itself first (setDelegate waits for a call in progress to end).
class WifiClient final
{
public:
    explicit WifiClient(std::shared_ptr<WifiBackend> backend);
    ~WifiClient();
    WifiClient(const WifiClient &) = delete;
    WifiClient &operator=(const WifiClient &) = delete;

    // The process's client, on the backend chosen at start-up: the scene file named by the
    // environment variable LINKPACE_WIFI_SCENE when it is set, else the system's nl80211.
    static WifiClient &shared();

    // The default Wi-Fi interface, asked of the system on each call; null when there is none.
    std::shared_ptr<WifiInterface> interface() const;

    // One slot: the last assignment gets the events. T is a QObject and a WifiEventDelegate.
    template<class T> void setDelegate(T *delegate)
    {
        setDelegate(static_cast<QObject *>(delegate), static_cast<WifiEventDelegate *>(delegate));
    }
    void setDelegate(std::nullptr_t) { setDelegate(nullptr, nullptr); }
    QObject *delegate() const;

    // SSID changes can be watched; stopping any kind of event always succeeds. False with a
    // description of the reason in `error` when the watch cannot start.
    bool startMonitoringEventWithType(CWEventType type, QString *error = nullptr);
    bool stopMonitoringEventWithType(CWEventType type, QString *error = nullptr);

private:
    void setDelegate(QObject *object, WifiEventDelegate *delegate);
    void deliverSsidChange(const QString &interfaceName);

    std::shared_ptr<WifiBackend> m_backend;
    QThread m_eventThread;

    mutable QRecursiveMutex m_delegateMutex; // held while the delegate is called
    QPointer<QObject> m_delegateObject;
    WifiEventDelegate *m_delegate = nullptr;

    QMutex m_monitorMutex;
    bool m_monitoring = false;
};

} // namespace Linkpace
