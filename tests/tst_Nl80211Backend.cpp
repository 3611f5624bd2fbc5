// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wifi/Nl80211Backend.h"
#include "Wifi/WifiClient.h"

#include <QDir>
#include <QTest>

using namespace Linkpace;

// The real kernel, read without privileges. The machines this runs on have no Wi-Fi device, and
// usually no cfg80211 at all; what needs a radio is covered by the parser tests and scenes.
class tst_Nl80211Backend : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aMachineWithoutWifi()
    {
        if (QDir(QStringLiteral("/sys/class/ieee80211")).exists())
            QSKIP("this machine has a Wi-Fi device");
        auto backend = std::make_shared<Nl80211Backend>();
        QCOMPARE(backend->defaultInterfaceName(), std::nullopt);

        WifiClient client(backend);
        QCOMPARE(client.interface(), nullptr);
        QString error;
        // Without cfg80211 there is nothing to watch; with it, watching needs no device.
        const bool watching =
            client.startMonitoringEventWithType(CWEventType::SSIDDidChange, &error);
        QCOMPARE(watching, error.isEmpty());
        QVERIFY(client.stopMonitoringEventWithType(CWEventType::SSIDDidChange, &error));
    }

    void anInterfaceThatIsNotThere()
    {
        Nl80211Backend backend;
        const QString name = QStringLiteral("lpnosuch0");
        QCOMPARE(backend.link(name), std::nullopt);
        QCOMPARE(backend.hardwareAddress(name), std::nullopt);
        QCOMPARE(backend.cachedScanResults(name), std::nullopt);
        QVERIFY(!backend.powerOn(name));
        QString error;
        QCOMPARE(backend.scan(name, &error), std::nullopt);
        QCOMPARE(error, QStringLiteral("The Wi-Fi interface lpnosuch0 is gone."));
    }

    void aNonWirelessInterfaceHasNoLink()
    {
        Nl80211Backend backend;
        QCOMPARE(backend.link(QStringLiteral("lo")), std::nullopt);
        QCOMPARE(backend.hardwareAddress(QStringLiteral("lo")), std::nullopt);
        QCOMPARE(
            backend.cachedScanResults(QStringLiteral("lo")).value_or(QList<WifiNetwork>()).size(),
            0);
    }

    void namesThatWouldLeaveTheFolderAreRefused()
    {
        Nl80211Backend backend;
        QVERIFY(!backend.powerOn(QStringLiteral("..")));
        QVERIFY(!backend.powerOn(QStringLiteral("lo/../lo")));
        QVERIFY(backend.powerOn(QStringLiteral("lo"))); // up, and no radio to block
    }
};

QTEST_GUILESS_MAIN(tst_Nl80211Backend)
#include "tst_Nl80211Backend.moc"
