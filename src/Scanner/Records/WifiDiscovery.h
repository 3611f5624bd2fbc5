// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VendorList.h"
#include "WifiDiscoveryDelegate.h"

#include "Wifi/WifiLink.h"
#include "Wifi/WifiNetwork.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace Linkpace {

class WifiClient;
class WifiInterface;

// The one scanner: while scanning it asks the radio for a scan every 5 s, converts the scan
// results into a batch of records off the main thread and hands the batch to its delegate on
// the main thread. Start, stop and the timer belong to the main thread.
class WifiDiscovery final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kScanIntervalMs = 5000;

    static WifiDiscovery &shared();
    // Takes the client's interface once and loads the vendors. The scanner answers none of the
    // client's events, so it does not listen to them.
    WifiDiscovery(WifiClient &client, VendorList vendors);

    // The delegate is held weakly; T is a QObject and a WifiDiscoveryDelegate.
    template<class T> void setDelegate(T *delegate)
    {
        m_delegateObject = delegate;
        m_delegate = delegate;
    }

    void startScan();
    void findNetworks();
    void stopScan();
    void processScanResults();

    std::optional<QString> vendorName(const QString &bssid) const
    {
        return m_ouiDB.vendorName(bssid);
    }
    bool isScanning() const { return m_scanTicker.isActive(); }

    // One batch from scan results: every text and number a record holds. `joined` corrects the
    // joined network from the live link and moves it to the front.
    static WifiDetailBatch convert(const QList<WifiNetwork> &networks,
                                   const std::optional<WifiLink> &joined,
                                   const VendorList &vendors);

private:
    WifiDiscoveryDelegate *delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    void didFail();

    WifiClient &m_client;
    std::shared_ptr<WifiInterface> m_currentInterface;
    QTimer m_scanTicker;
    VendorList m_ouiDB;
    QPointer<QObject> m_delegateObject;
    WifiDiscoveryDelegate *m_delegate = nullptr;
    bool m_scanRunning = false; // an active scan is under way
};

} // namespace Linkpace
