// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "VendorList.h"
#include "WifiDetail.h"

#include "Wifi/WifiLink.h"
#include "Wifi/WifiNetwork.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace Linkpace {

using WifiDetailBatch = QList<std::shared_ptr<const WifiDetail>>;

class WifiClient;
class WifiInterface;

// The one scanner: while scanning it asks the radio for a scan every 5 s, converts the scan
// results into a batch of records off the main thread and reports the batch on the main thread.
// Start, stop, the timer and every signal belong to the main thread. A stop holds for the work
// under way too: a scan or conversion begun before it reports nothing.
class WifiDiscovery final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kScanIntervalMs = 5000;

    static WifiDiscovery &shared();
    // Takes the client's interface once and loads the vendors. The scanner answers none of the
    // client's events, so it does not listen to them.
    WifiDiscovery(WifiClient &client, VendorList vendors);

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

Q_SIGNALS:
    // Each converted scan; the joined network leads.
    void wifiDiscoveryDidUpdate(const Linkpace::WifiDetailBatch &batch);
    // At the end of startScan (true) and stopScan (false).
    void wifiDiscoveryScanStateChanged(bool scanning);
    // No interface, the radio off, or no scan results.
    void wifiDiscoveryDidFail();

private:
    WifiClient &m_client;
    std::shared_ptr<WifiInterface> m_currentInterface;
    QTimer m_scanTicker;
    VendorList m_ouiDB;
    bool m_scanRunning = false; // an active scan is under way
    // Counts the stops: a scan or conversion begun before the latest stop delivers nothing.
    quint64 m_stops = 0;
};

} // namespace Linkpace
