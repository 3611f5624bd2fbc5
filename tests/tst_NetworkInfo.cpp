// SPDX-License-Identifier: GPL-3.0-or-later
#include "Link/NetworkInfo.h"
#include "LocalHttpServer.h"
#include "Platform/DefaultRoute.h"
#include "Platform/ResolvedDns.h"
#include "RtnetlinkReplies.h"
#include "SceneClient.h"
#include "ScriptedCounters.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <linux/if_link.h>
#include <netinet/in.h>
#include <unistd.h>

using namespace Linkpace;
using namespace RtnetlinkReplies;

namespace {

quint64 value(const QVariantMap &traffic, const QString &key)
{
    // An absent key reads as 0.
    return traffic.value(key).toULongLong();
}

// One RTM_NEWSTATS message as the kernel sends it, optionally with an attribute before the
// 64-bit block that the reader must step over.
QByteArray statsMessage(int index, quint64 received, quint64 sent, bool otherAttributeFirst = false)
{
    QByteArray attributes;
    // The extra attribute is filled with 0x7f bytes, so a reader that took it for the 64-bit block
    // would return wrong counts.
    if (otherAttributeFirst)
        attributes +=
            attribute(IFLA_STATS_LINK_XSTATS, QByteArray(sizeof(rtnl_link_stats), '\x7f'));
    // Only the received and sent byte counts are set; every other counter stays zero.
    rtnl_link_stats64 stats = {};
    stats.rx_bytes = received;
    stats.tx_bytes = sent;
    attributes += attribute(IFLA_STATS_LINK_64, bytesOf(stats));
    if_stats_msg header = {};
    // ifindex names the link, matched against the indices the reader is asked for.
    header.ifindex = quint32(index);
    return message(RTM_NEWSTATS, header, attributes);
}

} // namespace

