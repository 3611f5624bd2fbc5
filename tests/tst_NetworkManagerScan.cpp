// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateBus.h"
#include "Wifi/NetworkManagerScan.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>
#include <QThread>

using namespace Linkpace;

namespace {

// The bus name the test's NetworkManager object takes in initTestCase; withoutNetworkManager gives
// it up again, so later requests find no owner for it.
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");

// A stand-in for NetworkManager: knows one device, wlan0, and answers its scan requests with
// the reply set by the test.
class FakeManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")

public:
    using QObject::QObject;

public Q_SLOTS:
    // Resolves only "wlan0", to the path where FakeWireless is registered. Any other name gets an
    // UnknownDevice error sent as a delayed reply, so the empty path returned is never sent. The
    // "wlan9" row reaches Unavailable this way, before any scan request.
    QDBusObjectPath GetDeviceByIpIface(const QString &name, const QDBusMessage &message)
    {
        if (name != QLatin1String("wlan0")) {
            message.setDelayedReply(true);
            connection().send(message.createErrorReply(
                QStringLiteral("org.freedesktop.NetworkManager.UnknownDevice"),
                QStringLiteral("No device found for the requested iface.")));
            return {};
        }
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/NetworkManager/Devices/3"));
    }
};

// The device object. It counts every RequestScan call, then either returns normally (an empty
// reply, which the request reads as accepted) or replies with the error named in m_errorName.
class FakeWireless : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.Device.Wireless")

public:
    using QObject::QObject;
    // Written from the test thread through a blocking invoke, so it is set on the service thread
    // before the next request arrives.
    QString m_errorName; // empty: accept
    // Atomic because the service thread increments it while the test thread reads it.
    QAtomicInt m_requests;

public Q_SLOTS:
    // Counts before choosing the reply, so a refused scan still counts as one request, as
    // answers() expects.
    void RequestScan(const QVariantMap &, const QDBusMessage &message)
    {
        m_requests.ref();
        if (m_errorName.isEmpty())
            return;
        message.setDelayedReply(true);
        connection().send(
            message.createErrorReply(m_errorName, QStringLiteral("Scanning not allowed now")));
    }
};

} // namespace

// NetworkManager's answers to a scan request, from a stand-in on a private bus that takes the
// place of the system bus.
class tst_NetworkManagerScan : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_bus;
    // Both objects live here, so their slots can answer while NetworkManagerScan::request blocks
    // the test thread waiting for a reply.
    QThread m_serviceThread;
    FakeManager *m_manager = nullptr;
    FakeWireless *m_wireless = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateBus>();
        QVERIFY(m_bus->isRunning());
        // Code that connects to the system bus reaches the private bus through this variable.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus->address().toUtf8());

        QDBusConnection fake = m_bus->connect(QStringLiteral("fake"));
        QVERIFY(fake.isConnected());
        // The stand-in answers on a thread of its own while the request blocks the test's.
        m_manager = new FakeManager;
        m_wireless = new FakeWireless;
        m_manager->moveToThread(&m_serviceThread);
        m_wireless->moveToThread(&m_serviceThread);
        m_serviceThread.start();
        QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/NetworkManager"), m_manager,
                                    QDBusConnection::ExportAllSlots));
        QVERIFY(fake.registerObject(QStringLiteral("/org/freedesktop/NetworkManager/Devices/3"),
                                    m_wireless, QDBusConnection::ExportAllSlots));
        QVERIFY(fake.registerService(kService));
    }

    // The thread stops and is joined before its objects are deleted, so no slot call can run while
    // they are being destroyed.
    void cleanupTestCase()
    {
        m_serviceThread.quit();
        m_serviceThread.wait();
        delete m_manager;
        delete m_wireless;
        m_bus.reset();
    }

    // Each row gives the interface asked for, the error FakeWireless answers with (empty means
    // accept), the expected outcome and whether a description comes back. NotAllowed and
    // PermissionDenied map to Declined, any other error name to Failed.
    void answers_data()
    {
        QTest::addColumn<QString>("interfaceName");
        QTest::addColumn<QString>("errorName");
        QTest::addColumn<NetworkManagerScan::Outcome>("outcome");
        QTest::addColumn<bool>("described");

        using O = NetworkManagerScan::Outcome;
        const QString wlan0 = QStringLiteral("wlan0");
        QTest::newRow("accepted") << wlan0 << QString() << O::Started << false;
        QTest::newRow("too soon after the last scan")
            << wlan0 << QStringLiteral("org.freedesktop.NetworkManager.Device.NotAllowed")
            << O::Declined << true;
        QTest::newRow("not for this user")
            << wlan0 << QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied")
            << O::Declined << true;
        QTest::newRow("other refusal")
            << wlan0 << QStringLiteral("org.freedesktop.NetworkManager.Device.Failed") << O::Failed
            << true;
        QTest::newRow("an interface it does not manage")
            << QStringLiteral("wlan9") << QString() << O::Unavailable << false;
    }

    void answers()
    {
        QFETCH(QString, interfaceName);
        QFETCH(QString, errorName);
        QFETCH(NetworkManagerScan::Outcome, outcome);
        QFETCH(bool, described);

        // BlockingQueuedConnection runs the lambda on the service thread and returns only after
        // the field is written.
        QMetaObject::invokeMethod(
            m_wireless, [this, errorName] { m_wireless->m_errorName = errorName; },
            Qt::BlockingQueuedConnection);
        const int before = m_wireless->m_requests.loadRelaxed();
        const NetworkManagerScan scan = NetworkManagerScan::request(interfaceName);
        QCOMPARE(scan.outcome, outcome);
        QCOMPARE(!scan.description.isEmpty(), described);
        // Exactly one RequestScan reaches the device per request, unless the device lookup already
        // failed.
        QCOMPARE(m_wireless->m_requests.loadRelaxed() - before,
                 outcome == NetworkManagerScan::Outcome::Unavailable ? 0 : 1);
    }

    void withoutNetworkManager()
    {
        // With the name released, the request reports Unavailable rather than a failure.
        QVERIFY(m_bus->connect(QStringLiteral("fake")).unregisterService(kService));
        QCOMPARE(NetworkManagerScan::request(QStringLiteral("wlan0")).outcome,
                 NetworkManagerScan::Outcome::Unavailable);
    }
};

QTEST_GUILESS_MAIN(tst_NetworkManagerScan)
#include "tst_NetworkManagerScan.moc"
