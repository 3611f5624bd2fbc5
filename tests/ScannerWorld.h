// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SceneClient.h"

#include "Platform/UsageReporter.h"
#include "Platform/UserDefaults.h"
#include "Scanner/Records/WifiDetailResultHandler.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Window/WiFiInspectorWindowController.h"
#include "Wifi/WifiBackend.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <functional>
#include <memory>

// The scanner window's tests' world: a radio the test sets, or a scene, and what the window
// works with.

namespace ScannerTests {

using namespace Linkpace;

inline WifiNetwork network(const QString &bssid, const QByteArray &ssid, int channel = 36)
{
    WifiNetwork found;
    found.bssid = bssid;
    found.ssidData = ssid;
    found.ssid = QString::fromUtf8(ssid);
    found.rssiValue = -55;
    found.noiseMeasurement = -92;
    found.wlanChannel =
        WifiChannel {channel, channel > 14 ? CWChannelBand::Band5GHz : CWChannelBand::Band2GHz,
                     CWChannelWidth::Width20MHz};
    found.securityKinds = WifiNetwork::securityBit(CWSecurity::WPA2Personal);
    found.phyModes = WifiNetwork::phyBit(CWPHYMode::Mode11n);
    return found;
}

// A radio the test sets: whether it has an interface and power, the joined link, the networks a
// scan finds; it passes SSID changes on when the test says so.
class TestRadio final : public WifiBackend
{
public:
    std::optional<QString> defaultInterfaceName() override
    {
        QMutexLocker locker(&m_mutex);
        return m_hasInterface ? std::optional(QStringLiteral("wlan0")) : std::nullopt;
    }
    std::optional<QString> hardwareAddress(const QString &) override { return {}; }
    bool powerOn(const QString &) override
    {
        QMutexLocker locker(&m_mutex);
        return m_powerOn;
    }
    std::optional<WifiLink> link(const QString &) override
    {
        QMutexLocker locker(&m_mutex);
        return m_link;
    }
    // Held, a scan lasts until the test lets it go.
    std::optional<QList<WifiNetwork>> scan(const QString &name, QString *) override
    {
        {
            QMutexLocker locker(&m_mutex);
            ++m_scans;
            while (m_held)
                m_released.wait(&m_mutex);
        }
        return cachedScanResults(name);
    }
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &) override
    {
        QMutexLocker locker(&m_mutex);
        return m_powerOn ? std::optional(m_networks) : std::nullopt;
    }
    bool watchLink(QThread *, std::function<void(const QString &)> changed, QString *) override
    {
        QMutexLocker locker(&m_mutex);
        m_changed = std::move(changed);
        return true;
    }
    void stopWatchingLink() override
    {
        QMutexLocker locker(&m_mutex);
        m_changed = nullptr;
    }

    void setInterface(bool present, bool powerOn)
    {
        QMutexLocker locker(&m_mutex);
        m_hasInterface = present;
        m_powerOn = powerOn;
    }
    void setLink(const std::optional<WifiLink> &link)
    {
        QMutexLocker locker(&m_mutex);
        m_link = link;
    }
    void setNetworks(const QList<WifiNetwork> &networks)
    {
        QMutexLocker locker(&m_mutex);
        m_networks = networks;
    }
    void hold(bool held)
    {
        QMutexLocker locker(&m_mutex);
        m_held = held;
        m_released.wakeAll();
    }
    // Scans begun, held ones too.
    int scans()
    {
        QMutexLocker locker(&m_mutex);
        return m_scans;
    }
    // An SSID change, sent from a thread of the radio's own as the system sends it.
    void changeSsid()
    {
        std::function<void(const QString &)> changed;
        {
            QMutexLocker locker(&m_mutex);
            changed = m_changed;
        }
        QVERIFY(changed);
        std::unique_ptr<QThread> thread(QThread::create([changed] { changed("wlan0"); }));
        thread->start();
        thread->wait();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_released;
    bool m_held = false;
    int m_scans = 0;
    bool m_hasInterface = true;
    bool m_powerOn = true;
    std::optional<WifiLink> m_link;
    QList<WifiNetwork> m_networks;
    std::function<void(const QString &)> m_changed;
};

// A fresh world for one scanner window: settings and usage file in a temporary folder, a radio
// (the test's, or a scene), a scanner and a record registry of its own.
struct ScannerWorld
{
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath("Linkpace.ini")};
    UsageReporter reporter {dir.filePath("usage.jsonl")};
    std::shared_ptr<TestRadio> radio = std::make_shared<TestRadio>();
    std::unique_ptr<WifiClient> client;
    WifiDetailResultHandler handler;
    std::unique_ptr<WifiDiscovery> discovery;

    explicit ScannerWorld(const QString &scene = {})
        : client(scene.isEmpty() ? std::make_unique<WifiClient>(radio) : sceneClient(scene))
    {
        reporter.start("test-secret", {UsageReporter::Service::Analytics});
    }

    // The window.
    std::unique_ptr<WiFiInspectorWindowController> window()
    {
        if (!discovery) // it takes the interface once, as the radio stands now
            discovery = std::make_unique<WifiDiscovery>(*client, VendorList::load());
        return std::make_unique<WiFiInspectorWindowController>(
            WiFiInspectorWindowController::Services {client.get(), discovery.get(), &handler,
                                                     &reporter, &defaults});
    }

    // One scan's results handed to the window; true once they are merged.
    bool batch(qsizetype records)
    {
        const auto merged = [this] {
            qsizetype beacons = 0;
            for (const auto &record : handler.results())
                beacons += qsizetype(record->beacons().size());
            return beacons;
        };
        const qsizetype before = merged();
        discovery->processScanResults();
        return QTest::qWaitFor(
            [&] { return merged() > before && handler.results().size() == records; }, 10000);
    }

    // Runs what the thread pool and the event loop hold until both are done: a scan's results
    // go from the pool to the main thread and back (the conversion) and to it again (the
    // batch), one round each.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    // A record in the registry, as if an earlier window had scanned.
    void addRecord()
    {
        auto detail = std::make_shared<WifiDetail>();
        detail->bssid = QStringLiteral("02:00:00:00:00:aa");
        detail->ssid = QStringLiteral("Earlier");
        handler.mergeScanBatch({detail}, [](const WifiDetailResultList &) {});
    }

    QList<QVariantMap> usageEvents() const
    {
        QFile file(reporter.path());
        QList<QVariantMap> events;
        if (!file.open(QIODevice::ReadOnly))
            return events;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (!event.isEmpty())
                events << event.toVariantMap();
        }
        return events;
    }
};

} // namespace ScannerTests
