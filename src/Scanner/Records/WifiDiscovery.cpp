// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDiscovery.h"

#include "Basics/WifiTexts.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

#include <QPointer>

#include <algorithm>

namespace Linkpace {

namespace {

struct ModeRate
{
    CWPHYMode mode;
    double rate; // Mbps
};

// The modes a record lists, in the order they are asked, with the highest rate of each. The
// rates of 802.11ax and 802.11be depend on what the access point announces (rateOf).
constexpr ModeRate kModes[] = {
    {CWPHYMode::None, 0.0},     {CWPHYMode::Mode11a, 54.0}, {CWPHYMode::Mode11ac, 866.7},
    {CWPHYMode::Mode11b, 11.0}, {CWPHYMode::Mode11g, 54.0}, {CWPHYMode::Mode11n, 450.0},
    {CWPHYMode::Mode11ax, 0.0}, {CWPHYMode::Mode11be, 0.0},
};

double rateOf(const ModeRate &entry, const WifiNetwork &network)
{
    switch (entry.mode) {
    case CWPHYMode::Mode11ax:
        return network.heMaxRate;
    case CWPHYMode::Mode11be:
        return network.ehtMaxRate;
    default:
        return entry.rate;
    }
}

// The kinds a record lists, in the order they are asked.
constexpr CWSecurity kSecurities[] = {
    CWSecurity::None,           CWSecurity::WEP,        CWSecurity::WPAPersonal,
    CWSecurity::WPA2Personal,   CWSecurity::DynamicWEP, CWSecurity::WPAEnterprise,
    CWSecurity::WPA2Enterprise, CWSecurity::Unknown,
};
// Asked after the above: a WPA2/WPA3 transition network lists both (the link views call it
// "WPA2/WPA3 Personal"), and one offering nothing but WPA3 does not look unprotected. The
// transition kind itself is not listed: it only names that pair.
constexpr CWSecurity kWpa3Securities[] = {
    CWSecurity::WPA3Personal,
    CWSecurity::WPA3Enterprise,
};

QString joinedModes(QList<qint64> modes)
{
    if (modes.isEmpty())
        return qtTrId("Filter.Mode.Unknown");
    QStringList texts;
    for (qint64 mode : modes)
        texts.append(phyModeText(mode, WifiTextForm::Scanner));
    std::sort(texts.begin(), texts.end());
    QString joined;
    for (const QString &text : std::as_const(texts))
        joined = joined.isEmpty() ? text : joined + u'/' + text;
    return joined;
}

std::shared_ptr<WifiDetail> convertOne(const WifiNetwork &network, const VendorList &vendors)
{
    auto detail = std::make_shared<WifiDetail>();
    detail->bssid = network.bssid.value_or(QString());
    detail->ssid = network.ssid ? *network.ssid : qtTrId("List.NetworkName.HiddenNetwork");
    detail->ssidData = network.ssidData;
    detail->rssi = network.rssiValue.value_or(0);
    detail->noise = network.noiseMeasurement;
    if (detail->rssi != 0) {
        if (detail->noise)
            detail->snr = detail->rssi - *detail->noise;
        detail->strengthRatio = std::clamp(double(detail->rssi + 90) / 60.0, 0.0, 1.0);
    }
    detail->channel = network.wlanChannel ? network.wlanChannel->channelNumber : 0;
    for (const ModeRate &entry : kModes) {
        if (network.supportsPHYMode(entry.mode)) {
            detail->modes.append(qint64(entry.mode));
            detail->maxRate = std::max(detail->maxRate, rateOf(entry, network));
        }
    }
    detail->strModes = joinedModes(detail->modes);
    detail->width = network.wlanChannel ? qint64(network.wlanChannel->channelWidth) : 0;
    detail->strBandWidth = channelWidthText(detail->width, WifiTextForm::Scanner);
    detail->band = network.wlanChannel ? qint64(network.wlanChannel->channelBand) : 0;
    detail->strBand = channelBandText(detail->band, WifiTextForm::Scanner);
    detail->type = network.ibss ? QStringLiteral("ad-hoc") : QStringLiteral("Infrastructure");
    const auto addSecurities = [&](const auto &kinds) {
        for (CWSecurity kind : kinds) {
            if (network.supportsSecurity(kind)) {
                detail->security.append(qint64(kind));
                // Kinds run together ("WPA PersonalWPA2 Personal") read as one garbled word.
                if (!detail->strSecurity.isEmpty())
                    detail->strSecurity += QStringLiteral(", ");
                detail->strSecurity += securityText(qint64(kind), WifiTextForm::Scanner);
            }
        }
    };
    addSecurities(kSecurities);
    addSecurities(kWpa3Securities);
    detail->countryCode = network.countryCode.value_or(QString());
    detail->vendor = vendors.vendorName(detail->bssid).value_or(qtTrId("Filter.Vendor.Unknown"));
    return detail;
}

} // namespace

WifiDiscovery &WifiDiscovery::shared()
{
    static WifiDiscovery discovery(WifiClient::shared(), VendorList::load());
    return discovery;
}

WifiDiscovery::WifiDiscovery(WifiClient &client, VendorList vendors)
    : m_client(client), m_currentInterface(client.interface()), m_ouiDB(std::move(vendors))
{
    m_scanTicker.setInterval(kScanIntervalMs);
    connect(&m_scanTicker, &QTimer::timeout, this, &WifiDiscovery::findNetworks);
}

WifiDetailBatch WifiDiscovery::convert(const QList<WifiNetwork> &networks,
                                       const std::optional<WifiLink> &joined,
                                       const VendorList &vendors)
{
    WifiDetailBatch batch;
    batch.reserve(networks.size());
    const std::optional<QString> joinedBssid = joined ? joined->bssid : std::nullopt;
    for (const WifiNetwork &network : networks) {
        std::shared_ptr<WifiDetail> detail = convertOne(network, vendors);
        batch.append(detail);
        if (joinedBssid && *joinedBssid == detail->bssid) {
            // The live link knows better than the beacon what this network gives us now.
            detail->maxRate = joined->transmitRate.value_or(0);
            detail->modes = {qint64(joined->activePHYMode.value_or(CWPHYMode::None))};
            // A link without a noise figure leaves the scan's own.
            if (joined->noiseMeasurement)
                detail->noise = joined->noiseMeasurement;
            detail->security = {qint64(joined->security.value_or(CWSecurity::Unknown))};
            batch.swapItemsAt(0, batch.size() - 1);
        }
    }
    return batch;
}

void WifiDiscovery::startScan()
{
    if (m_currentInterface) {
        if (m_currentInterface->powerOn())
            processScanResults();
        else
            Q_EMIT wifiDiscoveryDidFail();
        m_scanTicker.start();
    } else {
        Q_EMIT wifiDiscoveryDidFail();
    }
    Q_EMIT wifiDiscoveryScanStateChanged(true);
}

void WifiDiscovery::findNetworks()
{
    if (!m_currentInterface) {
        processScanResults();
        return;
    }
    // An active scan takes seconds: it runs off the main thread, one at a time, and the
    // conversion follows it. A tick that finds a scan still running is let go.
    if (m_scanRunning)
        return;
    m_scanRunning = true;
    QPointer<WifiDiscovery> self(this);
    Dispatch::globalAsync(
        Dispatch::Priority::Default, [self, interface = m_currentInterface, stops = m_stops] {
            QString error;
            const bool scanned = interface->scanForNetworksWithSSID({}, &error).has_value();
            Dispatch::mainAsync([self, scanned, error, stops] {
                if (!self)
                    return;
                self->m_scanRunning = false;
                if (self->m_stops != stops)
                    return; // stopped while it ran
                if (!scanned) {
                    Console::print(QStringLiteral("Error: ") + error);
                    return;
                }
                self->processScanResults();
            });
        });
}

void WifiDiscovery::stopScan()
{
    m_scanTicker.stop();
    ++m_stops;
    Q_EMIT wifiDiscoveryScanStateChanged(false);
    QString error;
    if (!m_client.stopMonitoringEventWithType(CWEventType::ScanCacheUpdated, &error))
        Console::print(error);
}

void WifiDiscovery::processScanResults()
{
    // The work gets its own handles: the scanner may be gone before it ends. What it finds
    // after a stop is dropped: nothing changes once the window says "Not scanning".
    const auto receiver = [self = QPointer(this), stops = m_stops]() -> WifiDiscovery * {
        return self && self->m_stops == stops ? self.data() : nullptr;
    };
    Dispatch::globalAsync(
        Dispatch::Priority::Default, [receiver, interface = m_currentInterface, vendors = m_ouiDB] {
            const auto networks = interface ? interface->cachedScanResults() : std::nullopt;
            if (!networks) {
                Dispatch::mainAsync([receiver] {
                    if (WifiDiscovery *self = receiver())
                        Q_EMIT self->wifiDiscoveryDidFail();
                });
                return;
            }
            WifiDetailBatch batch = convert(*networks, interface->link(), vendors);
            Dispatch::mainAsync([receiver, batch = std::move(batch)] {
                if (WifiDiscovery *self = receiver())
                    Q_EMIT self->wifiDiscoveryDidUpdate(batch);
            });
        });
}

} // namespace Linkpace