class tst_NetworkInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trafficBetweenQueries()
    {
        auto counters = std::make_unique<ScriptedCounters>();
        // Six scripted answers, one for each query in order; std::nullopt is a read that failed.
        counters->answers = {uplink(5000, 700), uplink(6200, 900), std::nullopt,
                             uplink(6300, 950), uplink(100, 950),  uplink(400, 990)};
        NetworkInfo info(std::move(counters), std::nullopt);

        auto traffic = info.getNetworkTraffic(); // the first query reports no traffic yet
        QVERIFY(traffic);
        QCOMPARE(value(*traffic, "curibytesStr"), 0u);
        QCOMPARE(value(*traffic, "curobytesStr"), 0u);
        QCOMPARE(value(*traffic, "preTotalibytesStr"), 5000u);
        QCOMPARE(value(*traffic, "preTotalobytesStr"), 700u);

        // 6200 - 5000 = 1200 received and 900 - 700 = 200 sent since the first query.
        traffic = info.getNetworkTraffic();
        QCOMPARE(value(*traffic, "curibytesStr"), 1200u);
        QCOMPARE(value(*traffic, "curobytesStr"), 200u);
        // networkSpeed returns the map the last query made.
        QCOMPARE(info.networkSpeed(), *traffic);

        QCOMPARE(info.getNetworkTraffic(), std::nullopt); // unreadable: nothing for this tick
        traffic = info.getNetworkTraffic(); // ...and the next one counts from the last good one
        // Counted from the second answer, the last good one: 6300 - 6200 = 100 and 950 - 900 = 50.
        QCOMPARE(value(*traffic, "curibytesStr"), 100u);
        QCOMPARE(value(*traffic, "curobytesStr"), 50u);

        traffic = info.getNetworkTraffic(); // an interface went away: no wrapped huge number
        // 100 is below the previous 6300, so received counts 0 rather than wrapping round; sent
        // stays at 950, so it is 0 too.
        QCOMPARE(value(*traffic, "curibytesStr"), 0u);
        QCOMPARE(value(*traffic, "curobytesStr"), 0u);

        // resetInfo drops the previous totals, so the next query acts as a first one: no traffic,
        // totals 400 and 990.
        info.resetInfo();
        traffic = info.getNetworkTraffic();
        QCOMPARE(value(*traffic, "curibytesStr"), 0u);
        QCOMPARE(value(*traffic, "preTotalibytesStr"), 400u);
    }

    // Links that join or leave the counted ones (a route change, an interface made or gone)
    // bring no burst and take nothing back: the rates compare each link with itself.
    void aChangeOfLinksMovesNoTotal()
    {
        auto counters = std::make_unique<ScriptedCounters>();
        const TrafficTotals wifi {1000, 100};
        // The tunnel's totals are far above Wi-Fi's, so any sum taken across links would show as a
        // huge jump.
        const TrafficTotals vpn {9'000'000'000, 8'000'000'000};
        counters->answers = {
            InterfaceTraffic {{3, wifi}},
            InterfaceTraffic {{3, {1500, 150}}, {7, vpn}}, // the tunnel took the default route
            InterfaceTraffic {{7, {vpn.receivedBytes + 40, vpn.sentBytes + 60}}}, // Wi-Fi gone
            InterfaceTraffic {}, // no way out at all
        };
        NetworkInfo info(std::move(counters), std::nullopt);
        info.getNetworkTraffic();
        auto traffic = info.getNetworkTraffic();
        // Only link 3 is in both answers: 1500 - 1000 = 500 and 150 - 100 = 50; link 7 is new and
        // adds nothing.
        QCOMPARE(value(*traffic, "curibytesStr"), 500u);
        QCOMPARE(value(*traffic, "curobytesStr"), 50u);
        // The reported total still sums every link in the latest answer.
        QCOMPARE(value(*traffic, "preTotalibytesStr"), 1500u + vpn.receivedBytes);
        traffic = info.getNetworkTraffic();
        // Link 7 alone is in both answers, 40 and 60 above before; link 3 leaving takes nothing
        // away.
        QCOMPARE(value(*traffic, "curibytesStr"), 40u);
        QCOMPARE(value(*traffic, "curobytesStr"), 60u);
        traffic = info.getNetworkTraffic();
        // An empty answer gives no traffic and totals of zero.
        QCOMPARE(value(*traffic, "curibytesStr"), 0u);
        QCOMPARE(value(*traffic, "preTotalobytesStr"), 0u);
    }

    void statisticsReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<std::optional<bool>>("done");
        QTest::addColumn<InterfaceTraffic>("reading");
        // Loopback (1) is not asked for; Wi-Fi (3) and the wired link (2) are.
        const QByteArray lo = statsMessage(1, 47167350, 47167350);
        // A received count close to 2^64 checks that the whole 64-bit value comes through.
        const QByteArray wifi = statsMessage(3, 18446744073709551000ull, 5000000000ull);
        const QByteArray eth = statsMessage(2, 7000, 600);
        const InterfaceTraffic both {{3, {18446744073709551000ull, 5000000000ull}},
                                     {2, {7000, 600}}};
        // A done message ends the dump, so the reader answers true.
        QTest::newRow("a whole dump")
            << lo + wifi + eth + doneMessage() << std::optional(true) << both;
        // Without the done message more parts are awaited: false, with what was read so far.
        QTest::newRow("a first part") << lo + wifi + eth << std::optional(false) << both;
        QTest::newRow("other attributes pass")
            << statsMessage(2, 10, 20, true) + doneMessage() << std::optional(true)
            << InterfaceTraffic {{2, {10, 20}}};
        // An error message makes the reply unreadable: nullopt.
        QTest::newRow("refused") << errorMessage() << std::optional<bool>() << InterfaceTraffic {};
        // Eight bytes cut from the second message make the whole reply fail, though the first
        // message was whole.
        QTest::newRow("message cut short")
            << eth + wifi.left(wifi.size() - 8) << std::optional<bool>() << InterfaceTraffic {};
        QByteArray longAttribute = eth;
        longAttribute[sizeof(nlmsghdr) + sizeof(if_stats_msg)] = char(0xff); // rta_len past the end
        QTest::newRow("attribute past its message")
            << longAttribute << std::optional<bool>() << InterfaceTraffic {};
        // Three bytes are too few for another header; this row expects nullopt, so its reading is
        // never compared.
        QTest::newRow("trailing bytes") << eth + QByteArray(3, '\0') << std::optional<bool>()
                                        << InterfaceTraffic {{2, {7000, 600}}};
        // An empty reply is unfinished, not an error: false, nothing read.
        QTest::newRow("empty") << QByteArray() << std::optional(false) << InterfaceTraffic {};
    }

    void statisticsReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(std::optional<bool>, done);
        QFETCH(InterfaceTraffic, reading);
        InterfaceTraffic read;
        // Indices 2 and 3 are asked for; the result is true when the dump is done, false when more
        // is awaited and nullopt when the reply cannot be read.
        QCOMPARE(addRtnetlinkStats(reply, {2, 3}, read), done);
        // Readings are compared only for replies that were read.
        if (done)
            QCOMPARE(read, reading);
    }

    void defaultRoutes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<DefaultRoute>>("routes");
        const QByteArray home =
            routeMessage(0, RT_TABLE_MAIN, 2, QByteArray("\xc0\xa8\x01\x01", 4), 600);
        // A route with no gateway keeps nullopt for it in the result.
        const QByteArray vpn = routeMessage(0, RT_TABLE_MAIN, 5, std::nullopt, 50);
        const DefaultRoute homeRoute {2, "192.168.1.1", 600};
        QTest::newRow("a default route") << home + doneMessage() << QList {homeRoute};
        QTest::newRow("without a gateway") << vpn << QList {DefaultRoute {5, std::nullopt, 50}};
        // Only the last message counts: a non-zero prefix, the local table, a table id above 255,
        // an IPv6 route and a blackhole route are all passed over.
        QTest::newRow("others pass")
            << routeMessage(24, RT_TABLE_MAIN, 2, std::nullopt, 0) // a subnet
                + routeMessage(0, RT_TABLE_LOCAL, 2, std::nullopt, 0) // another table
                + routeMessage(0, 1000, 2, std::nullopt, 0) // a table past 255
                + routeMessage(0, RT_TABLE_MAIN, 2, std::nullopt, 0, AF_INET6)
                + routeMessage(0, RT_TABLE_MAIN, 2, std::nullopt, 0, AF_INET, RTN_BLACKHOLE) + home
            << QList {homeRoute};
        // With several next hops the route takes the first hop's link and gateway.
        QTest::newRow("several next hops: the first stands for the route")
            << multipathRouteMessage(0,
                                     nextHops({{3, QByteArray("\x0a\x00\x00\x01", 4)},
                                               {2, QByteArray("\xc0\xa8\x01\x01", 4)}}),
                                     100)
            << QList {DefaultRoute {3, "10.0.0.1", 100}};
        // A message cut short fails the whole reply.
        QTest::newRow("cut short") << home.left(home.size() - 4) << QList<DefaultRoute>();
    }

    void defaultRoutes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<DefaultRoute>, routes);
        QList<DefaultRoute> found;
        const auto done = addDefaultRoutes(reply, found);
        // A value is expected when routes were found or the reply is empty, so the cut-short row
        // is the one that must give nullopt.
        QCOMPARE(done.has_value(), !routes.isEmpty() || reply.isEmpty());
        if (done)
            QCOMPARE(found, routes);
    }

    // The primary interface and its router, read from the kernel in a network namespace made
    // for the case (a child process, as root, set up with ip).
    void localAddresses_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("result");
        // Two bridges, each with an address and a default route; br1's metric 100 is below br0's
        // 200.
        const QString twoWays = "ip link add br0 type bridge && ip addr add 192.0.2.10/24 dev br0 "
                                "&& ip link set br0 up && ip route add default via 192.0.2.1 dev "
                                "br0 metric 200 && ip link add br1 type bridge && ip addr add "
                                "198.51.100.5/24 dev br1 && ip link set br1 up && ip route add "
                                "default via 198.51.100.1 dev br1 metric 100";
        // The lower metric picks br1: its own address and its router.
        QTest::newRow("the lowest metric wins") << twoWays << "198.51.100.5 198.51.100.1";
        // Only loopback is up, so there is no default route and the callback gets nothing.
        QTest::newRow("no default route") << "ip link set lo up"
                                          << "none";
        // A default route without a gateway gives no router, so nothing either.
        QTest::newRow("no router")
            << "ip link add br0 type bridge && ip addr add 192.0.2.10/24 "
               "dev br0 && ip link set br0 up && ip route add default dev br0"
            << "none";
    }

    void localAddresses()
    {
        QFETCH(QString, setup);
        QFETCH(QString, result);
        // Set only in the child run below: this branch runs inside the new namespace, writes what
        // it found to the file and returns.
        if (qEnvironmentVariableIsSet("TST_ROUTE_OUT")) {
            QFile out(qEnvironmentVariable("TST_ROUTE_OUT"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            NetworkInfo info(std::make_unique<RtnetlinkCounters>(), std::nullopt);
            bool called = false;
            // The callback writes the local address and the router with a space between, or none
            // when it gets nothing.
            info.getLocalIPAddress([&](const std::optional<QVariantMap> &addresses) {
                called = true;
                out.write(addresses ? (addresses->value("localIP").toString() + u' '
                                       + addresses->value("routerIP").toString())
                                          .toUtf8()
                                    : "none");
            });
            QVERIFY(called); // before the operation returned
            return;
        }
        if (::geteuid() != 0 || QStandardPaths::findExecutable("unshare").isEmpty())
            QSKIP("needs root and unshare to make a network namespace");
        QTemporaryDir dir;
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TST_ROUTE_OUT", dir.filePath("route.txt"));
        child.setProcessEnvironment(environment);
        // unshare --net gives the child a network namespace of its own; sh runs the setup, then
        // replaces itself with this test binary running only this function and row, $0 being the
        // binary's path and $1 the data tag.
        child.start("unshare",
                    {"--net", "sh", "-c", setup + " && exec \"$0\" -silent localAddresses:\"$1\"",
                     QCoreApplication::applicationFilePath(), QTest::currentDataTag()});
        // Waits up to 30 s for the child.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QFile out(dir.filePath("route.txt"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The file the child wrote is what the parent compares.
        QCOMPARE(QString::fromUtf8(out.readAll()), result);
    }

    void publicAddresses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("address");
        QTest::newRow("an address inside markup")
            << 200 << QByteArray("<html><body>Current IP Address: 203.0.113.7</body></html>")
            << std::optional<QString>("203.0.113.7");
        // A page without an address gives an empty string, not nullopt.
        QTest::newRow("no address")
            << 200 << QByteArray("nothing here") << std::optional<QString>("");
        // The leading non-ASCII characters are not taken as digits, so only 1.2 is found.
        QTest::newRow("wide digits are no digits")
            << 200 << QByteArray("\xef\xbc\x91 1.2") << std::optional<QString>("1.2");
        // A body that is not valid UTF-8 gives nullopt, though it holds an address.
        QTest::newRow("not UTF-8")
            << 200 << QByteArray("203.0.113.7 \xff\xfe") << std::optional<QString>();
        // A 500 status gives nullopt whatever the body holds.
        QTest::newRow("an error page") << 500 << QByteArray("1.2.3.4") << std::optional<QString>();
        // A body of 70000 bytes is refused as too large.
        QTest::newRow("too large") << 200 << QByteArray(70000, '1') << std::optional<QString>();
    }

    void publicAddresses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, address);
        LocalHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Every request is answered with the row's body and status.
        server.setHandler([&](const LocalHttpServer::Request &) {
            return LocalHttpServer::answer(body, status);
        });
        // The address service's URL points at the local server.
        NetworkInfo info(std::make_unique<RtnetlinkCounters>(), QUrl(server.baseUrl() + "/"));
        // The outer optional tells whether the callback ran; the inner one is the address it got.
        std::optional<std::optional<QString>> received;
        QThread *calledOn = nullptr;
        info.getPublicIPAddress([&](const std::optional<QString> &answer) {
            calledOn = QThread::currentThread();
            received = answer;
        });
        // QTRY_ keeps the event loop running until the answer arrives.
        QTRY_VERIFY(received.has_value());
        QCOMPARE(*received, address);
        QVERIFY(calledOn != QThread::currentThread()); // never on the caller's thread
    }

    // A server that resets gives no address at once; one that never answers, after the 30 s
    // the request may go without data.
    void brokenServersGiveNoAddress_data()
    {
        QTest::addColumn<LocalHttpServer::Response::Kind>("kind");
        QTest::newRow("reset") << LocalHttpServer::Response::Kind::Reset;
        QTest::newRow("stalled") << LocalHttpServer::Response::Kind::Stall;
    }

    void brokenServersGiveNoAddress()
    {
        QFETCH(LocalHttpServer::Response::Kind, kind);
        LocalHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Every request gets the row's broken response.
        server.setHandler([kind](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response;
            response.kind = kind;
            return response;
        });
        NetworkInfo info(std::make_unique<RtnetlinkCounters>(), QUrl(server.baseUrl() + "/"));
        std::optional<std::optional<QString>> received;
        info.getPublicIPAddress([&](const std::optional<QString> &answer) { received = answer; });
        // 45 s leaves room above the 30 s limit for the stalled server.
        QTRY_VERIFY_WITH_TIMEOUT(received.has_value(), 45000);
        QCOMPARE(*received, std::nullopt);
    }

    void wifiDictionaries()
    {
        // The scene file supplies the joined network and the neighbours the client reports.
        auto joined = sceneClient(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        NetworkInfo info(std::make_unique<RtnetlinkCounters>(), std::nullopt, joined.get());
        const QVariantMap wifi = info.getWifiInfo();
        QCOMPARE(wifi.value("apName").toString(), "Lindgren-Home");
        QCOMPARE(wifi.value("bssid").toString(), "3c:37:86:10:20:31");
        QCOMPARE(wifi.value("macAddress").toString(), "02:6c:70:00:00:01");
        QCOMPARE(wifi.value("channelwidth").toString(), "80MHz");
        QCOMPARE(wifi.value("apChannelBand").toString(), "5GHz");
        QCOMPARE(wifi.value("PHYModel").toString(), "802.11ac");
        QCOMPARE(wifi.value("apChannel").toInt(), 36);
        // SNR equals the signal less the noise.
        QCOMPARE(wifi.value("apSNR").toLongLong(),
                 wifi.value("signalQuality").toLongLong() - wifi.value("apNoise").toLongLong());
        QCOMPARE(wifi.value("Security").toString(), "WPA2/WPA3 Personal");

        const QList<WifiInfo> all = info.getAllWifiInfo();
        // All 13 networks in the scene are listed.
        QCOMPARE(all.size(), 13);
        const auto home = std::find_if(all.begin(), all.end(), [](const WifiInfo &each) {
            return each.bssid == "3c:37:86:10:20:31";
        });
        QVERIFY(home != all.end());
        QCOMPARE(home->security, 4); // WPA2 personal is asked first
        QCOMPARE(home->phyModels, (QList<qint64> {4, 5, 1}));

        auto idle = sceneClient(LINKPACE_FIXTURES "/scenes/not-joined.json");
        NetworkInfo notJoined(std::make_unique<RtnetlinkCounters>(), std::nullopt, idle.get());
        // When not joined, only the interface's MAC address is reported.
        QCOMPARE(notJoined.getWifiInfo(), (QVariantMap {{"macAddress", "02:00:00:00:00:01"}}));

        auto none = sceneClient(LINKPACE_FIXTURES "/scenes/no-interface.json");
        NetworkInfo noRadio(std::make_unique<RtnetlinkCounters>(), std::nullopt, none.get());
        // With no interface, an empty map and no networks.
        QCOMPARE(noRadio.getWifiInfo(), QVariantMap());
        QCOMPARE(noRadio.getAllWifiInfo().size(), 0);
        WifiNetwork bare;
        // A network with no security kinds ranks at the largest qint64.
        QCOMPARE(NetworkInfo::getNeighborSecurity(bare), std::numeric_limits<qint64>::max());
    }

    void interfaceAddresses()
    {
        QCOMPARE(NetworkInfo::getIPAddressByInterfaceName("lo"), "127.0.0.1");
        QCOMPARE(NetworkInfo::getIPAddressByInterfaceName("nosuchif0"), std::nullopt);
        // Longer than the 15 characters a Linux interface name can hold.
        QCOMPARE(NetworkInfo::getIPAddressByInterfaceName("lo-and-a-much-longer-name"),
                 std::nullopt);
        QCOMPARE(NetworkInfo::getIPAddressByInterfaceName(""), std::nullopt);
    }

    // The resolver reads /etc/resolv.conf only: each case runs in a child process with the
    // fixture mounted over it in a mount namespace of its own (needs root, as in CI).
    void dnsServers_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("text");
        QTest::newRow("three servers") << "resolv-three.conf"
                                       << "192.0.2.53\n2001:db8::53\n198.51.100.7\n";
        QTest::newRow("none configured: the local resolver") << "resolv-none.conf"
                                                             << "127.0.0.1\n";
        // resolve1 is not on the bus here: the servers come from resolved's own file.
        QTest::newRow("systemd-resolved's stub: the servers behind it")
            << "resolv-stub.conf"
            << "192.0.2.1\n2001:db8::1\n";
    }

    void dnsServers()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, text);
        // Set only inside the child: reads the servers with a ResolvedDns on a connection named no
        // bus and resolved's own upstream file, writes them and returns.
        if (qEnvironmentVariableIsSet("TST_DNS_OUT")) {
            QFile out(qEnvironmentVariable("TST_DNS_OUT"));
            QVERIFY(out.open(QIODevice::WriteOnly));
            const ResolvedDns resolved(QDBusConnection(QStringLiteral("no bus")),
                                       LINKPACE_FIXTURES "/net/resolved-upstream.conf");
            out.write(NetworkInfo::getDNSAddressesStr(resolved).toUtf8());
            return;
        }
        if (::geteuid() != 0 || QStandardPaths::findExecutable("unshare").isEmpty())
            QSKIP("needs root and unshare to mount a resolver configuration");
        // In a chroot, where / is no mount point, not even root can make it private.
        QProcess probe;
        // A trial unshare with private propagation that runs true; a non-zero exit means the real
        // run would fail too, so the test is skipped.
        probe.start("unshare", {"--mount", "--propagation", "private", "true"});
        QVERIFY(probe.waitForFinished(30000));
        if (probe.exitCode() != 0)
            QSKIP(qPrintable("cannot make a mount namespace of its own here: "
                             + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()));
        QTemporaryDir dir;
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TST_DNS_OUT", dir.filePath("dns.txt"));
        child.setProcessEnvironment(environment);
        // $1 is the fixture bind-mounted over /etc/resolv.conf, $2 the test binary and $3 the data
        // tag; the extra sh argument fills $0.
        const QString script = QStringLiteral(
            "mount --bind \"$1\" /etc/resolv.conf && exec \"$2\" -silent dnsServers:\"$3\"");
        child.start("unshare",
                    {"--mount", "--propagation", "private", "sh", "-c", script, "sh",
                     LINKPACE_FIXTURES "/net/" + fixture, QCoreApplication::applicationFilePath(),
                     QTest::currentDataTag()});
        QVERIFY(child.waitForFinished(30000));
        // The child's standard error becomes the failure message.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        QFile result(dir.filePath("dns.txt"));
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()), text);
    }

    void securityTexts_data()
    {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<std::optional<QString>>("text");
        // Levels 0 to 10 have a text, with 3 and 10 reading None; 11 and negatives give nullopt.
        QTest::newRow("0") << qint64(0) << std::optional<QString>("None");
        QTest::newRow("1") << qint64(1) << std::optional<QString>("WEP");
        QTest::newRow("2") << qint64(2) << std::optional<QString>("WPAPersonal");
        QTest::newRow("3") << qint64(3) << std::optional<QString>("None");
        QTest::newRow("10") << qint64(10) << std::optional<QString>("None");
        QTest::newRow("11") << qint64(11) << std::optional<QString>();
        QTest::newRow("-1") << qint64(-1) << std::optional<QString>();
    }

    void securityTexts()
    {
        QFETCH(qint64, level);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(NetworkInfo::getSecurityStringbyLevel(level), text);
    }

    void friendlyNumbers_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("memSize");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QVariantMap>("speedInfo");
        // memSize counts bits in steps of 1024, speed counts bits in steps of 1000, both to three
        // significant digits.
        QTest::newRow("zero") << quint64(0) << "0b"
                              << "0b" << QVariantMap();
        // 128 bytes are 1024 bits, over 1000, so the speed becomes 1.02K/s while memSize stays
        // 1024b.
        QTest::newRow("128 bytes") << quint64(128) << "1024b"
                                   << "1.02K/s" << QVariantMap {{"unit", "K/s"}, {"speed", "1.02"}};
        // Exactly 1000 bits stays in bits, and there is no speed info.
        QTest::newRow("125 bytes: 1000 bits") << quint64(125) << "1000b"
                                              << "1000b" << QVariantMap();
        // 12000 bits: 12000/1024 = 11.7Kb and 12000/1000 = 12.0K/s.
        QTest::newRow("1500 bytes")
            << quint64(1500) << "11.7Kb"
            << "12.0K/s" << QVariantMap {{"unit", "K/s"}, {"speed", "12.0"}};
        QTest::newRow("1 MiB") << (quint64(1) << 20) << "8.00Mb"
                               << "8.39M/s" << QVariantMap {{"unit", "M/s"}, {"speed", "8.39"}};
        // 400,000,000 bits: divided by 1024² about 381Mb, by 1000² exactly 400M/s.
        QTest::newRow("50 MB") << quint64(50000000) << "381Mb"
                               << "400M/s" << QVariantMap {{"unit", "M/s"}, {"speed", "400"}};
        QTest::newRow("1 GiB") << (quint64(1) << 30) << "8.00Gb"
                               << "8.59G/s" << QVariantMap {{"unit", "G/s"}, {"speed", "8.59"}};
    }

    void friendlyNumbers()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, memSize);
        QFETCH(QString, speed);
        QFETCH(QVariantMap, speedInfo);
        QCOMPARE(NetworkInfo::friendlyMemSizeNumber(bytes), memSize);
        QCOMPARE(NetworkInfo::friendlySpeedNumber(bytes), speed);
        // friendlySpeedInfo gives nothing for zero and for 1000 bits; value_or turns that into an
        // empty map.
        QCOMPARE(NetworkInfo::friendlySpeedInfo(bytes).value_or(QVariantMap()), speedInfo);
    }

    void signalTexts_data()
    {
        QTest::addColumn<qint64>("rssi");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("strength");
        // Quality percent is 2·(rssi + 100) and strength rssi + 100, e.g. -55 gives 90% and 45%;
        // -55 is High, -56 already Medium.
        QTest::newRow("-55") << qint64(-55) << "High(90%)"
                             << "45%";
        QTest::newRow("-56") << qint64(-56) << "Medium(88%)"
                             << "44%";
        QTest::newRow("-75") << qint64(-75) << "Medium(50%)"
                             << "25%";
        QTest::newRow("-85") << qint64(-85) << "Low(30%)"
                             << "15%";
        // -85 is still Low, -86 Unusable.
        QTest::newRow("-86") << qint64(-86) << "Unusable(28%)"
                             << "14%";
        // Quality is not clamped and falls to -20%; strength stops at 0%.
        QTest::newRow("-110") << qint64(-110) << "Unusable(-20%)"
                              << "0%";
    }

    void signalTexts()
    {
        QFETCH(qint64, rssi);
        QFETCH(QString, quality);
        QFETCH(QString, strength);
        QCOMPARE(NetworkInfo::signalQualityText(rssi), quality);
        QCOMPARE(NetworkInfo::signalStrengthText(rssi), strength);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, as nothing here needs widgets.
QTEST_GUILESS_MAIN(tst_NetworkInfo)
#include "tst_NetworkInfo.moc"
